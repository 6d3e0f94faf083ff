// Wage computations of the payroll tax reports.
#include "programs/wgqr/tax_figures.h"

#include <algorithm>

#include "lib/format/ratio.h"

namespace desk::programs::wgqr {

// The status "!" is in both lists: neither FICA nor federal withholding applies to it.
bool no_fica_status(char s) { return s == '!' || s == '@' || s == '#'; }
bool no_federal_status(char s) { return s == '*' || s == '!'; }

int64_t withholding_misc(const PayBlock& b, const FederalRules& r, char federal_status) {
  if (no_federal_status(federal_status)) return 0;
  int64_t sum = 0;
  for (int i = 0; i < 4; ++i)
    if (r.misc_withholding[i]) sum += b.misc_income[i];
  return sum;
}

int64_t fica_misc(const PayBlock& b, const FederalRules& r) {
  int64_t sum = 0;
  for (int i = 0; i < 4; ++i)
    if (r.misc_fica[i]) sum += b.misc_income[i];
  return sum;
}

int64_t fica_exempt_deductions(const PayBlock& b, const FederalRules& r) {
  int64_t sum = 0;
  for (int i = 0; i < 6; ++i)
    if (r.deduction_reduces_fica[i]) sum += b.deductions[i];
  return sum;
}

// The flag works the opposite way to the FICA one: a deduction is subtracted unless it is flagged.
// With rules left at their defaults, all six reduce withholding wages and none reduces FICA wages.
int64_t withholding_deductions(const PayBlock& b, const FederalRules& r) {
  int64_t sum = 0;
  for (int i = 0; i < 6; ++i)
    if (!r.deduction_keeps_withholding[i]) sum += b.deductions[i];
  return sum;
}

// May be negative when deductions or corrections exceed the earnings; within_wage_base turns that
// into 0.
int64_t fica_subject(const PayBlock& b, const FederalRules& r) {
  return b.earnings() + fica_misc(b, r) - fica_exempt_deductions(b, r);
}

int64_t within_wage_base(int64_t base, int64_t year_amount, int64_t quarter_amount) {
  // The year amount must already include the quarter; adding the quarter back gives the base left
  // at its start. Base 7,000.00, year 8,000.00, quarter 3,000.00: 2,000.00 is left and returned.
  // With a year of 12,000.00, left is -2,000.00 and the result 0.
  const int64_t left = base - year_amount + quarter_amount;
  return std::max<int64_t>(0, std::min(left, quarter_amount));
}

int64_t fica_wages(const PayBlock& quarter, const PayBlock& year, const FederalRules& r) {
  // A base of 0 has no special meaning here, unlike in state_wages.
  return within_wage_base(r.wage_base, fica_subject(year, r), fica_subject(quarter, r));
}

int64_t taxable_tips(int64_t fica_wages, const PayBlock& q, const FederalRules& r) {
  const int64_t tips = q.tips();
  // Earnings use up the wage base before tips do. Earnings 1,000.00, tips 200.00 as the only FICA
  // income and FICA wages of 1,100.00 leave 100.00 of taxable tips.
  const int64_t t = fica_wages - fica_misc(q, r) + tips - q.earnings();
  return std::max<int64_t>(0, std::min(t, tips));
}

int64_t tip_hours_pay(const PayBlock& q, const FederalRules& r) {
  // Weighted hours in halves of hundredths: 2 x regular + 3 x each overtime.
  auto counted = [](int64_t h) { return (h >= 1 || h <= -1) ? h : 0; };
  // The factors 2 and 3 keep time and a half in whole numbers, and the divisor 200 removes both
  // the doubling and the hundredths. 40 regular and 5 overtime hours give 9500; at 4.00 an hour
  // that is 190.00.
  const int64_t half_hundredths =
      2 * counted(q.hours[0]) + 3 * counted(q.hours[1]) + 3 * counted(q.hours[2]);
  return format::round_ratio(half_hundredths * r.tip_hourly_wage, 200);
}

int64_t tip_make_up(int64_t fica_wages, const PayBlock& q, const FederalRules& r) {
  const int64_t tips = q.tips();
  if (tips <= 1) return 0;
  // The same figure as in taxable_tips. FICA wages 300.00, earnings 100.00 and tips 200.00 as the
  // only FICA income leave an employer part of 100.00; against hours pay of 190.00 the make-up is
  // 90.00.
  int64_t tipped = fica_wages - (q.earnings() + fica_misc(q, r) - tips);
  if (tipped < 1) tipped = 0;
  tipped = std::min(tipped, tips);
  const int64_t employer_part = fica_wages - tipped;
  const int64_t hours_pay = tip_hours_pay(q, r);
  return employer_part < hours_pay ? hours_pay - employer_part : 0;
}

// Both flags name the exceptions: incomes are added unless flagged out, and deductions subtracted
// unless flagged taxable. row is used as an index unchecked and must be 0 to 3.
int64_t state_subject(const PayBlock& b, const FederalRules& r,
                      const std::array<std::array<bool, 4>, 6>& deduction_taxable, int row) {
  int64_t sum = b.earnings();
  for (int i = 0; i < 4; ++i)
    if (!r.misc_not_state[i]) sum += b.misc_income[i];
  for (int i = 0; i < 6; ++i)
    if (!deduction_taxable[i][row]) sum -= b.deductions[i];
  return sum;
}

int64_t state_wages(int64_t base, int64_t year_subject, int64_t quarter_subject) {
  // A code without a wage base (0) has no limit: every wage is a state wage.
  if (base == 0) return std::max<int64_t>(0, quarter_subject);
  return within_wage_base(base, year_subject, quarter_subject);
}

}  // namespace desk::programs::wgqr
