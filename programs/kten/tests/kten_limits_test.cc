// Numbers too large for their stored fields are refused at the field, with
// a message, and asked again; nothing of them reaches the files or the
// error trap, and the invoice can still be completed.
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

struct Outcome {
  RunResult run;
  std::vector<std::string> invoice;  // the records of invoice 001001
};

Outcome key(const std::string& lines) {
  DataRoot root = DataRoot::demo();
  Outcome o{run(root, header("ABBOT1") + lines + finish_invoice() + leave(), kten_args()), {}};
  o.invoice = DataFiles(root).with_prefix(kInvoiceFile, rl::kInvoiceKeyLength, "001001I");
  return o;
}

bool shows(const RunResult& r, const std::string& text) {
  for (const std::string& s : r.snapshots)
    if (s.find(text) != std::string::npos) return true;
  return false;
}

TEST(KtenLimits, TooLargeValuesAreRefusedAtTheField) {
  struct Case {
    const char* why;
    std::string lines;  // keys, with {SNAP} where the refusal shows
    const char* message;
    double stored_amount;  // of the one line that is kept, in cents
  } cases[] = {
      {"a quantity whose hundredths do not fit",
       "SA{ENTER}LABOR-HR{ENTER}{ENTER}{ENTER}{ENTER}9999999999{ENTER}{SNAP}{ENTER}"
       "2{ENTER}{ENTER}{ENTER}{ENTER}",
       "QUANTITY TOO LARGE", 11000},
      {"quantity x price does not fit",
       "SN{ENTER}WIDGET{ENTER}BIG{ENTER}2{ENTER}EA{ENTER}999999{ENTER}99999999{ENTER}{SNAP}"
       "{ENTER}1{ENTER}E{ENTER}{ENTER}",
       "AMOUNT TOO LARGE", 99999900},
      {"a charge amount that does not fit",
       "MD{ENTER}1{ENTER}FEE{ENTER}99999999999{ENTER}{SNAP}{ENTER}25{ENTER}E{ENTER}{ENTER}",
       "AMOUNT TOO LARGE", 2500},
      {"a line that would make the invoice total too large",
       item("SN", "WIDGET", "BIG", "2", "EA", "30000", "100000", "E") +
           "SN{ENTER}WIDGET{ENTER}BIG{ENTER}2{ENTER}EA{ENTER}30000{ENTER}100000{ENTER}E{ENTER}"
           "{SNAP}{ENTER}",
       "INVOICE TOTAL TOO LARGE", 300000000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Outcome o = key(c.lines);
    EXPECT_EQ(o.run.exit_status, 0) << o.run.err << o.run.final_screen();
    EXPECT_TRUE(shows(o.run, c.message));
    EXPECT_FALSE(shows(o.run, "SYSTEM ERROR"));
    // The header and the one line that was kept.
    ASSERT_EQ(o.invoice.size(), 2u) << o.run.final_screen();
    const rl::Layout& line = rl::invoice_line_layout_for(o.invoice[1][8]);
    EXPECT_EQ(rl::get_packed(o.invoice[1], line, "amount"), c.stored_amount);
  }
}

// A quantity not above zero and a negative price are asked again with the
// bell and a reason on the status row, not the bell alone.
TEST(KtenLimits, RefusedQuantityAndPriceSayWhy) {
  struct Case {
    const char* why;
    std::string lines;
    const char* message;
  } cases[] = {
      {"a zero quantity",
       "SA{ENTER}LABOR-HR{ENTER}{ENTER}{ENTER}{ENTER}0{ENTER}{SNAP}2{ENTER}{ENTER}{ENTER}{ENTER}",
       "QUANTITY MUST BE ABOVE ZERO"},
      {"a negative price",
       "SA{ENTER}LABOR-HR{ENTER}{ENTER}{ENTER}{ENTER}2{ENTER}-5{ENTER}{SNAP}{ENTER}{ENTER}{ENTER}",
       "PRICE MAY NOT BE NEGATIVE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Outcome o = key(c.lines);
    EXPECT_EQ(o.run.exit_status, 0) << o.run.err << o.run.final_screen();
    ASSERT_FALSE(o.run.snapshots.empty());
    EXPECT_NE(o.run.row(0, 25).find(c.message), std::string::npos) << o.run.snapshots[0];
    // The line kept: 2 hours at the service's 55.00.
    ASSERT_EQ(o.invoice.size(), 2u) << o.run.final_screen();
    const rl::Layout& line = rl::invoice_line_layout_for(o.invoice[1][8]);
    EXPECT_EQ(rl::get_packed(o.invoice[1], line, "amount"), 11000);
  }
}

}  // namespace
}  // namespace desk::programs::kten::testing
