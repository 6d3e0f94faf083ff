// HXTC run headless from key scripts over the demo company with the test's
// own assets: whole printed pages against pages laid out by hand, the
// selection dialogue and its checks, the start-up messages, and a second
// run that lists each asset once.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "programs/hxtc/tests/expected_pages.h"
#include "programs/hxtc/tests/main_fixture.h"
#include "testkit/data_files.h"
#include "testkit/fa_fixture.h"
#include "testkit/testkit.h"

namespace desk::programs::hxtc {
namespace {

namespace fa = desk::fixed_assets;
using testkit::FaAsset;

std::vector<std::string> args(const char* date) { return {"--start", "HXTC", "--date", date}; }

// Tax book, previous year (86: 07/01/85-06/30/86), all classes, all assets,
// paper; then ESC at the book question (the menu) and ESC at the menu.
const std::string kTaxPreviousYear = "T{ENTER}N{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}";
const std::string kLeave = "{ESC}{ESC}";

std::vector<std::string> pages_of_only_job(const testkit::DataRoot& root) {
  const std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  EXPECT_EQ(jobs.size(), 1u);
  return jobs.empty() ? std::vector<std::string>{} : testkit::job_pages(jobs[0]);
}

bool shows(const testkit::RunResult& r, size_t snap, const std::string& text) {
  return r.snapshots.at(snap).find(text) != std::string::npos;
}

TEST(HxtcSchedule, TaxBookPagesByHand) {
  testkit::DataRoot root = main_root();
  testkit::RunResult r = testkit::run(root, kTaxPreviousYear + kLeave, args("08/15/86"));
  ASSERT_EQ(r.exit_status, 0) << r.err;
  const std::vector<std::string> pages = pages_of_only_job(root);
  ASSERT_EQ(pages.size(), 4u);
  // New property: the 3-year group (the luxury automobiles capped at the
  // row in force, TEFRA 1 and 2 at 60 % and 40 %, the first and last day of
  // the year), then the regrouped rehabilitation with its second line and
  // the report totals.
  EXPECT_EQ(pages[0], testkit::expected_page(expected::kMainNewThreeYear));
  EXPECT_EQ(pages[1], testkit::expected_page(expected::kMainNewRegrouped));
  // Used property with the year's limit (printed only).
  EXPECT_EQ(pages[2], testkit::expected_page(expected::kMainUsed));
  // The unknown class, listed after the passes, and the end line.
  EXPECT_EQ(pages[3], testkit::expected_page(expected::kMainInvalidClasses));
}

TEST(HxtcSchedule, FiscalYearEndingDecember1999) {
  // Last depreciation year 98 with a December year end: the current year
  // runs 01/01/99-12/31/99.
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::set_fa_field(root, "fiscal_year_last_month", "012");
  testkit::set_fa_field(root, "last_depreciation_year", " 98");
  testkit::write_fa_assets(
      root, {
                {.code = "J00001", .class_code = "EQUIP", .description = "FIRST DAY OF 1999", .acquired = "01/01/99",
                 .cost_cents = 500000, .adjustment_cents = 25000, .method = 3, .life = 500, .tax_letter = 'J'},
                {.code = "J00002", .class_code = "EQUIP", .description = "LAST DAY OF 1999", .acquired = "12/31/99",
                 .cost_cents = 500000, .adjustment_cents = 25000, .method = 3, .life = 500, .tax_letter = 'J'},
                {.code = "J00003", .class_code = "EQUIP", .description = "FIRST DAY OF 2000", .acquired = "01/01/00",
                 .cost_cents = 500000, .method = 3, .life = 500, .tax_letter = 'J'},
            });
  testkit::RunResult r = testkit::run(root, "T{ENTER}{SNAP}Y{ENTER}{ENTER}{ENTER}{ENTER}" + kLeave, args("01/15/00"));
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_TRUE(shows(r, 0, "SCHEDULE FOR CURRENT YEAR 99")) << r.snapshots[0];
  const std::vector<std::string> pages = pages_of_only_job(root);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0], testkit::expected_page(expected::kDecember1999));
}

TEST(HxtcSchedule, ASecondRunListsEachAssetOnce) {
  // The work index is emptied before each run: the regrouped asset and the
  // unknown class appear once in the second run as in the first.
  testkit::DataRoot root = main_root();
  testkit::RunResult r = testkit::run(root, kTaxPreviousYear + kTaxPreviousYear + kLeave, args("08/15/86"));
  ASSERT_EQ(r.exit_status, 0) << r.err;
  const std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[1], jobs[0]);
  const std::vector<std::string> pages = testkit::job_pages(jobs[1]);
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_EQ(pages[1], testkit::expected_page(expected::kMainNewRegrouped));
  EXPECT_EQ(pages[3], testkit::expected_page(expected::kMainInvalidClasses));
}

TEST(HxtcSchedule, NothingInRangeGivesTheMessageAndNoPrintJob) {
  testkit::DataRoot root = main_root();
  // A range of one asset, the one bought after the year.
  testkit::RunResult r = testkit::run(
      root, "T{ENTER}N{ENTER}{ENTER}{ENTER}RI00003{ENTER}I00003{ENTER}{ENTER}{SNAP}{ENTER}" + kLeave,
      args("08/15/86"));
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_TRUE(shows(r, 0, "NO ASSETS IN RANGE SPECIFIED")) << r.snapshots[0];
  EXPECT_TRUE(testkit::print_jobs(root.print_dir()).empty());
}

TEST(HxtcDialogue, ClassAndAssetRangesWithTheirChecks) {
  testkit::DataRoot root = main_root();
  testkit::RunResult r = testkit::run(
      root,
      "T{ENTER}N{ENTER}{ENTER}"
      "R{SNAP}"                           // 0: the range is chosen, the first code asked
      "TOOLS{ENTER}{SNAP}{ENTER}"         // 1: not in the class file
      "equip{ENTER}"                      // lower case is found
      "AUTO{ENTER}{SNAP}{ENTER}"          // 2: AUTO (slot 1) before EQUIP (slot 2)
      "{SEL}{SNAP}{DOWN}{ENTER}"          // 3: the class list; EQUIP, its second row
      "R"                                 // a range of assets
      "NOPE{ENTER}{SNAP}{ENTER}"          // 4: not on file
      "I00002{ENTER}"
      "I00001{ENTER}{SNAP}{ENTER}"        // 5: lower than the first
      "{SEL}{SNAP}{ENTER}"                // 6: the asset list; its first row (A00001) is too low too
      "{ENTER}"                           // the message
      "I00003{ENTER}{SNAP}"               // 7: the range is set, the paper prompt
      "{ENTER}" +
          kLeave,
      args("08/15/86"));
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_TRUE(shows(r, 0, "R - RANGE OF CLASSES")) << r.snapshots[0];
  EXPECT_TRUE(shows(r, 0, "BEGINNING CLASS CODE:"));
  // The message window covers the code fields: the message names the code.
  EXPECT_TRUE(shows(r, 1, "CLASS CODE NOT FOUND TOOLS")) << r.snapshots[1];
  EXPECT_TRUE(shows(r, 2, "ENDING CLASS CODE PRECEDES BEGINNING CLASS CODE")) << r.snapshots[2];
  EXPECT_TRUE(shows(r, 3, "< SELECT CLASS >")) << r.snapshots[3];
  EXPECT_TRUE(shows(r, 3, "COMPUT - COMPUTER EQUIPMENT"));
  EXPECT_TRUE(shows(r, 4, "ASSET NOT FOUND NOPE")) << r.snapshots[4];
  EXPECT_TRUE(shows(r, 5, "ENDING ASSET CODE PRECEDES BEGINNING ASSET CODE")) << r.snapshots[5];
  EXPECT_TRUE(shows(r, 6, "< SELECT ASSET >")) << r.snapshots[6];
  EXPECT_TRUE(shows(r, 6, "A00001 - SALES CAR - ON ROW DATE"));
  EXPECT_TRUE(shows(r, 7, "SET PAPER TO TOP OF FORM - PRESS 'ENTER'")) << r.snapshots[7];
  EXPECT_TRUE(shows(r, 7, "ENDING ASSET CODE...: I00003"));

  // EQUIP only, I00002-I00003: the TEFRA 2 asset alone (I00003 is after
  // the year; U00001 is outside the range).
  const std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_NE(jobs[0].find("I00002 ACRS 3-YEAR TEFRA 2"), std::string::npos);
  for (const char* absent : {"I00001", "A00001", "R00001", "U00001", "X00001", "INVALID CLASS CODES", "USED"})
    EXPECT_EQ(jobs[0].find(absent), std::string::npos) << absent;
}

// F1 on each code field of the ranges explains that field (the help
// numbers of these fields are used by other programs for other fields).
TEST(HxtcDialogue, HelpOnTheRangeFieldsNamesTheField) {
  testkit::DataRoot root = main_root();
  testkit::RunResult r = testkit::run(root,
                                      "T{ENTER}N{ENTER}{ENTER}R"
                                      "{F1}{SNAP}{ESC}EQUIP{ENTER}"   // 0: beginning class
                                      "{F1}{SNAP}{ESC}EQUIP{ENTER}R"  // 1: ending class
                                      "{F1}{SNAP}{ESC}I00001{ENTER}"  // 2: beginning asset
                                      "{F1}{SNAP}{ESC}{ESC}{ESC}" +   // 3: ending asset
                                          kLeave,
                                      args("08/15/86"));
  ASSERT_EQ(r.exit_status, 0) << r.err;
  const char* expected[] = {"FIRST CLASS", "LAST CLASS", "FIRST ASSET", "LAST ASSET"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(shows(r, i, "< HELP >")) << r.snapshots[i];
    EXPECT_TRUE(shows(r, i, expected[i])) << r.snapshots[i];
    EXPECT_FALSE(shows(r, i, "COMMENT")) << r.snapshots[i];
  }
}

TEST(HxtcDialogue, BookQuestionFollowsTheOptionalTaxFlag) {
  testkit::DataRoot root = main_root();
  testkit::set_fa_field(root, "use_optional_tax", "N");
  // "O" is no answer without the optional-tax book; F is the financial book.
  testkit::RunResult r = testkit::run(root, "{SNAP}O{ENTER}{SNAP}F{ENTER}N{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}" + kLeave,
                                      args("08/15/86"));
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_TRUE(shows(r, 0, "TAX OR FINANCIAL (T/F)...................:")) << r.snapshots[0];
  EXPECT_FALSE(shows(r, 1, "SCHEDULE FOR CURRENT YEAR")) << "asked again";
  const std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_NE(jobs[0].find("INVESTMENT TAX CREDIT SCHEDULE - FIN - NEW"), std::string::npos);
  // The financial book reads index 2: class letters, so the equipment is
  // one class group.
  EXPECT_NE(jobs[0].find("CLASS:  EQUIP   SHOP EQUIPMENT"), std::string::npos);
}

TEST(HxtcStartUp, MissingOrDamagedFilesEndWithTheirMessages) {
  struct Case {
    const char* file;
    const char* replacement;  // nullptr: removed
    const char* message;
  } cases[] = {
      {testkit::kFaAssetFile, nullptr, "ASSET FILE NOT FOUND"},
      {testkit::kFaAssetFile, "not a keyed file", "ASSET FILE NOT FOUND"},
      {testkit::kFaClassFile, nullptr, "CLASS FILE NOT FOUND"},
      {testkit::kFaClassFile, "\"AUTO  \",\"AUTOMOBILES\",\"A\"\r\n", "CLASS FILE DAMAGED"},
      {testkit::kFaTaxFile, nullptr, "TAX FILE NOT FOUND"},
  };
  for (const Case& c : cases) {
    testkit::DataRoot root = main_root();
    if (c.replacement == nullptr) std::filesystem::remove(root.file(c.file));
    else testkit::write_file(root.file(c.file), c.replacement);
    testkit::RunResult r = testkit::run(root, "{SNAP}{ENTER}{SNAP}{ESC}", args("08/15/86"));
    EXPECT_EQ(r.exit_status, 0) << c.message << " " << r.err;
    ASSERT_EQ(r.snapshots.size(), 3u) << c.message;
    EXPECT_TRUE(shows(r, 0, c.message)) << r.snapshots[0];
    EXPECT_TRUE(shows(r, 1, "MAIN MENU")) << c.message << "\n" << r.snapshots[1];
  }
}

TEST(HxtcStartUp, CompanyFileRecordsAndTheDataDirectory) {
  struct Case {
    std::function<void(const testkit::DataRoot&)> change;
    const char* message;
  } cases[] = {
      {[](const testkit::DataRoot& root) { testkit::DataFiles(root).remove(testkit::kCompanyFile, 2, "CO"); },
       "COMPANY FILE HEADER FOR 01"},
      {[](const testkit::DataRoot& root) { testkit::DataFiles(root).remove(testkit::kCompanyFile, 2, "FA"); },
       "FIXED ASSETS SYSTEM RECORD NOT FOUND"},
      {[](const testkit::DataRoot& root) { testkit::set_fa_field(root, "data_path", "C:\\NOFA\\"); },
       "UNABLE TO FIND DATA FILES"},
      {[](const testkit::DataRoot& root) { std::filesystem::remove(root.file(testkit::kCompanyFile)); },
       "COMPANY FILE FOR 01 NOT FOUND"},
  };
  for (const Case& c : cases) {
    testkit::DataRoot root = testkit::DataRoot::demo();
    c.change(root);
    testkit::RunResult r = testkit::run(root, "{SNAP}{ENTER}{ESC}", args("08/15/86"));
    ASSERT_FALSE(r.snapshots.empty()) << c.message;
    EXPECT_TRUE(shows(r, 0, c.message)) << r.snapshots[0];
  }
}

}  // namespace
}  // namespace desk::programs::hxtc

namespace desk::programs::hxtc {
namespace {

TEST(HxtcMenu, ANewUserPrintsTheTaxBookFromTheMenu) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  // The menu: company 01 and the run date as offered; the schedule's line.
  testkit::RunResult menu = testkit::run(root, "{ENTER}{ENTER}{SNAP}{ESC}{ESC}", {"--date", "08/15/87"});
  const std::string& screen = menu.snapshots.at(0);
  const size_t at = screen.find(" - INVESTMENT TAX CREDIT SCHEDULE ");
  ASSERT_NE(at, std::string::npos) << screen;
  const std::string letter(1, screen[at - 1]);
  // Tax book, the current year, every class and asset, paper; back at the
  // book question ESC returns to the menu.
  testkit::RunResult r = testkit::run(
      root, "{ENTER}{ENTER}" + letter + "{SNAP}T{ENTER}Y{ENTER}{ENTER}{ENTER}{ENTER}{SNAP}{ESC}{SNAP}{ESC}",
      {"--date", "08/15/87"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_TRUE(shows(r, 0, "HXTC V4.21")) << r.snapshots[0];
  EXPECT_TRUE(shows(r, 0, "INVESTMENT TAX CREDIT SCHEDULE"));
  EXPECT_TRUE(shows(r, 1, "TAX, FINANCIAL, OR OPT. TAX (T/F/O)")) << "back at the book question";
  EXPECT_TRUE(shows(r, 2, "MAIN MENU")) << r.snapshots[2];
  const std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_NE(jobs[0].find("INVESTMENT TAX CREDIT SCHEDULE - TAX - NEW"), std::string::npos);
  EXPECT_NE(jobs[0].find("FOR FISCAL YEAR ENDING 06/30/87"), std::string::npos);
  EXPECT_NE(jobs[0].find("E00005 WELDING RIG"), std::string::npos);
  EXPECT_NE(jobs[0].find("(TOTAL USED ALLOWED)"), std::string::npos);
}

}  // namespace
}  // namespace desk::programs::hxtc
