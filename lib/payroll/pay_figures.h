// The pay figures every payroll record part carries under the same field
// names: the current period of an employee (part 1), a transaction (part
// 0), and the quarter and year blocks of the totals (part 2, "qtd_" and
// "ytd_"). Amounts are whole cents, hours hundredths.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "lib/records/layout.h"

namespace desk::payroll {

struct PayFigures {
  int64_t regular = 0, overtime_1 = 0, overtime_2 = 0, commissions = 0;
  std::array<int64_t, 4> misc_income{};  // income 1 is tips
  int64_t eic = 0, fica = 0, federal = 0;
  std::array<int64_t, 4> tax_withheld{};
  std::array<int64_t, 6> deductions{};
  std::array<int64_t, 3> hours{};  // regular, overtime 1, overtime 2
};

// The figures of `record` (blank-filled to the layout's length first) by
// the field names of records::period_figure_names(), each preceded by
// `prefix`.
PayFigures read_pay_figures(const std::string& record, const records::Layout& layout,
                            const records::MoneyForm& form, std::string_view prefix = "");

}  // namespace desk::payroll
