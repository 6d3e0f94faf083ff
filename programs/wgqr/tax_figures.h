// The per-employee figures of the payroll tax reports: one accumulated
// block (quarter or year), the federal and deduction rules of the tax
// file, and the wage computations built on them (FICA wages under the wage
// base, taxable tips, the tip make-up, state-subject and state wages).
// Amounts are whole cents, hours hundredths, rates hundredths of a percent.
#pragma once

#include <array>
#include <cstdint>

#include "lib/payroll/pay_figures.h"

namespace desk::programs::wgqr {

// One accumulated block of record part 2 (quarter-to-date or year-to-date):
// its pay figures and weeks worked.
struct PayBlock : payroll::PayFigures {
  int weeks_hundredths = 0;

  int64_t earnings() const { return regular + overtime_1 + overtime_2 + commissions; }
  int64_t tips() const { return misc_income[0]; }
};

// The flags and amounts of tax-file records 4 (federal) and 2 (deductions).
struct FederalRules {
  std::array<bool, 4> misc_withholding{};  // "Y": income counted in withholding wages
  std::array<bool, 4> misc_fica{};         // "Y": income counted in FICA wages (1: tips reported apart)
  std::array<bool, 4> misc_not_state{};    // "N": income left out of state-subject wages
  std::array<bool, 6> deduction_reduces_fica{};         // record 2 flag "N" at 104 + 4i
  std::array<bool, 6> deduction_keeps_withholding{};   // record 2 flag "Y" at 105 + 4i
  int64_t employer_rate = 0;  // hundredths of a percent: 715 = 7.15 %
  int64_t employee_rate = 0;
  int64_t wage_base = 0;       // cents
  int64_t tip_hourly_wage = 0; // cents per hour

  int64_t combined_rate() const { return employer_rate + employee_rate; }
};

// Federal filing statuses under which the employee pays no FICA.
bool no_fica_status(char federal_status);
// Federal filing statuses under which the employee has no federal withholding.
bool no_federal_status(char federal_status);

// Sum of the miscellaneous incomes counted in withholding wages (0 for the
// statuses "*" and "!").
int64_t withholding_misc(const PayBlock& b, const FederalRules& r, char federal_status);
// Sum of the miscellaneous incomes counted in FICA wages.
int64_t fica_misc(const PayBlock& b, const FederalRules& r);
// Sum of the deductions that reduce FICA wages.
int64_t fica_exempt_deductions(const PayBlock& b, const FederalRules& r);
// Sum of the deductions that reduce withholding wages.
int64_t withholding_deductions(const PayBlock& b, const FederalRules& r);

// Earnings + FICA-taxable income - FICA-exempt deductions of one block.
int64_t fica_subject(const PayBlock& b, const FederalRules& r);

// FICA wages of the quarter: what is left of the wage base after the year
// (wage base - year subject + quarter subject), at least 0 and at most the
// quarter's own subject wages. A quarter whose subject wages are negative
// has no FICA wages.
int64_t fica_wages(const PayBlock& quarter, const PayBlock& year, const FederalRules& r);

// Taxable tips: FICA wages - FICA-taxable income + tips - earnings, at
// least 0 and at most the tips.
int64_t taxable_tips(int64_t fica_wages, const PayBlock& quarter, const FederalRules& r);

// Hours pay for the tip make-up: (regular hours + 1.5 x overtime 1 hours +
// 1.5 x overtime 2 hours) x the hourly wage, rounded to cents; hours below
// 0.01 in size are left out.
int64_t tip_hours_pay(const PayBlock& quarter, const FederalRules& r);

// The tip make-up of one employee: the wages that make the employer's part
// of the FICA wages up to the hours pay, or 0. Only employees with tips
// above 0.01 have one.
int64_t tip_make_up(int64_t fica_wages, const PayBlock& quarter, const FederalRules& r);

// State-subject wages of one block for the tax code in `row` (0-3):
// earnings + the incomes counted in state wages - the deductions whose
// withholding flag for that row is "N" (`deduction_taxable[i][row]` false).
int64_t state_subject(const PayBlock& b, const FederalRules& r,
                      const std::array<std::array<bool, 4>, 6>& deduction_taxable, int row);

// State wages: state wage base - year subject + quarter subject, at least 0
// and at most the quarter subject. A wage base of 0 (none set) sets no
// limit: the quarter subject wages, at least 0.
int64_t state_wages(int64_t state_wage_base, int64_t year_subject, int64_t quarter_subject);

// Wage base left to a quarter: base - year + quarter, kept within 0 and the
// quarter amount (0 when the quarter amount is below 0).
int64_t within_wage_base(int64_t base, int64_t year_amount, int64_t quarter_amount);

}  // namespace desk::programs::wgqr
