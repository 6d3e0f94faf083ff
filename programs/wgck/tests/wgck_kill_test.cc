// Killing the suite during the final register: every employee is left
// whole (part 0 and its alternate key agree, one key each) and either moved
// to status 4 or untouched; running the final register again then prints
// exactly the employees not yet moved, and afterwards all of them are at 4.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "testkit/testkit.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/pr_layouts.h"
#include "programs/wgck/tests/employee_keys.h"
#include "services/dos/env.h"
#include "services/recfile/recfile.h"

namespace desk::programs::wgck::testing {
namespace {

namespace rl = desk::records;

const char kEmployeeFile[] = "PREMP000.D01";
const std::set<std::string> kStatusThree = {"01B200", "02F600", "02J900", "03L020", "03P050"};
const std::string kFinalRegister = "{ENTER}{ENTER}N{ENTER}A{ESC}{ESC}{ESC}";

std::vector<std::string> args() { return {"--start", "WGCK", "--date", "06/30/86"}; }

// Runs the final register in a child process; kills it after `delay`
// unless negative. Returns how long the child ran.
std::chrono::microseconds run_child(const testkit::DataRoot& root, std::chrono::microseconds delay) {
  const std::string scratch = root.path() + "/TMP";
  std::filesystem::create_directories(scratch);
  const auto started = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    setenv("TMPDIR", scratch.c_str(), 1);
    testkit::RunResult r = testkit::run(root, kFinalRegister, args());
    _exit(r.exit_status == 3 ? 0 : 10 + r.exit_status);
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
                                                               started);
}

// The employees moved to status 4 (of the status-3 ones); fails the test
// when an employee is not whole.
std::set<std::string> moved(const testkit::DataRoot& root, int kill) {
  recfile::RecordFileService rf(*dos::posix_env(), [&](const std::string& n) { return root.file(n); });
  const recfile::CheckReport check = rf.check_file(kEmployeeFile);
  EXPECT_EQ(check.status, 0) << "kill " << kill;
  const rl::Layout& p0 = rl::employee_layout();
  std::map<std::string, int> keys;
  std::set<std::string> out;
  for (const KeyedRecord& e : index_entries(root, kEmployeeFile, 2, rl::kEmployeeAlternateKeyLength)) {
    const std::string id = e.key.substr(0, 6);
    ++keys[id];
    const std::string status = rl::get_text(e.record, p0, "processing_status");
    EXPECT_EQ(e.key.substr(8, 1), status) << "kill " << kill << ": " << id << " key and record differ";
    if (kStatusThree.count(id)) {
      EXPECT_TRUE(status == "3" || status == "4") << "kill " << kill << ": " << id;
      if (status == "4") out.insert(id);
    }
  }
  EXPECT_EQ(keys.size(), 16u) << "kill " << kill;
  for (const auto& [id, n] : keys) EXPECT_EQ(n, 1) << "kill " << kill << ": " << id;
  return out;
}

TEST(WgckKill, KilledFinalRegisterLeavesEveryEmployeeWholeAndTheRerunConsistent) {
  testkit::DataRoot reference = testkit::DataRoot::demo();
  const auto full_run = run_child(reference, std::chrono::microseconds(-1));
  ASSERT_EQ(moved(reference, -1), kStatusThree);

  std::mt19937 random(20261224);
  std::uniform_real_distribution<double> at(0.3, 1.05);
  int partial = 0;
  for (int i = 0; i < 24; ++i) {
    testkit::DataRoot root = testkit::DataRoot::demo();
    run_child(root, std::chrono::microseconds(static_cast<long>(full_run.count() * at(random))));
    std::filesystem::remove_all(root.print_dir());
    const std::set<std::string> done = moved(root, i);
    if (!done.empty() && done != kStatusThree) ++partial;
    // The re-run prints exactly the employees not yet moved.
    run_child(root, std::chrono::microseconds(-1));
    const std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
    for (const std::string& id : kStatusThree) {
      const bool printed = !jobs.empty() && jobs[0].find("\n" + id + " ") != std::string::npos;
      EXPECT_EQ(printed, done.count(id) == 0) << "kill " << i << ": " << id;
    }
    EXPECT_EQ(moved(root, i), kStatusThree) << "kill " << i;
  }
  RecordProperty("partial", partial);
}

}  // namespace
}  // namespace desk::programs::wgck::testing
