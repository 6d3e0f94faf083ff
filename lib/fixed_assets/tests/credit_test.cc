// The credit of one asset and its recapture: worked examples for each TEFRA
// code, the split credit, the table rows by method and life, the
// luxury-automobile cap on both sides of a row's date, years held and the
// recapture amount.
#include "lib/fixed_assets/credit.h"

#include <gtest/gtest.h>

#include "services/screen/dates.h"

namespace desk::fixed_assets {
namespace {

// Checks the credit of one asset, the limits on it and the part given back on early disposal. Two
// fixtures supply the percentages and the automobile limitations, and a third builds an asset
// whose tax book carries the inputs. Money is in cents and table percentages are in hundredths of
// a percent, so 10000 is 100 %. The credit tests follow basis, qualified investment and credit;
// the recapture tests go from years held to a column, then to a percent and an amount. Date texts
// must be valid, because the helper dereferences the parsed day unchecked.
int day(const char* mdy) { return static_cast<int>(*screen::date_text_to_days(mdy)); }

// The qi values give the share of the basis that qualifies for each life row. The recapture rows
// are indexed by full years held, 0 to 7: column 2 of recapture_acrs is 6000, so 60 % of the
// credit is given back after two years.
TaxRates rates() {
  TaxRates t;
  t.qi_under_5 = 3333;
  t.qi_5_or_6 = 6667;
  t.qi_7_or_more = 10000;
  t.qi_acrs = 10000;
  t.qi_acrs_3 = 6000;
  t.recapture_acrs = {10000, 8000, 6000, 4000, 2000, 0, 0, 0};
  t.recapture_acrs_3 = {10000, 6600, 3300, 0, 0, 0, 0, 0};
  t.recapture_under_5 = {10000, 10000, 10000, 0, 0, 0, 0, 0};
  t.recapture_5_or_6 = {10000, 10000, 10000, 6667, 6667, 0, 0, 0};
  t.recapture_7_or_more = {10000, 10000, 10000, 6667, 6667, 3333, 3333, 1111};
  return t;
}

// ITC limitations 1,000.00 from 06/19/84 and 675.00 from 04/03/85.
AutoLimits limits() {
  AutoLimits a;
  a.rows[0] = {day("06/19/84"), 400000, 600000, 100000};
  a.rows[1] = {day("04/03/85"), 320000, 480000, 67500};
  return a;
}

// Fills only the first book, which the tests read as the tax book. The life must be in the unit
// that the acquired date calls for: whole years through 07/31/86 and hundredths of a year after
// it, so 5 before and 500 after both mean five years.
Asset asset(const char* acquired, int rate, int tefra, int64_t cost, int method, int life,
            int64_t expensed = 0) {
  Asset a;
  a.acquired = day(acquired);
  BookGroup& g = a.books[0];
  g.itc_rate = rate;
  g.tefra_code = tefra;
  g.cost_cents = cost;
  g.expensed_cents = expensed;
  g.method = method;
  g.life = life;
  // An arbitrary amount that the computation has to hand through unchanged; the TEFRA table test
  // looks for it in each result.
  g.tefra_adjustment_cents = 12345;
  return a;
}

TEST(Credit, ByTefraCode) {
  struct Case {
    Asset a;
    int64_t basis, qi, credit;
    const char* why;
  } cases[] = {
      {asset("08/15/85", 10, 1, 1000000, 3, 3), 1000000, 600000, 60000,
       "3-year ACRS, TEFRA 1, rate 10 at 60 %"},
      {asset("08/15/85", 10, 2, 1000000, 3, 3), 1000000, 400000, 40000,
       "TEFRA 2: 60 % - 20 % = 40 %"},
      {asset("08/15/85", 10, 0, 1000000, 3, 3), 1000000, 600000, 60000, "TEFRA 0 as 1"},
      {asset("05/30/86", 10, 3, 650000, 4, 5), 650000, 650000, 65000,
       "TEFRA 3: the whole basis qualifies"},
      {asset("10/10/86", 10, 1, 1200000, 3, 700, 200000), 1000000, 1000000, 100000,
       "expensed amount comes off the basis"},
      {asset("09/01/86", 10, 1, 740000, 1, 650), 740000, 493358, 49336,
       "6.5 years (after 07/31/86) is in the 5-or-6 row: 66.67 % of 7,400.00 = 4,933.58"},
      {asset("09/01/86", 6, 0, 100, 1, 300), 100, 33, 2, "3.333 % cents round: 0.33, 6 % = 0.0198"},
  };
  // The basis is cost less the expensed amount, and both later amounts are whole cents. For
  // 7,400.00 at 66.67 % the qualified part is 4,933.58; 10 % of that is 493.358, so the credit is
  // 493.36.
  for (const Case& c : cases) {
    Credit r = compute_credit(c.a, Book::kTax, rates(), limits(), false);
    EXPECT_EQ(r.basis_cents, c.basis) << c.why;
    EXPECT_EQ(r.qualified_cents, c.qi) << c.why;
    EXPECT_EQ(r.credit_cents, c.credit) << c.why;
    EXPECT_FALSE(r.split) << c.why;
    EXPECT_EQ(r.tefra_adjustment_cents, 12345) << c.why;
  }
}

TEST(Credit, TefraTwoAboveTenPercentSplitsTheCredit) {
  // Rehabilitation at 15 %, ACRS 19 years (100 %), 40,000.00: 10 % of the
  // reduced 80 % investment, then 5 % of the full one.
  Credit r = compute_credit(asset("10/01/85", 15, 2, 4000000, 3, 19), Book::kTax, rates(), limits(), false);
  EXPECT_TRUE(r.split);
  // The first pair holds 32,000.00 at 10 %, which is 3,200.00, and the second 40,000.00 at the
  // remaining 5 %, which is 2,000.00; the total is 5,200.00.
  EXPECT_EQ(r.qualified_cents, 3200000);
  EXPECT_EQ(r.credit_cents, 320000);
  EXPECT_EQ(r.second_qualified_cents, 4000000);
  EXPECT_EQ(r.second_credit_cents, 200000);
  EXPECT_EQ(r.total_credit_cents(), 520000);
  // Exactly 10 % does not split.
  EXPECT_FALSE(compute_credit(asset("10/01/85", 10, 2, 4000000, 3, 19), Book::kTax, rates(), limits(), false).split);
}

TEST(Credit, LifeRows) {
  struct Case {
    int method, life_hundredths;
    LifeRow row;
    const char* why;
  } cases[] = {
      {1, 400, LifeRow::kUnder5, "4 years"},
      {1, 499, LifeRow::kUnder5, "4.99 years"},
      {2, 500, LifeRow::k5Or6, "5 years"},
      {1, 600, LifeRow::k5Or6, "6 years"},
      {1, 650, LifeRow::k5Or6, "6.5 years compared in years"},
      {5, 700, LifeRow::k7OrMore, "7 years"},
      {1, 3150, LifeRow::k7OrMore, "31.5 years"},
      {3, 300, LifeRow::kAcrs3, "ACRS 3-year"},
      {4, 300, LifeRow::kAcrs3, "ACRS straight line 3-year"},
      {3, 350, LifeRow::kAcrs, "3.5 is not the 3-year period"},
      {3, 500, LifeRow::kAcrs, "ACRS 5-year"},
  };
  // Methods 3 and 4 lead to the ACRS rows, where only a life of exactly 300 takes the 3-year row.
  // The other methods tested are divided at 5 and 7 years, so 650 stays below the upper bound.
  for (const Case& c : cases) EXPECT_EQ(life_row(c.method, c.life_hundredths), c.row) << c.why;
  // The two dates stand on either side of the change of unit: an entered 6 has to be scaled to
  // 600, while 650 is already in hundredths.
  Asset before = asset("07/31/86", 10, 1, 100, 1, 6);
  Asset after = asset("08/01/86", 10, 1, 100, 1, 650);
  EXPECT_EQ(before.life_hundredths(Book::kTax), 600) << "whole years through 07/31/86";
  EXPECT_EQ(after.life_hundredths(Book::kTax), 650) << "hundredths after";
}

TEST(Credit, LuxuryAutomobileCapByTheRowInForce) {
  struct Case {
    const char* acquired;
    int tefra;
    int64_t credit;
    bool capped;
    const char* why;
  } cases[] = {
      // 18,000.00 at 60 % and 10 %: 1,080.00 before any cap.
      {"06/18/84", 1, 108000, false, "before the first row: no limitation"},
      {"06/19/84", 1, 100000, true, "on row 1's own date: 1,000.00"},
      {"04/02/85", 1, 100000, true, "the day before row 2: still row 1"},
      {"04/03/85", 1, 67500, true, "on row 2's own date: 675.00"},
      {"08/15/86", 1, 67500, true, "row 2 stays in force"},
      // TEFRA 2: 40 % of 18,000.00 = 7,200.00 x 10 % = 720.00; two thirds
      // of 675.00 = 450.00.
      {"04/03/85", 2, 45000, true, "TEFRA 2: two thirds of the limitation"},
      {"04/02/85", 2, 66667, true, "two thirds of 1,000.00 rounded to cents"},
      {"04/03/85", 0, 108000, false, "TEFRA 0 is not capped"},
  };
  // The last argument turns the cap on, and a row applies from its own date until the next row
  // starts. The 720.00 of TEFRA 2 is above both reduced limits, 450.00 and 666.67, so both of
  // those cases are cut.
  for (const Case& c : cases) {
    Credit r = compute_credit(asset(c.acquired, 10, c.tefra, 1800000, 3, 3), Book::kTax, rates(), limits(), true);
    EXPECT_EQ(r.credit_cents, c.credit) << c.why;
    EXPECT_EQ(r.capped, c.capped) << c.why;
  }
  // A class of another type is never capped.
  EXPECT_EQ(compute_credit(asset("04/03/85", 10, 1, 1800000, 3, 3), Book::kTax, rates(), limits(), false).credit_cents,
            108000);
}

TEST(Recapture, YearsHeld) {
  struct Case {
    const char* acquired;
    const char* disposed;
    int years, column;
    const char* why;
  } cases[] = {
      {"03/15/84", "03/14/86", 1, 1, "one day short of the second anniversary"},
      {"03/15/84", "03/15/86", 2, 2, "on the anniversary"},
      {"01/10/77", "06/01/86", 9, 7, "9 years use column 7"},
      {"02/01/86", "11/30/86", 0, 0, "same year"},
      {"12/31/85", "01/01/86", 0, 0, "next calendar year, less than a year"},
      {"06/10/82", "11/30/86", 4, 4, "month after"},
      {"07/01/98", "07/01/02", 4, 4, "across 2000 in the date window"},
  };
  // Years are counted by anniversary and not by the difference of calendar years, so 12/31/85 to
  // 01/01/86 gives 0. The column is that count held to 7, the last column of a recapture row.
  for (const Case& c : cases) {
    int y = years_held(day(c.acquired), day(c.disposed));
    EXPECT_EQ(y, c.years) << c.why;
    EXPECT_EQ(recapture_column(y), c.column) << c.why;
  }
}

TEST(Recapture, PercentAndAmount) {
  // Method and life pick the row, years held pick the column, and the percent found there applies
  // to the credit, not to the cost.
  TaxRates t = rates();
  // ACRS 5-year, credit 1,000.00, held 2 years at 60 %: 600.00.
  EXPECT_EQ(recapture_percent(t, life_row(3, 500), 2), 6000);
  EXPECT_EQ(recapture_cents(6000, 100000), 60000);
  EXPECT_EQ(recapture_percent(t, LifeRow::kAcrs3, 0), 10000) << "column 0";
  EXPECT_EQ(recapture_percent(t, LifeRow::k7OrMore, 9), 1111) << "beyond 7: column 7";
  EXPECT_EQ(recapture_cents(6667, 49336), 32892) << "66.67 % of 493.36 = 328.923";
  EXPECT_EQ(recapture_cents(5000, 1), 1) << "half a cent away from zero";
}

TEST(Credit, DivideRounded) {
  // Halves move away from zero on both sides: 2.5 gives 3 and -2.5 gives -3, where plain integer
  // division would give 2 and -2.
  EXPECT_EQ(divide_rounded(5, 2), 3);
  EXPECT_EQ(divide_rounded(-5, 2), -3);
  EXPECT_EQ(divide_rounded(4, 3), 1);
  EXPECT_EQ(divide_rounded(8, 3), 3);
  EXPECT_EQ(divide_rounded(0, 7), 0);
}

}  // namespace
}  // namespace desk::fixed_assets
