// The payroll register's figures: one employee's period amounts, the line
// values worked from them, and the totals and breakdown of miscellaneous
// income and tax codes kept per department and for the company. Amounts
// are whole cents.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "lib/payroll/pay_figures.h"

namespace desk::programs::wgck {

// One employee as the register reads it (record parts 0 and 1): the
// period's pay figures and what part 0 adds.
struct RegisterEmployee : payroll::PayFigures {
  std::string department = "00";
  std::string code;  // 4 characters
  std::string name;  // 24 characters
  char pay_type = 'H';
  char warning_code = '0';
  std::array<int, 4> tax_codes{};  // tax-file record numbers; 0 = no code
  int64_t net_pay = 0;
  int64_t not_covered = 0;  // deductions not covered by earnings
  int64_t allocated = 0;    // earnings allocated to deferred deductions
  int64_t check_number = 0;
};

// The values of a register line (the check number and warning code are
// printed from the employee).
struct LineValues {
  int64_t regular_earnings = 0, disbursed = 0, non_disbursed = 0;
  int64_t deductions = 0, federal = 0, fica = 0;
  std::array<int64_t, 4> tax{};
  int64_t net_pay = 0;

  void add(const LineValues& o);
};

// `disbursed[i]`: income i+1 is paid with the check (payroll system record
// flag "Y").
LineValues line_values(const RegisterEmployee& e, const std::array<bool, 4>& disbursed);

// Up to 23 tax codes in order of first appearance; every further code goes
// to the 24th slot, "OTHER      WH.".
inline constexpr int kTaxSlots = 24;
inline constexpr int kNamedTaxSlots = 23;

struct TaxSlot {
  int code = 0;  // tax-file record number; 0 in the OTHER slot
  int64_t amount = 0;
};

struct Breakdown {
  int64_t draw = 0, commission = 0;
  std::array<int64_t, 4> misc_income{};
  int64_t eic = 0;
  int64_t deferred = 0, allocated = 0;
  std::array<TaxSlot, kTaxSlots> slots{};
  int named_slots = 0;  // slots 0 .. named_slots - 1 are in use

  // Adds the withholding of every code the employee carries.
  void add_tax_codes(const RegisterEmployee& e);
};

// Department or company totals.
struct RegisterTotals {
  LineValues values;
  Breakdown breakdown;
  int employees = 0;

  void add(const RegisterEmployee& e, const LineValues& line);
};

}  // namespace desk::programs::wgck
