// KTEN started every way a program can be started: from the menu, by a
// function key or the next-program list of another program, by --start,
// and from itself. It always finds its message file and its hand-off
// values, keys the document of the menu line it was started as, and a
// start that fails leaves a clean screen.
#include <gtest/gtest.h>

#include "lib/records/kten_message_file.h"

#include <filesystem>
#include <string>

#include "lib/records/layout.h"
#include "lib/records/layouts/ar_layouts.h"
#include "testkit/data_files.h"
#include "testkit/invoice_keys.h"
#include "testkit/testkit.h"

namespace desk::programs::kten::testing {

using namespace ::desk::testkit;
using namespace ::desk::testkit::invoicing;
namespace {

namespace rl = desk::records;

// The reproduction of the fault: company and date at the menu, C (invoice
// printing), then F2 at KTDC's first prompt, which starts menu line A.
TEST(KtenStart, FunctionKeyFromInvoicePrintingStartsInvoiceEntry) {
  DataRoot root = DataRoot::demo();
  RunResult r = run(root, "{ENTER}{ENTER}C{F2}{SNAP}{ESC}{ESC}", {"--date", "03/15/86"});
  EXPECT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  ASSERT_FALSE(r.snapshots.empty());
  const std::string& s = r.snapshots[0];
  EXPECT_NE(s.find("SERVICE INVOICE ENTRY"), std::string::npos) << s;
  EXPECT_NE(s.find("CUSTOMER ID:"), std::string::npos) << s;
  EXPECT_EQ(s.find("CANNOT BE OPENED"), std::string::npos) << s;
  EXPECT_EQ(s.find("SYSTEM ERROR"), std::string::npos) << s;
}

// The credit memo line of the next-program list, chosen in KTDC, keys a
// credit memo: its label on screen and the document letter C in the file.
TEST(KtenStart, CreditMemoFromTheNextProgramListKeysACreditMemo) {
  DataRoot root = DataRoot::demo();
  RunResult r = run(root,
                    // KTDC's first prompt: the next-program key, line B.
                    "{NEXT}B{SNAP}" + header("ABBOT1") + stocked("RE", "LABOR-HR", "1") +
                        finish_invoice() + leave(),
                    {"--start", "KTDC", "--date", "03/15/86"});
  EXPECT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  ASSERT_FALSE(r.snapshots.empty());
  EXPECT_NE(r.snapshots[0].find("SERVICE CREDIT MEMO ENTRY"), std::string::npos) << r.snapshots[0];
  DataFiles files(root);
  const std::vector<KeyedRecord> all = files.all(kInvoiceFile, rl::kInvoiceKeyLength);
  ASSERT_FALSE(all.empty());
  for (const KeyedRecord& k : all) EXPECT_EQ(k.key[6], 'C') << k.key;
}

// KTEN from its own main prompt by F3 (menu line B): the message file it
// deleted on leaving is there again and the credit memo label is used.
TEST(KtenStart, FromItselfByFunctionKey) {
  DataRoot root = DataRoot::demo();
  RunResult r = run(root, "{F3}{SNAP}" + leave(), {"--start", "KTEN", "--date", "03/15/86"});
  EXPECT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  ASSERT_FALSE(r.snapshots.empty());
  EXPECT_NE(r.snapshots[0].find("SERVICE CREDIT MEMO ENTRY"), std::string::npos) << r.snapshots[0];
  EXPECT_NE(r.snapshots[0].find("CUSTOMER ID:"), std::string::npos) << r.snapshots[0];
  EXPECT_FALSE(std::filesystem::exists(root.file(records::kten_message_file_name()))) << "deleted at the end";
}

// A start that fails shows its message on a clean screen: nothing of the
// program before it (KTDC's prompt, its closing line) stays behind.
TEST(KtenStart, FailedStartLeavesACleanScreen) {
  DataRoot root = DataRoot::demo();
  std::filesystem::remove(root.file("SITAX.D01"));
  RunResult r = run(root, "{F2}{SNAP}{ENTER}{ESC}", {"--start", "KTDC", "--date", "03/15/86"});
  ASSERT_FALSE(r.snapshots.empty());
  const std::string& s = r.snapshots[0];
  EXPECT_NE(s.find("TAX FILE FOR 01 NOT FOUND OR EMPTY"), std::string::npos) << s;
  EXPECT_EQ(s.find("PRINT COMPANY NAME"), std::string::npos) << s;
  EXPECT_EQ(s.find("*)EN"), std::string::npos) << s;
}

// A damaged file ends the start with its one message; the closing steps
// touch no file that was never opened (no SYSTEM ERROR after it).
TEST(KtenStart, DamagedFileShowsOneMessage) {
  for (const char* code : {"KTEN", "RCFC"}) {
    SCOPED_TRACE(code);
    DataRoot root = DataRoot::demo();
    write_file(root.file("ARMST001.D01"), std::string(300, 'x'));
    RunResult r = run(root, "{SNAP}{ENTER}{SNAP}{ESC}", {"--start", code, "--date", "03/15/86"});
    EXPECT_EQ(r.exit_status, 0) << r.err;
    ASSERT_GE(r.snapshots.size(), 2u);
    EXPECT_NE(r.snapshots[0].find("ERROR IN ACCOUNTS RECEIVABLE MASTER FILE FOR 01"),
              std::string::npos)
        << r.snapshots[0];
    EXPECT_NE(r.snapshots[1].find("MAIN MENU"), std::string::npos) << r.snapshots[1];
    for (const std::string& s : r.snapshots) EXPECT_EQ(s.find("SYSTEM ERROR"), std::string::npos) << s;
  }
}

}  // namespace
}  // namespace desk::programs::kten::testing

namespace desk::programs::kten::testing {

using namespace ::desk::testkit;
using namespace ::desk::testkit::invoicing;
namespace {

// The daily loop: key an invoice, print it from KTDC, F2 back to invoice
// entry and key the next one; a run cut off mid-invoice; the next run keys
// another invoice with the next free number.
TEST(KtenDailyLoop, KeyPrintKeyAgainAndAfterAnAbandonedRun) {
  DataRoot root = DataRoot::demo();
  RunResult day = run(root,
                      header("ACME01") + stocked("SA", "LABOR-HR", "1") + finish_invoice() +
                          // KTDC: all service invoices, no guide; back (range,
                          // kind, titles) to its first prompt, F2 there.
                          "{NEXT}C{ENTER}{ENTER}SAN{ENTER}{ESC}{ESC}{ESC}{F2}" +
                          header("BAKER1") + stocked("SA", "LABOR-HR", "2") + finish_invoice() +
                          leave(),
                      {"--date", "03/15/86", "--start", "KTEN"});
  EXPECT_EQ(day.exit_status, 0) << day.err << day.final_screen();
  const std::vector<std::string> jobs = print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_NE(jobs[0].find("001001"), std::string::npos);
  DataFiles files(root);
  EXPECT_FALSE(files.with_prefix(kInvoiceFile, 8, "001002I").empty()) << "the second invoice";

  RunResult cut = run(root, header("CARTER") + stocked("SA", "LABOR-HR", "1"), kten_args());
  EXPECT_EQ(cut.exit_status, 3);
  RunResult again = run(root, header("DAVIS1") + stocked("SA", "LABOR-HR", "1") +
                                  finish_invoice() + leave(), kten_args());
  EXPECT_EQ(again.exit_status, 0) << again.err;
  EXPECT_TRUE(files.with_prefix(kInvoiceFile, 8, "001003").empty()) << "nothing of the cut invoice";
  EXPECT_FALSE(files.with_prefix(kInvoiceFile, 8, "001004I").empty());
}

}  // namespace
}  // namespace desk::programs::kten::testing
