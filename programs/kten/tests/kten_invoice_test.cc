// Whole invoices keyed through KTEN's screens on the demo company, with the
// stored records checked field by field. Expected figures worked by hand.
#include <gtest/gtest.h>

#include "lib/records/kten_message_file.h"

#include <filesystem>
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

// Gives the day number of an MM/DD/YY text, the form in which rl::get_date returns stored dates.
// The converted value is dereferenced unchecked, so pass only texts that are valid dates.
int day(const char* date) { return *screen::date_text_to_days(date); }

// The invoice mixes exempt, taxable, comment and payment lines so that each total below has
// something to leave out. The figures hang together: changing one keyed line moves the tax lines,
// the customer's totals, the transactions and the tax record.
TEST(KtenInvoice, PostsAWholeInvoiceFieldByField) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  // BAKER1: terms 1 (2/10 NET 30), tax code 002 (6.25 % state, 1 % county
  // up to 500.00, 1.5 % city up to 1000.00, freight taxable), balance 400.00.
  std::string keys = header("BAKER1") +
                     stocked("SA", "LABOR-HR", "2") +           // 2 x 55.00 = 110.00 E
                     item("SN", "WIDGET", "BLUE WIDGET", "2", "EA", "0.50", "2.01", "T") +  // 1.01 T
                     charge_no_product("FR", "", "10") +        // 10.00, freight default T
                     comment_line("THANK YOU") +
                     charge("PA", "1", "CHECK 1234", "50") +    // -50.00
                     finish_invoice() + leave();
  testkit::RunResult r = testkit::run(root, keys, kten_args());
  // A failed run stops the test here, since every later check reads what a completed posting left
  // in the files.
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();

  DataFiles files(root);
  // The invoice file: header, five lines in entry order, three tax lines.
  std::vector<std::string> recs =
      files.with_prefix(kInvoiceFile, rl::kInvoiceKeyLength, "001001I");
  // One header, five keyed lines and three tax lines make 9. Another count must stop the test,
  // because the checks below index up to recs[8].
  ASSERT_EQ(recs.size(), 9u);
  const rl::Layout& h = rl::invoice_header_layout();
  EXPECT_EQ(text(recs[0], h, "record_kind"), "A");
  EXPECT_EQ(rl::get_date(recs[0], h, "invoice_date"), day("03/15/87"));
  EXPECT_EQ(text(recs[0], h, "customer_id"), "BAKER1");
  // get_text returns the field with its padding, so this fixes the stored width as well as the
  // code, where text() compares without the trailing blanks.
  EXPECT_EQ(rl::get_text(recs[0], h, "terms"), "1          ");

  const rl::Layout& item_l = rl::invoice_item_line_layout();
  EXPECT_EQ(text(recs[1], item_l, "line_code"), "S");
  EXPECT_EQ(text(recs[1], item_l, "service_code"), "LABOR-HR");
  EXPECT_EQ(text(recs[1], item_l, "description"), "SERVICE LABOR - PER HOUR");
  EXPECT_EQ(text(recs[1], item_l, "product_code"), "1");
  EXPECT_EQ(text(recs[1], item_l, "unit"), "HR");
  // Packed values are compared in hundredths: quantity 200 is 2.00 hours, cost 1800 is 18.00 and
  // price 5500 is 55.00, which gives the amount 110.00.
  EXPECT_EQ(packed(recs[1], item_l, "quantity"), 200);
  EXPECT_EQ(packed(recs[1], item_l, "unit_cost"), 1800);
  EXPECT_EQ(packed(recs[1], item_l, "unit_price"), 5500);
  EXPECT_EQ(packed(recs[1], item_l, "amount"), 11000);
  EXPECT_EQ(text(recs[1], item_l, "first_gl_account"), "1200");
  EXPECT_EQ(text(recs[1], item_l, "second_gl_account"), "4100");
  EXPECT_EQ(text(recs[1], item_l, "te_flag"), "E");

  EXPECT_EQ(text(recs[2], item_l, "line_code"), "N");
  EXPECT_EQ(text(recs[2], item_l, "service_code"), "WIDGET");
  EXPECT_EQ(text(recs[2], item_l, "description"), "BLUE WIDGET");
  EXPECT_EQ(packed(recs[2], item_l, "quantity"), 50);
  // No cost is keyed for the non-stocked line, and it is stored as zero.
  EXPECT_EQ(packed(recs[2], item_l, "unit_cost"), 0);
  EXPECT_EQ(packed(recs[2], item_l, "unit_price"), 201);
  EXPECT_EQ(packed(recs[2], item_l, "amount"), 101);  // 0.50 x 2.01 = 1.005 -> 1.01
  EXPECT_EQ(text(recs[2], item_l, "second_gl_account"), "4200");
  EXPECT_EQ(text(recs[2], item_l, "te_flag"), "T");

  const rl::Layout& ch = rl::invoice_charge_line_layout();
  EXPECT_EQ(text(recs[3], ch, "line_code"), "F");
  EXPECT_EQ(text(recs[3], ch, "product_code"), "");
  EXPECT_EQ(packed(recs[3], ch, "amount"), 1000);
  EXPECT_EQ(text(recs[3], ch, "first_gl_account"), "1200");
  EXPECT_EQ(text(recs[3], ch, "second_gl_account"), "4700");
  // The T comes from the default, as the keys leave the flag alone. It puts the freight into the
  // taxable base: 1.01 + 10.00 = 11.01.
  EXPECT_EQ(text(recs[3], ch, "te_flag"), "T");

  const rl::Layout& cm = rl::invoice_comment_line_layout();
  EXPECT_EQ(text(recs[4], cm, "line_code"), "M");
  EXPECT_EQ(text(recs[4], cm, "comment"), "THANK YOU");

  EXPECT_EQ(text(recs[5], ch, "line_code"), "P");
  EXPECT_EQ(text(recs[5], ch, "product_code"), "1");
  // The payment is keyed as 50 and stored negative, so adding up the line amounts lowers what the
  // customer owes.
  EXPECT_EQ(packed(recs[5], ch, "amount"), -5000);
  EXPECT_EQ(text(recs[5], ch, "comment"), "CHECK 1234");
  EXPECT_EQ(text(recs[5], ch, "first_gl_account"), "1000");
  EXPECT_EQ(text(recs[5], ch, "te_flag"), "E");

  // Taxable 11.01: state 6.25 % = 0.688 -> 0.69, county 1 % = 0.11, city
  // 1.5 % = 0.165 -> 0.17 (line rounding).
  struct Tax { const char* code; double cents; const char* second; } taxes[] = {
      {"X", 69, "2310"}, {"Y", 11, "2320"}, {"Z", 17, "2330"}};
  // The generated lines follow the last keyed line as recs[6] to recs[8], in the order state,
  // county, city. Their T/E flag and comment stay blank.
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(text(recs[6 + j], ch, "line_code"), taxes[j].code);
    EXPECT_EQ(packed(recs[6 + j], ch, "amount"), taxes[j].cents);
    EXPECT_EQ(text(recs[6 + j], ch, "first_gl_account"), "1200");
    EXPECT_EQ(text(recs[6 + j], ch, "second_gl_account"), taxes[j].second);
    EXPECT_EQ(text(recs[6 + j], ch, "te_flag"), "");
    EXPECT_EQ(text(recs[6 + j], ch, "comment"), "");
  }

  // Invoice total 121.01 + 0.97 = 121.98; payments -50.00.
  const rl::Layout& c = rl::customer_layout();
  std::string cust = files.find(kCustomerFile, 6, "BAKER1");
  EXPECT_EQ(rl::get_date(cust, c, "last_sale_date"), day("03/15/87"));
  // The sale is 110.00 + 1.01 + 10.00 plus 0.97 tax. The payment on the same invoice does not
  // reduce it.
  EXPECT_EQ(packed(cust, c, "last_sale_amount"), 12198);
  EXPECT_EQ(packed(cust, c, "sales_to_date"), 12198);
  EXPECT_EQ(packed(cust, c, "credits_to_date"), -5000);
  // A payment counts in credits_to_date but leaves last_credit_amount alone.
  EXPECT_EQ(packed(cust, c, "last_credit_amount"), 0);
  // 400.00 + 121.98 - 50.00 = 471.98, and both balance fields must move together.
  EXPECT_EQ(packed(cust, c, "balance"), 40000 + 12198 - 5000);
  EXPECT_EQ(packed(cust, c, "second_balance"), 40000 + 12198 - 5000);
  EXPECT_EQ(text(cust, c, "name"), "BAKER FAMILY RESTAURANT");  // the rest unchanged

  const rl::Layout& t = rl::ar_transaction_layout();
  std::vector<KeyedRecord> trans = files.all(kTransactionFile, rl::kArTransactionKeyLength);
  // Sale and payment become separate records. The key is customer, invoice number and a type
  // letter, 6 + 6 + 1 = 13 characters, so P comes before S in key order.
  ASSERT_EQ(trans.size(), 2u);
  EXPECT_EQ(trans[0].key, "BAKER1001001P");
  EXPECT_EQ(trans[1].key, "BAKER1001001S");
  const std::string& pay = trans[0].record;
  const std::string& sale = trans[1].record;
  EXPECT_EQ(packed(sale, t, "amount"), 12198);
  EXPECT_EQ(rl::get_text(sale, t, "description"), "SALE      ");
  EXPECT_EQ(packed(pay, t, "amount"), -5000);
  EXPECT_EQ(rl::get_text(pay, t, "description"), "PAYMENT   ");
  // The payment record carries the same terms as the sale: 10 and 30 days from 03/15/87 give
  // 03/25/87 and 04/14/87, and 200 stands for 2.00 %.
  for (const std::string* tr : {&sale, &pay}) {
    EXPECT_EQ(rl::get_text(*tr, t, "product_code"), " ");
    EXPECT_EQ(rl::get_date(*tr, t, "transaction_date"), day("03/15/87"));
    EXPECT_EQ(rl::get_date(*tr, t, "discount_date"), day("03/25/87"));
    EXPECT_EQ(rl::get_date(*tr, t, "due_date"), day("04/14/87"));
    EXPECT_EQ(rl::get_int(*tr, t, "discount_percent"), 200);
  }

  const rl::Layout& x = rl::tax_layout();
  std::string tax = files.find(kTaxFile, 3, "002");
  // Taxable is WIDGET 1.01 plus freight 10.00, non-taxable is the labor alone. The payment has the
  // flag E yet counts in neither. 11.01 is below the county and city limits, so all three levels
  // show the same split.
  EXPECT_EQ(packed(tax, x, "state_taxable_sales"), 1101);
  EXPECT_EQ(packed(tax, x, "state_non_taxable_sales"), 11000);
  EXPECT_EQ(packed(tax, x, "state_tax"), 69);
  EXPECT_EQ(packed(tax, x, "county_taxable_sales"), 1101);
  EXPECT_EQ(packed(tax, x, "county_non_taxable_sales"), 11000);
  EXPECT_EQ(packed(tax, x, "county_tax"), 11);
  EXPECT_EQ(packed(tax, x, "city_taxable_sales"), 1101);
  EXPECT_EQ(packed(tax, x, "city_non_taxable_sales"), 11000);
  EXPECT_EQ(packed(tax, x, "city_tax"), 17);

  const rl::Layout& v = rl::service_layout();
  std::string svc = files.find(kServiceFile, 13, "LABOR-HR");
  EXPECT_EQ(packed(svc, v, "sales_to_date"), 11000);
  // The cost is 2 hours at the line's unit cost of 18.00.
  EXPECT_EQ(packed(svc, v, "cost_of_sales_to_date"), 3600);

  // The next invoice number went back into the A/R system record.
  std::string ar = files.find(kCompanyFile, 2, "AR");
  // The posted invoice took 001001, so the record must now offer the number after it.
  EXPECT_EQ(rl::get_text(ar, rl::ar_system_layout(), "next_invoice_number"), "001002");
  // A normal end deletes the message file.
  EXPECT_FALSE(std::filesystem::exists(root.file(records::kten_message_file_name())));
}

}  // namespace
}  // namespace desk::programs::kten::testing
