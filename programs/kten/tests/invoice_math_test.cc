// Invoice arithmetic: roundings, tax with limits and brackets, terms dates,
// invoice numbering. Expected figures worked out by hand.
#include "programs/kten/invoice_math.h"


#include <gtest/gtest.h>

namespace desk::programs::kten {
namespace {

// Results stay in dollars, and a half cent goes toward positive infinity: 0.125 becomes 0.13, yet
// -1.005 becomes -1.00, not -1.01.
TEST(InvoiceMath, LineRoundingOfQuantityTimesPrice) {
  EXPECT_DOUBLE_EQ(line_round(0.50 * 2.01), 1.01);  // 1.005 lies just below in binary
  EXPECT_DOUBLE_EQ(line_round(2.50 * 0.05), 0.13);
  EXPECT_DOUBLE_EQ(line_round(3.00 * 1.10), 3.30);
  EXPECT_DOUBLE_EQ(line_round(-1.005), -1.00);  // halves go up, also below zero
}

// Takes dollars and returns whole cents, so the posting stores the result in packed fields without
// multiplying by 100 again. Unlike line_round, a negative half grows in size: -0.005 gives -1.
TEST(InvoiceMath, CentsRoundingGoesAwayFromZero) {
  EXPECT_DOUBLE_EQ(cents_round(12.345), 1235);
  EXPECT_DOUBLE_EQ(cents_round(-12.345), -1235);
  EXPECT_DOUBLE_EQ(cents_round(0.004), 0);
  EXPECT_DOUBLE_EQ(cents_round(-0.005), -1);
}

// The line total is 100 + 20 + 5 + 3 - 2 = 126. Payments and manual taxes stay out of it, and the
// A and C amounts do not reach the non-taxable sum despite their E flag.
TEST(InvoiceMath, LinesGoToTheirTotals) {
  InvoiceTotals t;
  accumulate_line(t, 'S', 100.00, 'T');
  accumulate_line(t, 'N', 20.00, 'E');
  accumulate_line(t, 'F', 5.00, 'T');
  accumulate_line(t, 'A', 3.00, 'E');   // line total only
  accumulate_line(t, 'C', -2.00, 'E');  // line total only
  accumulate_line(t, 'P', -50.00, 'E');
  // X, Y and Z map to indexes 0, 1 and 2, the same order post_invoice uses when it builds a letter
  // from 'X' + j.
  accumulate_line(t, 'X', 1.50, 'E');
  accumulate_line(t, 'Z', 0.25, 'E');
  accumulate_line(t, 'M', 0.00, ' ');
  EXPECT_DOUBLE_EQ(t.line_total, 126.00);
  EXPECT_DOUBLE_EQ(t.taxable, 105.00);
  EXPECT_DOUBLE_EQ(t.non_taxable, 20.00);
  EXPECT_DOUBLE_EQ(t.payment, -50.00);
  EXPECT_DOUBLE_EQ(t.manual_tax[0], 1.50);
  EXPECT_DOUBLE_EQ(t.manual_tax[1], 0.00);
  EXPECT_DOUBLE_EQ(t.manual_tax[2], 0.25);
}

// The sign alone is not enough: a negative C or S line keeps its accounts in place.
TEST(InvoiceMath, AccountsSwapOnlyForNegativeAXYZF) {
  EXPECT_TRUE(swaps_accounts('A', -1));
  EXPECT_TRUE(swaps_accounts('F', -0.01));
  EXPECT_TRUE(swaps_accounts('X', -3));
  EXPECT_FALSE(swaps_accounts('A', 1));
  EXPECT_FALSE(swaps_accounts('C', -1));
  EXPECT_FALSE(swaps_accounts('S', -1));
}

// An amount equal to an entry already counts as having reached it, so 20 cents gives 1 and 21
// gives 2.
TEST(InvoiceMath, BracketTableScan) {
  std::array<int, kBracketEntries> table{7, 21, 35};
  struct Case { int cents, tax; } cases[] = {
      {0, 0}, {6, 0}, {7, 1}, {20, 1}, {21, 2}, {34, 2}, {35, 2}, {99, 2}};
  for (auto c : cases) EXPECT_EQ(bracket_tax_cents(table, c.cents), c.tax) << c.cents;
  // With eleven entries filled, 60 cents is past them all and gives 11. In the three-entry table
  // above, the last entry adds no cent: 35 and 99 give 2, just like 34.
  std::array<int, kBracketEntries> full{5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55};
  EXPECT_EQ(bracket_tax_cents(full, 60), 11);
  EXPECT_EQ(bracket_tax_cents(full, 54), 10);
  std::array<int, kBracketEntries> empty{};
  EXPECT_EQ(bracket_tax_cents(empty, 50), 0);
}

// A flat 5 % of 12.34 would be 0.617, or 0.62 rounded, so the expected 0.63 can only come from
// splitting dollars and cents.
TEST(InvoiceMath, BracketFlagTaxesWholeDollarsByRateAndCentsByTable) {
  TaxCode tax;
  tax.rate = {5.0, 0, 0};
  tax.bracket[0] = true;
  tax.brackets[0] = {10, 20, 30, 40};
  InvoiceTotals t;
  accumulate_line(t, 'S', 12.34, 'T');
  compute_tax(t, tax);
  // 5 % of 12 dollars = 0.60; 34 cents: first entry above 34 is 40 at p=4 -> 3 cents.
  EXPECT_DOUBLE_EQ(t.computed_tax[0], 0.63);
  EXPECT_DOUBLE_EQ(t.total_tax, 0.63);
  EXPECT_DOUBLE_EQ(t.invoice_total, 12.97);
}

TEST(InvoiceMath, CountyLimitCapsTheCountyOnly) {
  TaxCode tax;
  tax.rate = {5.0, 1.0, 0.5};
  // A limit of 0 means no cap, so state and city tax the full 800.
  tax.limit = {0, 500.00, 0};
  InvoiceTotals t;
  accumulate_line(t, 'S', 800.00, 'T');
  accumulate_line(t, 'N', 100.00, 'E');
  compute_tax(t, tax);
  EXPECT_DOUBLE_EQ(t.taxable_j[0], 800.00);
  EXPECT_DOUBLE_EQ(t.taxable_j[1], 500.00);
  // The posting adds this excess to the county's non-taxable sales, here 100 + 300 = 400.
  EXPECT_DOUBLE_EQ(t.excess_j[1], 300.00);
  EXPECT_DOUBLE_EQ(t.taxable_j[2], 800.00);
  EXPECT_DOUBLE_EQ(t.excess_j[2], 0.00);
  EXPECT_DOUBLE_EQ(t.computed_tax[0], 40.00);
  EXPECT_DOUBLE_EQ(t.computed_tax[1], 5.00);
  EXPECT_DOUBLE_EQ(t.computed_tax[2], 4.00);
  EXPECT_DOUBLE_EQ(t.invoice_total, 949.00);
}

TEST(InvoiceMath, ReturnInvoiceHasNegativeTaxInEveryJurisdiction) {
  TaxCode tax;
  tax.rate = {6.0, 1.0, 2.0};
  tax.limit = {0, 50.00, 0};
  InvoiceTotals t;
  accumulate_line(t, 'R', -80.00, 'T');
  compute_tax(t, tax);
  EXPECT_DOUBLE_EQ(t.computed_tax[0], -4.80);
  EXPECT_DOUBLE_EQ(t.computed_tax[1], -0.50);
  EXPECT_DOUBLE_EQ(t.computed_tax[2], -1.60);
  // The limit caps the magnitude: taxable -50, excess -30.
  EXPECT_DOUBLE_EQ(t.taxable_j[1], -50.00);
  EXPECT_DOUBLE_EQ(t.excess_j[1], -30.00);
  // The taxes add up to -6.90, which goes on top of the -80.00 line total.
  EXPECT_DOUBLE_EQ(t.invoice_total, -86.90);
}

TEST(InvoiceMath, ZeroSubtotalHasNoTaxEvenWithBrackets) {
  TaxCode tax;
  tax.rate = {5.0, 0, 0};
  tax.bracket[0] = true;
  tax.brackets[0] = {0};
  InvoiceTotals t;
  accumulate_line(t, 'N', 10.00, 'E');
  compute_tax(t, tax);
  EXPECT_DOUBLE_EQ(t.total_tax, 0);
  EXPECT_DOUBLE_EQ(t.invoice_total, 10.00);
}

TEST(InvoiceMath, CreditCheck) {
  InvoiceTotals t;
  accumulate_line(t, 'S', 300.00, 'E');
  // 300 on the invoice plus 50 and 700 comes to 1050, which is 50 over the limit of 1000.
  EXPECT_DOUBLE_EQ(line_credit_excess(t, 50.00, 700.00, 1000.00), 50.00);
  EXPECT_TRUE(credit_warning(1000.00, 0.01));
  EXPECT_FALSE(credit_warning(1000.00, 0.00));
  EXPECT_FALSE(credit_warning(0.00, 500.00));  // zero limit: never warned
}

TEST(InvoiceMath, InvoiceNumberAdvance) {
  EXPECT_EQ(advance_invoice_number("000041", "000041", true, "999999", "000001"), "000042");
  EXPECT_EQ(advance_invoice_number("999999", "999999", true, "999999", "000001"), "000001");
  // The highest number itself is still used; only the step after it wraps to the restart number.
  EXPECT_EQ(advance_invoice_number("000500", "000500", true, "000500", "000100"), "000100");
  // Typed numbers and numbers other than the last generated stay.
  EXPECT_EQ(advance_invoice_number("000041", "000041", false, "999999", "000001"), "000041");
  // A number moves on only while it equals the last generated one, which is why number_after
  // passes the same number for both arguments.
  EXPECT_EQ(advance_invoice_number("000077", "000041", true, "999999", "000001"), "000077");
}

}  // namespace
}  // namespace desk::programs::kten
