// BVCL's dialogue as an operator meets it: where the acceptance question
// stands, and new subdirectory paths that cannot be used as typed.
#include <gtest/gtest.h>

#include <filesystem>

#include "programs/bvcl/tests/bvcl_fixture.h"

namespace desk::programs::bvcl::testing {
namespace {

namespace fs = std::filesystem;

std::string row_of(const std::string& snapshot, int row) {
  return testkit::job_lines(snapshot).at(static_cast<size_t>(row - 1));
}

// "ACCEPT (Y/N):" two rows under the end-of-year question, at column 1,
// with its answer at column 15 just after it.
TEST(BvclDialogue, AcceptStandsUnderTheEndOfYearQuestion) {
  testkit::DataRoot root = testkit::DataRoot::empty();
  testkit::write_ap_company(root, period_company());
  testkit::RunResult r = testkit::run(root, "063086{ENTER}N{ENTER}{SNAP}{ESC}{ESC}{ESC}", kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(row_of(r.snapshots[0], 6), "IS THIS END OF YEAR (Y/N): N") << r.snapshots[0];
  EXPECT_EQ(row_of(r.snapshots[0], 8), "ACCEPT (Y/N): Y") << r.snapshots[0];
}

std::string until_path = "063086{ENTER}N{ENTER}{ENTER}";

// The data path of the "AP" record holds 30 characters with the closing
// backslash: a longer path is refused at the field, with the reason, and
// the operator may type another; nothing is written meanwhile.
TEST(BvclDialogue, PathTooLongForTheSystemRecordIsRefused) {
  testkit::DataRoot root = testkit::DataRoot::empty();
  testkit::write_ap_company(root, period_company());
  const std::string company = testkit::read_file(root.file("COMPANY.D01"));
  const std::string thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";
  testkit::RunResult r =
      testkit::run(root, until_path + thirty + "{ENTER}{SNAP}{ENTER}{SNAP}{ESC}{ESC}{ESC}{ESC}", kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_EQ(r.snapshots[0].find("SYSTEM ERROR"), std::string::npos) << r.snapshots[0];
  EXPECT_NE(r.snapshots[0].find("PATH " + thirty + "\\ IS LONGER THAN 30 CHARACTERS"), std::string::npos)
      << r.snapshots[0];
  // Back at the new path, what was typed still shown.
  EXPECT_NE(r.snapshots[1].find("NEW SUBDIRECTORY PATH    " + thirty), std::string::npos) << r.snapshots[1];
  EXPECT_FALSE(fs::exists(root.file(thirty)));
  EXPECT_EQ(testkit::read_file(root.file("COMPANY.D01")), company);

  // 29 characters and the backslash fit.
  testkit::DataRoot fits = testkit::DataRoot::empty();
  testkit::write_ap_company(fits, period_company());
  const std::string path = thirty.substr(0, 29);
  r = testkit::run(fits, until_path + path + "{ENTER}Y{ENTER}S{ENTER}{ENTER}{ESC}", kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  const std::string stored = "AP," + path + "\\,1,";
  EXPECT_EQ(rows_of(testkit::dump_csv(fits, "COMPANY.D01", "ap_system"))[0].substr(0, stored.size()), stored);
  EXPECT_TRUE(fs::exists(fits.file(path + "/APTRN002.D01")));
}

// Y at "DO YOU WANT TO CREATE IT" makes every missing level of the path;
// a path that cannot be made says why and keeps what was typed.
TEST(BvclDialogue, MissingPathIsMadeLevelByLevelOrRefusedWithTheReason) {
  testkit::DataRoot root = testkit::DataRoot::empty();
  testkit::write_ap_company(root, period_company());
  testkit::RunResult r = testkit::run(root, until_path + "AP\\P2{ENTER}Y{ENTER}S{ENTER}{ENTER}{ESC}", kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_TRUE(fs::exists(root.file("AP/P2/APMST002.D01")));
  EXPECT_EQ(rows_of(testkit::dump_csv(root, "COMPANY.D01", "ap_system"))[0].substr(0, 12), "AP,AP\\P2\\,1,");

  struct Case { std::string path, reason; };
  const Case cases[] = {
      {"..\\OUT", "UNABLE TO CREATE ..\\OUT\\ - OUTSIDE ITS DRIVE"},
      {"COMPANY.D01", "UNABLE TO CREATE COMPANY.D01\\ - A FILE HAS THAT NAME"},
      {"X:\\AP", "UNABLE TO CREATE X:\\AP\\ - NO SUCH DRIVE"},
  };
  for (const Case& c : cases) {
    testkit::DataRoot bad = testkit::DataRoot::empty();
    testkit::write_ap_company(bad, period_company());
    r = testkit::run(bad, until_path + c.path + "{ENTER}Y{ENTER}{SNAP}{ENTER}{SNAP}{ESC}{ESC}{ESC}{ESC}", kArgs);
    ASSERT_EQ(r.exit_status, 0) << c.path << r.err << r.final_screen();
    EXPECT_NE(r.snapshots[0].find(c.reason), std::string::npos) << r.snapshots[0];
    EXPECT_NE(r.snapshots[1].find("NEW SUBDIRECTORY PATH    " + c.path), std::string::npos) << r.snapshots[1];
  }
}

// F1 at the period date shows what the period end does; at the new path,
// what the path is for.
TEST(BvclDialogue, HelpOfThePeriodEnd) {
  testkit::DataRoot root = testkit::DataRoot::empty();
  testkit::write_ap_company(root, period_company());
  testkit::RunResult r =
      testkit::run(root, "{F1}{SNAP}{ENTER}" + until_path + "{F1}{SNAP}{ENTER}{ESC}{ESC}{ESC}", kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  ASSERT_GE(r.snapshots.size(), 2u);
  EXPECT_NE(r.snapshots[0].find("PAYABLES END OF PERIOD:"), std::string::npos) << r.snapshots[0];
  EXPECT_NE(r.snapshots[1].find("WHERE THE NEXT GENERATION"), std::string::npos) << r.snapshots[1];
  EXPECT_EQ(r.snapshots[1].find("HELP 064"), std::string::npos) << r.snapshots[1];
}

// The current location typed in another form ("C:\PAY2" for "PAY2\") is
// the same place: the period closes there, the auto invoices stay as they
// are (no copy of the file onto itself).
TEST(BvclDialogue, CurrentLocationTypedAnotherWayIsTheSamePlace) {
  testkit::DataRoot root = testkit::DataRoot::empty();
  testkit::ApCompany co = period_company();
  co.data_path = "PAY2\\";
  fs::create_directories(root.file("PAY2"));
  testkit::write_ap_company(root, co);
  ASSERT_TRUE(fs::exists(root.file("PAY2/APAUTO.D01")));
  const std::string autos = testkit::read_file(root.file("PAY2/APAUTO.D01"));
  testkit::RunResult r =
      testkit::run(root, until_path + "c:\\pay2{ENTER}S{ENTER}{ENTER}{SNAP}{ESC}", kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_EQ(r.snapshots[0].find("UNABLE TO TRANSFER AUTO INVOICE FILE"), std::string::npos) << r.snapshots[0];
  EXPECT_EQ(rows_of(testkit::dump_csv(root, "COMPANY.D01", "ap_system"))[0].substr(0, 20), "AP,C:\\PAY2\\,1,N,,0.0");
  EXPECT_TRUE(fs::exists(root.file("PAY2/APTRN002.D01")));
  EXPECT_EQ(testkit::read_file(root.file("PAY2/APAUTO.D01")), autos);
  EXPECT_EQ(root.scratch_files("PAY2"), std::vector<std::string>{});
}

// The paper prompt's key field starts empty, not with the answer of the
// question before it.
TEST(BvclDialogue, PaperPromptShowsNoEarlierAnswer) {
  testkit::DataRoot root = testkit::DataRoot::empty();
  testkit::write_ap_company(root, period_company());
  testkit::RunResult r = testkit::run(root, until_path + "{ENTER}D{ENTER}D{ENTER}{SNAP}{ESC}{ESC}", kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_EQ(row_of(r.snapshots[0], 18), "SET PAPER AT TOP OF FORM - PRESS 'ENTER'") << r.snapshots[0];
}

}  // namespace
}  // namespace desk::programs::bvcl::testing
