// The proposed taxes of an automatic transaction: rate on the amount or on
// its whole dollars, bracket cents by the first table entry above the
// cents, and the storing of a proposal that is not whole cents.
#include <gtest/gtest.h>

#include "programs/rcfc/proposed_tax.h"

namespace desk::programs::rcfc {
namespace {

TEST(BracketCents, FirstEntryGreaterThanTheCentsGivesItsPositionLessOne) {
  const BracketTable table{7, 21, 35};  // then zeros
  struct Case {
    int cents, expected;
  } cases[] = {
      {0, 0}, {6, 0}, {7, 1}, {20, 1}, {21, 2}, {30, 2}, {34, 2},
      // No entry is greater (zeros never are): nothing.
      {35, 0}, {40, 0}, {99, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(bracket_cents(table, c.cents), c.expected) << c.cents;
}

TEST(BracketCents, FullTable) {
  const BracketTable table{5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 95};
  EXPECT_EQ(bracket_cents(table, 94), 10);
  EXPECT_EQ(bracket_cents(table, 95), 0);
}

TaxRates state_only(double rate, bool bracket, BracketTable table = {}) {
  TaxRates r;
  r.rate[0] = rate;
  r.bracket[0] = bracket;
  r.table[0] = table;
  return r;
}

TEST(ProposedTax, BracketFlagTaxesWholeDollarsAndAddsTheBracketCents) {
  // 12.34 at 5 %: 5 x 12 = 60 cents, plus 2 bracket cents for 34 cents.
  auto tax = proposed_tax_cents(12.34, state_only(5, true, {7, 21, 35}));
  EXPECT_DOUBLE_EQ(tax[0], 62);
  EXPECT_DOUBLE_EQ(tax[1], 0);
  EXPECT_DOUBLE_EQ(tax[2], 0);
  EXPECT_DOUBLE_EQ(proposed_tax_cents(12.40, state_only(5, true, {7, 21, 35}))[0], 60);
  EXPECT_DOUBLE_EQ(proposed_tax_cents(12.30, state_only(5, true, {7, 21, 35}))[0], 62);
}

TEST(ProposedTax, WithoutBracketFlagTheRateTakesTheWholeAmountUnrounded) {
  EXPECT_DOUBLE_EQ(proposed_tax_cents(12.34, state_only(5, false))[0], 61.7);
  // The bracket table of a jurisdiction without the flag is not used.
  EXPECT_NEAR(proposed_tax_cents(12.34, state_only(5, false, {7, 21, 35}))[0], 61.7, 1e-9);
}

TEST(ProposedTax, EachJurisdictionByItsOwnFlag) {
  TaxRates r;
  r.rate = {6.25, 1, 1.5};
  r.bracket = {false, true, false};
  r.table[1] = {50};
  auto tax = proposed_tax_cents(75.00, r);
  EXPECT_DOUBLE_EQ(tax[0], 468.75);
  EXPECT_DOUBLE_EQ(tax[1], 75);  // 1 x 75 dollars + 0 bracket cents for 0 cents
  EXPECT_DOUBLE_EQ(tax[2], 112.5);
}

// Amounts whose tax is exactly half a cent: 6.25 % of 2.32 is 14.5 cents
// (232 x 6.25 = 1450 hundredths of a cent), of 4.56 is 28.5, of 16.08 is
// 100.5; with the bracket flag 6.25 % of 10 whole dollars is 62.5. Each is
// stored as the next cent up.
TEST(ProposedTax, HalfACentIsExactlyHalfAndStoredAsTheNextCent) {
  struct Case {
    double amount;
    bool bracket;
    double proposed;
    int64_t stored;
  } cases[] = {
      {2.32, false, 14.5, 15},
      {4.56, false, 28.5, 29},
      {16.08, false, 100.5, 101},
      {10.05, true, 62.5, 63},  // bracket table 7, 21, 35: 5 cents give 0
  };
  for (const Case& c : cases) {
    auto tax = proposed_tax_cents(c.amount, state_only(6.25, c.bracket, {7, 21, 35}));
    EXPECT_EQ(tax[0], c.proposed) << c.amount;
    EXPECT_EQ(stored_tax_cents(tax[0]), c.stored) << c.amount;
  }
}

TEST(StoredTax, FractionsOfACentRoundHalfAwayFromZero) {
  EXPECT_EQ(stored_tax_cents(468.75), 469);
  EXPECT_EQ(stored_tax_cents(112.5), 113);
  EXPECT_EQ(stored_tax_cents(61.7), 62);
  EXPECT_EQ(stored_tax_cents(77.125), 77);
  EXPECT_EQ(stored_tax_cents(60), 60);
}

}  // namespace
}  // namespace desk::programs::rcfc
