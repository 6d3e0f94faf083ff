// Invoice arithmetic: roundings, totals, sales tax, credit check, terms
// dates and invoice numbering.
#include "programs/kten/invoice_math.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "lib/format/rounding.h"

namespace desk::programs::kten {

// Sorts invoice lines by their one-letter codes and turns their amounts into totals, tax, credit
// excess and the next invoice number. Lines are first gathered by accumulate_line into an
// InvoiceTotals; compute_tax then reads those sums and fills in the tax and invoice total, which
// invoice_credit_excess needs. The line credit check works before tax.
bool is_item_code(char c) { return c == 'S' || c == 'N' || c == 'R' || c == 'Q'; }
bool is_stocked_code(char c) { return c == 'S' || c == 'R'; }
bool is_manual_tax_code(char c) { return c == 'X' || c == 'Y' || c == 'Z'; }
bool is_subtotal_code(char c) {
  return is_item_code(c) || c == 'F' || c == 'B' || c == 'E';
}

// Payments and manual taxes return early, so line_total holds neither; compute_tax adds the manual
// taxes later. Codes such as A, C and M reach line_total but neither subtotal.
void accumulate_line(InvoiceTotals& t, char code, double amount, char te_flag) {
  if (code == 'P') {
    t.payment += amount;
    return;
  }
  if (is_manual_tax_code(code)) {
    // X, Y and Z map to indexes 0, 1 and 2: state, county, city.
    t.manual_tax[code - 'X'] += amount;
    return;
  }
  t.line_total += amount;
  if (is_subtotal_code(code)) {
    if (te_flag == 'T')
      t.taxable += amount;
    else
      t.non_taxable += amount;
  }
}

bool swaps_accounts(char code, double amount) {
  return amount < 0 && (code == 'A' || code == 'X' || code == 'Y' || code == 'Z' || code == 'F');
}

// Counts the entries not above c; a zero entry ends the table. With 10, 25, 50, 0 a c of 30 gives
// 2, and so does 60, because the last nonzero entry adds no further cent.
int bracket_tax_cents(const std::array<int, kBracketEntries>& table, int c) {
  for (int p = 1; p <= kBracketEntries; ++p) {
    int entry = table[p - 1];
    if (entry == 0) return p - 2 < 0 ? 0 : p - 2;
    if (entry > c) return p - 1;
  }
  return kBracketEntries;
}

void compute_tax(InvoiceTotals& t, const TaxCode& tax) {
  const double subtotal = t.taxable;
  const double sign = subtotal > 0 ? 1.0 : (subtotal < 0 ? -1.0 : 0.0);
  const double magnitude = std::fabs(subtotal);
  // Starting from zero lets the tax be computed again after more lines.
  t.total_tax = 0;
  for (int j = 0; j < kJurisdictions; ++j) {
    t.computed_tax[j] = 0;
    t.taxable_j[j] = subtotal;
    t.excess_j[j] = 0;
    double base = tax.bracket[j] ? std::fabs(std::trunc(subtotal)) : magnitude;
    // The county and the city may tax only up to their limit. The limit is
    // a magnitude: on a return invoice the taxable part is minus the limit,
    // so that taxable + excess is still the subtotal.
    const double limit = tax.limit[j];
    const bool limited = j > 0 && limit > 0 && limit < base;
    if (limited) {
      t.taxable_j[j] = sign * limit;
      t.excess_j[j] = subtotal - t.taxable_j[j];
      base = tax.bracket[j] ? std::fabs(std::trunc(limit)) : limit;
    }
    t.computed_tax[j] = line_round(tax.rate[j] * base / 100.0);
    if (tax.bracket[j]) {
      double b = (j > 0 && limit > 0 && limit < magnitude) ? limit : magnitude;
      // The cents past the whole dollars: 12.34 gives 1234 - 1200 = 34.
      int c = static_cast<int>(std::fabs(cents_round(b) - cents_round(std::trunc(b))));
      t.computed_tax[j] += bracket_tax_cents(tax.brackets[j], c) / 100.0;
    }
    // Tax is worked out on magnitudes and signed last, so a return rounds like a sale.
    t.computed_tax[j] *= sign;
    t.total_tax += t.computed_tax[j] + t.manual_tax[j];
  }
  t.invoice_total = t.line_total + t.total_tax;
}

double line_credit_excess(const InvoiceTotals& t, double line_amount, double balance,
                          double credit_limit) {
  // Payments are negative and so lower the excess.
  return cents_round(t.line_total + balance + line_amount - credit_limit + t.payment) / 100.0;
}

double invoice_credit_excess(const InvoiceTotals& t, double balance, double credit_limit) {
  return cents_round(t.invoice_total + balance - credit_limit + t.payment) / 100.0;
}

bool credit_warning(double credit_limit, double excess) {
  return credit_limit != 0 && excess >= 0.01 - 1e-9;
}

std::string six_digits(long value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%06ld", value % 1000000);
  return buf;
}

long number_of(std::string_view digits) {
  long v = 0;
  // Non-digits are skipped, so blank text gives 0.
  for (char c : digits)
    if (c >= '0' && c <= '9') v = v * 10 + (c - '0');
  return v;
}

std::string advance_invoice_number(std::string_view number, std::string_view last_generated,
                                   bool automatic, std::string_view highest,
                                   std::string_view restart) {
  if (!automatic || number != last_generated) return std::string(number);
  long next = number_of(number) + 1;
  // Tested before formatting, since six_digits would cut 1000000 to 000000.
  if (next > number_of(highest)) next = number_of(restart);
  return six_digits(next);
}

}  // namespace desk::programs::kten
