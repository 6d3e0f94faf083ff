// FICA wages under the wage base, taxable tips, the tip make-up and state
// wages, on figures worked by hand.
#include "programs/wgqr/tax_figures.h"

#include <gtest/gtest.h>

namespace desk::programs::wgqr {
namespace {

// 7.15 % each side, wage base 42,000.00, tip make-up at 3.35 an hour; tips
// count in FICA wages; deduction 1 reduces FICA wages.
FederalRules rules() {
  FederalRules r;
  r.employer_rate = 715;
  r.employee_rate = 715;
  r.wage_base = 4200000;
  r.tip_hourly_wage = 335;
  r.misc_fica = {true, false, false, false};
  r.deduction_reduces_fica = {true, false, false, false, false, false};
  return r;
}

PayBlock earning(int64_t regular, int64_t tips = 0, int64_t deduction_1 = 0) {
  PayBlock b;
  b.regular = regular;
  b.misc_income[0] = tips;
  b.deductions[0] = deduction_1;
  return b;
}

TEST(FicaWages, CappedByWhatIsLeftOfTheWageBase) {
  struct Case { PayBlock quarter, year; int64_t expected; const char* why; };
  const Case cases[] = {
      {earning(1200000), earning(4500000), 900000, "crosses the base: 42000 - 45000 + 12000"},
      {earning(1000000), earning(6000000), 0, "over the base before the quarter"},
      {earning(500000), earning(2000000), 500000, "under the base: the quarter's own wages"},
      {earning(500000, 0, 20000), earning(500000, 0, 20000), 480000, "FICA-exempt deduction"},
      {earning(500000, 100000), earning(500000, 100000), 600000, "tips counted in FICA wages"},
      {earning(10000, 0, 30000), earning(10000, 0, 30000), 0, "deductions above the earnings"},
  };
  for (const Case& c : cases) EXPECT_EQ(fica_wages(c.quarter, c.year, rules()), c.expected) << c.why;
}

TEST(TaxableTips, WagesFillTheBaseBeforeTips) {
  // 2000.00 earnings and 3000.00 tips: all tips taxable under the base; with
  // only 4000.00 of the base left the tips taxed are 2000.00.
  const PayBlock q = earning(200000, 300000);
  EXPECT_EQ(taxable_tips(500000, q, rules()), 300000);
  EXPECT_EQ(taxable_tips(400000, q, rules()), 200000);
  EXPECT_EQ(taxable_tips(150000, q, rules()), 0);  // base used up by wages
  EXPECT_EQ(taxable_tips(0, earning(200000), rules()), 0);
}

TEST(TipMakeUp, HoursPayAboveTheEmployersWages) {
  // 480 regular and 10 overtime hours at 3.35: (480 + 1.5 x 10) x 3.35 = 1658.25.
  PayBlock q = earning(150000, 300000);
  q.hours = {48000, 1000, 0};
  EXPECT_EQ(tip_hours_pay(q, rules()), 165825);
  // FICA wages 4500.00, tipped part 3000.00: the employer paid 1500.00,
  // 158.25 short of the hours pay.
  EXPECT_EQ(tip_make_up(450000, q, rules()), 15825);
  // Earnings of 2000.00 cover the hours pay: no make-up.
  PayBlock paid = q;
  paid.regular = 200000;
  EXPECT_EQ(tip_make_up(500000, paid, rules()), 0);
  // No tips, no make-up, whatever the hours.
  PayBlock untipped = q;
  untipped.misc_income[0] = 0;
  EXPECT_EQ(tip_make_up(150000, untipped, rules()), 0);
  // Overtime 2 hours weigh 1.5 too: 0.5 x 1.5 x 3.35 = 2.5125 -> 2.51.
  PayBlock half;
  half.hours = {0, 0, 50};
  EXPECT_EQ(tip_hours_pay(half, rules()), 251);
}

TEST(StateWages, WageBaseAndExcess) {
  struct Case { int64_t base, year, quarter, expected; const char* why; };
  const Case cases[] = {
      {700000, 600000, 200000, 200000, "under the base"},
      {700000, 900000, 300000, 100000, "crosses the base: 7000 - 9000 + 3000"},
      {700000, 1200000, 300000, 0, "over the base before the quarter"},
      {0, 1200000, 300000, 300000, "no wage base set: no limit"},
  };
  for (const Case& c : cases) EXPECT_EQ(state_wages(c.base, c.year, c.quarter), c.expected) << c.why;
}

TEST(StateSubject, IncomesAndTheRowsDeductionFlags) {
  FederalRules r = rules();
  r.misc_not_state = {false, true, false, false};  // income 2 not in state wages
  PayBlock b = earning(100000, 20000);
  b.misc_income[1] = 5000;
  b.deductions = {1000, 2000, 0, 0, 0, 0};
  std::array<std::array<bool, 4>, 6> taxable{};
  for (auto& d : taxable) d = {true, true, true, true};
  taxable[1][2] = false;  // deduction 2 not taxable for the code in row 3
  EXPECT_EQ(state_subject(b, r, taxable, 0), 120000);
  EXPECT_EQ(state_subject(b, r, taxable, 2), 118000);
}

TEST(FilingStatuses, NoFicaAndNoFederal) {
  for (char s : std::string("!@#")) EXPECT_TRUE(no_fica_status(s)) << s;
  for (char s : std::string("AB*&")) EXPECT_FALSE(no_fica_status(s)) << s;
  FederalRules r = rules();
  r.misc_withholding = {true, false, false, false};
  const PayBlock b = earning(100000, 20000);
  EXPECT_EQ(withholding_misc(b, r, 'A'), 20000);
  EXPECT_EQ(withholding_misc(b, r, '*'), 0);
  EXPECT_EQ(withholding_misc(b, r, '!'), 0);
}

}  // namespace
}  // namespace desk::programs::wgqr
