// Reading transactions and their employees for the transaction list.
#include "programs/wghs/transaction_records.h"

#include "lib/format/text.h"
#include "lib/payroll/pay_figures.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/pr_layouts.h"

namespace desk::programs::wghs {

namespace rl = desk::records;

// Decodes stored employee and transaction records into the values the list prints. Each record is
// first padded to its full length, so a short or empty one still covers the field positions of its
// layout. The tax codes are read separately from the transaction, since the caller uses them to
// look up names for the labels. Field names number their rows from 1, while the arrays filled here
// start at 0.
std::array<int, 4> employee_tax_codes(const std::string& employee_in) {
  const std::string employee = format::pad_right(employee_in, rl::kEmployeeRecordLength);
  std::array<int, 4> codes{};
  for (int r = 0; r < 4; ++r)
    codes[r] = rl::get_byte(employee, rl::employee_layout(), rl::tax_row_field("tax_code", r + 1));
  return codes;
}

Transaction read_transaction(const std::string& employee_in, const std::string& part0_in,
                             const std::string& part1_in, const rl::MoneyForm& form) {
  const rl::Layout& el = rl::employee_layout();
  const rl::Layout& t0 = rl::pr_transaction_layout();
  const rl::Layout& t1 = rl::pr_transaction_rows_layout();
  const std::string employee = format::pad_right(employee_in, rl::kEmployeeRecordLength);
  const std::string part0 = format::pad_right(part0_in, rl::kPrTransactionRecordLength);
  const std::string part1 = format::pad_right(part1_in, rl::kPrTransactionRecordLength);
  // Despite the function's name, the result is not always cents: this also reads the commission
  // percentage, and row below reads rates and hours. The scale belongs to the field, and
  // detail_rows must apply the same one, such as 4 decimals for the differential.
  auto money = [&](const std::string& name) { return rl::get_money_cents(part0, t0.field(name), form); };
  auto row = [&](const std::string& stem, int r) {
    return rl::get_money_cents(part1, t1.field(rl::row_field(stem, r)), form);
  };
  Transaction t;
  // Assigns only the PayFigures base of t; the members Transaction adds are filled one by one
  // below.
  static_cast<payroll::PayFigures&>(t) = payroll::read_pay_figures(part0, t0, form);
  t.department = rl::get_text(part0, t0, "department");
  t.code = rl::get_text(part0, t0, "employee_code");
  t.name = rl::get_text(employee, el, "name");
  t.ssn = rl::get_text(employee, el, "social_security_number");
  t.pay_type = rl::get_text(employee, el, "pay_type")[0];
  t.sick_hours = rl::get_int(part0, t0, "sick_hours_taken");
  t.vacation_hours = rl::get_int(part0, t0, "vacation_hours_taken");
  t.allocated = money("allocated_deductions");
  t.prior_year_draw = money("prior_year_draw_applied");
  for (int c = 1; c <= 10; ++c) {
    // The values follow the member order of CommissionRow. All three are int64_t, so a swapped
    // pair would still compile.
    t.commission_rows[c - 1] = {money(rl::row_field("sales_base", c)),
                                money(rl::row_field("commission_percent", c)),
                                money(rl::row_field("commission", c))};
  }
  // Earnings rows come from part 1, commission rows from part 0. All ten are read whatever the pay
  // type; detail_rows chooses which to show.
  for (int r = 1; r <= 10; ++r) {
    EarningsRow& e = t.earnings_rows[r - 1];
    e.shift = rl::get_text(part1, t1, rl::row_field("shift_code", r))[0];
    e.differential = row("differential", r);
    e.base_rate = row("base_rate", r);
    e.type = rl::get_text(part1, t1, rl::row_field("earnings_type", r))[0];
    e.compensation_rate = row("compensation_rate", r);
    e.hours = row("hours", r);
    e.earnings = row("earnings", r);
  }
  return t;
}

}  // namespace desk::programs::wghs
