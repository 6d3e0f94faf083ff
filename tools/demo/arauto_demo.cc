// Demo automatic transactions in ARAUTO.D, for the listing and the
// maintenance form of RCFC.
#include "tools/demo/arauto_demo.h"

#include <vector>

#include "lib/records/layouts/ar_layouts.h"
#include "programs/rcfc/auto_record.h"
#include "services/screen/dates.h"

namespace desk::demo {
namespace {

// Adds recurring transactions to the automatic transaction file, which must already exist: ar_demo
// creates it, and this code just opens it. Each table row is copied into an AutoTransaction, its
// beginning date is turned into a day number, and RCFC's new_transaction_record builds the record
// to store. Customer, terms and tax code repeat values from the customer table in ar_demo.cc, so a
// change there has to be made here too.
struct Auto {
  const char* customer;
  const char* number;
  char line_code;
  const char* product;
  const char* status;
  int64_t amount;  // cents
  const char* te;
  int64_t state, county, city;  // cents
  const char* terms;
  const char* comment;
  const char* frequency;
  int periods;
  const char* beginning;  // MM/DD/YY
  const char* tax_code;   // the customer's
};

// Taxes as RCFC proposes them: tax code 001 state 6.25 %; 002 state
// 6.25 %, county 1 %, city 1.5 %; 003 state 5 % on whole dollars with the
// bracket table 10, 25, 42, ... on the cents (12.34: 60 + 2 cents).
const std::vector<Auto>& transactions() {
  // Taxes are entered as finished amounts, rounded to the nearest cent: 7500 at 6.25 percent is
  // 468.75, entered as 469, and at 1.5 percent 112.5, entered as 113.
  static const std::vector<Auto> list = {
      {"ACME01", "01", 'S', "1", "A", 15000, "T", 938, 0, 0, "2", "MAINT PLAN", "M", 12, "01/01/87", "001"},
      {"ACME01", "02", 'P', "1", "A", 5000, "E", 0, 0, 0, "2", "DEPOSIT", "Q", 4, "01/15/87", "001"},
      {"BAKER1", "01", 'S', "3", "A", 7500, "T", 469, 75, 113, "1", "RENTAL", "M", 24, "02/01/87", "002"},
      {"BAKER1", "02", 'B', "1", "I", 2500, "E", 0, 0, 0, "1", "LATE FEE", "B", 6, "02/01/87", "002"},
      {"DELTA1", "01", 'S', "2", "A", 1234, "T", 62, 0, 0, "3", "FILTERS", "S", 2, "03/01/87", "003"},
      {"DELTA1", "02", 'F', " ", "A", 3500, "T", 175, 0, 0, "3", "DELIVERY", "A", 1, "03/01/87", "003"},
      {"HARRIS", "01", 'S', "1", "A", 120000, "T", 7500, 1200, 1800, "1", "INSPECTION", "A", 3, "04/01/87", "002"},
      {"HARRIS", "02", 'C', "1", "I", 10000, "E", 0, 0, 0, "1", "VOLUME CR", "Q", 4, "04/01/87", "002"},
      {"HARRIS", "03", 'A', "1", "A", 1000, "E", 0, 0, 0, "1", "ADJUSTMENT", "M", 1, "05/01/87", "002"},
  };
  return list;
}

}  // namespace

void arauto_demo(DemoContext& demo) {
  const std::string name = records::ar_file_name("", "ARAUTO", demo.company());
  demo.open_keyed(name, "AUTOMATIC TRANSACTION FILE FOR " + demo.company(),
                  records::kAutomaticTransactionRecordLength);
  for (const Auto& a : transactions()) {
    programs::rcfc::AutoTransaction t;
    t.customer_id = a.customer;
    t.number = a.number;
    t.line_code = a.line_code;
    t.product_code = a.product;
    t.status = a.status;
    t.amount_cents = a.amount;
    t.te_flag = a.te;
    t.tax_cents = {a.state, a.county, a.city};
    t.terms_code = a.terms;
    t.comment = a.comment;
    // Brings the comment to exactly ten characters: "LATE FEE" gains two blanks, and longer text
    // would be cut.
    t.comment.resize(10, ' ');
    t.frequency = a.frequency;
    t.periods = a.periods;
    std::optional<int32_t> day = screen::date_text_to_days(a.beginning);
    // A date that cannot be converted ends the run here, before its record is added.
    if (!day) throw DemoError(std::string("BAD DEMO DATE ") + a.beginning);
    // Reading *day is valid only after the check above. The day number is kept in 16 bits, so it
    // must lie between 0 and 65535.
    t.beginning_day = static_cast<uint16_t>(*day);
    t.tax_code = a.tax_code;
    demo.add_record(records::automatic_transaction_layout(), programs::rcfc::new_transaction_record(t));
  }
  demo.close_files();
}

}  // namespace desk::demo
