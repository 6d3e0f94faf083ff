// KTEN's dialogue: lists, refusals and messages at each step, seen on the
// screen snapshots of key-script runs on the demo company.
#include <gtest/gtest.h>

#include <string>

#include "lib/chain/testkit/testkit.h"
#include "lib/records/layouts/ar_layouts.h"
#include "programs/kten/tests/kten_files.h"
#include "programs/kten/tests/kten_keys.h"

namespace desk::programs::kten::testing {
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
  EXPECT_TRUE(has(r.snapshots[0], " EVANS1 - EVANS VETERINARY"));  // the 11th
  EXPECT_FALSE(has(r.snapshots[0], "FIELD1"));
  // The third page of 32 customers holds the last 10.
  EXPECT_TRUE(has(r.snapshots[1], " OWENS1 - OWENS PHOTOGRAPHY"));
  EXPECT_TRUE(has(r.snapshots[1], " SMITH1 - SMITH & CO. CPAS"));
  EXPECT_FALSE(has(r.snapshots[1], "MOORE1"));
  // Previous page from the third shows the second (FIELD1 .. MOORE1).
  EXPECT_TRUE(has(r.snapshots[2], " FIELD1 - FIELDSTONE APARTMENTS"));
  EXPECT_TRUE(has(r.snapshots[2], " MOORE1 - MOORE OPTICAL"));
  // The second row of that page, FOSTER, is taken: its client block shows.
  EXPECT_TRUE(has(r.snapshots[3], "FOSTER LAW OFFICES"));
  EXPECT_TRUE(has(r.snapshots[3], "< INVOICE DESCRIPTION >"));
  EXPECT_EQ(r.row(3, 4).substr(0, 19), "CUSTOMER ID: FOSTER");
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
  for (int n = 1; n <= 10; ++n) keys += comment_line("LINE " + std::to_string(n));
  keys += "{SNAP}CM{ENTER}LINE 11{ENTER}{SNAP}{ENTER}{ESC}{ENTER}" + leave();
  testkit::RunResult r = testkit::run(root, keys, kten_args());
  ASSERT_EQ(r.exit_status, 0) << r.err;
  // After ten lines (rows 7-16) the area is cleared and row 7 takes the 11th.
  EXPECT_TRUE(has(r.row(0, 16), "LINE 10"));
  EXPECT_TRUE(has(r.row(1, 8), "LINE 11"));
  for (int row = 9; row <= 17; ++row) EXPECT_FALSE(has(r.row(1, row), "LINE")) << row;
  DataFiles files(root);
  EXPECT_EQ(files.with_prefix(kInvoiceFile, 8, "001001IL").size(), 11u);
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
