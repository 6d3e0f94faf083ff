// Killing the suite while KTEN posts an invoice: afterwards every file
// passes the integrity check and the posting is there wholly or not at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "testkit/testkit.h"
#include "lib/records/layouts/ar_layouts.h"
#include "testkit/data_files.h"
#include "testkit/invoice_keys.h"

namespace desk::programs::kten::testing {

using namespace ::desk::testkit;
using namespace ::desk::testkit::invoicing;
namespace {

namespace rl = desk::records;

// What the posting changes, as stored bytes.
struct PostedState {
  std::string customer, tax;
  std::vector<std::string> services;
  std::vector<KeyedRecord> transactions;
  size_t tax_lines = 0;

  bool operator==(const PostedState& o) const {
    if (customer != o.customer || tax != o.tax || services != o.services ||
        tax_lines != o.tax_lines || transactions.size() != o.transactions.size())
      return false;
    for (size_t i = 0; i < transactions.size(); ++i)
      if (transactions[i].key != o.transactions[i].key ||
          transactions[i].record != o.transactions[i].record)
        return false;
    return true;
  }
};

const char* const kServices[] = {"LABOR-HR", "INSPECT", "PARTS-KIT"};

PostedState state_of(const testkit::DataRoot& root) {
  DataFiles files(root);
  PostedState s;
  s.customer = files.find(kCustomerFile, 6, "BAKER1");
  s.tax = files.find(kTaxFile, 3, "002");
  for (const char* code : kServices) s.services.push_back(files.find(kServiceFile, 13, code));
  s.transactions = files.all(kTransactionFile, 13);
  for (const std::string& rec : files.with_prefix(kInvoiceFile, 8, "001001IL")) {
    char code = rec.size() > 8 ? rec[8] : ' ';
    if (code == 'X' || code == 'Y' || code == 'Z') ++s.tax_lines;
  }
  return s;
}

const std::string& invoice_keys() {
  static const std::string keys = header("BAKER1") + stocked("SA", "LABOR-HR", "2") +
                                  stocked("SA", "INSPECT", "1") + stocked("SA", "PARTS-KIT", "1") +
                                  charge("PA", "1", "CHECK", "50") + finish_invoice() + leave();
  return keys;
}

// Runs the suite in a child process; kills it after `delay` unless negative.
// Returns the time the child ran.
std::chrono::microseconds run_child(const testkit::DataRoot& root, std::chrono::microseconds delay) {
  const std::string scratch = root.path() + "/TMP";
  std::filesystem::create_directories(scratch);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    setenv("TMPDIR", scratch.c_str(), 1);
    testkit::RunResult r = testkit::run(root, invoice_keys(), kten_args());
    _exit(r.exit_status == 0 ? 0 : 10 + r.exit_status);
  }
  int status = 0;
  if (delay.count() >= 0) {
    std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
  }
  waitpid(pid, &status, 0);
  if (delay.count() < 0) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               start);
}

void expect_files_check(const testkit::DataRoot& root) {
  DataFiles files(root);
  for (const char* f : {kCompanyFile, kCustomerFile, kTransactionFile, kInvoiceFile, kServiceFile,
                        kTaxFile, kGladFile}) {
    recfile::CheckReport report = files.check(f);
    EXPECT_EQ(report.status, 0) << f;
    EXPECT_TRUE(report.faults.empty()) << f << ": " << report.faults.front();
  }
  // The data tool's check as well, when the suite's binary is at hand.
  if (const char* desk = std::getenv("DESK_BINARY")) {
    for (const char* f : {kCustomerFile, kTransactionFile, kInvoiceFile, kTaxFile, kServiceFile}) {
      std::string cmd = std::string(desk) + " data check " + f + " --data " + root.path() +
                        " >/dev/null 2>&1";
      EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
  }
}

TEST(KtenCrash, KilledDuringPostingLeavesAllOfItOrNone) {
  // The states before and after a whole posting.
  testkit::DataRoot reference = testkit::DataRoot::demo();
  const PostedState before = state_of(reference);
  const auto full_run = run_child(reference, std::chrono::microseconds(-1));
  const PostedState after = state_of(reference);
  ASSERT_EQ(after.transactions.size(), 2u);
  ASSERT_EQ(after.tax_lines, 3u);
  ASSERT_FALSE(before == after);

  // Kills spread over the second half of the run, where the invoice is
  // completed and posted; then a second round between the latest kill that
  // found nothing posted and the earliest that found it all, where the
  // posting itself runs.
  std::mt19937 random(20261223);
  int posted = 0, not_posted = 0;
  long latest_before = 0, earliest_after = full_run.count();
  auto kill_at = [&](long us, int i) {
    testkit::DataRoot root = testkit::DataRoot::demo();
    run_child(root, std::chrono::microseconds(us));
    expect_files_check(root);
    const PostedState now = state_of(root);
    if (now == after) {
      ++posted;
      earliest_after = std::min(earliest_after, us);
    } else {
      EXPECT_TRUE(now == before) << "kill " << i << " after " << us
                                 << " us left part of the posting";
      ++not_posted;
      latest_before = std::max(latest_before, us);
    }
  };
  std::uniform_real_distribution<double> at(0.4, 1.05);
  for (int i = 0; i < 30; ++i) kill_at(static_cast<long>(full_run.count() * at(random)), i);
  const long low = std::min(latest_before, earliest_after), high = std::max(latest_before, earliest_after);
  std::uniform_int_distribution<long> near(low > 2000 ? low - 2000 : 0, high + 2000);
  for (int i = 0; i < 30; ++i) kill_at(near(random), 30 + i);
  RecordProperty("posted", posted);
  RecordProperty("not_posted", not_posted);
}

}  // namespace
}  // namespace desk::programs::kten::testing
