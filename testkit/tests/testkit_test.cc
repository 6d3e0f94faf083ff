// The test kit itself: a demo data root, a run from a key script, the
// snapshots read back.
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace desk::testkit {
namespace {

TEST(Testkit, DemoRootRunAndSnapshots) {
  std::string path;
  {
    DataRoot root = DataRoot::demo();
    path = root.path();
    EXPECT_TRUE(std::filesystem::exists(root.file("COMPANY.D01")));
    RunResult r = run(root, "# company and date as preset\n{ENTER}{ENTER}\n{SNAP}{ESC}",
                      {"--date", "03/15/86"});
    EXPECT_EQ(r.exit_status, 0) << r.err;
    ASSERT_EQ(r.snapshots.size(), 2u);  // the {SNAP} and the final screen
    EXPECT_EQ(r.row(0, 1).substr(0, 10), "DESK V4.22");
    EXPECT_NE(r.snapshots[0].find("SELECT PROGRAM"), std::string::npos);
    EXPECT_EQ(r.row(0, 25).substr(0, 7), "ESC END");
    EXPECT_EQ(&r.final_screen(), &r.snapshots.back());
    EXPECT_TRUE(print_jobs(root.print_dir()).empty());
    const std::string csv = dump_csv(root, "COMPANY.D01", "company_header");
    EXPECT_EQ(csv.rfind("record_key,company_name", 0), 0u) << csv;
    EXPECT_THROW(dump_csv(root, "NOSUCH.D01", "company_header"), std::runtime_error);
  }
  EXPECT_FALSE(std::filesystem::exists(path));  // removed with the object
}

TEST(Testkit, SplitSnapshots) {
  std::vector<std::string> screens =
      split_snapshots("A\nB\n" + std::string(80, '=') + "\nC\n");
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[0], "A\nB\n");
  EXPECT_EQ(screens[1], "C\n");
  EXPECT_TRUE(split_snapshots("").empty());
}

}  // namespace
}  // namespace desk::testkit
