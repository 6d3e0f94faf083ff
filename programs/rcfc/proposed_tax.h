// The three sales taxes RCFC proposes for a taxable automatic transaction:
// the rate on the amount (on its whole dollars when the jurisdiction uses a
// bracket table), plus the bracket table's cents on the amount's cents.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "programs/rcfc/auto_record.h"

namespace desk::programs::rcfc {

inline constexpr int kBracketEntries = 11;
using BracketTable = std::array<int, kBracketEntries>;

// What a tax code supplies: rates in percent (the stored thousandths of a
// percent divided by 1000), bracket flags ("Y") and tables (cents).
struct TaxRates {
  std::array<double, kTaxes> rate{};
  std::array<bool, kTaxes> bracket{};
  std::array<BracketTable, kTaxes> table{};
};

// The rates, flags and tables of a SITAX.D record.
TaxRates tax_rates_of(const std::string& tax_record);

// Bracket cents for c cents: the first entry greater than c, at position k
// (1..11), gives k - 1 cents; when no entry is greater (a zero entry is
// never greater), nothing. Table 7, 21, 35, 0...: 30 cents give 2, 40 give 0.
int bracket_cents(const BracketTable& table, int c);

// The proposed taxes in cents, not rounded: rate x base, base being the
// whole-dollar part of the amount (truncated) for a jurisdiction with the
// bracket flag and the amount otherwise; a flagged jurisdiction adds the
// bracket cents of the amount's cents. The amount is taken in whole cents
// and the rates in thousandths of a percent, so the result is exact: a
// tax of half a cent comes back as exactly .5.
std::array<double, kTaxes> proposed_tax_cents(double amount, const TaxRates& rates);

// How a proposed tax is stored: packed fields hold whole cents, so a
// proposal with a fraction of a cent is rounded half away from zero (the
// cents rounding) before it is offered; the operator sees what is stored.
int64_t stored_tax_cents(double proposed_cents);

}  // namespace desk::programs::rcfc
