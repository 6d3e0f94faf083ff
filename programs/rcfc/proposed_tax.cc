// Proposed sales taxes of an automatic transaction.
#include "programs/rcfc/proposed_tax.h"

#include <cmath>
#include <cstdint>

#include "lib/records/layout.h"
#include "lib/records/layouts/ar_layouts.h"
#include "lib/records/number_fields.h"

namespace desk::programs::rcfc {

namespace rl = desk::records;

TaxRates tax_rates_of(const std::string& tax_record) {
  const rl::Layout& l = rl::tax_layout();
  std::string r = tax_record;
  if (r.size() < static_cast<size_t>(l.record_length)) r.resize(l.record_length, ' ');
  static const char* const kNames[kTaxes] = {"state", "county", "city"};
  TaxRates rates;
  for (int j = 0; j < kTaxes; ++j) {
    const std::string name = kNames[j];
    rates.rate[j] = rl::get_packed(r, l, name + "_rate") / 1000.0;
    rates.bracket[j] = rl::get_text(r, l, name + "_bracket_flag") == "Y";
    for (int e = 0; e < kBracketEntries; ++e)
      rates.table[j][e] = rl::get_int(r, l, name + "_bracket_" + std::to_string(e + 1));
  }
  return rates;
}

int bracket_cents(const BracketTable& table, int c) {
  for (int k = 1; k <= kBracketEntries; ++k)
    if (table[k - 1] > c) return k - 1;
  return 0;
}

std::array<double, kTaxes> proposed_tax_cents(double amount, const TaxRates& rates) {
  // Worked in whole numbers, the amount in cents and each rate in
  // thousandths of a percent as the files hold them, with one division at
  // the end: R x base in cents is thousandths x base cents / 100000. A tax
  // of exactly half a cent then stays exactly half and rounds up when it
  // is stored (2.32 at 6.25 % is 14.5 cents; 6.25 x 2.32 in binary
  // floating point is 14.4999... and would round down).
  const int64_t cents = static_cast<int64_t>(rl::round_half_away(amount * 100.0));
  const int64_t dollar_cents = cents / 100 * 100;  // the whole dollars, truncated
  const int c = static_cast<int>(cents - dollar_cents);
  std::array<double, kTaxes> tax{};
  for (int j = 0; j < kTaxes; ++j) {
    const int64_t thousandths = static_cast<int64_t>(rl::round_half_away(rates.rate[j] * 1000.0));
    const int64_t base = rates.bracket[j] ? dollar_cents : cents;
    tax[j] = static_cast<double>(thousandths * base) / 100000.0;
  }
  const bool any_bracket = rates.bracket[0] || rates.bracket[1] || rates.bracket[2];
  if (any_bracket) {
    for (int j = 0; j < kTaxes; ++j)
      if (rates.bracket[j]) tax[j] += bracket_cents(rates.table[j], c);
  }
  return tax;
}

int64_t stored_tax_cents(double proposed_cents) {
  return static_cast<int64_t>(rl::round_half_away(proposed_cents));
}

}  // namespace desk::programs::rcfc
