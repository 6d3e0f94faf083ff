// Proposed sales taxes of an automatic transaction.
#include "programs/rcfc/proposed_tax.h"

#include <cmath>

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
  std::array<double, kTaxes> tax{};
  const double dollars = std::trunc(amount);
  for (int j = 0; j < kTaxes; ++j) tax[j] = rates.rate[j] * (rates.bracket[j] ? dollars : amount);
  const bool any_bracket = rates.bracket[0] || rates.bracket[1] || rates.bracket[2];
  if (any_bracket) {
    const int c = static_cast<int>(rl::round_half_away((amount - dollars) * 100.0));
    for (int j = 0; j < kTaxes; ++j)
      if (rates.bracket[j]) tax[j] += bracket_cents(rates.table[j], c);
  }
  return tax;
}

int64_t stored_tax_cents(double proposed_cents) {
  return static_cast<int64_t>(rl::round_half_away(proposed_cents));
}

}  // namespace desk::programs::rcfc
