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

}  // namespace
}  // namespace desk::programs::kten::testing
