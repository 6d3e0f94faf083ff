// Reading the register's figures from the employee record parts.
#include "programs/wgck/register_records.h"

#include "lib/format/text.h"
#include "lib/payroll/pay_figures.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/pr_layouts.h"

namespace desk::programs::wgck {

namespace rl = desk::records;

// Builds the register's employee from two raw record parts: identity, pay type, warning code and
// tax codes from part 0, amounts and check number from part 1. Both parts are first padded to the
// full record length, so a short record reads as blanks in its missing fields.
RegisterEmployee read_register_employee(const std::string& part0_in, const std::string& part1_in,
                                        const rl::MoneyForm& form) {
  const rl::Layout& p0 = rl::employee_layout();
  const rl::Layout& p1 = rl::employee_period_layout();
  const std::string part0 = format::pad_right(part0_in, rl::kEmployeeRecordLength);
  const std::string part1 = format::pad_right(part1_in, rl::kEmployeeRecordLength);
  auto money = [&](const char* name) { return rl::get_money_cents(part1, p1.field(name), form); };
  RegisterEmployee e;
  // Fills only the inherited pay figures; the register's own members keep their defaults until the
  // lines below set them.
  static_cast<payroll::PayFigures&>(e) = payroll::read_pay_figures(part1, p1, form);
  e.department = rl::get_text(part0, p0, "department");
  e.code = rl::get_text(part0, p0, "employee_code");
  e.name = rl::get_text(part0, p0, "name");
  e.pay_type = rl::get_text(part0, p0, "pay_type")[0];
  e.warning_code = rl::get_text(part0, p0, "warning_code")[0];
  // The layout numbers its tax rows from 1, the array from 0.
  for (int r = 0; r < 4; ++r) e.tax_codes[r] = rl::get_byte(part0, p0, rl::tax_row_field("tax_code", r + 1));
  e.net_pay = money("net_pay");
  e.not_covered = money("deductions_not_covered");
  e.allocated = money("earnings_allocated");
  e.check_number = money("check_number");
  return e;
}

}  // namespace desk::programs::wgck
