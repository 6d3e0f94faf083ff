// An invoice that is not completed leaves nothing in the files (the key
// script running out stands for a closed terminal or a crash), and the
// number sequence never stalls, not even on a number already used.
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

// The number shown is reserved for this terminal as it is shown; a run that
// ends without giving it back (a crash) leaves a gap, never a stall.
TEST(KtenUnfinished, AnAbandonedInvoiceLeavesNoTraceAndTheSequenceGoesOn) {
  DataRoot root = DataRoot::demo();
  DataFiles files(root);
  // A header and one accepted line, then the keys run out mid-invoice.
  RunResult first = run(root, header("ACME01") + stocked("SA", "LABOR-HR", "1"), kten_args());
  EXPECT_EQ(first.exit_status, 3) << first.err;
  EXPECT_TRUE(files.all(kInvoiceFile, rl::kInvoiceKeyLength).empty());
  EXPECT_TRUE(files.all(kTransactionFile, rl::kArTransactionKeyLength).empty());

  // The next run keys an invoice under the next number, without complaint.
  RunResult second = run(root, header("BAKER1") + stocked("SA", "LABOR-HR", "1") +
                                   finish_invoice() + leave(), kten_args());
  EXPECT_EQ(second.exit_status, 0) << second.err << second.final_screen();
  for (const std::string& s : second.snapshots)
    EXPECT_EQ(s.find("ALREADY IN SERVICE INVOICE FILE"), std::string::npos) << s;
  EXPECT_TRUE(files.with_prefix(kInvoiceFile, rl::kInvoiceKeyLength, "001001").empty());
  const std::vector<std::string> invoice =
      files.with_prefix(kInvoiceFile, rl::kInvoiceKeyLength, "001002I");
  ASSERT_FALSE(invoice.empty());
  EXPECT_EQ(text(invoice[0], rl::invoice_header_layout(), "customer_id"), "BAKER1");
}

// A number already on file (left by an older version, or keyed on another
// terminal) is reported once; automatic numbering then moves past it.
TEST(KtenUnfinished, AutomaticNumberingMovesPastANumberOnFile) {
  DataRoot root = DataRoot::demo();
  DataFiles files(root);
  files.add(kInvoiceFile, 8, "001001IA", "I001001A");
  files.add(kInvoiceFile, 8, "001002IA", "I001002A");
  RunResult r = run(root, "ACME01{ENTER}{SNAP}{ENTER}" + header("ACME01") +
                              stocked("SA", "LABOR-HR", "1") + finish_invoice() + leave(),
                    kten_args());
  EXPECT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_NE(r.snapshots[0].find("INVOICE NUMBER 001001 ALREADY IN SERVICE INVOICE FILE"),
            std::string::npos);
  EXPECT_EQ(files.with_prefix(kInvoiceFile, rl::kInvoiceKeyLength, "001003I").size(), 2u);
  const std::string ar = files.find(kCompanyFile, 2, "AR");
  EXPECT_EQ(rl::get_text(ar, rl::ar_system_layout(), "next_invoice_number"), "001004");
}

}  // namespace
}  // namespace desk::programs::kten::testing
