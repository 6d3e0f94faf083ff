// The 941 worksheet's figures and lines, and the record of federal tax
// deposits, compared with pages laid out and worked out by hand.
#include <gtest/gtest.h>

#include <sstream>

#include "programs/wgqr/deposits.h"
#include "programs/wgqr/worksheet.h"
#include "testkit/page_text.h"

namespace desk::programs::wgqr {
namespace {

// 7.15 % each side, wage base 42,000.00, tip make-up at 3.35 an hour; tips
// count in withholding and FICA wages; deduction 1 reduces withholding
// wages only.
FederalRules rules() {
  FederalRules r;
  r.employer_rate = 715;
  r.employee_rate = 715;
  r.wage_base = 4200000;
  r.tip_hourly_wage = 335;
  r.misc_withholding = {true, false, false, false};
  r.misc_fica = {true, false, false, false};
  r.deduction_keeps_withholding = {false, true, true, true, true, true};
  return r;
}

// The March quarter of 1986 (day 13219 = 03/12/86):
// A earns 45,000.00 (over the wage base), 9,000.00 federal, 3,003.00 FICA,
//   a deduction of 500.00;
// B earns 1,500.00 with 3,000.00 tips, 480 regular and 10 overtime hours,
//   300.00 federal, 321.76 FICA, 10.00 uncollected FICA on tips, 50.00 EIC;
// C is inactive, terminated 03/01/86 (before March 12): not counted.
std::vector<WorksheetEmployee> march_employees() {
  WorksheetEmployee a;
  a.quarter.regular = 4500000;
  a.quarter.federal = 900000;
  a.quarter.fica = 300300;
  a.quarter.deductions[0] = 50000;
  a.year = a.quarter;
  WorksheetEmployee b;
  b.federal_status = 'B';
  b.quarter.regular = 150000;
  b.quarter.misc_income[0] = 300000;
  b.quarter.hours = {48000, 1000, 0};
  b.quarter.federal = 30000;
  b.quarter.fica = 32176;
  b.quarter.eic = 5000;
  b.uncollected_tips_fica = 1000;
  b.year = b.quarter;
  WorksheetEmployee c;
  c.activity = 'I';
  c.termination_day = 13208;  // 03/01/86
  return {a, b, c};
}

constexpr int kMarch12of86 = 13219;

TEST(Worksheet, FiguresOfTheMarchQuarter) {
  WorksheetTotals t;
  for (const auto& e : march_employees()) add_employee(t, e, rules(), kMarch12of86);
  EXPECT_EQ(t.employees, 2);
  EXPECT_EQ(t.withholding_wages, 4900000);  // 44,500.00 + 4,500.00
  EXPECT_EQ(t.fica_wages, 4350000);         // 42,000.00 (capped) + 1,500.00
  EXPECT_EQ(t.tips, 300000);
  EXPECT_EQ(t.make_up, 15825);              // (480 + 15) x 3.35 - 1,500.00
  const WorksheetFigures f = work_out(t, rules());
  EXPECT_EQ(f.line_06_tax, 622050);  // 43,500.00 x 14.3 %
  EXPECT_EQ(f.line_07_tax, 42900);
  EXPECT_EQ(f.make_up_tax, 2263);    // 158.25 x 14.3 % = 22.62975
  EXPECT_EQ(f.line_08, 667213);
  EXPECT_EQ(f.line_09, 1);           // 3,324.76 - 46,500.00 x 7.15 %
  EXPECT_TRUE(f.fraction_only);      // 0.01 <= 0.13 x 2
}

TEST(Worksheet, MarchQuarterPage) {
  WorksheetTotals t;
  for (const auto& e : march_employees()) add_employee(t, e, rules(), kMarch12of86);
  WorksheetHeading h{"03/31/86", "12-3456789  ", true};
  EXPECT_EQ(testkit::trimmed(worksheet_lines(h, t, rules())), testkit::page_lines(R"(
DATE QUARTER ENDED....................................................03/31/86
EMPLOYER ID. NO.....................................................12-3456789

01. NUMBER OF EMPLOYEES (MAR. 12 PAY PERIOD)...................              2
02. TOTAL WAGES & TIPS SUBJECT TO WITHHOLDING..................     $49,000.00
03. TOTAL INCOME TAX WITHHELD FROM WAGES & TIPS................      $9,300.00
04. ADJ. OF WITHHELD INCOME TAX FROM PREV. QUARTERS............
05. ADJUSTED TOTAL OF INCOME TAX WITHHELD......................      $9,300.00
06. TAXABLE FICA WAGES PAID       $43,500.00 TIMES 14.300% =TAX      $6,220.50
07. TAXABLE TIPS REPORTED          $3,000.00 TIMES 14.300% =TAX        $429.00
08. TOTAL FICA TAXES...........................................      $6,672.13
09. ADJUSTMENT OF FICA TAXES...................          $0.01  (FRACTION ONLY)
              (UNCOLLECTED FICA TAX ON TIPS)...         $10.00-
10. ADJUSTED TOTAL OF FICA TAXES...............................      $6,662.14
14. TOTAL TAXES................................................     $15,962.14
15. ADVANCE EARNED INCOME CREDIT PAYMENTS......................         $50.00-
16. NET TAXES..................................................     $15,912.14
17. TOTAL DEPOSITS FOR QUARTER FROM YOUR RECORDS...............
18. BALANCE DUE................................................
)"));
}

TEST(Worksheet, LineOneBlankOutsideMarchAndTheFractionTestStillCounts) {
  // The same employees in a June quarter: line 01 shows no count, but the
  // count (2, taken on June 12) still decides "(FRACTION ONLY)".
  WorksheetTotals t;
  for (const auto& e : march_employees()) add_employee(t, e, rules(), kMarch12of86 + 92);
  WorksheetHeading h{"06/30/86", "12-3456789", false};
  const auto lines = testkit::trimmed(worksheet_lines(h, t, rules()));
  EXPECT_EQ(lines[0].substr(70), "06/30/86");
  EXPECT_EQ(lines[3], "01. NUMBER OF EMPLOYEES (MAR. 12 PAY PERIOD)...................");
  EXPECT_NE(lines[11].find("(FRACTION ONLY)"), std::string::npos);
}

TEST(Worksheet, AdjustmentAboveTheFractionGetsDots) {
  // One employee, 0.14 more FICA withheld than 7.15 % of his wages: above
  // 0.13 x 1 employee.
  WorksheetEmployee e;
  e.quarter.regular = 100000;
  e.quarter.fica = 7164;  // 71.50 + 0.14
  e.year = e.quarter;
  WorksheetTotals t;
  add_employee(t, e, rules(), kMarch12of86);
  const WorksheetFigures f = work_out(t, rules());
  EXPECT_EQ(f.line_09, 14);
  EXPECT_FALSE(f.fraction_only);
  const auto lines = worksheet_lines({"03/31/86", "", true}, t, rules());
  EXPECT_EQ(lines[11].substr(63), std::string(16, '.'));
}

TEST(Worksheet, TipsNotReportedApartAndNoFicaStatuses) {
  FederalRules r = rules();
  r.misc_fica[0] = false;  // tips not in FICA wages, not reported apart
  WorksheetEmployee tipped;
  tipped.quarter.regular = 200000;
  tipped.quarter.misc_income[0] = 50000;
  tipped.year = tipped.quarter;
  WorksheetEmployee exempt;  // no FICA: adds nothing to lines 06 and 07
  exempt.federal_status = '@';
  exempt.quarter.regular = 300000;
  exempt.year = exempt.quarter;
  WorksheetTotals t;
  add_employee(t, tipped, r, kMarch12of86);
  add_employee(t, exempt, r, kMarch12of86);
  EXPECT_EQ(t.fica_wages, 200000);
  EXPECT_EQ(t.tips, 0);
  EXPECT_EQ(t.employees, 2);
  EXPECT_EQ(t.withholding_wages, 550000);  // tips still count for withholding
}

TEST(Deposits, ThreeBankingDaysFifteenthAndCarriedAmounts) {
  // March 1986 quarter:
  // January: 3,000.00 in period A alone -> due 01/06/86 (three banking
  //   days); 100.00 in B is carried on (a three-day deposit was due in the
  //   month).
  // February: 25.00; 125.00 undeposited is below 500.00: carried on.
  // March: 2,900.00 in Q makes 3,025.00 -> due 03/06/86; 700.00 in U is
  //   left at the end of the quarter's last month -> due 04/15/86.
  std::array<int64_t, 24> l{};
  l[0] = 300000;
  l[1] = 10000;
  l[8] = 2500;
  l[16] = 290000;
  l[20] = 70000;
  EXPECT_EQ(testkit::trimmed(deposit_record_lines(l, {3, 1986})), testkit::page_lines(R"(
RECORD OF FEDERAL TAX DEPOSITS  ('*' WITH DATE INDICATES 3 BANKING DAYS)

                                       TAX          LAST DAY        AMOUNT
  MONTH  DAYS                       LIABILITY      TO DEPOSIT     TO DEPOSIT

   1   01 - 03 ............. A       $3,000.00      01/06/86*        $3,000.00
   1   04 - 07 ............. B         $100.00
   1   08 - 11 ............. C           $0.00
   1   12 - 15 ............. D           $0.00
   1   16 - 19 ............. E           $0.00
   1   20 - 22 ............. F           $0.00
   1   23 - 25 ............. G           $0.00
   1   26 - 31 ............. H           $0.00
  I MONTH 1 TOTAL...........[I]      $3,100.00

   2   01 - 03 ............. I          $25.00
   2   04 - 07 ............. J           $0.00
   2   08 - 11 ............. K           $0.00
   2   12 - 15 ............. L           $0.00
   2   16 - 19 ............. M           $0.00
   2   20 - 22 ............. N           $0.00
   2   23 - 25 ............. O           $0.00
   2   26 - 28 ............. P           $0.00
 II MONTH 2 TOTAL..........[II]         $25.00

   3   01 - 03 ............. Q       $2,900.00      03/06/86*        $3,025.00
   3   04 - 07 ............. R           $0.00
   3   08 - 11 ............. S           $0.00
   3   12 - 15 ............. T           $0.00
   3   16 - 19 ............. U         $700.00
   3   20 - 22 ............. V           $0.00
   3   23 - 25 ............. W           $0.00
   3   26 - 31 ............. X           $0.00
III MONTH 3 TOTAL.........[III]      $3,600.00      04/15/86           $700.00

 IV. TOTAL FOR QUARTER.........      $6,725.00
  V. FINAL DEPOSIT MADE FOR QUARTER............................
 VI. TOTAL DEPOSITS MADE FOR QUARTER...........................
)"));
}

TEST(Deposits, DecemberQuarterRollsIntoTheNextYear) {
  // October: 600.00 -> due 11/15/86. November: 3,500.00 in its last period
  // (26 - 30) -> due 12/03/86. December: 3,000.00 in W -> due 12/28/86;
  // 800.00 in X is left -> due on the 15th of month 13, 01/15/87.
  std::array<int64_t, 24> l{};
  l[0] = 60000;
  l[15] = 350000;
  l[22] = 300000;
  l[23] = 80000;
  const DepositQuarter q{12, 1986};
  EXPECT_EQ(testkit::trimmed(deposit_record_lines(l, q)), testkit::page_lines(R"(
RECORD OF FEDERAL TAX DEPOSITS  ('*' WITH DATE INDICATES 3 BANKING DAYS)

                                       TAX          LAST DAY        AMOUNT
  MONTH  DAYS                       LIABILITY      TO DEPOSIT     TO DEPOSIT

   1   01 - 03 ............. A         $600.00
   1   04 - 07 ............. B           $0.00
   1   08 - 11 ............. C           $0.00
   1   12 - 15 ............. D           $0.00
   1   16 - 19 ............. E           $0.00
   1   20 - 22 ............. F           $0.00
   1   23 - 25 ............. G           $0.00
   1   26 - 31 ............. H           $0.00
  I MONTH 1 TOTAL...........[I]        $600.00      11/15/86           $600.00

   2   01 - 03 ............. I           $0.00
   2   04 - 07 ............. J           $0.00
   2   08 - 11 ............. K           $0.00
   2   12 - 15 ............. L           $0.00
   2   16 - 19 ............. M           $0.00
   2   20 - 22 ............. N           $0.00
   2   23 - 25 ............. O           $0.00
   2   26 - 30 ............. P       $3,500.00      12/03/86*        $3,500.00
 II MONTH 2 TOTAL..........[II]      $3,500.00

   3   01 - 03 ............. Q           $0.00
   3   04 - 07 ............. R           $0.00
   3   08 - 11 ............. S           $0.00
   3   12 - 15 ............. T           $0.00
   3   16 - 19 ............. U           $0.00
   3   20 - 22 ............. V           $0.00
   3   23 - 25 ............. W       $3,000.00      12/28/86*        $3,000.00
   3   26 - 31 ............. X         $800.00
III MONTH 3 TOTAL.........[III]      $3,800.00      01/15/87           $800.00

 IV. TOTAL FOR QUARTER.........      $7,900.00
  V. FINAL DEPOSIT MADE FOR QUARTER............................
 VI. TOTAL DEPOSITS MADE FOR QUARTER...........................
)"));
  const std::vector<Deposit> due = deposits_due(l, q);
  ASSERT_EQ(due.size(), 4u);
  EXPECT_EQ(due[3].month, 1);
  EXPECT_EQ(due[3].year, 1987);
  EXPECT_FALSE(due[3].three_banking_days);
}

TEST(Deposits, LastPeriodOfDecemberDueOnTheThirdOfJanuary) {
  std::array<int64_t, 24> l{};
  l[23] = 450000;
  const std::vector<Deposit> due = deposits_due(l, {12, 1986});
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(due[0].month, 1);
  EXPECT_EQ(due[0].day, 3);
  EXPECT_EQ(due[0].year, 1987);
  EXPECT_TRUE(due[0].three_banking_days);
  // 2,999.99 stays below the three-day rule; the month-end rule takes it.
  std::array<int64_t, 24> below{};
  below[0] = 299999;
  const std::vector<Deposit> month_end = deposits_due(below, {3, 1988});
  ASSERT_EQ(month_end.size(), 1u);
  EXPECT_EQ(month_end[0].month, 2);
  EXPECT_EQ(month_end[0].day, 15);
  EXPECT_FALSE(month_end[0].three_banking_days);
  // February of 1988 ends on the 29th: its last period is "26 - 29".
  const std::vector<std::string> lines = deposit_record_lines(below, {3, 1988});
  EXPECT_EQ(lines[5 + 10 + 7].substr(0, 16), "   2   26 - 29 .");  // after 8 lines, total and blank of month 1
}

}  // namespace
}  // namespace desk::programs::wgqr
