// The payroll register's line values, totals and breakdown.
#include "programs/wgck/register_figures.h"

namespace desk::programs::wgck {

// Turns one employee's amounts into a register line and adds lines and breakdown amounts into
// running totals. line_values comes first, because RegisterTotals::add takes its result together
// with the same employee. Nothing here clears a sum, so a new department needs a fresh
// RegisterTotals.
void LineValues::add(const LineValues& o) {
  regular_earnings += o.regular_earnings;
  disbursed += o.disbursed;
  non_disbursed += o.non_disbursed;
  deductions += o.deductions;
  federal += o.federal;
  fica += o.fica;
  for (int i = 0; i < 4; ++i) tax[i] += o.tax[i];
  net_pay += o.net_pay;
}

LineValues line_values(const RegisterEmployee& e, const std::array<bool, 4>& disbursed) {
  LineValues v;
  v.regular_earnings = e.regular + e.overtime_1 + e.overtime_2 + e.commissions + e.eic;
  // With flags true, false, false, true and incomes 500, 200, 0, 50, disbursed gets 550 and
  // non_disbursed 200.
  for (int i = 0; i < 4; ++i) (disbursed[i] ? v.disbursed : v.non_disbursed) += e.misc_income[i];
  for (int64_t d : e.deductions) v.deductions += d;
  v.federal = e.federal;
  v.fica = e.fica;
  v.tax = e.tax_withheld;
  v.net_pay = e.net_pay;
  return v;
}

void Breakdown::add_tax_codes(const RegisterEmployee& e) {
  for (int i = 0; i < 4; ++i) {
    const int code = e.tax_codes[i];
    if (code == 0) continue;
    int slot = 0;
    while (slot < named_slots && slots[slot].code != code) ++slot;
    // A search that ends at named_slots found no match: with 2 named slots a new code takes slot
    // 2, and with 23 it shares slot 23, whose code stays 0.
    if (slot == named_slots) {
      if (named_slots < kNamedTaxSlots) {
        slots[slot].code = code;
        ++named_slots;
      } else {
        slot = kTaxSlots - 1;
      }
    }
    slots[slot].amount += e.tax_withheld[i];
  }
}

void RegisterTotals::add(const RegisterEmployee& e, const LineValues& line) {
  values.add(line);
  ++employees;
  Breakdown& b = breakdown;
  if (e.pay_type == 'D') b.draw += e.regular;
  if (e.pay_type == 'D' || e.pay_type == 'C') b.commission += e.commissions;
  for (int i = 0; i < 4; ++i) b.misc_income[i] += e.misc_income[i];
  b.eic += e.eic;
  if (e.not_covered > 0) b.deferred += e.not_covered;
  if (e.allocated > 0) b.allocated += e.allocated;
  b.add_tax_codes(e);
}

}  // namespace desk::programs::wgck
