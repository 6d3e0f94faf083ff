// Killing the suite in the middle of a department change: after each part
// moved (2, 1, 0) and after the alternate key, before the group is
// committed, the run is killed; the employee file then holds the employee
// whole under its old key, passes its integrity check, and a run that is
// not killed moves it whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "programs/wgmr/tests/wgmr_keys.h"
#include "programs/wgmr/wgmr.h"

namespace desk::programs::wgmr::testing {
namespace {

// WGMR that kills its own process at one step of the change.
class KilledWgmr : public Wgmr {
 public:
  explicit KilledWgmr(int at) : at_(at) {}

 protected:
  void code_change_step(int step) override {
    if (step == at_) raise(SIGKILL);
  }

 private:
  int at_;
};

constexpr int kNoKill = -1;

// The change of A100 to department 04, in a child process; true when the
// child was killed.
bool run_change(const testkit::DataRoot& root, int kill_at) {
  const std::string scratch = root.path() + "/TMP";
  std::filesystem::create_directories(scratch);
  pid_t pid = fork();
  if (pid == 0) {
    setenv("TMPDIR", scratch.c_str(), 1);
    testkit::RunSpec spec;
    spec.keys = select("01", "A100") + "D{ENTER}4{ENTER}{ENTER}" + "{ENTER}{ENTER}{ENTER}N{ENTER}" + leave();
    spec.args = wgmr_args();
    spec.adjust_registry = [kill_at](chain::Registry& registry) {
      registry.remove("WGMR8.OVL");
      chain::ProgramInfo info;
      info.file_name = "WGMR8.OVL";
      registry.add(std::move(info), [kill_at] { return std::make_unique<KilledWgmr>(kill_at); });
    };
    testkit::RunResult r = testkit::run(root, spec);
    _exit(r.exit_status == 0 ? 0 : 10 + r.exit_status);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (kill_at == kNoKill) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

void expect_file_sound(const testkit::DataRoot& root) {
  testkit::DataFiles files(root);
  recfile::CheckReport report = files.check(kEmployeeFile);
  EXPECT_EQ(report.status, 0);
  EXPECT_TRUE(report.faults.empty()) << report.faults.front();
}

TEST(WgmrCrash, KilledDuringADepartmentChangeLeavesTheEmployeeWhole) {
  testkit::DataRoot reference = testkit::DataRoot::demo();
  const std::vector<std::string> before = whole_file(reference);
  for (int at : {2, 1, 0, 3}) {
    testkit::DataRoot root = testkit::DataRoot::demo();
    ASSERT_TRUE(run_change(root, at)) << "the run was not killed at step " << at;
    expect_file_sound(root);
    EXPECT_EQ(whole_file(root), before) << "killed at step " << at;
  }
  // Not killed: all three parts and the alternate key under 04A100.
  ASSERT_FALSE(run_change(reference, kNoKill));
  expect_file_sound(reference);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(employee_part(reference, part_key("01", "A100", k)), "") << k;
    EXPECT_NE(employee_part(reference, part_key("04", "A100", k)), "") << k;
  }
  expect_alternate_keys_current(reference);
}

}  // namespace
}  // namespace desk::programs::wgmr::testing
