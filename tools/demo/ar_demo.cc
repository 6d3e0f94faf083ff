// The demo company's receivables set-up, customers, tax codes, service items
// and G/L distribution records, and the empty transaction and invoice files.
#include "tools/demo/ar_demo.h"

#include <array>
#include <cstdio>
#include <vector>

#include "lib/records/layouts/ar_layouts.h"

namespace desk::demo {
namespace {

using records::Layout;
using records::set_int;
using records::set_money;
using records::set_packed;
using records::set_text;

// Builds the demo receivables from constant tables. The set-up record goes in first. Customers,
// tax codes, service items and G/L distributions then follow one path: create the keyed file, open
// it, turn each table row into a record, add it, close the file. The tables refer to one another
// by code: a customer's terms digit picks a row of the terms table and its tax code a row of the
// tax table, so these must stay in step. The remaining files are created without records, and
// arauto_demo adds its rows to the automatic one.
constexpr const char* kInfix = "001";
// Capacities in 128-byte blocks.
constexpr int kCustomerBlocks = 400;
// At 128 bytes a block this asks for 512,000 bytes, although the file is created without a record.
constexpr int kTransactionBlocks = 4000;
constexpr int kInvoiceBlocks = 8000;
constexpr int kServiceBlocks = 200;
constexpr int kTaxBlocks = 60;
constexpr int kGladBlocks = 60;
constexpr int kAutomaticBlocks = 400;

// A row's position in kTerms is its terms code, so inserting or reordering rows changes the terms
// of the customers that carry the digit. Code 1, for example, gives 2.00 percent for 10 days with
// the full amount due at 30.
struct TermsCode {
  const char* description;
  double discount_percent;
  int first_day, second_day;
};
// Terms code 4 counts in days of the month: discount by the 10th, due by
// the 25th of the following month.
constexpr TermsCode kTerms[5] = {
    {"CASH", 0.00, 0, 0},
    {"2/10 NET 30", 2.00, 10, 30},
    {"NET 30", 0.00, 30, 30},
    {"1/15 NET 45", 1.00, 15, 45},
    {"10TH PROX", 1.50, 10, 25},
};

// Pads with a leading zero, so 0 becomes "00" and 10 stays "10". Two is a minimum width: 100 would
// come out as three characters.
std::string two_digits(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

// Fills one blank "AR" record and hands it to the context together with "ar_installed". Day counts
// and invoice numbers are stored as text, so their leading zeros have to be supplied here.
void ar_system_record(DemoContext& demo) {
  const Layout& a = records::ar_system_layout();
  std::string rec = records::blank_record(a);
  set_text(rec, a, "record_key", "AR");
  set_text(rec, a, "data_path", "");  // files in the data root
  // The same constant goes into the names of ARMST and ARTRN in ar_demo. Writing a different value
  // here would leave the record naming files that were not created.
  set_text(rec, a, "file_infix", kInfix);
  set_text(rec, a, "auto_change_locked", "Y");
  set_text(rec, a, "auto_report_always", "N");
  for (int t = 0; t < 5; ++t) {
    // The field names end in the terms code itself, 0 to 4, unlike the tax bracket fields, which
    // count from 1.
    const std::string n = std::to_string(t);
    set_text(rec, a, "terms_description_" + n, kTerms[t].description);
    set_money(rec, a, "discount_percent_" + n, kTerms[t].discount_percent, demo.money());
    set_text(rec, a, "first_day_" + n, two_digits(kTerms[t].first_day));
    set_text(rec, a, "second_day_" + n, two_digits(kTerms[t].second_day));
  }
  set_text(rec, a, "auto_numbering", "Y");
  // Automatic numbering starts at 001001, well inside the range bounded by the highest number
  // 999999 and the restart number 000001. All three are six digits wide.
  set_text(rec, a, "next_invoice_number", "001001");
  set_text(rec, a, "highest_invoice_number", "999999");
  set_text(rec, a, "restart_invoice_number", "000001");
  demo.add_setup_record(a, rec, "ar_installed");
}

// The terms digit and tax code are keys into kTerms and tax_codes(). Nothing here checks them, so
// a new row must use '0' to '4' and a code from that table.
struct Customer {
  const char* id;
  const char* name;
  const char* address_1;
  const char* address_2;
  const char* city;
  const char* phone;
  char terms;
  const char* tax_code;
  int64_t credit_limit;  // cents; 0 = no limit
  // The rows differ in how close they come to the limit: ACME01 owes 95000 of 100000, which leaves
  // $50.00, MILLER has $10.00 left, and CARTER owes 15000 with no limit.
  int64_t balance;       // cents
};

// The list is built on the first call and shared by reference afterwards. The IDs are unique
// six-character keys. No row uses tax code 004, the one marked deleted. ACME01, BAKER1, DELTA1 and
// HARRIS are also named by the automatic transactions, so they cannot be renamed here alone.
const std::vector<Customer>& customers() {
  static const std::vector<Customer> list = {
      {"ABBOT1", "ABBOTT DENTAL GROUP", "310 OAK STREET", "", "SPRINGFIELD, IL 62701", "217-555-0101", '1', "002", 500000, 125000},
      {"ACME01", "ACME HARDWARE", "12 MAIN STREET", "SUITE 4", "SPRINGFIELD, IL 62701", "217-555-0102", '2', "001", 100000, 95000},
      {"ALLEN1", "ALLEN & SONS PLUMBING", "88 RIVER ROAD", "", "CHATHAM, IL 62629", "217-555-0103", '0', "001", 0, 0},
      {"BAKER1", "BAKER FAMILY RESTAURANT", "401 WASHINGTON AVE", "", "SPRINGFIELD, IL 62702", "217-555-0104", '1', "002", 250000, 40000},
      {"BELL01", "BELL ACCOUNTING", "77 PARK PLACE", "FLOOR 2", "SPRINGFIELD, IL 62704", "217-555-0105", '3', "003", 0, 0},
      {"BROWN1", "BROWN AUTO BODY", "1500 DIRKSEN PKWY", "", "SPRINGFIELD, IL 62703", "217-555-0106", '4', "002", 300000, 0},
      {"CARTER", "CARTER INSURANCE AGENCY", "9 LINCOLN SQUARE", "", "PETERSBURG, IL 62675", "217-555-0107", '2', "001", 0, 15000},
      {"CHEN01", "CHEN MEDICAL CLINIC", "230 ELM STREET", "", "SPRINGFIELD, IL 62701", "217-555-0108", '1', "002", 750000, 0},
      {"CITY01", "CITY OF RIVERTON", "PUBLIC WORKS DEPT.", "100 CIVIC PLAZA", "RIVERTON, IL 62561", "217-555-0109", '2', "005", 0, 0},
      {"DAVIS1", "DAVIS PRINTING", "52 SECOND STREET", "", "SPRINGFIELD, IL 62702", "217-555-0110", '0', "001", 50000, 49000},
      {"DELTA1", "DELTA FREIGHT LINES", "3300 CLEAR LAKE AVE", "", "SPRINGFIELD, IL 62702", "217-555-0111", '3', "003", 1000000, 0},
      {"EAGLE1", "EAGLE REAL ESTATE", "600 S. SIXTH STREET", "", "SPRINGFIELD, IL 62701", "217-555-0112", '1', "002", 0, 0},
      {"EVANS1", "EVANS VETERINARY", "1200 W. JEFFERSON", "", "SPRINGFIELD, IL 62702", "217-555-0113", '4', "002", 200000, 35000},
      {"FIELD1", "FIELDSTONE APARTMENTS", "45 MEADOW LANE", "OFFICE", "SHERMAN, IL 62684", "217-555-0114", '2', "001", 0, 0},
      {"FOSTER", "FOSTER LAW OFFICES", "1 OLD CAPITOL PLAZA", "", "SPRINGFIELD, IL 62701", "217-555-0115", '1', "002", 400000, 0},
      {"GARCIA", "GARCIA BAKERY", "719 N. GRAND AVE", "", "SPRINGFIELD, IL 62702", "217-555-0116", '0', "001", 0, 0},
      {"GREEN1", "GREENLEAF NURSERY", "RURAL ROUTE 2", "BOX 118", "ROCHESTER, IL 62563", "217-555-0117", '3', "003", 150000, 10000},
      {"HALL01", "HALL MANUFACTURING", "2800 E. CLEAR LAKE", "", "SPRINGFIELD, IL 62703", "217-555-0118", '4', "002", 0, 0},
      {"HARRIS", "HARRIS CONSTRUCTION", "14 INDUSTRIAL DRIVE", "", "SPRINGFIELD, IL 62707", "217-555-0119", '1', "002", 1500000, 220000},
      {"IRWIN1", "IRWIN BOOKSTORE", "325 E. ADAMS", "", "SPRINGFIELD, IL 62701", "217-555-0120", '2', "001", 0, 0},
      {"JONES1", "JONES FLORIST", "818 S. MACARTHUR", "", "SPRINGFIELD, IL 62704", "217-555-0121", '0', "001", 80000, 0},
      {"KELLY1", "KELLY HEATING & AIR", "60 COMMERCE STREET", "", "AUBURN, IL 62615", "217-555-0122", '1', "002", 0, 0},
      {"KING01", "KING'S COURT HOTEL", "701 E. ADAMS", "", "SPRINGFIELD, IL 62701", "217-555-0123", '3', "003", 600000, 0},
      {"LEWIS1", "LEWIS SCHOOL DISTRICT", "ADMINISTRATION CENTER", "1900 W. MONROE", "SPRINGFIELD, IL 62704", "217-555-0124", '2', "005", 0, 0},
      {"MILLER", "MILLER GROCERY", "2100 S. 11TH STREET", "", "SPRINGFIELD, IL 62703", "217-555-0125", '1', "002", 200000, 199000},
      {"MOORE1", "MOORE OPTICAL", "4 WESTGATE MALL", "", "SPRINGFIELD, IL 62704", "217-555-0126", '4', "002", 0, 0},
      {"NELSON", "NELSON TRUCKING", "RT. 29 NORTH", "", "PAWNEE, IL 62558", "217-555-0127", '3', "006", 350000, 0},
      {"OWENS1", "OWENS PHOTOGRAPHY", "112 N. FIFTH", "", "SPRINGFIELD, IL 62701", "217-555-0128", '0', "001", 0, 0},
      {"PARKER", "PARKER PET SUPPLY", "3001 W. WABASH", "", "SPRINGFIELD, IL 62704", "217-555-0129", '1', "002", 100000, 0},
      {"QUINN1", "QUINN TRAVEL", "500 E. CAPITOL", "", "SPRINGFIELD, IL 62701", "217-555-0130", '2', "001", 0, 0},
      {"REED01", "REED ELECTRIC", "1600 N. PEORIA RD", "", "SPRINGFIELD, IL 62702", "217-555-0131", '1', "006", 250000, 0},
      {"SMITH1", "SMITH & CO. CPAS", "200 S. SECOND STREET", "SUITE 300", "SPRINGFIELD, IL 62701", "217-555-0132", '3', "003", 0, 0},
  };
  return list;
}

// add_record is given a layout but no file name, so the file has to be opened, with its record
// length, before the loop starts.
void customer_file(DemoContext& demo, const std::string& name) {
  demo.create_keyed_file(name, "CUSTOMER FILE FOR " + demo.company(), kCustomerBlocks);
  demo.open_keyed(name, "CUSTOMER FILE FOR " + demo.company(), records::kCustomerRecordLength);
  const Layout& c = records::customer_layout();
  for (const Customer& cu : customers()) {
    std::string rec = records::blank_record(c);
    set_text(rec, c, "customer_id", cu.id);
    set_text(rec, c, "name", cu.name);
    set_text(rec, c, "address_line_1", cu.address_1);
    set_text(rec, c, "address_line_2", cu.address_2);
    set_text(rec, c, "city_line", cu.city);
    set_text(rec, c, "phone", cu.phone);
    set_text(rec, c, "default_terms_code", std::string(1, cu.terms));
    set_text(rec, c, "default_tax_code", cu.tax_code);
    // Zero dates go with the zero sales and credit totals below: a customer may start with a
    // balance but has no recorded sale or credit.
    records::set_date(rec, c, "last_sale_date", 0);
    records::set_date(rec, c, "last_credit_date", 0);
    for (const char* f : {"last_sale_amount", "sales_to_date", "last_credit_amount",
                          "credits_to_date"})
      set_packed(rec, c, f, 0);
    // The amount is passed as a double that holds whole cents, so 500000 stands for $5,000.00. A
    // double holds whole numbers exactly up to 2 to the 53rd power, far above these values.
    set_packed(rec, c, "credit_limit", static_cast<double>(cu.credit_limit));
    set_packed(rec, c, "balance", static_cast<double>(cu.balance));
    // Both balance fields start from the same table value, so they agree for every customer.
    set_packed(rec, c, "second_balance", static_cast<double>(cu.balance));
    demo.add_record(c, rec);
  }
  demo.close_files();
}

// County and city parts that do not apply have an empty description and a rate of 0. A rate of
// 6250 is 6.25 percent and 500 is 0.5 percent; a limit of 50000 is $500.00.
struct TaxCodeData {
  const char* code;
  const char* state;
  int state_rate;  // thousandths of a percent
  const char* county;
  int county_rate;
  int64_t county_limit;  // cents
  const char* city;
  int city_rate;
  int64_t city_limit;
  // tax_file reads this by position, so it needs all three characters. "YNN" turns brackets on for
  // the state alone.
  const char* flags;  // state, county, city bracket flags
  // A short list leaves the other slots 0: code 003 gives six thresholds, so slots 7 to 11 are 0.
  // County and city have no such column, and their brackets are written as 0.
  std::array<int, 11> state_brackets;
  const char* deleted;
  const char* freight;
};

// Code 002 is the row with rates at all three levels, 6.25 + 1 + 1.5 = 8.75 percent together. Code
// 004 is stored with "D" in its delete flag, so the file also holds a deleted code.
const std::vector<TaxCodeData>& tax_codes() {
  static const std::vector<TaxCodeData> list = {
      {"001", "ILLINOIS", 6250, "", 0, 0, "", 0, 0, "NNN", {}, " ", "E"},
      {"002", "ILLINOIS", 6250, "SANGAMON COUNTY", 1000, 50000, "SPRINGFIELD", 1500, 100000, "NNN", {}, " ", "T"},
      // Bracket tax on the cents: 1 cent from 10 cents, 2 from 25, 3 from 42...
      {"003", "ILLINOIS", 5000, "", 0, 0, "", 0, 0, "YNN", {10, 25, 42, 59, 75, 92}, " ", "E"},
      {"004", "ILLINOIS (OLD RATE)", 5000, "", 0, 0, "", 0, 0, "NNN", {}, "D", "E"},
      {"005", "EXEMPT", 0, "", 0, 0, "", 0, 0, "NNN", {}, " ", "E"},
      {"006", "ILLINOIS", 6250, "MENARD COUNTY", 500, 0, "", 0, 0, "NNN", {}, " ", "T"},
  };
  return list;
}

// Writes every field group in two passes, zeros first and then the state brackets from the table,
// so the order of the two loops matters.
void tax_file(DemoContext& demo, const std::string& name) {
  demo.create_keyed_file(name, "TAX FILE FOR " + demo.company(), kTaxBlocks);
  demo.open_keyed(name, "TAX FILE FOR " + demo.company(), records::kTaxRecordLength);
  const Layout& t = records::tax_layout();
  for (const TaxCodeData& d : tax_codes()) {
    std::string rec = records::blank_record(t);
    set_text(rec, t, "tax_code", d.code);
    set_text(rec, t, "state_description", d.state);
    set_packed(rec, t, "state_rate", d.state_rate);
    set_text(rec, t, "county_description", d.county);
    set_packed(rec, t, "county_rate", d.county_rate);
    set_packed(rec, t, "county_taxable_limit", static_cast<double>(d.county_limit));
    set_text(rec, t, "city_description", d.city);
    set_packed(rec, t, "city_rate", d.city_rate);
    set_packed(rec, t, "city_taxable_limit", static_cast<double>(d.city_limit));
    // Field names are joined from a prefix and an ending, such as "county_bracket_1" or
    // "city_tax". They must match the names in the tax layout.
    for (const char* j : {"state", "county", "city"}) {
      for (int e = 1; e <= 11; ++e) set_int(rec, t, std::string(j) + "_bracket_" + std::to_string(e), 0);
      for (const char* f : {"_taxable_sales", "_non_taxable_sales", "_tax"})
        set_packed(rec, t, std::string(j) + f, 0);
    }
    // Has to follow the loop above, which sets these same fields to 0. Fields count from 1 and the
    // array from 0: for code 003, state_bracket_1 gets 10 and state_bracket_6 gets 92.
    for (int e = 1; e <= 11; ++e)
      set_int(rec, t, "state_bracket_" + std::to_string(e), d.state_brackets[e - 1]);
    set_text(rec, t, "state_bracket_flag", std::string(1, d.flags[0]));
    set_text(rec, t, "county_bracket_flag", std::string(1, d.flags[1]));
    set_text(rec, t, "city_bracket_flag", std::string(1, d.flags[2]));
    set_text(rec, t, "delete_flag", d.deleted);
    set_text(rec, t, "freight_te_default", d.freight);
    demo.add_record(t, rec);
  }
  demo.close_files();
}

// The T or E flag is kept per item because the product code does not settle it: within product 3,
// DELIVERY is T and TRIP-CHARGE is E.
struct Service {
  const char* code;
  char product;
  const char* unit;
  // PUMP-1/2HP costs 8900 and sells for 18900, that is $89.00 and $189.00. Items such as
  // SERVICE-CALL carry a cost of 0.
  int64_t cost, price;  // cents
  char te;
  const char* description;
};

// Product digits run from 1 to 3, and each has its S and R row in distributions(). An item with a
// new digit needs matching rows there.
const std::vector<Service>& services() {
  static const std::vector<Service> list = {
      {"CONSULT-HR", '1', "HR", 0, 8500, 'E', "CONSULTING - PER HOUR"},
      {"DELIVERY", '3', "EA", 1500, 3500, 'T', "LOCAL DELIVERY AND SET-UP"},
      {"FILTER-16X25", '2', "EA", 210, 650, 'T', "FURNACE FILTER 16X25X1"},
      {"FILTER-20X20", '2', "EA", 230, 695, 'T', "FURNACE FILTER 20X20X1"},
      {"INSPECT", '1', "EA", 0, 7500, 'E', "SAFETY INSPECTION"},
      {"INSTALL-HR", '1', "HR", 2200, 6500, 'E', "INSTALLATION LABOR - PER HOUR"},
      {"LABOR-HR", '1', "HR", 1800, 5500, 'E', "SERVICE LABOR - PER HOUR"},
      {"LABOR-OT", '1', "HR", 2700, 8250, 'E', "SERVICE LABOR - OVERTIME HOUR"},
      {"OIL-5W30", '2', "QT", 180, 450, 'T', "MOTOR OIL 5W-30 - QUART"},
      {"PARTS-KIT", '2', "KT", 1200, 2995, 'T', "STANDARD REPAIR PARTS KIT"},
      {"PUMP-1/2HP", '2', "EA", 8900, 18900, 'T', "SUMP PUMP 1/2 HP"},
      {"RENTAL-DAY", '3', "DY", 0, 4500, 'T', "EQUIPMENT RENTAL - PER DAY"},
      {"SERVICE-CALL", '1', "EA", 0, 4900, 'E', "SERVICE CALL CHARGE"},
      {"THERMOSTAT", '2', "EA", 2450, 5995, 'T', "PROGRAMMABLE THERMOSTAT"},
      {"TRIP-CHARGE", '3', "EA", 0, 2500, 'E', "TRIP CHARGE OUTSIDE CITY LIMITS"},
      {"VALVE-3/4", '2', "EA", 640, 1595, 'T', "BALL VALVE 3/4 INCH BRASS"},
  };
  return list;
}

// The sales and cost totals start at 0, in line with the empty transaction and invoice files.
void service_file(DemoContext& demo, const std::string& name) {
  demo.create_keyed_file(name, "SERVICE FILE FOR " + demo.company(), kServiceBlocks);
  demo.open_keyed(name, "SERVICE FILE FOR " + demo.company(), records::kServiceRecordLength);
  const Layout& v = records::service_layout();
  for (const Service& s : services()) {
    std::string rec = records::blank_record(v);
    set_text(rec, v, "service_code", s.code);
    set_text(rec, v, "product_code", std::string(1, s.product));
    set_text(rec, v, "unit", s.unit);
    set_packed(rec, v, "unit_cost", static_cast<double>(s.cost));
    set_packed(rec, v, "unit_price", static_cast<double>(s.price));
    set_text(rec, v, "te_flag", std::string(1, s.te));
    for (const char* f : {"sales_to_date", "cost_of_sales_to_date", "further_amount_1",
                          "further_amount_2"})
      set_packed(rec, v, f, 0);
    set_text(rec, v, "description", s.description);
    demo.add_record(v, rec);
  }
  demo.close_files();
}

// The key is exactly two characters, line letter and then product code. The blank in "F " is part
// of it, because distribution_file reads both positions without checking the length.
struct Distribution {
  const char* key;
  // The order of the two accounts matters: S1 has 1200 first and 4100 second, while R1 has 4150
  // first and 1200 second. Account 1200 appears in every row, on one side or the other.
  const char* account_1;
  const char* account_2;
  const char* description;
};

// Sales (S) and returns (R) per product code 1 labor, 2 parts, 3 other;
// the charge letters with product code 1; freight and the three taxes
// with a blank product code.
const std::vector<Distribution>& distributions() {
  static const std::vector<Distribution> list = {
      {"A1", "1200", "4900", "ADJUSTMENTS"},
      {"B1", "1200", "4800", "MISC. DEBITS"},
      {"C1", "4950", "1200", "CREDITS ALLOWED"},
      {"E1", "4850", "1200", "MISC. CREDITS"},
      {"F ", "1200", "4700", "FREIGHT BILLED"},
      {"P1", "1000", "1200", "CASH RECEIVED"},
      {"R1", "4150", "1200", "RETURNS - LABOR"},
      {"R2", "4250", "1200", "RETURNS - PARTS"},
      {"R3", "4350", "1200", "RETURNS - OTHER"},
      {"S1", "1200", "4100", "SALES - LABOR"},
      {"S2", "1200", "4200", "SALES - PARTS"},
      {"S3", "1200", "4300", "SALES - OTHER"},
      {"X ", "1200", "2310", "STATE SALES TAX"},
      {"Y ", "1200", "2320", "COUNTY SALES TAX"},
      {"Z ", "1200", "2330", "CITY SALES TAX"},
  };
  return list;
}

void distribution_file(DemoContext& demo, const std::string& name) {
  demo.create_keyed_file(name, "GLAD FILE FOR " + demo.company(), kGladBlocks);
  demo.open_keyed(name, "GLAD FILE FOR " + demo.company(), records::kGlDistributionRecordLength);
  const Layout& g = records::gl_distribution_layout();
  for (const Distribution& d : distributions()) {
    std::string rec = records::blank_record(g);
    // Splits the two-character key into its two fields: "S2" gives letter S and product 2, and "X
    // " gives letter X with a blank product code.
    set_text(rec, g, "line_code_letter", std::string(1, d.key[0]));
    set_text(rec, g, "product_code", std::string(1, d.key[1]));
    set_text(rec, g, "first_gl_account", d.account_1);
    set_text(rec, g, "second_gl_account", d.account_2);
    set_text(rec, g, "description", d.description);
    demo.add_record(g, rec);
  }
  demo.close_files();
}

}  // namespace

// Each helper closes its file before the next one opens another. Names all come from ar_file_name
// with the same path and company, which lets other code arrive at the same names.
void ar_demo(DemoContext& demo) {
  ar_system_record(demo);
  const std::string& cc = demo.company();
  const std::string path;  // the data path of the "AR" record is blank
  // ARMST and ARTRN take the infix in their names; the other files are named from the stem and the
  // company alone.
  customer_file(demo, records::ar_file_name(path, "ARMST", kInfix, cc));
  tax_file(demo, records::ar_file_name(path, "SITAX", cc));
  service_file(demo, records::ar_file_name(path, "SISVC", cc));
  distribution_file(demo, records::ar_file_name(path, "GLAD", cc));
  demo.create_keyed_file(records::ar_file_name(path, "ARTRN", kInfix, cc),
                         "ACCOUNTS RECEIVABLE TRANSACTION FILE FOR " + cc, kTransactionBlocks);
  demo.create_keyed_file(records::ar_file_name(path, "SITSF", cc), "INVOICE FILE FOR " + cc,
                         kInvoiceBlocks);
  // Created here but not opened. arauto_demo opens it under the same name and title without
  // creating it, so this call has to run before that one.
  demo.create_keyed_file(records::ar_file_name(path, "ARAUTO", cc),
                         "AUTOMATIC TRANSACTION FILE FOR " + cc, kAutomaticBlocks);
  // The temporary G/L transaction file the receivables posting fills; empty
  // until then, but a receivables backup requires it.
  demo.create_direct_file(records::ar_file_name(path, "TGLT", cc));
}

}  // namespace desk::demo
