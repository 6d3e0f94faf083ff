// Arithmetic of a service invoice: the two roundings, line accumulation,
// the three-jurisdiction sales tax with limits and bracket tables, the
// credit check, terms dates and the invoice number advance. No I/O here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "lib/format/rounding.h"
#include "lib/format/terms_dates.h"

namespace desk::programs::kten {

// The library's cents rounding (format::round_cents) in whole cents as a
// double, and its line rounding (format::line_round) in dollars.
inline double cents_round(double x) { return static_cast<double>(format::round_cents(x)); }
inline double line_round(double x) { return format::line_round(x); }

inline constexpr int kJurisdictions = 3;  // 0 state, 1 county, 2 city
inline constexpr int kBracketEntries = 11;

// What a tax code supplies to the tax computation (amounts in dollars,
// rates in percent).
struct TaxCode {
  std::array<std::string, kJurisdictions> description;
  std::array<double, kJurisdictions> rate{};   // percent (stored / 1000)
  std::array<double, kJurisdictions> limit{};  // taxable limit; state's is unused
  std::array<bool, kJurisdictions> bracket{};  // bracket flag "Y"
  std::array<std::array<int, kBracketEntries>, kJurisdictions> brackets{};  // cents
  char freight_te = ' ';
};

struct InvoiceTotals {
  double line_total = 0;
  double taxable = 0;      // taxable subtotal
  double non_taxable = 0;  // non-taxable subtotal
  double payment = 0;      // payment total (negative)
  std::array<double, kJurisdictions> manual_tax{};
  std::array<double, kJurisdictions> computed_tax{};
  std::array<double, kJurisdictions> taxable_j{};
  std::array<double, kJurisdictions> excess_j{};
  double total_tax = 0;
  double invoice_total = 0;

  double tax(int j) const { return computed_tax[j] + manual_tax[j]; }
  double total_due() const { return invoice_total + payment; }
};

// Line codes of the fourteen transaction types.
bool is_item_code(char line_code);      // S N R Q
bool is_stocked_code(char line_code);   // S R
bool is_manual_tax_code(char line_code);  // X Y Z
// Codes whose amount counts in the taxable / non-taxable subtotals.
bool is_subtotal_code(char line_code);  // S N R Q F B E

// Adds an accepted line's amount to the totals.
void accumulate_line(InvoiceTotals& totals, char line_code, double amount, char te_flag);

// When a line's amount is negative and its code is A, X, Y, Z or F, the two
// G/L accounts are exchanged.
bool swaps_accounts(char line_code, double amount);

// Tax on the cents part c (0..99) by a bracket table, in cents.
int bracket_tax_cents(const std::array<int, kBracketEntries>& table, int c);

// Computes taxable_j, excess_j, computed_tax, total_tax and invoice_total.
void compute_tax(InvoiceTotals& totals, const TaxCode& tax);

// Credit check excess in dollars (cents rounded); warn when the limit is not
// zero and the excess is at least 0.01.
double line_credit_excess(const InvoiceTotals& totals, double line_amount,
                          double balance, double credit_limit);
double invoice_credit_excess(const InvoiceTotals& totals, double balance,
                             double credit_limit);
bool credit_warning(double credit_limit, double excess);

// The terms of a terms code and the dates they give: the library's rule,
// which invoice printing uses too (lib/format/terms_dates.h).
using format::day_of_month_rule;
using format::Terms;
using format::terms_dates;
using format::TermsDates;

// Invoice number advance. number and last_generated are 6-digit texts.
// Returns the number to use next: unchanged unless numbering is automatic
// and number == last_generated; then number + 1, restarting at restart
// once it exceeds highest.
std::string advance_invoice_number(std::string_view number, std::string_view last_generated,
                                   bool automatic, std::string_view highest,
                                   std::string_view restart);

// Six digits with leading zeros; a number text read as a whole number
// (blanks and non-digits read as 0).
std::string six_digits(long value);
long number_of(std::string_view digits);

}  // namespace desk::programs::kten
