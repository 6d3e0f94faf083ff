// The invoice and item descriptions when the operator backs up with ESC and
// comes forward again: typed text stays, a new customer or service item
// starts from its own default.
#include <gtest/gtest.h>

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

// Runs the keys on the demo company and returns the stored records of
// invoice 001001.
std::vector<std::string> keyed_invoice(const std::string& keys) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::RunResult r = testkit::run(root, keys, kten_args());
  EXPECT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  return DataFiles(root).with_prefix(kInvoiceFile, rl::kInvoiceKeyLength, "001001I");
}

// 55 characters: runs over the 35-column row of the invoice description
// window into its second row.
const std::string kLong = "REPAIR OF WALK-IN COOLER COMPRESSOR AND DOOR GASKETS 1";

TEST(KtenDescription, InvoiceDescriptionKeptWhenTheSameCustomerComesBack) {
  struct Case {
    const char* name;
    std::string keys;      // up to and including the ACCEPT of the header
    const char* expected;  // stored invoice description
  } cases[] = {
      // ESC from the terms back to the description: the text is shown
      // again and Enter keeps it.
      {"esc from terms", "BAKER1{ENTER}" + kLong + "{ENTER}{ESC}{ENTER}{ENTER}{ENTER}{ENTER}",
       kLong.c_str()},
      // ESC at the description goes to the customer prompt; Enter keeps
      // BAKER1 and the description comes back as typed.
      {"esc to same customer",
       "BAKER1{ENTER}" + kLong + "{ESC}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}", kLong.c_str()},
      // Another customer starts blank; typed text then replaces nothing.
      {"other customer", "BAKER1{ENTER}" + kLong + "{ESC}ACME01{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> recs =
        keyed_invoice(c.keys + comment_line("X") + finish_invoice() + leave());
    ASSERT_GE(recs.size(), 2u);
    EXPECT_EQ(text(recs[0], rl::invoice_header_layout(), "invoice_description"), c.expected);
  }
}

TEST(KtenDescription, NextInvoiceForTheSameCustomerStartsBlank) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  std::string keys = header("BAKER1", "", "", "FIRST INVOICE") + comment_line("X") +
                     finish_invoice() + header("BAKER1") + comment_line("Y") + finish_invoice() +
                     leave();
  testkit::RunResult r = testkit::run(root, keys, kten_args());
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  DataFiles files(root);
  const rl::Layout& h = rl::invoice_header_layout();
  std::vector<std::string> first = files.with_prefix(kInvoiceFile, rl::kInvoiceKeyLength, "001001I");
  std::vector<std::string> second = files.with_prefix(kInvoiceFile, rl::kInvoiceKeyLength, "001002I");
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(text(first[0], h, "invoice_description"), "FIRST INVOICE");
  EXPECT_EQ(text(second[0], h, "invoice_description"), "");
}

TEST(KtenDescription, ItemDescriptionKeptWhenTheSameServiceComesBack) {
  // From the ENTER that accepts the item description: product, unit,
  // quantity 1, price, T/E, ACCEPT with the stocked defaults.
  const std::string stocked_rest = "{ENTER}{ENTER}{ENTER}1{ENTER}{ENTER}{ENTER}{ENTER}";
  struct Case {
    const char* name;
    std::string keys;      // the whole line
    const char* expected;  // stored item description
  } cases[] = {
      // LABOR-HR's description edited at its end, then ESC at the product
      // code back to the description.
      {"esc from product",
       "SA{ENTER}LABOR-HR{ENTER}{END} - NIGHT CALL{ENTER}{ESC}" + stocked_rest,
       "SERVICE LABOR - PER HOUR - NIGHT CALL"},
      // ESC at the description back to the service code, the same code
      // accepted again: the edited text stays.
      {"esc to same service", "SA{ENTER}LABOR-HR{ENTER}{END} - NIGHT CALL{ESC}{ENTER}" + stocked_rest,
       "SERVICE LABOR - PER HOUR - NIGHT CALL"},
      // Another service code brings that service's description.
      {"other service", "SA{ENTER}LABOR-HR{ENTER}{END} - NIGHT CALL{ESC}INSPECT{ENTER}" + stocked_rest,
       "SAFETY INSPECTION"},
      // A non-stocked description over the 40-column row, kept across
      // ESC to the service code.
      {"non-stocked",
       "SN{ENTER}WIDGET{ENTER}BLUE WIDGET WITH MOUNTING BRACKET AND FOUR SCREWS{ESC}{ENTER}"
       "{ENTER}2{ENTER}EA{ENTER}1{ENTER}5{ENTER}T{ENTER}{ENTER}",
       "BLUE WIDGET WITH MOUNTING BRACKET AND FOUR SCREWS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> recs = keyed_invoice(header("BAKER1") + c.keys + finish_invoice() + leave());
    ASSERT_GE(recs.size(), 2u);
    EXPECT_EQ(text(recs[1], rl::invoice_item_line_layout(), "description"), c.expected);
  }
}

}  // namespace
}  // namespace desk::programs::kten::testing
