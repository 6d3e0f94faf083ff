// HXRP run headless over the demo company with the test's own assets: the
// recapture pages against pages laid out by hand (years held, the table's
// columns and rows, a split credit, the regrouped real property, an unknown
// class), the disposal-date bounds, and the start-up message of the class
// file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "programs/hxrp/tests/expected_pages.h"
#include "testkit/fa_fixture.h"
#include "testkit/testkit.h"

namespace desk::programs::hxrp {
namespace {

namespace fa = desk::fixed_assets;
using testkit::FaAsset;

std::vector<std::string> args(const char* date) { return {"--start", "HXRP", "--date", date}; }

// Tax book, previous year (86: 07/01/85-06/30/86), all classes and assets,
// paper; ESC at the book question and at the menu.
const std::string kTaxPreviousYear = "T{ENTER}N{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}";
const std::string kLeave = "{ESC}{ESC}";

// ACRS 5-year assets have credits of 1,000.00 (10 % of 10,000.00 at 100 %).
const std::vector<FaAsset> kAssets = {
    {.code = "E00001", .class_code = "EQUIP", .description = "HELD ONE YEAR", .acquired = "03/15/84",
     .disposed = "03/14/86", .cost_cents = 1000000, .method = 3, .life = 5, .tax_letter = 'J'},
    {.code = "E00002", .class_code = "EQUIP", .description = "HELD TWO YEARS", .acquired = "03/15/84",
     .disposed = "03/15/86", .cost_cents = 1000000, .method = 3, .life = 5, .tax_letter = 'J'},
    {.code = "E00003", .class_code = "EQUIP", .description = "SAME YEAR", .acquired = "01/10/86",
     .disposed = "05/01/86", .cost_cents = 1000000, .method = 3, .life = 5, .tax_letter = 'J'},
    {.code = "E00004", .class_code = "EQUIP", .description = "STILL IN USE", .acquired = "03/15/84",
     .cost_cents = 1000000, .method = 3, .life = 5, .tax_letter = 'J'},
    {.code = "E00005", .class_code = "EQUIP", .description = "DISPOSED AFTER THE YEAR", .acquired = "03/15/84",
     .disposed = "07/01/86", .cost_cents = 1000000, .method = 3, .life = 5, .tax_letter = 'J'},
    {.code = "E00006", .class_code = "EQUIP", .description = "DISPOSED FIRST DAY", .acquired = "07/01/84",
     .disposed = "07/01/85", .cost_cents = 200000, .method = 3, .life = 5, .tax_letter = 'J'},
    // Straight line over 10 years, 9 years held: the 7-year column.
    {.code = "M00001", .class_code = "EQUIP", .description = "HELD NINE YEARS", .acquired = "01/10/77",
     .disposed = "06/01/86", .tefra = 0, .cost_cents = 500000, .method = 1, .life = 10},
    // The 3-year row, less than a year held.
    {.code = "C00001", .class_code = "COMPUT", .description = "THREE-YEAR PLOTTER", .acquired = "02/02/85",
     .disposed = "01/15/86", .rate = 6, .cost_cents = 280000, .method = 3, .life = 3, .tax_letter = 'I'},
    // 15 % with TEFRA 2: both parts of the credit (3,200.00 + 2,000.00).
    {.code = "R00001", .class_code = "BUILD", .description = "WAREHOUSE REHABILITATION", .acquired = "10/01/83",
     .disposed = "04/01/86", .rate = 15, .tefra = 2, .cost_cents = 4000000, .adjustment_cents = 100000,
     .method = 3, .life = 19, .tax_letter = 'L'},
    {.code = "X00001", .class_code = "TRUCKS", .description = "DELIVERY TRUCK", .acquired = "12/12/83",
     .disposed = "02/02/86", .cost_cents = 2100000, .method = 3, .life = 5, .tax_letter = 'J'},
};

testkit::DataRoot recapture_root() {
  testkit::DataRoot root = testkit::DataRoot::demo();
  // A 7-year column of its own (10 %) so that nine years held shows it.
  testkit::change_fa_rates(root, [](fa::TaxRates& t) { t.recapture_7_or_more[7] = 1000; });
  testkit::write_fa_assets(root, kAssets);
  return root;
}

TEST(HxrpSchedule, RecapturePagesByHand) {
  testkit::DataRoot root = recapture_root();
  testkit::RunResult r = testkit::run(root, "{SNAP}" + kTaxPreviousYear + kLeave, args("08/15/86"));
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_NE(r.snapshots[0].find("HXRP V4.21"), std::string::npos) << r.snapshots[0];
  const std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 1u);
  const std::vector<std::string> pages = testkit::job_pages(jobs[0]);
  ASSERT_EQ(pages.size(), 5u);
  // Nine years held: column 7 (10.00 %), the held years printed after the cap.
  EXPECT_EQ(pages[0], testkit::expected_page(expected::kGroupClass));
  // The 3-year row, column 0.
  EXPECT_EQ(pages[1], testkit::expected_page(expected::kGroupThreeYear));
  // One day short of two years: 1 (80 %); on the anniversary: 2 (60 %,
  // 1,000.00 -> 600.00); acquired and disposed in 1986: column 0; disposed
  // on the first day of the year: in.
  EXPECT_EQ(pages[2], testkit::expected_page(expected::kGroupFiveYear));
  // The regrouped rehabilitation, its credit both parts; the report totals.
  EXPECT_EQ(pages[3], testkit::expected_page(expected::kGroupRegrouped));
  EXPECT_EQ(pages[4], testkit::expected_page(expected::kInvalidClasses));
}

TEST(HxrpStartUp, TheClassFileMessageIsSpelledRight) {
  testkit::DataRoot root = recapture_root();
  std::filesystem::remove(root.file(testkit::kFaClassFile));
  testkit::RunResult r = testkit::run(root, "{SNAP}{ENTER}{ESC}", args("08/15/86"));
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_NE(r.snapshots[0].find("CLASS FILE NOT FOUND"), std::string::npos) << r.snapshots[0];
  EXPECT_EQ(r.snapshots[0].find("CLASSS"), std::string::npos);
}

TEST(HxrpDialogue, YearQuestionsOfTheRecaptureSchedule) {
  testkit::DataRoot root = recapture_root();
  // Current year N, previous year N: back to the current year; ESC there
  // goes back to the book question.
  testkit::RunResult r = testkit::run(root, "T{ENTER}N{ENTER}{SNAP}N{ENTER}{SNAP}{ESC}{SNAP}" + kLeave,
                                      args("08/15/86"));
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_NE(r.snapshots[0].find("SCHEDULE FOR CURRENT YEAR 87 (Y/N).......: N"), std::string::npos)
      << r.snapshots[0];
  EXPECT_NE(r.snapshots[0].find("FINAL SCHEDULE FOR PREVIOUS YEAR 86 (Y/N): Y"), std::string::npos);
  EXPECT_EQ(r.snapshots[1].find("FINAL SCHEDULE FOR PREVIOUS YEAR"), std::string::npos) << r.snapshots[1];
  EXPECT_NE(r.snapshots[1].find("SCHEDULE FOR CURRENT YEAR 87"), std::string::npos);
  EXPECT_EQ(r.snapshots[2].find("SCHEDULE FOR CURRENT YEAR"), std::string::npos) << r.snapshots[2];
  EXPECT_NE(r.snapshots[2].find("TAX, FINANCIAL, OR OPT. TAX (T/F/O)"), std::string::npos);
  EXPECT_TRUE(testkit::print_jobs(root.print_dir()).empty());
}

}  // namespace
}  // namespace desk::programs::hxrp
