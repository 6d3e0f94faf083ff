// Invoice arithmetic and posting through KTEN's screens: line amounts, tax
// brackets and limits, return invoices, zero invoices, credit memos,
// numbering, invoices without lines and the full-file recoveries.
#include <gtest/gtest.h>

#include <string>

#include "testkit/testkit.h"
#include "lib/records/layouts/ar_layouts.h"
#include "testkit/data_files.h"
#include "testkit/invoice_keys.h"
#include "services/screen/dates.h"

namespace desk::programs::kten::testing {

using namespace ::desk::testkit;
using namespace ::desk::testkit::invoicing;
namespace {

namespace rl = desk::records;

// Turns a valid MM/DD/YY text into the day number that rl::get_date returns. The conversion result
// is not checked before it is dereferenced.
int day(const char* date) { return *screen::date_text_to_days(date); }

// Plain substring search, used on whole snapshots and on single rows alike; case and inner blanks
// must match.
bool has(const std::string& screen, const std::string& text) {
  return screen.find(text) != std::string::npos;
}

// A non-stocked sale with product code 2 and every field typed.
std::string sn(const std::string& quantity, const std::string& price, const std::string& te) {
  // The description is left empty. The te argument decides whether the line enters the taxable
  // base, so tests pass "E" when they want no tax lines after it.
  return item("SN", "MISC", "", "2", "EA", quantity, price, te);
}

// The prefix selects what is counted: "001001I" gives the header and all lines of an invoice,
// "001001IL" the lines without the header but with the tax lines, "001001C" a credit memo, and
// "001001" the records under that number whatever the letter.
std::vector<std::string> lines_of(DataFiles& files, const std::string& prefix) {
  return files.with_prefix(kInvoiceFile, rl::kInvoiceKeyLength, prefix);
}

// Both opening amounts fall exactly on half a cent, 1.005 and 0.125, and must round up. 1.005 has
// no exact binary form and lies just below the half there, so careless floating-point rounding
// would give 1.00.
TEST(KtenPosting, LineAmountsAndQuantities) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  std::string keys = header("ALLEN1") + sn("0.50", "2.01", "E") + sn("2.50", "0.05", "E") +
                     // A zero quantity is refused and asked again.
                     "SA{ENTER}LABOR-HR{ENTER}{ENTER}{ENTER}{ENTER}0{ENTER}3{ENTER}{ENTER}{ENTER}{ENTER}" +
                     item("RN", "RETURNED", "", "2", "EA", "1", "5", "E") +
                     finish_invoice() + leave();
  testkit::RunResult r = testkit::run(root, keys, kten_args());
  ASSERT_EQ(r.exit_status, 0) << r.err;
  DataFiles files(root);
  std::vector<std::string> lines = lines_of(files, "001001IL");
  // Four keyed lines and nothing more: the refused zero quantity leaves no record, and with every
  // line exempt no tax line is generated.
  ASSERT_EQ(lines.size(), 4u);
  const rl::Layout& l = rl::invoice_item_line_layout();
  EXPECT_EQ(packed(lines[0], l, "amount"), 101);  // 0.50 x 2.01 = 1.01
  EXPECT_EQ(packed(lines[1], l, "amount"), 13);   // 2.50 x 0.05 = 0.13
  EXPECT_EQ(packed(lines[2], l, "quantity"), 300);
  // 3.00 hours at 55.00. The 3 typed after the refusal is what counts.
  EXPECT_EQ(packed(lines[2], l, "amount"), 16500);
  // RN is stored under the line code Q, while its quantity and price are keyed as positive numbers
  // and the program supplies the sign.
  EXPECT_EQ(text(lines[3], l, "line_code"), "Q");
  EXPECT_EQ(packed(lines[3], l, "quantity"), -100);  // a return is stored negative
  EXPECT_EQ(packed(lines[3], l, "amount"), -500);
  EXPECT_EQ(text(lines[3], l, "second_gl_account"), "1200");  // R2: 4250 / 1200
  // 1.01 + 0.13 + 165.00 - 5.00, all exempt.
  std::string cust = files.find(kCustomerFile, 6, "ALLEN1");
  EXPECT_EQ(packed(cust, rl::customer_layout(), "balance"), 16114);
}

// With a bracket table, whole dollars are taxed by the rate and the remaining cents by their place
// in the table, so the amount has to have both parts.
TEST(KtenPosting, BracketTableTaxesTheCents) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  // BELL01: tax code 003, 5 % state with brackets 10 25 42 59 75 92; terms 3.
  testkit::RunResult r =
      testkit::run(root, header("BELL01") + sn("1", "12.34", "T") + finish_invoice() + leave(),
                   kten_args());
  ASSERT_EQ(r.exit_status, 0) << r.err;
  DataFiles files(root);
  std::vector<std::string> lines = lines_of(files, "001001IL");
  // The sale and one state tax line; this tax code yields no county or city line here.
  ASSERT_EQ(lines.size(), 2u);
  const rl::Layout& ch = rl::invoice_charge_line_layout();
  // 5 % of 12 dollars = 0.60; 34 cents: the first entry above is 42 at 3 -> 2 cents.
  EXPECT_EQ(text(lines[1], ch, "line_code"), "X");
  // 0.60 for the dollars plus 0.02 for the 34 cents, since 34 lies above 10 and 25 but not above
  // 42.
  EXPECT_EQ(packed(lines[1], ch, "amount"), 62);
  std::string tax = files.find(kTaxFile, 3, "003");
  EXPECT_EQ(packed(tax, rl::tax_layout(), "state_tax"), 62);
  EXPECT_EQ(packed(tax, rl::tax_layout(), "state_taxable_sales"), 1234);
  // 1/15 NET 45: discount 03/30/87, due 04/29/87, 1.00 %.
  const rl::Layout& t = rl::ar_transaction_layout();
  std::string sale = files.find(kTransactionFile, 13, "BELL01001001S");
  // The transaction holds the total with tax, 12.34 + 0.62 = 12.96.
  EXPECT_EQ(packed(sale, t, "amount"), 1296);
  EXPECT_EQ(rl::get_date(sale, t, "discount_date"), day("03/30/87"));
  EXPECT_EQ(rl::get_date(sale, t, "due_date"), day("04/29/87"));
  EXPECT_EQ(rl::get_int(sale, t, "discount_percent"), 100);
}

// A price of 800.00 lies between the two limits, so the county limit applies and the city limit
// does not, which shows that each level is capped on its own.
TEST(KtenPosting, CountyLimitCapsTheCountyTax) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  // ABBOT1: tax code 002, county 1 % up to 500.00, city 1.5 % up to 1000.00.
  testkit::RunResult r =
      testkit::run(root, header("ABBOT1") + sn("1", "800", "T") + finish_invoice() + leave(),
                   kten_args());
  ASSERT_EQ(r.exit_status, 0) << r.err;
  DataFiles files(root);
  std::vector<std::string> lines = lines_of(files, "001001IL");
  ASSERT_EQ(lines.size(), 4u);
  const rl::Layout& ch = rl::invoice_charge_line_layout();
  EXPECT_EQ(packed(lines[1], ch, "amount"), 5000);  // state 6.25 % of 800.00
  // Without the limit the county tax would be 8.00.
  EXPECT_EQ(packed(lines[2], ch, "amount"), 500);   // county 1 % of 500.00
  EXPECT_EQ(packed(lines[3], ch, "amount"), 1200);  // city 1.5 % of 800.00
  const rl::Layout& x = rl::tax_layout();
  std::string tax = files.find(kTaxFile, 3, "002");
  EXPECT_EQ(packed(tax, x, "state_taxable_sales"), 80000);
  // The part above the limit is not lost: 800.00 is split into 500.00 taxable and 300.00
  // non-taxable, so the two county figures still add up to the sale.
  EXPECT_EQ(packed(tax, x, "county_taxable_sales"), 50000);
  EXPECT_EQ(packed(tax, x, "county_non_taxable_sales"), 30000);
  EXPECT_EQ(packed(tax, x, "county_tax"), 500);
  EXPECT_EQ(packed(tax, x, "city_taxable_sales"), 80000);
  // 800.00 stays under the city's 1000.00, so nothing moves to non-taxable.
  EXPECT_EQ(packed(tax, x, "city_non_taxable_sales"), 0);
}

// A return runs through the same posting as a sale with the signs turned, so amounts, tax,
// accounts, customer totals and service totals are all checked for the reversal.
TEST(KtenPosting, ReturnInvoiceHasNegativeTaxAndACreditTransaction) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  // ABBOT1, terms 1 (2/10 NET 30), tax 002; 2 filters at 6.50 returned.
  testkit::RunResult r = testkit::run(
      root, header("ABBOT1") + stocked("RE", "FILTER-16X25", "2") + finish_invoice() + leave(),
      kten_args());
  ASSERT_EQ(r.exit_status, 0) << r.err;
  DataFiles files(root);
  std::vector<std::string> lines = lines_of(files, "001001IL");
  ASSERT_EQ(lines.size(), 4u);
  const rl::Layout& item_l = rl::invoice_item_line_layout();
  // The operator keys 2; the stored quantity is -2.00 and the amount -2.00 x 6.50 = -13.00.
  EXPECT_EQ(packed(lines[0], item_l, "quantity"), -200);
  EXPECT_EQ(packed(lines[0], item_l, "amount"), -1300);
  // -13.00 taxable: state -0.81, county -0.13, city -0.20 (0.195 rounds up),
  // each with its accounts exchanged.
  const rl::Layout& ch = rl::invoice_charge_line_layout();
  struct Tax { double cents; const char* first; } taxes[] = {{-81, "2310"}, {-13, "2320"}, {-20, "2330"}};
  for (int j = 0; j < 3; ++j) {
    // Negative halves round away from zero: 1.5 % of -13.00 is -0.195 and becomes -0.20, not
    // -0.19. The state tax of -0.8125 becomes -0.81.
    EXPECT_EQ(packed(lines[1 + j], ch, "amount"), taxes[j].cents) << j;
    // A tax line on a sale has 1200 first and the tax account second; here they change places.
    EXPECT_EQ(text(lines[1 + j], ch, "first_gl_account"), taxes[j].first) << j;
    EXPECT_EQ(text(lines[1 + j], ch, "second_gl_account"), "1200") << j;
  }
  const rl::Layout& c = rl::customer_layout();
  std::string cust = files.find(kCustomerFile, 6, "ABBOT1");
  EXPECT_EQ(rl::get_date(cust, c, "last_credit_date"), day("03/15/87"));
  // -13.00 - 0.81 - 0.13 - 0.20 = -14.14. A negative total goes to the credit fields and must
  // leave the sale fields untouched.
  EXPECT_EQ(packed(cust, c, "last_credit_amount"), -1414);
  EXPECT_EQ(packed(cust, c, "credits_to_date"), -1414);
  EXPECT_EQ(packed(cust, c, "sales_to_date"), 0);
  // Day number 0 is a date that has not been set; the return must not fill in a last sale date.
  EXPECT_EQ(rl::get_date(cust, c, "last_sale_date"), 0);
  EXPECT_EQ(packed(cust, c, "balance"), 125000 - 1414);
  // A credit: no discount, both dates the invoice date.
  const rl::Layout& t = rl::ar_transaction_layout();
  std::vector<KeyedRecord> trans = files.all(kTransactionFile, 13);
  ASSERT_EQ(trans.size(), 1u);
  // The letter E marks a credit, as against S for a sale and P for a payment.
  EXPECT_EQ(trans[0].key, "ABBOT1001001E");
  EXPECT_EQ(rl::get_text(trans[0].record, t, "description"), "CREDIT    ");
  EXPECT_EQ(packed(trans[0].record, t, "amount"), -1414);
  // ABBOT1's terms would give 2 % and later dates; a negative total sets them aside.
  EXPECT_EQ(rl::get_int(trans[0].record, t, "discount_percent"), 0);
  EXPECT_EQ(rl::get_date(trans[0].record, t, "discount_date"), day("03/15/87"));
  EXPECT_EQ(rl::get_date(trans[0].record, t, "due_date"), day("03/15/87"));
  const rl::Layout& x = rl::tax_layout();
  std::string tax = files.find(kTaxFile, 3, "002");
  // The tax record takes the return with its sign, so it lowers the period's taxable sales and
  // tax.
  EXPECT_EQ(packed(tax, x, "state_taxable_sales"), -1300);
  EXPECT_EQ(packed(tax, x, "state_tax"), -81);
  EXPECT_EQ(packed(tax, x, "city_tax"), -20);
  const rl::Layout& v = rl::service_layout();
  std::string svc = files.find(kServiceFile, 13, "FILTER-16X25");
  // Sales to date leave out the tax: -13.00, not -14.14.
  EXPECT_EQ(packed(svc, v, "sales_to_date"), -1300);
  EXPECT_EQ(packed(svc, v, "cost_of_sales_to_date"), -420);  // -2 x 2.10
}

TEST(KtenPosting, ZeroInvoiceWritesNoTransaction) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  // ALLEN1 (no balance): 10.00 sold, 10.00 credited.
  testkit::RunResult r = testkit::run(
      root, header("ALLEN1") + sn("1", "10", "E") + charge("CR", "1", "GOODWILL", "10") +
                finish_invoice() + leave(),
      kten_args());
  ASSERT_EQ(r.exit_status, 0) << r.err;
  DataFiles files(root);
  std::vector<std::string> lines = lines_of(files, "001001IL");
  // Both lines are exempt, so the total is exactly zero without any tax lines.
  ASSERT_EQ(lines.size(), 2u);
  // A CR charge is keyed as 10 and stored as -10.00.
  EXPECT_EQ(packed(lines[1], rl::invoice_charge_line_layout(), "amount"), -1000);
  EXPECT_TRUE(files.all(kTransactionFile, 13).empty());
  const rl::Layout& c = rl::customer_layout();
  std::string cust = files.find(kCustomerFile, 6, "ALLEN1");
  // The customer still gets a last sale date, with the amount 0: a zero total counts as a sale
  // even though no transaction is written.
  EXPECT_EQ(rl::get_date(cust, c, "last_sale_date"), day("03/15/87"));
  EXPECT_EQ(packed(cust, c, "last_sale_amount"), 0);
  EXPECT_EQ(packed(cust, c, "balance"), 0);
  EXPECT_EQ(packed(cust, c, "second_balance"), 0);
}

TEST(KtenPosting, CreditMemoFromTheMenu) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  // Menu: company, date, then B - SERVICE CREDIT MEMO ENTRY. ACME01: terms 2.
  testkit::RunResult r = testkit::run(
      root, "{ENTER}{ENTER}B" + header("ACME01") + item("RN", "RETURN", "", "2", "EA", "1", "20", "E") +
                finish_invoice() + leave(),
      {"--date", "03/15/87"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  DataFiles files(root);
  std::vector<std::string> recs = lines_of(files, "001001C");
  // The header and its one exempt line, filed under the letter C in place of I.
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(text(recs[0], rl::invoice_header_layout(), "document_letter"), "C");
  const rl::Layout& t = rl::ar_transaction_layout();
  std::string credit = files.find(kTransactionFile, 13, "ACME01001001E");
  // An absent record comes back as an empty string, so this has to hold before fields are read
  // from it.
  ASSERT_FALSE(credit.empty());
  // The transaction is a credit because the total is -20.00; the next test keys the same kind of
  // document with a positive total.
  EXPECT_EQ(packed(credit, t, "amount"), -2000);
  EXPECT_EQ(rl::get_int(credit, t, "discount_percent"), 0);
  EXPECT_EQ(rl::get_date(credit, t, "discount_date"), day("03/15/87"));
  EXPECT_EQ(rl::get_date(credit, t, "due_date"), day("03/15/87"));
}

// The document letter only decides how the invoice prints: a credit memo
// whose total is not negative is a sale with the terms' discount and dates.
TEST(KtenPosting, CreditMemoWithAPositiveTotalKeepsItsTerms) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  // ABBOT1: terms 1 (2/10 NET 30). One exempt 20.00 line, so no tax.
  testkit::RunResult r = testkit::run(
      root, "{ENTER}{ENTER}B" + header("ABBOT1") + sn("1", "20", "E") + finish_invoice() + leave(),
      {"--date", "03/15/87"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  DataFiles files(root);
  ASSERT_EQ(lines_of(files, "001001C").size(), 2u);
  const rl::Layout& t = rl::ar_transaction_layout();
  std::vector<KeyedRecord> trans = files.all(kTransactionFile, 13);
  ASSERT_EQ(trans.size(), 1u);
  // The same menu choice as in the test above, but the total of 20.00 gives the letter S and not
  // E, and with it the 2 % discount and the dates 10 and 30 days on.
  EXPECT_EQ(trans[0].key, "ABBOT1001001S");
  EXPECT_EQ(packed(trans[0].record, t, "amount"), 2000);
  EXPECT_EQ(rl::get_int(trans[0].record, t, "discount_percent"), 200);
  EXPECT_EQ(rl::get_date(trans[0].record, t, "discount_date"), day("03/25/87"));
  EXPECT_EQ(rl::get_date(trans[0].record, t, "due_date"), day("04/14/87"));
}

TEST(KtenPosting, AutomaticNumberingRestartsAfterTheHighest) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  DataFiles files(root);
  // Plants the highest six-digit number before the run, so the first invoice uses 999999 and the
  // second has to find a number after it.
  files.update(kCompanyFile, 2, "AR", [](std::string& rec) {
    rl::set_text(rec, rl::ar_system_layout(), "next_invoice_number", "999999");
  });
  testkit::RunResult r = testkit::run(root,
                                      header("ALLEN1") + sn("1", "1", "E") + finish_invoice() +
                                          header("ALLEN1") + sn("1", "2", "E") + finish_invoice() +
                                          leave(),
                                      kten_args());
  ASSERT_EQ(r.exit_status, 0) << r.err;
  // Each invoice has a header and one exempt line.
  EXPECT_EQ(lines_of(files, "999999I").size(), 2u);
  EXPECT_EQ(lines_of(files, "000001I").size(), 2u);
  std::string ar = files.find(kCompanyFile, 2, "AR");
  // The second invoice took 000001, so counting goes on from there.
  EXPECT_EQ(rl::get_text(ar, rl::ar_system_layout(), "next_invoice_number"), "000002");
}

// ESC at the first type code leaves a header without lines. Both answers start from the same
// state, so the demo data is set up anew in each round; otherwise the second would not begin at
// 001001.
TEST(KtenPosting, InvoiceWithoutLinesAndItsCancelQuestion) {
  for (bool cancel : {true, false}) {
    testkit::DataRoot root = testkit::DataRoot::demo();
    testkit::RunResult r = testkit::run(
        root, header("ACME01") + "{ESC}{SNAP}{ENTER}{SNAP}" + (cancel ? "Y" : "N") + "{ENTER}" +
                  leave(),
        kten_args());
    ASSERT_EQ(r.exit_status, 0) << r.err;
    // Totals of an invoice without lines: all zero (window rows 18 and 19).
    EXPECT_TRUE(has(r.row(0, 19), "NET AMOUNT:") && has(r.row(0, 19), " 0.00")) << r.row(0, 19);
    EXPECT_TRUE(has(r.row(0, 20), "TOTAL DUE:") && has(r.row(0, 20), "TOTAL TAX:         0.00"))
        << r.row(0, 20);
    // The first snapshot holds the totals, the second the question that follows them.
    EXPECT_TRUE(has(r.snapshots[1], "INVOICE HAS NO DETAIL LINES - CANCEL (Y/N):"));
    DataFiles files(root);
    // Y removes the header too; N keeps it as the invoice's single record. The prefix has no
    // document letter, so a leftover of another kind would be counted as well.
    EXPECT_EQ(lines_of(files, "001001").size(), cancel ? 0u : 1u);
    EXPECT_TRUE(files.all(kTransactionFile, 13).empty());
    // Kept, the empty invoice uses up its number.
    std::string ar = files.find(kCompanyFile, 2, "AR");
    // A cancelled invoice gives its number back: 001001 is offered again.
    EXPECT_EQ(rl::get_text(ar, rl::ar_system_layout(), "next_invoice_number"),
              cancel ? "001001" : "001002");
  }
}

// The transaction file is the one that runs full, yet the customer, tax, service and invoice files
// must be unchanged too, since the posting counts as one unit across all of them.
TEST(KtenPosting, FullTransactionFileLeavesNoPartOfThePosting) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  DataFiles files(root);
  // Two blocks hold the file's header blocks and nothing else, so the first transaction finds no
  // room.
  files.recreate(kTransactionFile, 2, "ACCOUNTS RECEIVABLE TRANSACTION FILE FOR 01");
  // Whole records are kept as stored bytes, so a change to any field would show, not just one in
  // the balances.
  const std::string customer_before = files.find(kCustomerFile, 6, "ACME01");
  const std::string tax_before = files.find(kTaxFile, 3, "001");
  const std::string service_before = files.find(kServiceFile, 13, "LABOR-HR");
  // The posting is dropped and KTEN starts again with the label "A" (the
  // same number is offered again: nothing of the invoice is on file).
  testkit::RunResult r = testkit::run(
      root, header("ACME01") + stocked("SA", "LABOR-HR", "1") + finish_invoice() +
                "ACME01{ENTER}{SNAP}{ESC}" + leave(),
      kten_args());
  ASSERT_EQ(r.exit_status, 0) << r.err;
  // The customer keyed after the failure is accepted on the restarted screen, and the label there
  // tells this restart from the "I:" one for the invoice file.
  EXPECT_TRUE(has(r.row(0, 4), "A:"));
  EXPECT_EQ(files.find(kCustomerFile, 6, "ACME01"), customer_before);
  EXPECT_EQ(files.find(kTaxFile, 3, "001"), tax_before);
  EXPECT_EQ(files.find(kServiceFile, 13, "LABOR-HR"), service_before);
  EXPECT_TRUE(files.all(kTransactionFile, 13).empty());
  // The invoice's header and line are part of the posting: none of it stays.
  EXPECT_EQ(lines_of(files, "001001I").size(), 0u);
  // Dropping the posting must also leave the files sound in structure, not just without its
  // records.
  for (const char* f : {kTransactionFile, kCustomerFile, kInvoiceFile})
    EXPECT_EQ(files.check(f).status, 0) << f;
}

// Here the file runs full with the posting and not before it, so the records stay and the program
// is left. The keys end with ESC at the main menu, not with leave(), because KTEN has already been
// left by then.
TEST(KtenPosting, TransactionFileFullAfterAPostingTakesTheFileExit) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  DataFiles files(root);
  // Room for the header blocks and 8 more: one transaction fills it.
  files.recreate(kTransactionFile, 10, "ACCOUNTS RECEIVABLE TRANSACTION FILE FOR 01");
  testkit::RunResult r = testkit::run(
      root, header("ACME01") + stocked("SA", "LABOR-HR", "1") + finish_invoice() + "{SNAP}{ENTER}{SNAP}{ESC}",
      kten_args());
  ASSERT_EQ(r.exit_status, 0) << r.err;
  // The message names the file that is full; ENTER then leads to the main menu.
  EXPECT_TRUE(has(r.snapshots[0], kTransactionFile)) << r.snapshots[0];
  EXPECT_TRUE(has(r.snapshots[1], "MAIN MENU"));
  // The posting itself is complete.
  EXPECT_EQ(files.all(kTransactionFile, 13).size(), 1u);
  std::string ar = files.find(kCompanyFile, 2, "AR");
  // The number has moved on as after any posted invoice.
  EXPECT_EQ(rl::get_text(ar, rl::ar_system_layout(), "next_invoice_number"), "001002");
}

// With no room for any record, the trouble shows before a line is keyed. The second ACME01 is
// therefore typed at the customer prompt of the restarted entry.
TEST(KtenPosting, FullInvoiceFileRemovesTheInvoiceAndRestarts) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  DataFiles files(root);
  files.recreate(kInvoiceFile, 2, "INVOICE FILE FOR 01");
  testkit::RunResult r =
      testkit::run(root, header("ACME01") + "ACME01{ENTER}{SNAP}{ESC}" + leave(), kten_args());
  ASSERT_EQ(r.exit_status, 0) << r.err;
  // The label "I:" belongs to the full invoice file, where the full transaction file gives "A:".
  EXPECT_TRUE(has(r.row(0, 4), "I:"));
  EXPECT_TRUE(files.all(kInvoiceFile, 8).empty());
}

}  // namespace
}  // namespace desk::programs::kten::testing

namespace desk::programs::kten::testing {
namespace {

// Lines that are not stocked start from zero and the T/E choice "TE", not
// from the service item read last.
TEST(KtenOpenPoints, NonStockedLinesStartFresh) {
  // The pump is keyed first so that a service item with its own price, description and flag has
  // just been read; any of these carried over would show in the lines after it.
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::RunResult r = testkit::run(
      root, header("ALLEN1") + stocked("SA", "PUMP-1/2HP", "1") +
                // SN: price and T/E left as offered; MD: T/E left as offered.
                "SN{ENTER}MISC{ENTER}{ENTER}2{ENTER}EA{ENTER}1{ENTER}{ENTER}{ENTER}{ENTER}" +
                "MD{ENTER}1{ENTER}{ENTER}5{ENTER}{ENTER}{ENTER}" + finish_invoice() + leave(),
      kten_args());
  ASSERT_EQ(r.exit_status, 0) << r.err;
  DataFiles files(root);
  std::vector<std::string> lines = files.with_prefix(kInvoiceFile, 8, "001001IL");
  // The checks use the first three lines; tax lines may follow them, so the count is a minimum.
  ASSERT_GE(lines.size(), 3u);
  const rl::Layout& item_l = rl::invoice_item_line_layout();
  EXPECT_EQ(packed(lines[1], item_l, "unit_price"), 0);
  // Accepting the offered "TE" unchanged stores T.
  EXPECT_EQ(text(lines[1], item_l, "te_flag"), "T");
  EXPECT_EQ(text(lines[1], item_l, "description"), "");
  const rl::Layout& ch = rl::invoice_charge_line_layout();
  // An MD charge is stored under the line code B.
  EXPECT_EQ(text(lines[2], ch, "line_code"), "B");
  EXPECT_EQ(text(lines[2], ch, "te_flag"), "T");
  EXPECT_EQ(packed(lines[2], ch, "amount"), 500);
}

// A generated tax line whose distribution record is missing carries blank
// accounts; message 15 is shown and the line is still written.
TEST(KtenOpenPoints, TaxLineWithoutDistributionRecordHasBlankAccounts) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  DataFiles files(root);
  files.recreate(kGladFile, 60, "GLAD FILE FOR 01");
  // The record is key S2, accounts 1200 and 4200, then the name. It lets the sale with product
  // code 2 find its accounts, so the tax line alone lacks a record.
  files.add(kGladFile, 2, "S2", "S212004200SALES - PARTS");
  testkit::RunResult r = testkit::run(
      root, header("BELL01") + sn("1", "10", "T") + "{ESC}{ENTER}{SNAP}{ENTER}" + leave(),
      kten_args());
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_TRUE(has(r.snapshots[0], "PRODUCT CODE NOT ON FILE"));
  std::vector<std::string> lines = files.with_prefix(kInvoiceFile, 8, "001001IL");
  ASSERT_EQ(lines.size(), 2u);
  const rl::Layout& ch = rl::invoice_charge_line_layout();
  EXPECT_EQ(text(lines[1], ch, "line_code"), "X");
  EXPECT_EQ(packed(lines[1], ch, "amount"), 50);  // 5 % of 10.00, no cents for the table
  // get_text keeps the padding, so this proves four stored blanks.
  EXPECT_EQ(rl::get_text(lines[1], ch, "first_gl_account"), "    ");
  EXPECT_EQ(rl::get_text(lines[1], ch, "second_gl_account"), "    ");
}

}  // namespace
}  // namespace desk::programs::kten::testing
