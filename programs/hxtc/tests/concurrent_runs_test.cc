// Schedules printed on two terminals of one data root: the work index of
// the asset file is one for both, so a run holds its lock from emptying the
// index to reading it back. Two processes printing at once each get the
// whole schedule; a run that finds another terminal's schedule still
// printing when its wait ends says so and prints nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "lib/chain/registry.h"
#include "programs/hxtc/hxtc.h"
#include "programs/hxtc/tests/expected_pages.h"
#include "programs/hxtc/tests/main_fixture.h"
#include "services/dos/lock_file.h"
#include "testkit/fa_fixture.h"
#include "testkit/testkit.h"

namespace desk::programs::hxtc {
namespace {

// Tax book, previous year (86: 07/01/85-06/30/86), all classes, all assets,
// paper: the schedule of the main cases.
const std::string kTaxPreviousYear = "T{ENTER}N{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}";
const std::string kLeave = "{ESC}{ESC}";
const char* const kLockFile = "FA/FAAST.L01";

std::vector<std::string> args(const std::string& printer) {
  return {"--start", "HXTC", "--date", "08/15/86", "--printer", printer};
}

void expect_main_schedule(const std::string& job, const std::string& who) {
  const std::vector<std::string> pages = testkit::job_pages(job);
  ASSERT_EQ(pages.size(), 4u) << who << "\n" << job;
  EXPECT_EQ(pages[0], testkit::expected_page(expected::kMainNewThreeYear)) << who;
  EXPECT_EQ(pages[1], testkit::expected_page(expected::kMainNewRegrouped)) << who;
  EXPECT_EQ(pages[2], testkit::expected_page(expected::kMainUsed)) << who;
  EXPECT_EQ(pages[3], testkit::expected_page(expected::kMainInvalidClasses)) << who;
}

TEST(HxtcTwoTerminals, BothPrintingAtOnceEachGetTheWholeSchedule) {
  // Each terminal prints the tax book eight times over; without the lock
  // one terminal empties or fills the work index under the other's run
  // (the regrouped rehabilitation and the unknown class go missing or
  // appear twice).
  testkit::DataRoot root = main_root();
  constexpr int kRuns = 8;
  std::string keys;
  for (int i = 0; i < kRuns; ++i) keys += kTaxPreviousYear;
  keys += kLeave;
  const std::string printers[2] = {root.path() + "/PRINT1", root.path() + "/PRINT2"};
  pid_t kids[2];
  for (int t = 0; t < 2; ++t) {
    kids[t] = fork();
    ASSERT_GE(kids[t], 0);
    if (kids[t] == 0) {
      testkit::RunResult r = testkit::run(root, keys, args(printers[t]));
      _exit(r.exit_status == 0 ? 0 : 10 + r.exit_status);
    }
  }
  for (int t = 0; t < 2; ++t) {
    int status = 0;
    waitpid(kids[t], &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "terminal " << t << " status " << status;
  }
  for (int t = 0; t < 2; ++t) {
    const std::vector<std::string> jobs = testkit::print_jobs(printers[t]);
    ASSERT_EQ(jobs.size(), static_cast<size_t>(kRuns)) << "terminal " << t;
    for (size_t j = 0; j < jobs.size(); ++j)
      expect_main_schedule(jobs[j], "terminal " + std::to_string(t) + " job " + std::to_string(j));
  }
}

TEST(HxtcTwoTerminals, AScheduleStillPrintingElsewhereGivesTheMessageAndNothingIsPrinted) {
  struct Case {
    const char* why;
    std::vector<std::string> extra_args;
    std::string keys;     // up to the message, which is snapshot 0
    std::string after;    // from the message to the end of the run
    const char* after_message;  // what the screen shows once the message is gone
  };
  const std::vector<Case> cases = {
      {"interactive: back to the book question", {}, kTaxPreviousYear + "{SNAP}", "{ENTER}{SNAP}" + kLeave,
       "TAX, FINANCIAL, OR OPT. TAX (T/F/O)"},
      {"year-end chain: stops at the menu, HXRP is not started", {"--year-end"}, "{SNAP}", "{ENTER}{SNAP}{ESC}",
       "MAIN MENU"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    testkit::DataRoot root = main_root();
    // Another terminal's schedule holds the work index.
    std::unique_ptr<dos::LockFile> other;
    ASSERT_TRUE(dos::LockFile::acquire(*dos::posix_env(), root.file(kLockFile), 0, nullptr, &other).ok());
    testkit::RunSpec run_spec;
    run_spec.keys = c.keys + c.after;
    run_spec.args = {"--start", "HXTC", "--date", "08/15/86"};
    run_spec.args.insert(run_spec.args.end(), c.extra_args.begin(), c.extra_args.end());
    // This terminal gives up at once instead of after the usual wait.
    run_spec.adjust_registry = [](chain::Registry& registry) {
      chain::ProgramInfo info = *registry.find("HXTC8.OVL");
      registry.add(std::move(info), [] {
        auto p = std::make_unique<Hxtc>();
        p->set_work_index_wait(0);
        return p;
      });
    };
    testkit::RunResult r = testkit::run(root, run_spec);
    ASSERT_EQ(r.exit_status, 0) << r.err;
    EXPECT_NE(r.snapshots[0].find("FILE IN USE ON ANOTHER TERMINAL - NOTHING WAS PRINTED"), std::string::npos)
        << r.snapshots[0];
    EXPECT_NE(r.snapshots[1].find(c.after_message), std::string::npos) << r.snapshots[1];
    EXPECT_TRUE(testkit::print_jobs(root.print_dir()).empty());

    // Once the other terminal is done, the same schedule prints whole.
    other.reset();
    if (c.extra_args.empty()) {
      testkit::RunResult again = testkit::run(root, kTaxPreviousYear + kLeave,
                                              {"--start", "HXTC", "--date", "08/15/86"});
      ASSERT_EQ(again.exit_status, 0) << again.err;
      const std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
      ASSERT_EQ(jobs.size(), 1u);
      expect_main_schedule(jobs[0], "after the other terminal");
    }
  }
}

}  // namespace
}  // namespace desk::programs::hxtc
