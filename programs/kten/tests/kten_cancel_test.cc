// Abandoning the invoice being keyed: the cancel key at the type-code
// prompt (shown on the status row), a Y/N question with N as default; Y
// posts nothing and starts a fresh invoice under the same number.
#include <gtest/gtest.h>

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

TEST(KtenCancel, CancelKeyRemovesEverythingOfTheInvoice) {
  DataRoot root = DataRoot::demo();
  DataFiles files(root);
  const std::string customer_before = files.find(kCustomerFile, 6, "ACME01");
  RunResult r = run(root,
                    header("ACME01") + stocked("SA", "LABOR-HR", "1") +
                        // At the next type code: the cancel key, Y.
                        "{SNAP}{F8}{SNAP}Y{ENTER}{SNAP}" +
                        // A fresh invoice for another customer.
                        header("BAKER1") + stocked("SA", "LABOR-HR", "2") + finish_invoice() +
                        leave(),
                    kten_args());
  EXPECT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  ASSERT_GE(r.snapshots.size(), 3u);
  EXPECT_NE(r.row(0, 25).find("F8 CANCEL INVOICE"), std::string::npos) << r.row(0, 25);
  EXPECT_NE(r.snapshots[1].find("CANCEL THIS INVOICE (Y/N): N"), std::string::npos)
      << r.snapshots[1];
  EXPECT_NE(r.snapshots[2].find("CUSTOMER ID:"), std::string::npos) << r.snapshots[2];
  EXPECT_EQ(r.row(2, 25).find("F8"), std::string::npos) << "the standard status line again";
  // Nothing of ACME01's invoice; BAKER1's took the number.
  EXPECT_EQ(files.find(kCustomerFile, 6, "ACME01"), customer_before);
  EXPECT_TRUE(files.with_prefix(kTransactionFile, rl::kArTransactionKeyLength, "ACME01").empty());
  const std::vector<std::string> invoice =
      files.with_prefix(kInvoiceFile, rl::kInvoiceKeyLength, "001001I");
  ASSERT_FALSE(invoice.empty());
  EXPECT_EQ(text(invoice[0], rl::invoice_header_layout(), "customer_id"), "BAKER1");
}

TEST(KtenCancel, AnswerNKeepsTheInvoice) {
  DataRoot root = DataRoot::demo();
  RunResult r = run(root,
                    header("ACME01") + stocked("SA", "LABOR-HR", "1") + "{F8}{ENTER}" +
                        stocked("SA", "LABOR-HR", "1") + finish_invoice() + leave(),
                    kten_args());
  EXPECT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  DataFiles files(root);
  // Both keyed lines were kept.
  size_t item_lines = 0;
  for (const std::string& rec : files.with_prefix(kInvoiceFile, rl::kInvoiceKeyLength, "001001IL"))
    if (rec[8] == 'S') ++item_lines;
  EXPECT_EQ(item_lines, 2u);
}

}  // namespace
}  // namespace desk::programs::kten::testing
