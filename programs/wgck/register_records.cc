// Reading the register's figures from the employee record parts.
#include "programs/wgck/register_records.h"

#include "lib/format/text.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/pr_layouts.h"

namespace desk::programs::wgck {

namespace rl = desk::records;

RegisterEmployee read_register_employee(const std::string& part0_in, const std::string& part1_in,
                                        const rl::MoneyForm& form) {
  const rl::Layout& p0 = rl::employee_layout();
  const rl::Layout& p1 = rl::employee_period_layout();
  const std::string part0 = format::pad_right(part0_in, rl::kEmployeeRecordLength);
  const std::string part1 = format::pad_right(part1_in, rl::kEmployeeRecordLength);
  auto money = [&](const char* name) { return rl::get_money_cents(part1, p1.field(name), form); };
  RegisterEmployee e;
  e.department = rl::get_text(part0, p0, "department");
  e.code = rl::get_text(part0, p0, "employee_code");
  e.name = rl::get_text(part0, p0, "name");
  e.pay_type = rl::get_text(part0, p0, "pay_type")[0];
  e.warning_code = rl::get_text(part0, p0, "warning_code")[0];
  for (int r = 0; r < 4; ++r) e.tax_codes[r] = rl::get_byte(part0, p0, rl::tax_row_field("tax_code", r + 1));
  e.regular = money("regular_earnings");
  e.overtime_1 = money("overtime_1_earnings");
  e.overtime_2 = money("overtime_2_earnings");
  e.commissions = money("commissions");
  e.misc_income = {money("tips"), money("misc_income_2"), money("misc_income_3"), money("misc_income_4")};
  e.eic = money("eic_payment");
  e.fica = money("fica");
  e.federal = money("federal_withholding");
  for (int t = 0; t < 4; ++t)
    e.tax_withheld[t] = rl::get_money_cents(part1, p1.field("tax_" + std::to_string(t + 1) + "_withholding"), form);
  for (int d = 0; d < 6; ++d)
    e.deductions[d] = rl::get_money_cents(part1, p1.field("deduction_" + std::to_string(d + 1)), form);
  e.net_pay = money("net_pay");
  e.not_covered = money("deductions_not_covered");
  e.allocated = money("earnings_allocated");
  e.check_number = money("check_number");
  return e;
}

}  // namespace desk::programs::wgck
