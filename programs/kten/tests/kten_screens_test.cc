// KTEN's dialogue: lists, refusals and messages at each step, seen on the
// screen snapshots of key-script runs on the demo company.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "testkit/testkit.h"
#include "lib/records/layouts/ar_layouts.h"
#include "testkit/data_files.h"
#include "testkit/invoice_keys.h"

namespace desk::programs::kten::testing {

using namespace ::desk::testkit;
using namespace ::desk::testkit::invoicing;
namespace {

namespace rl = desk::records;

bool has(const std::string& screen, const std::string& text) {
  return screen.find(text) != std::string::npos;
}

TEST(KtenScreens, BlankCustomerOpensThePagedCustomerList) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::RunResult r = testkit::run(
      root, "{ENTER}{SNAP}{PGDN}{PGDN}{SNAP}{PGUP}{SNAP}{DOWN}{ENTER}{SNAP}{ESC}" + leave(),
      kten_args());
  ASSERT_EQ(r.exit_status, 0) << r.err;
  ASSERT_GE(r.snapshots.size(), 4u);
  EXPECT_TRUE(has(r.snapshots[0], "< SELECT CUSTOMER >"));
  EXPECT_TRUE(has(r.snapshots[0], " ABBOT1 - ABBOTT DENTAL GROUP"));
  EXPECT_TRUE(has(r.snapshots[0], " DELTA1 - DELTA FREIGHT LINES"));  // the 11th
  EXPECT_FALSE(has(r.snapshots[0], "EAGLE1"));
  // The third page of 32 customers holds the last 10.
  EXPECT_TRUE(has(r.snapshots[1], " KING01 - KING'S COURT HOTEL"));
  EXPECT_TRUE(has(r.snapshots[1], " SMITH1 - SMITH & CO. CPAS"));
  EXPECT_FALSE(has(r.snapshots[1], "KELLY1"));
  // Previous page from the third shows the second (EAGLE1 .. KELLY1).
  EXPECT_TRUE(has(r.snapshots[2], " EAGLE1 - EAGLE REAL ESTATE"));
  EXPECT_TRUE(has(r.snapshots[2], " KELLY1 - KELLY HEATING & AIR"));
  // Its second row, EVANS1, is taken: the client block shows.
  EXPECT_TRUE(has(r.snapshots[3], "EVANS VETERINARY"));
  EXPECT_TRUE(has(r.snapshots[3], "< INVOICE DESCRIPTION >"));
  EXPECT_EQ(r.row(3, 4).substr(0, 19), "CUSTOMER ID: EVANS1");
}

// Rows of the customer list on a snapshot: lines holding " - " in the window.
int list_rows(const std::string& screen) {
  int rows = 0;
  size_t start = 0;
  while (start < screen.size()) {
    size_t end = screen.find('\n', start);
    if (end == std::string::npos) end = screen.size();
    std::string line = screen.substr(start, end - start);
    if (has(line, "\u2502 ") && has(line, " - ")) ++rows;
    start = end + 1;
  }
  return rows;
}

TEST(KtenScreens, ThirtyCustomersGivePagesOfElevenElevenAndEight) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  DataFiles files(root);
  files.remove(kCustomerFile, 6, "QUINN1");
  files.remove(kCustomerFile, 6, "REED01");
  testkit::RunResult r = testkit::run(
      root, "{ENTER}{SNAP}{PGDN}{SNAP}{PGDN}{SNAP}{PGDN}{SNAP}{PGUP}{SNAP}{ESC}" + leave(),
      kten_args());
  ASSERT_EQ(r.exit_status, 0) << r.err;
  ASSERT_GE(r.snapshots.size(), 5u);
  EXPECT_EQ(list_rows(r.snapshots[0]), 11);
  EXPECT_EQ(list_rows(r.snapshots[1]), 11);
  EXPECT_EQ(list_rows(r.snapshots[2]), 8);
  EXPECT_EQ(list_rows(r.snapshots[3]), 8);  // the end of the list: no further page
  EXPECT_TRUE(has(r.snapshots[3], " SMITH1 - "));
  EXPECT_EQ(list_rows(r.snapshots[4]), 11);
  EXPECT_TRUE(has(r.snapshots[4], " EAGLE1 - "));
}

TEST(KtenScreens, NextProgramKeyAtTheCustomerPromptOffersTheList) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::RunResult r =
      testkit::run(root, "{NEXT}{SNAP}{ESC}{SNAP}NOBODY{ENTER}{SNAP}{ENTER}" + leave(), kten_args());
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_TRUE(has(r.snapshots[0], "SELECT NEXT PROGRAM"));
  EXPECT_TRUE(has(r.snapshots[1], "CUSTOMER ID:"));
  EXPECT_FALSE(has(r.snapshots[1], "SELECT NEXT PROGRAM"));
  EXPECT_TRUE(has(r.snapshots[2], "CUSTOMER NOT ON FILE"));
}

// BAKER1's tax code 2 is shown as "002" once it has been looked up; typing
// 5 (after N at ACCEPT) shows "005".
TEST(KtenScreens, TaxCodeShownAsThreeDigits) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::RunResult r = testkit::run(
      root, "BAKER1{ENTER}{ENTER}{ENTER}{ENTER}{SNAP}N{ENTER}{ENTER}5{ENTER}{SNAP}{ESC}" + leave(),
      kten_args());
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_TRUE(has(r.row(0, 13), "TAX CODE:   002")) << r.row(0, 13);
  EXPECT_TRUE(has(r.row(1, 13), "TAX CODE:   005")) << r.row(1, 13);
}

TEST(KtenScreens, DuplicateInvoiceNumberUnderBothNumberingModes) {
  {
    testkit::DataRoot root = testkit::DataRoot::demo();
    DataFiles files(root);
    files.add(kInvoiceFile, 8, "001001IA", "I001001A");
    testkit::RunResult r = testkit::run(root, "ACME01{ENTER}{SNAP}{ENTER}{SNAP}" + leave(), kten_args());
    ASSERT_EQ(r.exit_status, 0) << r.err;
    EXPECT_TRUE(has(r.snapshots[0], "INVOICE NUMBER 001001 ALREADY IN SERVICE INVOICE FILE"));
    // Automatic numbering: back to the customer prompt.
    EXPECT_TRUE(has(r.snapshots[1], "CUSTOMER ID:"));
    EXPECT_FALSE(has(r.snapshots[1], "CLIENT:"));
  }
  {
    testkit::DataRoot root = testkit::DataRoot::demo();
    DataFiles files(root);
    files.add(kInvoiceFile, 8, "000777CL", "C000777L");
    files.update(kCompanyFile, 2, "AR", [](std::string& rec) {
      rl::set_text(rec, rl::ar_system_layout(), "auto_numbering", "N");
    });
    testkit::RunResult r = testkit::run(
        root, "ACME01{ENTER}777{ENTER}{SNAP}{ENTER}{SNAP}778{ENTER}{SNAP}{ESC}" + leave(),
        kten_args());
    ASSERT_EQ(r.exit_status, 0) << r.err;
    EXPECT_TRUE(has(r.snapshots[0], "INVOICE NUMBER 000777 ALREADY IN SERVICE INVOICE FILE"));
    // Typed numbers: the number is asked again with the client block.
    EXPECT_TRUE(has(r.snapshots[1], "CLIENT:"));
    EXPECT_FALSE(has(r.snapshots[1], "INVOICE DESCRIPTION"));
    EXPECT_TRUE(has(r.snapshots[2], "< INVOICE DESCRIPTION >"));
    EXPECT_TRUE(has(r.snapshots[2], "000778"));
  }
}

TEST(KtenScreens, TermsAndTaxCodeRefusals) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  // ACME01: terms 2, tax code 001.
  testkit::RunResult r = testkit::run(root,
                                      "ACME01{ENTER}{ENTER}"
                                      "5{ENTER}{ENTER}{SNAP}{ENTER}{SNAP}"  // terms 5
                                      "{ENTER}4{ENTER}{SNAP}{ENTER}"        // tax code 4 is "D"
                                      "{ENTER}7{ENTER}{SNAP}{ENTER}"        // no tax code 7
                                      "{ENTER}3{ENTER}{SNAP}"               // 003 is fine
                                      "{ESC}{ESC}{ESC}{ESC}" + leave(),
                                      kten_args());
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_TRUE(has(r.snapshots[0], "INVALID TERMS CODE"));
  EXPECT_TRUE(has(r.row(1, 12), "TERMS CODE: 2"));
  EXPECT_TRUE(has(r.snapshots[2], "TAX CODE NOT ON FILE OR DELETED"));
  EXPECT_TRUE(has(r.snapshots[3], "TAX CODE NOT ON FILE OR DELETED"));
  EXPECT_TRUE(has(r.snapshots[4], "ACCEPT (Y/N):"));
  EXPECT_TRUE(has(r.row(4, 12), "ILLINOIS"));
  EXPECT_TRUE(has(r.row(4, 12), "5.000"));
}

TEST(KtenScreens, NoServiceItemsOnFile) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  DataFiles(root).recreate(kServiceFile, 200, "SERVICE FILE FOR 01");
  testkit::RunResult r = testkit::run(
      root, header("ACME01") + "SA{ENTER}{SNAP}{ENTER}RE{ENTER}{SNAP}{ENTER}{SNAP}" +
                "{ESC}{ENTER}{ENTER}" + leave(),
      kten_args());
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_TRUE(has(r.snapshots[0], "NO SERVICE ITEMS ON FILE"));
  EXPECT_TRUE(has(r.snapshots[1], "NO SERVICE ITEMS ON FILE"));
  EXPECT_TRUE(has(r.row(2, 8), "('ESC' TO END)"));  // back at the type code
}

TEST(KtenScreens, TheEleventhLineIsKeyedOnRowSeven) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  std::string keys = header("ACME01");
  for (int n = 1; n <= 9; ++n) keys += comment_line("LINE " + std::to_string(n));
  keys += "CM{ENTER}LINE 10{ENTER}{SNAP}{ENTER}{SNAP}CM{ENTER}LINE 11{ENTER}{SNAP}{ENTER}";
  keys += finish_invoice() + leave();
  testkit::RunResult r = testkit::run(root, keys, kten_args());
  ASSERT_EQ(r.exit_status, 0) << r.err;
  // Work-window rows are screen rows less one: line row 16 is screen row 17.
  EXPECT_TRUE(has(r.row(0, 17), " CM"));
  EXPECT_TRUE(has(r.row(0, 18), "LINE 10"));
  // After the tenth line the area is cleared and row 7 takes the eleventh.
  EXPECT_TRUE(has(r.row(1, 8), "('ESC' TO END)"));
  for (int row = 9; row <= 18; ++row) EXPECT_FALSE(has(r.row(1, row), "LINE")) << row;
  EXPECT_TRUE(has(r.row(2, 8), " CM"));
  EXPECT_TRUE(has(r.row(2, 9), "LINE 11"));
  DataFiles files(root);
  EXPECT_EQ(files.with_prefix(kInvoiceFile, 8, "001001IL").size(), 11u);
}

// The line screen: the client block is gone, each heading stands over its
// field (type column 2, product code column 24, unit column 29), and a type
// chosen from the list shows in the type field.
TEST(KtenScreens, LineHeadingsStandOverTheirFields) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::RunResult r = testkit::run(
      root, header("ALLEN1") + "{ENTER}{ENTER}" +  // type from the list: SA
                "LABOR-HR{ENTER}{ENTER}{ENTER}{ENTER}1{ENTER}{ENTER}{ENTER}{SNAP}{ENTER}" +
                finish_invoice() + leave(),
      kten_args());
  ASSERT_EQ(r.exit_status, 0) << r.err;
  // Work-window rows are screen rows less one.
  std::string headings = r.row(0, 7), line = r.row(0, 8);
  headings.resize(80, ' ');
  line.resize(80, ' ');
  EXPECT_FALSE(has(r.row(0, 6), "CLIENT:")) << r.row(0, 6);
  EXPECT_EQ(headings.substr(1, 2), "TY");
  EXPECT_EQ(line.substr(1, 2), "SA");
  EXPECT_EQ(headings.substr(23, 1), "P");
  EXPECT_EQ(line.substr(23, 1), "1");  // LABOR-HR's product code
  EXPECT_EQ(headings.substr(28, 2), "UM");
  EXPECT_EQ(line.substr(28, 2), "HR");
  EXPECT_EQ(headings.substr(76, 1), "T");
  EXPECT_EQ(line.substr(76, 1), "E");
}

// A message window after a line's T/E answer has an empty key prompt (the
// answer "E" is not offered as its default).
TEST(KtenScreens, MessageAfterATeAnswerHasAnEmptyKeyPrompt) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::RunResult r = testkit::run(
      root, header("ALLEN1") + stocked("SA", "LABOR-HR", "1") +
                "SA{ENTER}NOSUCH{ENTER}{SNAP}{ENTER}{ESC}" + finish_invoice() + leave(),
      kten_args());
  ASSERT_EQ(r.exit_status, 0) << r.err;
  ASSERT_TRUE(has(r.snapshots[0], "SERVICE ITEM NOT ON FILE")) << r.snapshots[0];
  const std::string& screen = r.snapshots[0];
  const size_t at = screen.find("TO CONTINUE");
  ASSERT_NE(at, std::string::npos);
  std::string rest = screen.substr(at + 11, screen.find('\n', at) - at - 11);
  EXPECT_EQ(rest.find_first_not_of(" \u2502"), std::string::npos) << rest;
}

TEST(KtenScreens, CreditLimitWarningOnlyWithALimit) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  // ACME01 owes 950.00 of a 1000.00 limit; ALLEN1 has no limit.
  testkit::RunResult r = testkit::run(
      root, header("ACME01") + "SA{ENTER}LABOR-HR{ENTER}{ENTER}{ENTER}{ENTER}1{ENTER}{ENTER}{ENTER}{SNAP}{ENTER}" +
                finish_invoice() + header("ALLEN1") +
                "SA{ENTER}LABOR-HR{ENTER}{ENTER}{ENTER}{ENTER}9{ENTER}{ENTER}{ENTER}{SNAP}{ENTER}" +
                finish_invoice() + leave(),
      kten_args());
  ASSERT_EQ(r.exit_status, 0) << r.err;
  // 55.00 + 950.00 - 1000.00 = 5.00 over.
  EXPECT_TRUE(has(r.snapshots[0], "CREDIT LIMIT:"));
  EXPECT_TRUE(has(r.snapshots[0], "1000.00"));
  EXPECT_TRUE(has(r.snapshots[0], "5.00"));
  EXPECT_FALSE(has(r.snapshots[1], "CREDIT LIMIT:"));
}

}  // namespace
}  // namespace desk::programs::kten::testing

namespace desk::programs::kten::testing {
namespace {

// Start-up: each missing record or empty file ends the program with its
// message, and the suite goes on to the menu.
TEST(KtenStartUp, MissingRecordsAndEmptyFiles) {
  struct Case {
    const char* what;
    std::function<void(DataFiles&)> spoil;
    const char* message;
  } cases[] = {
      {"header", [](DataFiles& f) { f.remove(kCompanyFile, 2, "CO"); },
       "COMPANY FILE HEADER FOR 01 NOT FOUND"},
      {"ar", [](DataFiles& f) { f.remove(kCompanyFile, 2, "AR"); },
       "A/R SYSTEM RECORD FOR 01 NOT FOUND"},
      {"tax", [](DataFiles& f) { f.recreate(kTaxFile, 60, "TAX FILE FOR 01"); },
       "TAX FILE FOR 01 NOT FOUND OR EMPTY"},
      {"glad", [](DataFiles& f) { f.recreate(kGladFile, 60, "GLAD FILE FOR 01"); },
       "GLAD FILE FOR 01 NOT FOUND OR EMPTY"},
      {"customers", [](DataFiles& f) { f.recreate(kCustomerFile, 60, "CUSTOMER FILE FOR 01"); },
       "ACCOUNTS RECEIVABLE MASTER FILE FOR 01 NOT FOUND OR EMPTY"},
  };
  for (const Case& c : cases) {
    testkit::DataRoot root = testkit::DataRoot::demo();
    DataFiles files(root);
    c.spoil(files);
    testkit::RunResult r = testkit::run(root, "{SNAP}{ENTER}{SNAP}{ESC}", kten_args());
    EXPECT_EQ(r.exit_status, 0) << c.what << r.err;
    ASSERT_GE(r.snapshots.size(), 2u) << c.what;
    EXPECT_TRUE(has(r.snapshots[0], c.message)) << c.what << "\n" << r.snapshots[0];
    EXPECT_TRUE(has(r.snapshots[1], "MAIN MENU")) << c.what;
  }
  // Empty transaction and invoice files are accepted.
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::RunResult r = testkit::run(root, "{SNAP}{ESC}{ESC}", kten_args());
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_TRUE(has(r.snapshots[0], "CUSTOMER ID:"));
}

}  // namespace
}  // namespace desk::programs::kten::testing

namespace desk::programs::kten::testing {
namespace {

// The type, service and product code lists of a line.
TEST(KtenScreens, LineListsForTypeServiceAndProductCode) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::RunResult r = testkit::run(
      root, header("ALLEN1") +
                "{ENTER}{SNAP}{ENTER}"           // type: the list, first row SA
                "{ENTER}{SNAP}{ENTER}"           // service: the list, first row CONSULT-HR
                "{ENTER}"                        // description as offered
                "{SEL}{SNAP}{DOWN}{ENTER}"       // product: the S list, second row "2"
                "{ENTER}1{ENTER}{ENTER}{ENTER}{ENTER}" +
                finish_invoice() + leave(),
      kten_args());
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_TRUE(has(r.snapshots[0], "< SELECT TRANSACTION TYPE >"));
  EXPECT_TRUE(has(r.snapshots[0], " CI - CITY SALES TAX"));
  EXPECT_TRUE(has(r.snapshots[1], "< SELECT SERVICE >"));
  EXPECT_TRUE(has(r.snapshots[1], " CONSULT-HR    - CONSULTING"));
  EXPECT_TRUE(has(r.snapshots[2], "< SELECT PRODUCT CODE >"));
  EXPECT_TRUE(has(r.snapshots[2], " 1 - SALES - LABOR"));
  EXPECT_TRUE(has(r.snapshots[2], " 3 - SALES - OTHER"));
  EXPECT_FALSE(has(r.snapshots[2], "RETURNS"));
  DataFiles files(root);
  std::vector<std::string> lines = files.with_prefix(kInvoiceFile, 8, "001001IL");
  ASSERT_EQ(lines.size(), 1u);
  const rl::Layout& l = rl::invoice_item_line_layout();
  EXPECT_EQ(text(lines[0], l, "line_code"), "S");
  EXPECT_EQ(text(lines[0], l, "service_code"), "CONSULT-HR");
  EXPECT_EQ(text(lines[0], l, "product_code"), "2");
  EXPECT_EQ(text(lines[0], l, "second_gl_account"), "4200");
  EXPECT_EQ(packed(lines[0], l, "amount"), 8500);
}

}  // namespace
}  // namespace desk::programs::kten::testing
