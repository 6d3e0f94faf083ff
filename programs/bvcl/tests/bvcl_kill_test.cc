// Killing a period end at every point: each kill lands just before the
// k-th call that changes a file (write, truncate, sync, directory sync,
// rename, remove), for every k of the run, in two runs that take different
// ways (a detail period end in place; a summary one into a new location,
// which copies APAUTO.D). Afterwards, once the
// start-up step of BVCL has settled a pending transfer file, the payables
// stand either exactly as before (the same bytes) or wholly closed (the
// same records and transfer file as an uninterrupted run), and a re-run of
// the same period end after a kill that left the old period closes it with
// the same result.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <random>
#include <set>

#include "lib/format/report/print_job.h"
#include "lib/records/file_handle.h"
#include "lib/records/layouts/ap_layouts.h"
#include "lib/records/layouts/company_layouts.h"
#include "programs/bvcl/period_close.h"
#include "programs/bvcl/tests/bvcl_fixture.h"
#include "services/dos/drives.h"
#include "services/dos/fault_env.h"
#include "services/recfile/recfile.h"
#include "testkit/ap_fixture.h"

namespace desk::programs::bvcl::testing {
namespace {

namespace fs = std::filesystem;
namespace rl = desk::records;

// Passes every call to the real environment and kills the process just
// before the kill_at-th call that changes a file; counts them all.
class KillingEnv : public dos::Env {
 public:
  explicit KillingEnv(uint64_t kill_at) : base_(*dos::posix_env()), kill_at_(kill_at) {}
  uint64_t changes() const { return changes_; }

  void change() {
    if (++changes_ == kill_at_) raise(SIGKILL);
  }

  class KillingFile : public dos::File {
   public:
    KillingFile(KillingEnv& env, std::unique_ptr<dos::File> f) : env_(env), f_(std::move(f)) {}
    dos::IoStatus read(uint64_t o, size_t n, char* b, size_t* g) override { return f_->read(o, n, b, g); }
    dos::IoStatus write(uint64_t o, const char* d, size_t n) override {
      env_.change();
      return f_->write(o, d, n);
    }
    dos::IoStatus sync() override {
      env_.change();
      return f_->sync();
    }
    dos::IoStatus truncate(uint64_t s) override {
      env_.change();
      return f_->truncate(s);
    }
    dos::IoStatus size(uint64_t* out) override { return f_->size(out); }

   private:
    KillingEnv& env_;
    std::unique_ptr<dos::File> f_;
  };

  dos::IoStatus open(const std::string& p, dos::OpenMode m, std::unique_ptr<dos::File>* out) override {
    std::unique_ptr<dos::File> f;
    dos::IoStatus s = base_.open(p, m, &f);
    if (s.ok()) *out = std::make_unique<KillingFile>(*this, std::move(f));
    return s;
  }
  bool exists(const std::string& p) override { return base_.exists(p); }
  bool is_directory(const std::string& p) override { return base_.is_directory(p); }
  dos::IoStatus remove(const std::string& p) override {
    change();
    return base_.remove(p);
  }
  dos::IoStatus rename(const std::string& f, const std::string& t) override {
    change();
    return base_.rename(f, t);
  }
  dos::IoStatus make_directory(const std::string& p) override { return base_.make_directory(p); }
  dos::IoStatus list_directory(const std::string& p, std::vector<std::string>* n) override {
    return base_.list_directory(p, n);
  }
  dos::IoStatus sync_directory(const std::string& p) override {
    change();
    return base_.sync_directory(p);
  }
  bool is_link(const std::string& p) override { return base_.is_link(p); }
  bool is_symlink(const std::string& p) override { return base_.is_symlink(p); }

 private:
  dos::Env& base_;
  uint64_t kill_at_;
  uint64_t changes_ = 0;
};

// Answers every question yes; the register goes to memory.
class QuietHost : public PeriodEndHost {
 public:
  bool delete_existing(const std::string&) override { return true; }
  void progress(const std::string&) override {}
  void message(const std::string&) override {}
  bool transfer_disk_ready(char, bool) override { return true; }
  std::unique_ptr<report::PrintJob> print_job(report::ReportSetup setup) override {
    return std::make_unique<report::PrintJob>(lines, std::move(setup));
  }
  report::CapturedLines lines;
};

// The period end's new files in the slots after the four open ones.
class SlotFiles : public ExtraFiles {
 public:
  explicit SlotFiles(rl::RecordLayer& layer) : layer_(layer) {}
  rl::FileHandle& open(const std::string& name, const std::string& title, const rl::Layout& layout) override {
    const int slot = 5 + static_cast<int>(handles_.size());
    layer_.file_slot = slot;
    layer_.describe_file(name, title, layout.record_length);
    EXPECT_EQ(layer_.open_file(), rl::OpenOutcome::kOpened) << name;
    layer_.context().index_numbers[static_cast<size_t>(slot)] = 1;
    EXPECT_EQ(layer_.open_keyed_file(), rl::OpenOutcome::kOpened) << name;
    handles_.emplace_back(layer_, slot, &layout);
    return handles_.back();
  }
  void close(rl::FileHandle& file) override {
    layer_.file_slot = file.slot();
    layer_.close_file();
  }

 private:
  rl::RecordLayer& layer_;
  std::deque<rl::FileHandle> handles_;
};

PeriodEndPlan complete(PeriodEndPlan p);

PeriodEndPlan plan(bool new_location) {
  PeriodEndPlan p;
  if (new_location) {
    p.new_path = "C:\\PAY2\\";
    p.detail_report = p.detail_posting = false;
    p.end_of_year = false;
    p.six_digit_accounts = false;
    return complete(p);
  }
  p.detail_report = true;
  p.detail_posting = true;
  p.end_of_year = true;
  return complete(p);
}

PeriodEndPlan complete(PeriodEndPlan p) {
  p.company = "01";
  p.run_date = "07/01/86";
  p.program_title = "PAYABLES END OF PERIOD";
  p.period_end_day = testkit::day_of("06/30/86");
  p.generation = "001";
  p.accounts.discount = "450000";
  for (size_t k = 1; k <= 9; ++k) p.accounts.payables[k] = p.accounts.cash[k] = "999999";
  p.accounts.payables[1] = "200000";
  p.accounts.payables[2] = "201000";
  p.accounts.cash[1] = "100000";
  p.accounts.cash[2] = "101000";
  p.register_setup.title = "GENERAL LEDGER TRANSACTION REGISTER";
  p.register_setup.company_name = "DESK TEST COMPANY";
  p.register_setup.run_date = "07/01/86";
  p.register_setup.form_feed = "\f";
  return p;
}

// The services over the data root, as BVCL has them: start-up's settling
// of a pending transfer, the four files open, then the period end.
// Returns the number of file changes made.
CloseOutcome period_end_on(dos::Env& env, const testkit::DataRoot& root, bool new_location) {
  dos::Drives drives(env, root.path());
  recfile::RecordFileService files(env, [&drives](const std::string& name) {
    dos::DosPath p;
    return drives.resolve(name, &p).ok() ? p.host : std::string();
  });
  chain::ChainContext ctx;
  ctx.company_code = "01";
  rl::set_standard_money_form(ctx);
  rl::RecordLayer layer(ctx, files);
  layer.initialise();
  settle_pending_transfer(drives, {plan(new_location).new_path}, "01", "001");
  const std::string names[] = {"COMPANY.D01", "APMST001.D01", "APTRN001.D01", "APAUTO.D01"};
  const int lengths[] = {rl::kCompanyRecordLength, rl::kApMasterRecordLength,
                         rl::kApTransactionRecordLength, rl::kApTransactionRecordLength};
  for (int slot = 1; slot <= 4; ++slot) {
    layer.file_slot = slot;
    layer.describe_file(names[slot - 1], names[slot - 1], lengths[slot - 1]);
    ctx.index_numbers[slot] = 1;
  }
  EXPECT_EQ(layer.open_files(), rl::OpenOutcome::kOpened);
  for (int slot = 1; slot <= 4; ++slot) {
    layer.file_slot = slot;
    EXPECT_EQ(layer.open_keyed_file(), rl::OpenOutcome::kOpened);
  }
  QuietHost host;
  SlotFiles more(layer);
  rl::FileHandle company(layer, 1, &rl::ap_system_layout()), master(layer, 2, &rl::ap_master_layout()),
      transactions(layer, 3, &rl::ap_transaction_layout()), autos(layer, 4, &rl::ap_auto_layout());
  const PeriodEndPlan p = plan(new_location);
  return close_period(layer, {company, master, transactions, autos}, more, drives, p, host).outcome;
}

uint64_t run_period_end(const testkit::DataRoot& root, bool new_location, uint64_t kill_at) {
  KillingEnv env(kill_at);
  EXPECT_EQ(period_end_on(env, root, new_location), CloseOutcome::kClosed);
  return env.changes();
}

// The state the checks compare: bytes of the old period's files, and the
// records and transfer bytes of the new one.
struct State {
  std::string company, master, transactions, autos, transfer;  // bytes
  std::string ap, new_master, new_transactions;                // records (CSV)
};

State state_of(const testkit::DataRoot& root, bool new_location) {
  const std::string at = new_location ? "PAY2/" : "";
  // Settle the way BVCL's start does, and let the record-file service
  // recover what a kill left in its side files.
  {
    dos::Drives drives(*dos::posix_env(), root.path());
    std::string generation = "001";
    const std::string csv = testkit::dump_csv(root, "COMPANY.D01", "ap_system");
    if (csv.find(",002,") != std::string::npos) generation = "002";
    settle_pending_transfer(drives, {plan(new_location).new_path}, "01", generation);
  }
  recfile::RecordFileService rf(*dos::posix_env());
  for (const char* f : {"COMPANY.D01", "APMST001.D01", "APTRN001.D01", "APAUTO.D01"}) {
    recfile::CheckReport c = rf.check_file(root.file(f));
    EXPECT_EQ(c.status, 0) << f;
    EXPECT_TRUE(c.faults.empty()) << f;
  }
  State s;
  s.company = testkit::read_file(root.file("COMPANY.D01"));
  s.master = testkit::read_file(root.file("APMST001.D01"));
  s.transactions = testkit::read_file(root.file("APTRN001.D01"));
  s.autos = testkit::read_file(root.file("APAUTO.D01"));
  s.transfer = testkit::read_file(root.file(at + "APGLT.D01"));
  s.ap = testkit::dump_csv(root, "COMPANY.D01", "ap_system");
  s.autos = testkit::read_file(root.file("APAUTO.D01"));
  if (s.ap.find(",002,") != std::string::npos) {
    s.new_master = testkit::dump_csv(root, at + "APMST002.D01", "ap_master");
    s.new_transactions = testkit::dump_csv(root, at + "APTRN002.D01", "ap_transaction");
    // The copy of APAUTO.D in the new location must be whole.
    if (new_location)
      s.new_master += testkit::read_file(root.file(at + "APAUTO.D01")) == s.autos ? "AUTO COPIED" : "AUTO DIFFERS";
  }
  return s;
}

bool is_old(const State& s, const State& before) {
  return s.company == before.company && s.master == before.master &&
         s.transactions == before.transactions && s.autos == before.autos &&
         s.transfer == before.transfer;
}
// The new period: the uninterrupted run's records and transfer file, and
// the old generation's files still as they were in this data root.
bool is_new(const State& s, const State& after, const State& before) {
  return s.ap == after.ap && s.transfer == after.transfer && s.new_master == after.new_master &&
         s.new_transactions == after.new_transactions && s.master == before.master &&
         s.transactions == before.transactions && s.autos == before.autos;
}

testkit::DataRoot fixture(bool new_location) {
  testkit::DataRoot root = testkit::DataRoot::empty();
  testkit::write_ap_company(root, period_company());
  // The transfer file of the period before, which a kill must not lose.
  const std::string at = new_location ? "PAY2/" : "";
  if (new_location) fs::create_directory(root.file("PAY2"));
  testkit::write_file(root.file(at + "APGLT.D01"), "THE TRANSFER FILE OF THE PERIOD BEFORE");
  return root;
}

class BvclKill : public ::testing::TestWithParam<bool> {};

TEST_P(BvclKill, EveryKillLeavesTheOldPeriodOrTheWholeNewOne) {
  const bool new_location = GetParam();
  testkit::DataRoot reference = fixture(new_location);
  const State before = state_of(reference, new_location);
  const uint64_t changes = run_period_end(reference, new_location, 0);
  const State after = state_of(reference, new_location);
  ASSERT_GT(changes, 50u);
  ASSERT_NE(after.ap, before.ap);
  ASSERT_NE(after.transfer, before.transfer);

  int old_period = 0, new_period = 0;
  for (uint64_t k = 1; k <= changes; ++k) {
    // Each fixture's files carry their own identities: its bytes before
    // the run are what an old period must match.
    testkit::DataRoot root = fixture(new_location);
    const State mine = state_of(root, new_location);
    const pid_t pid = fork();
    if (pid == 0) {
      run_period_end(root, new_location, k);
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill " << k << " status " << status;
    const State s = state_of(root, new_location);
    if (is_new(s, after, mine)) {
      ++new_period;
      continue;
    }
    ASSERT_TRUE(is_old(s, mine)) << "the kill before change " << k << " left part of a period end: "
                                   << (s.company != mine.company ? "company " : "")
                                   << (s.master != mine.master ? "master " : "")
                                   << (s.transactions != mine.transactions ? "transactions " : "")
                                   << (s.autos != mine.autos ? "autos " : "")
                                   << (s.transfer != mine.transfer ? "transfer " : "");
    ++old_period;
    // The same period end again: leftover next-generation files are
    // replaced, and the result is the uninterrupted run's.
    run_period_end(root, new_location, 0);
    EXPECT_TRUE(is_new(state_of(root, new_location), after, mine)) << "re-run after the kill before change " << k;
  }
  EXPECT_GT(old_period, 0);
  EXPECT_GT(new_period, 0);
  RecordProperty("old_period", old_period);
  RecordProperty("new_period", new_period);
}

// A full disk from the n-th write on, for every write of the run: the run
// fails (with a message or through the error trap), and the old period
// stands as it was; the same period end then runs through.
TEST_P(BvclKill, FullDiskAtAnyWriteLeavesTheOldPeriod) {
  const bool new_location = GetParam();
  testkit::DataRoot reference = fixture(new_location);
  uint64_t writes = 0;
  {
    dos::FaultEnv env(dos::posix_env());
    ASSERT_EQ(period_end_on(env, reference, new_location), CloseOutcome::kClosed);
    writes = env.counts().writes;
  }
  const State after = state_of(reference, new_location);
  ASSERT_GT(writes, 10u);
  for (uint64_t n = 1; n <= writes; ++n) {
    testkit::DataRoot root = fixture(new_location);
    const State mine = state_of(root, new_location);
    bool closed = false;
    {
      dos::FaultEnv env(dos::posix_env());
      env.no_space_from_write(n);
      try {
        closed = period_end_on(env, root, new_location) == CloseOutcome::kClosed;
      } catch (const std::exception&) {
        // The error trap's way out of the program.
      }
    }
    const State s = state_of(root, new_location);
    if (closed) {
      EXPECT_TRUE(is_new(s, after, mine)) << "full from write " << n;
      continue;
    }
    ASSERT_TRUE(is_old(s, mine)) << "full from write " << n << " left part of a period end";
    run_period_end(root, new_location, 0);
    EXPECT_TRUE(is_new(state_of(root, new_location), after, mine)) << "re-run after full from write " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(InPlaceAndNewLocation, BvclKill, ::testing::Bool());

// Two terminals close the same period: the one that commits second finds
// the generation it started from replaced and stops, leaving the other's
// close (system record, generation 002, transfer file) as it stands.
TEST(BvclTwoTerminals, PeriodClosedMeanwhileIsNotClosedAgain) {
  testkit::DataRoot root = testkit::DataRoot::empty();
  testkit::write_ap_company(root, period_company());
  ASSERT_EQ(period_end_on(*dos::posix_env(), root, false), CloseOutcome::kClosed);
  const std::string ap = testkit::dump_csv(root, "COMPANY.D01", "ap_system");
  const std::string master = testkit::dump_csv(root, "APMST002.D01", "ap_master");
  const std::string transactions = testkit::dump_csv(root, "APTRN002.D01", "ap_transaction");
  const std::string transfer = testkit::read_file(root.file("APGLT.D01"));
  // This terminal read generation 001 before that close.
  EXPECT_EQ(period_end_on(*dos::posix_env(), root, false), CloseOutcome::kFailed);
  EXPECT_EQ(testkit::dump_csv(root, "COMPANY.D01", "ap_system"), ap);
  EXPECT_EQ(testkit::dump_csv(root, "APMST002.D01", "ap_master"), master);
  EXPECT_EQ(testkit::dump_csv(root, "APTRN002.D01", "ap_transaction"), transactions);
  EXPECT_TRUE(testkit::read_file(root.file("APGLT.D01")) == transfer);
}

}  // namespace
}  // namespace desk::programs::bvcl::testing
