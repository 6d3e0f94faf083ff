// Reading the pay figures of a payroll record part.
#include "lib/payroll/pay_figures.h"

#include "lib/format/text.h"

namespace desk::payroll {

// Turns one record into a PayFigures. The record is blank-filled to the layout's length, then one
// lambda looks up each field as prefix plus name and converts it with the money form, hours
// included. With "ytd_" the name "fica" reads the field "ytd_fica".
PayFigures read_pay_figures(const std::string& record_in, const records::Layout& layout,
                            const records::MoneyForm& form, std::string_view prefix) {
  const std::string record = format::pad_right(record_in, static_cast<size_t>(layout.record_length));
  auto m = [&](const std::string& name) {
    return records::get_money_cents(record, layout.field(std::string(prefix) + name), form);
  };
  PayFigures p;
  p.regular = m("regular_earnings");
  p.overtime_1 = m("overtime_1_earnings");
  p.overtime_2 = m("overtime_2_earnings");
  p.commissions = m("commissions");
  p.misc_income = {m("tips"), m("misc_income_2"), m("misc_income_3"), m("misc_income_4")};
  p.eic = m("eic_payment");
  p.fica = m("fica");
  p.federal = m("federal_withholding");
  // Field names count from 1 and the array from 0: i = 0 reads "tax_1_withholding".
  for (int i = 0; i < 4; ++i) p.tax_withheld[i] = m("tax_" + std::to_string(i + 1) + "_withholding");
  for (int i = 0; i < 6; ++i) p.deductions[i] = m("deduction_" + std::to_string(i + 1));
  p.hours = {m("regular_hours"), m("overtime_1_hours"), m("overtime_2_hours")};
  return p;
}

}  // namespace desk::payroll
