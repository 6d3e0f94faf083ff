// F1 in employee maintenance: the selection fields and the screens' fields
// show the program's own help, never an empty window with a bare number.
#include <gtest/gtest.h>

#include "programs/wgmr/tests/wgmr_keys.h"

namespace desk::programs::wgmr::testing {
namespace {

TEST(WgmrHelp, F1ShowsTheProgramsHelpAtEveryStep) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  const std::string keys =
      // The department (help 001), the code (002), a field of screen 1.
      "{F1}{SNAP}{ENTER}" + std::string("01{ENTER}") + "{F1}{SNAP}{ENTER}" + "A100{ENTER}" + "N{ENTER}" +
      "{F1}{SNAP}{ENTER}" + "{ESC}" + leave();
  testkit::RunResult r = testkit::run(root, keys, wgmr_args());
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  ASSERT_GE(r.snapshots.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(shows(r.snapshots[i], "EMPLOYEE MASTER MAINTENANCE:")) << r.snapshots[i];
    EXPECT_FALSE(shows(r.snapshots[i], "HELP 00")) << r.snapshots[i];
  }
}

}  // namespace
}  // namespace desk::programs::wgmr::testing
