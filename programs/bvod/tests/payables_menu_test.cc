// The payables as a new user meets them from the menu over the demo
// company: the period end closed with its register printed, then the aging
// report, which reads the new generation 002.
#include <gtest/gtest.h>

#include <filesystem>

#include "testkit/testkit.h"

namespace desk::programs::bvod {
namespace {

namespace fs = std::filesystem;

// The menu letter of a program line ("I - PAYABLES END OF PERIOD" -> "I").
std::string letter_of(const std::string& menu, const std::string& title) {
  const size_t at = menu.find(" - " + title);
  return at == std::string::npos || at == 0 ? "?" : menu.substr(at - 1, 1);
}

TEST(PayablesMenu, CloseTheDemoPeriodThenAgeTheNewGeneration) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  const testkit::RunResult menu = testkit::run(root, "{ENTER}{ENTER}{SNAP}{ESC}");
  const std::string period_end = letter_of(menu.snapshots[0], "PAYABLES END OF PERIOD");
  const std::string aging = letter_of(menu.snapshots[0], "PAYABLES AGING REPORT");
  ASSERT_NE(period_end, "?") << menu.snapshots[0];
  ASSERT_NE(aging, "?");

  // Company and run date as offered; the period end on the run date, not
  // the end of the year, accepted, the same place, a summary register, the
  // paper; back at the menu, ESC.
  testkit::RunResult r = testkit::run(
      root, "{ENTER}{ENTER}" + period_end + "{ENTER}{ENTER}{ENTER}{SNAP}{ENTER}{ENTER}{SNAP}{ENTER}{ESC}");
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_NE(r.snapshots[0].find("NEW SUBDIRECTORY PATH"), std::string::npos) << r.snapshots[0];
  EXPECT_NE(r.snapshots[1].find("SET PAPER AT TOP OF FORM"), std::string::npos) << r.snapshots[1];
  std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_NE(jobs[0].find("GENERAL LEDGER TRANSACTION REGISTER"), std::string::npos);
  EXPECT_NE(jobs[0].find("* SYSTEM GENERATED G/L ACCOUNTS *"), std::string::npos);
  EXPECT_NE(jobs[0].find("A/P MASTER FILE GEN# 002"), std::string::npos);
  EXPECT_NE(testkit::dump_csv(root, "COMPANY.D01", "ap_system").find(",002,"), std::string::npos);
  EXPECT_TRUE(fs::exists(root.file("APGLT.D01")));

  // Generation 001 is put away: the aging report must work from 002.
  fs::rename(root.file("APMST001.D01"), root.file("APMST001.OLD"));
  fs::rename(root.file("APTRN001.D01"), root.file("APTRN001.OLD"));
  // The aging date as offered, all codes, all vendors, accepted, the paper.
  r = testkit::run(root, "{ENTER}{ENTER}" + aging + "{ENTER}{ENTER}A{ENTER}{ENTER}{ESC}{ESC}{ESC}");
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 2u);
  const std::string& report = jobs[1];
  EXPECT_NE(report.find("PAYABLES AGING REPORT"), std::string::npos);
  EXPECT_NE(report.find("ACME01"), std::string::npos) << report;
  EXPECT_EQ(report.find("KEYSTN"), std::string::npos) << "master amount zero";
  EXPECT_EQ(report.find("LAKESD"), std::string::npos) << "only PD transactions";
  EXPECT_NE(report.find("TOTAL VENDORS LISTED = "), std::string::npos);
}

}  // namespace
}  // namespace desk::programs::bvod
