// Four terminals key invoices into one data root at once while a fifth
// loads another file: every invoice is kept under its own number, every
// customer's balance moves with its transactions, every file passes the
// check; also when one terminal is killed half-way.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "lib/records/layout.h"
#include "lib/records/layouts/ar_layouts.h"
#include "testkit/data_files.h"
#include "testkit/invoice_keys.h"
#include "testkit/testkit.h"
#include "tools/data/data_command.h"

namespace desk::tools {
namespace {

using namespace ::desk::testkit;
using namespace ::desk::testkit::invoicing;
namespace rl = desk::records;

// Only two customers for all the terminals, so their postings keep meeting on the same balance
// records.
const char* const kCustomers[] = {"ACME01", "BAKER1"};

// Per customer: balance minus the sum of its transactions (the posting
// must keep it as it was).
std::map<std::string, long long> balance_gaps(DataFiles& files) {
  std::map<std::string, long long> sums;
  // Amounts are rounded to whole numbers before they are added, so the gaps taken before and after
  // a run compare exactly, with no floating-point drift.
  for (const KeyedRecord& t : files.all(kTransactionFile, 13))
    sums[rl::get_text(t.record, rl::ar_transaction_layout(), "customer_id")] +=
        std::llround(rl::get_packed(t.record, rl::ar_transaction_layout(), "amount"));
  std::map<std::string, long long> gaps;
  for (const KeyedRecord& c : files.all(kCustomerFile, 6)) {
    std::string id = rl::get_text(c.record, rl::customer_layout(), "customer_id");
    // A customer without transactions gets a sum of 0 from the map, so its gap is its whole
    // balance. A transaction of 100 stored without its balance update would lower the gap by 100.
    gaps[id] = std::llround(rl::get_packed(c.record, rl::customer_layout(), "balance")) - sums[id];
  }
  return gaps;
}

std::set<std::string> invoice_numbers(DataFiles& files) {
  std::set<std::string> numbers;
  // Only the first six characters of the key count. Two invoices given the same number fall
  // together in the set, and the count comes out short.
  for (const KeyedRecord& r : files.all(kInvoiceFile, 8)) numbers.insert(r.key.substr(0, 6));
  return numbers;
}

std::string invoices_keys(int count, int who) {
  std::string keys;
  // `who` shifts the starting customer: terminals 0 and 2 begin with ACME01, 1 and 3 with BAKER1,
  // and each then alternates.
  for (int i = 0; i < count; ++i)
    keys += header(kCustomers[(i + who) % 2]) + stocked("SA", "LABOR-HR", "1") + finish_invoice();
  return keys + leave();
}

// Runs `terminals` KTEN processes of `count` invoices each and one load;
// kills terminal `victim` after `after` unless victim < 0. Returns the
// terminals that ended normally.
int run_terminals(const DataRoot& root, int terminals, int count, int victim, std::chrono::microseconds after) {
  std::vector<pid_t> kids;
  for (int t = 0; t < terminals; ++t) {
    pid_t pid = fork();
    if (pid == 0) {
      RunResult r = run(root, invoices_keys(count, t), kten_args());
      // _exit keeps the child from running the exit handlers and flushing the stdio buffers it
      // inherited from the test process. A program status of 1 becomes exit code 11.
      _exit(r.exit_status == 0 ? 0 : 10 + r.exit_status);
    }
    kids.push_back(pid);
  }
  pid_t loader = fork();
  if (loader == 0) {
    std::string csv = "customer_id,name\r\n";
    // Counting from 10000 keeps every id distinct and six characters long, L10000 to L11999.
    for (int i = 0; i < 2000; ++i) csv += "L" + std::to_string(10000 + i) + ",LOADED\r\n";
    std::istringstream in(csv);
    std::ostringstream out, err;
    _exit(run_data_command({"load", "ARMST002.D01", "--layout", "customer", "--create", "8000", "--data", root.path()},
                           out, err, in));
  }
  if (victim >= 0) {
    std::this_thread::sleep_for(after);
    // No child has been waited for yet, so the pid still belongs to the victim even if it has
    // already finished; the signal then changes nothing.
    kill(kids[victim], SIGKILL);
  }
  int ok = 0;
  for (int t = 0; t < terminals; ++t) {
    int status = 0;
    waitpid(kids[t], &status, 0);
    bool normal = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // The victim may end either way: killed, or done before the signal came. It is still waited
    // for, and counted in the result if it ended normally.
    if (t != victim) {
      EXPECT_TRUE(normal) << "terminal " << t << " status " << status;
    }
    ok += normal;
  }
  int status = 0;
  waitpid(loader, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "load status " << status;
  return ok;
}

void expect_all_files_check(const DataRoot& root) {
  DataFiles files(root);
  for (const char* f : {kCompanyFile, kCustomerFile, kTransactionFile, kInvoiceFile, kServiceFile, kTaxFile,
                        "ARMST002.D01"}) {
    recfile::CheckReport r = files.check(f);
    EXPECT_EQ(r.status, 0) << f << ": " << (r.faults.empty() ? "" : r.faults[0]);
  }
}

TEST(SharedRoot, FourTerminalsPostFiftyInvoicesEachAndNothingIsLost) {
  DataRoot root = DataRoot::demo();
  DataFiles files(root);
  // Taken before any terminal starts, as the demo data need not have gaps of zero.
  const auto gaps = balance_gaps(files);
  const size_t before = invoice_numbers(files).size();
  ASSERT_EQ(run_terminals(root, 4, 50, -1, std::chrono::microseconds(0)), 4);
  // 4 terminals of 50 invoices each add 200 numbers.
  EXPECT_EQ(invoice_numbers(files).size(), before + 200) << "every invoice under its own number";
  EXPECT_EQ(balance_gaps(files), gaps);
  expect_all_files_check(root);
}

TEST(SharedRoot, OneTerminalKilledLeavesWholeInvoicesOnly) {
  // The fixed seed repeats the same delays in each run, though where the kill lands still depends
  // on timing.
  std::mt19937 rng(1312);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    DataRoot root = DataRoot::demo();
    DataFiles files(root);
    const auto gaps = balance_gaps(files);
    const size_t before = invoice_numbers(files).size();
    // The victim is terminal 0, 1, then 2, killed 20 to just under 220 ms after the last fork. The
    // count returned is left unused, since 3 and 4 are both valid.
    run_terminals(root, 4, 20, round % 4, std::chrono::microseconds(20000 + rng() % 200000));
    size_t posted = invoice_numbers(files).size() - before;
    // The three survivors post 3 x 20 = 60; the victim adds between 0 and 20.
    EXPECT_GE(posted, 60u);
    EXPECT_LE(posted, 80u);
    EXPECT_EQ(balance_gaps(files), gaps);
    expect_all_files_check(root);
  }
}

}  // namespace
}  // namespace desk::tools
