// The payroll register's pages compared with pages laid out by hand: a
// department of an hourly, a salaried, a draw and a commission employee,
// with a non-disbursed income, deductions not covered by earnings and
// earnings allocated to deferred deductions; the tax-code slots up to the
// 24th, "OTHER      WH."; the final register's check numbers.
#include "programs/wgck/register_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "lib/format/report/print_target.h"
#include "lib/format/text.h"
#include "testkit/page_text.h"

namespace desk::programs::wgck {
namespace {

// Shared register settings for these tests; only the pre-check/final choice varies. The names
// carry trailing blanks that the register has to drop before it adds the "*" of a non-disbursed
// income: "MEALS   " prints as "MEALS*".
RegisterSetup setup(bool final_register) {
  RegisterSetup s;
  s.period_date = "03/14/86";
  s.final_register = final_register;
  s.income_names = {"TIPS", "BONUS   ", "MEALS   ", "TRAVEL  "};
  // The third flag moves BAKER's 25.00 into the NON-DISB column and puts the "*" on its breakdown
  // label. The flags are matched to income_names by position, so the two arrays must keep the same
  // order.
  s.disbursed = {true, true, false, true};  // MEALS is not paid with the check
  // Codes 69 and 70 give ten-character names. The fallback gives shorter ones, such as "CODE 108",
  // so the breakdown has to pad the name to keep "WH." in its column.
  s.tax_name = [](int code) {
    if (code == 69) return std::string("STATE ONE ");
    if (code == 70) return std::string("CITY TAX  ");
    return "CODE " + std::to_string(code);
  };
  // Comes out as a line of its own after the end line, shown as <NORMAL> in the expected page,
  // with one last form feed behind it.
  s.normal_print = "\x12";
  return s;
}

report::ReportSetup report_setup() {
  return register_report_setup("HILLSIDE REPAIR", "03/15/86", "\f", "\x0f", nullptr);
}

// Fills what identifies an employee and leaves the amounts at their defaults for the caller to
// set. The department is fixed at "01"; a test that needs a second one overwrites the field
// afterwards.
RegisterEmployee employee(std::string code, std::string name, char pay_type, char warning) {
  RegisterEmployee e;
  e.department = "01";
  e.code = std::move(code);
  e.name = std::move(name);
  e.pay_type = pay_type;
  e.warning_code = warning;
  return e;
}

// ADAMS, hourly: 400.00 + 60.00 overtime, codes 69 and 70.
// BAKER, salaried: 1,000.00, bonus 100.00 (paid), meals 25.00 (not paid).
// CARTER, draw: 300.00 draw + 200.00 commission; a 500.00 deduction leaves
//   85.75 not covered by earnings.
// DAVIS, commission: 800.00 + 10.00 EIC; 30.00 allocated to deferred
//   deductions.
std::vector<RegisterEmployee> department_01() {
  // Amounts are whole cents. Net pay is entered by hand and has to agree with the other figures:
  // 460.00 - 32.89 - 50.00 - 15.00 - 5.00 - 20.00 = 337.11.
  RegisterEmployee a = employee("0001", "ADAMS, JOHN Q           ", 'H', '0');
  a.regular = 40000;
  a.overtime_1 = 6000;
  a.fica = 3289;
  a.federal = 5000;
  a.tax_codes = {69, 70, 0, 0};
  a.tax_withheld = {1500, 500, 0, 0};
  a.deductions[0] = 2000;
  a.net_pay = 33711;
  a.check_number = 1001;
  // The name is longer than the 13 columns it gets, so the page shows "BAKER, MARY A". Meals stay
  // out of net pay: 1,100.00 - 78.65 - 150.00 - 40.00 = 831.35.
  RegisterEmployee b = employee("0002", "BAKER, MARY ANN         ", 'S', '2');
  b.regular = 100000;
  b.misc_income = {0, 10000, 2500, 0};
  b.fica = 7865;
  b.federal = 15000;
  b.tax_codes = {69, 0, 0, 0};
  b.tax_withheld = {4000, 0, 0, 0};
  b.net_pay = 83135;
  b.check_number = 1002;
  // After taxes 414.25 is left for a 500.00 deduction, hence 85.75 not covered. net_pay stays
  // unset and prints as 0.00, while the deduction column still shows the full 500.00.
  RegisterEmployee c = employee("0003", "CARTER, ED              ", 'D', '1');
  c.regular = 30000;
  c.commissions = 20000;
  c.fica = 3575;
  c.federal = 4000;
  c.tax_codes = {69, 0, 0, 0};
  c.tax_withheld = {1000, 0, 0, 0};
  c.deductions[0] = 50000;
  c.not_covered = 8575;
  c.check_number = 1003;
  // Code 70 stands in the first position here but in the second for ADAMS, which separates totals
  // by position from totals by code. Net pay is 810.00 - 57.20 - 60.00 - 8.00 - 50.00 - 30.00 =
  // 604.80.
  RegisterEmployee d = employee("0004", "DAVIS, SUE              ", 'C', '3');
  d.commissions = 80000;
  d.eic = 1000;
  d.fica = 5720;
  d.federal = 6000;
  d.tax_codes = {70, 0, 0, 0};
  d.tax_withheld = {800, 0, 0, 0};
  d.deductions[1] = 5000;
  d.allocated = 3000;
  d.net_pay = 60480;
  d.check_number = 1004;
  return {a, b, c, d};
}

TEST(RegisterReport, PreCheckRegisterOfOneDepartment) {
  report::CapturedLines out;
  report::Report rep(out, report_setup());
  RegisterReport reg(rep, setup(false));
  for (const RegisterEmployee& e : department_01()) reg.employee(e);
  reg.end_of_run();
  // TAX #1 totals by position, 15.00 + 40.00 + 10.00 + 8.00 = 73.00, but the breakdown goes by
  // code: STATE ONE 65.00, CITY TAX 5.00 + 8.00 = 13.00. DRAW takes only CARTER's regular pay. On
  // the company page net pay sits one column further right and the two deduction amounts two
  // columns further left, so the blocks are not interchangeable.
  EXPECT_EQ(testkit::trimmed(out.lines), testkit::page_lines(R"(
<FF>
<WIDE>

  RUN DATE 03/15/86                                       HILLSIDE REPAIR                                              PAGE 1
                                                         PAYROLL REGISTER                                    PERIOD ENDING 03/14/86
  DEPARTMENT 01
                      REGULAR     DISB.  NON-DISB     VOL.                                                         CHECK
 CODE      NAME      EARNINGS  MISC.INC  MISC.INC   DEDUCT.  FED.WH.     FICA   TAX #1   TAX #2   TAX #3   TAX #4  NUMB   NET PAY
------ ------------- --------- --------- --------- -------- -------- -------- -------- -------- -------- -------- ------ ----------

010001 ADAMS, JOHN Q    460.00      0.00      0.00    20.00    50.00    32.89    15.00     5.00     0.00     0.00   0       337.11
010002 BAKER, MARY A   1000.00    100.00     25.00     0.00   150.00    78.65    40.00     0.00     0.00     0.00   2       831.35
010003 CARTER, ED       500.00      0.00      0.00   500.00    40.00    35.75    10.00     0.00     0.00     0.00   1         0.00
           85.75     DEDUCTIONS NOT COVERED BY EARNINGS
010004 DAVIS, SUE       810.00      0.00      0.00    50.00    60.00    57.20     8.00     0.00     0.00     0.00   3       604.80
           30.00     EARNINGS ALLOCATED TO DEFERRED DEDUCTIONS
                     --------- --------- --------- -------- -------- -------- -------- -------- -------- --------        ---------
                       2770.00    100.00     25.00   570.00   300.00   204.49    73.00     5.00     0.00     0.00          1773.26

BREAKDOWN OF MISCELLANEOUS INCOME AND TAX CODES FOR DEPARTMENT 01

DRAW            300.00            STATE ONE  WH.    65.00            CURRENT DEF. DEDUCT.        85.75
COMMISSION     1000.00            CITY TAX   WH.    13.00            CURRENT ALLOC. DEDUCT.      30.00
TIPS              0.00
BONUS           100.00
MEALS*           25.00
TRAVEL            0.00
EIC              10.00
<FF>
<WIDE>

  RUN DATE 03/15/86                                       HILLSIDE REPAIR                                              PAGE 2
                                                         PAYROLL REGISTER                                    PERIOD ENDING 03/14/86

                      REGULAR     DISB.  NON-DISB     VOL.                                                         CHECK
 CODE      NAME      EARNINGS  MISC.INC  MISC.INC   DEDUCT.  FED.WH.     FICA   TAX #1   TAX #2   TAX #3   TAX #4  NUMB   NET PAY
------ ------------- --------- --------- --------- -------- -------- -------- -------- -------- -------- -------- ------ ----------

COMPANY TOTALS         2770.00    100.00     25.00   570.00   300.00   204.49    73.00     5.00     0.00     0.00           1773.26

BREAKDOWN OF MISCELLANEOUS INCOME AND TAX CODES FOR COMPANY

DRAW            300.00            STATE ONE  WH.    65.00            CURRENT DEF. DEDUCT.      85.75
COMMISSION     1000.00            CITY TAX   WH.    13.00            CURRENT ALLOC. DEDUCT.    30.00
TIPS              0.00
BONUS           100.00
MEALS*           25.00
TRAVEL            0.00
EIC              10.00


WARNING CODES LEGEND

CODE 0 = NET PAY OVER CHECK LIMIT
CODE 1 = DEDUCTIONS EQUAL OR EXCEED EARNINGS
CODE 2 = PAY MAY BE BELOW MINIMUM WAGE
CODE 3 = DRAW EXCEEDS COMMISSION

                                                  *** END OF PAYROLL REGISTER ***
<NORMAL>
<FF>
)"));
}

TEST(RegisterReport, FinalRegisterPrintsCheckNumbersAndNoLegend) {
  report::CapturedLines out;
  report::Report rep(out, report_setup());
  RegisterReport reg(rep, setup(true));
  for (const RegisterEmployee& e : department_01()) reg.employee(e);
  reg.end_of_run();
  // Trailing blanks are removed but leading ones stay, so column positions can still be checked.
  const auto lines = testkit::trimmed(out.lines);
  // TAX #4 at 106-114, the check number at 115-120, net pay at 122-131.
  EXPECT_EQ(lines[10].substr(105), "    0.00   1001    337.11");
  // The legend explains warning codes, and the final register prints the check number in their
  // column.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "WARNING CODES LEGEND"), 0);
  // The normal-print string and the closing form feed follow the end line, which makes it the
  // third from last.
  EXPECT_EQ(lines[lines.size() - 3], std::string(50, ' ') + "*** END OF PAYROLL REGISTER ***");
}

TEST(RegisterReport, NothingPrintedWithoutEmployees) {
  report::CapturedLines out;
  report::Report rep(out, report_setup());
  RegisterReport reg(rep, setup(false));
  // Ending a run without employees must not even send a form feed, or a blank sheet would come
  // out.
  reg.end_of_run();
  EXPECT_FALSE(reg.printed_any());
  EXPECT_TRUE(out.lines.empty());
}

TEST(RegisterReport, EachDepartmentOnItsOwnPage) {
  report::CapturedLines out;
  report::Report rep(out, report_setup());
  RegisterReport reg(rep, setup(false));
  // The department changes between the second and third employee, so printing CARTER must first
  // close department 01 with its totals and breakdown.
  std::vector<RegisterEmployee> two = department_01();
  two[2].department = "02";
  two[3].department = "02";
  for (const RegisterEmployee& e : two) reg.employee(e);
  reg.end_of_run();
  // The closing form feed does not raise the page number.
  EXPECT_EQ(reg.page(), 3);  // department 01, department 02, company
  const auto lines = testkit::trimmed(out.lines);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  DEPARTMENT 02"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "BREAKDOWN OF MISCELLANEOUS INCOME AND TAX CODES FOR DEPARTMENT 02"),
            lines.end());
}

TEST(RegisterReport, NewPageAbove54LinesAndBeforeTotalsAbove45) {
  // 9 heading lines, then employee lines: line 55 starts page 2 (the line
  // count is above 54 when 54 lines are used). With 81 employees page 2
  // holds 36 more (lines 10-45); the totals' dash line would come on line
  // 46, above 45: page 3 takes the totals and the breakdown.
  std::vector<RegisterEmployee> many(81, department_01()[1]);
  // BAKER is repeated because that employee has no extra line: each call uses exactly one line.
  // CARTER or DAVIS would use two and upset the count.
  report::CapturedLines out;
  report::Report rep(out, report_setup());
  RegisterReport reg(rep, setup(false));
  for (const RegisterEmployee& e : many) reg.employee(e);
  reg.end_of_run();
  std::vector<std::vector<std::string>> pages;
  // Each form feed opens a new page and is itself left out, so the sizes count from the wide-print
  // line. The first captured line must be a form feed, since pages.back() needs an existing page.
  for (const std::string& l : out.lines) {
    if (l == "\f") pages.emplace_back();
    else pages.back().push_back(l);
  }
  ASSERT_EQ(pages.size(), 5u);  // 3 of the department, the company's, the end's form feed
  // 9 heading lines and 45 employees, which leaves 81 - 45 = 36 for page 2.
  EXPECT_EQ(pages[0].size(), 54u);
  EXPECT_EQ(pages[1].size(), 9u + 36u);
  // A page that holds only totals still names its department in the heading.
  EXPECT_EQ(pages[2][4], "  DEPARTMENT 01");
  EXPECT_EQ(format::trim_left(pages[2][9]).substr(0, 9), "---------");
}

TEST(Breakdown, TwentyThreeCodesInOrderOfFirstAppearanceThenOther) {
  // 26 employees, each with one code: 101..126, withholding 1.00 .. 26.00;
  // the first employee's code comes back once more with 0.50.
  Breakdown b;
  // Each pass builds a fresh employee. The zero codes in the other three positions must take no
  // slot, or code 123 would not land in slot 22.
  for (int i = 0; i < 26; ++i) {
    RegisterEmployee e;
    e.tax_codes = {101 + i, 0, 0, 0};
    e.tax_withheld = {100 * (i + 1), 0, 0, 0};
    b.add_tax_codes(e);
  }
  // The known code returns in the third position, after two zeros. It must add to its existing
  // slot, 100 + 50 = 150, although all the named slots are taken by now.
  RegisterEmployee again;
  again.tax_codes = {0, 0, 101, 0};
  again.tax_withheld = {0, 0, 50, 0};
  b.add_tax_codes(again);
  EXPECT_EQ(b.named_slots, 23);
  EXPECT_EQ(b.slots[0].code, 101);
  EXPECT_EQ(b.slots[0].amount, 150);
  EXPECT_EQ(b.slots[22].code, 123);
  // The 24th slot collects whatever finds no named slot, 75.00 in all, and is not counted in
  // named_slots.
  EXPECT_EQ(b.slots[23].amount, 2400 + 2500 + 2600);  // codes 124-126
  const auto lines = breakdown_lines(b, setup(false), "TITLE", false);
  // Three title lines, then seven lines that carry slots 0 to 6 beside the fixed labels, then one
  // line for each of the remaining 24 - 7 = 17 slots.
  ASSERT_EQ(lines.size(), 3u + 7u + 17u);
  EXPECT_EQ(format::trim_right(lines[3 + 7 + 16]),
            "                                  OTHER      WH.    75.00");
  // The first line after those seven shows slot 7, which is code 101 + 7 = 108 with 8.00.
  EXPECT_EQ(format::trim_right(lines[3 + 7]),
            "                                  CODE 108   WH.     8.00");
}

TEST(LineValues, IncomesSplitByTheDisbursedFlags) {
  RegisterEmployee e;
  e.regular = 100;
  e.overtime_1 = 200;
  e.overtime_2 = 300;
  e.commissions = 400;
  e.eic = 500;
  // Powers of two make every sum unique, so a wrong split shows which income went astray: 1 + 4 =
  // 5 disbursed, 2 + 8 = 10 not.
  e.misc_income = {1, 2, 4, 8};
  e.deductions = {1, 1, 1, 1, 1, 1};
  const LineValues v = line_values(e, {true, false, true, false});
  // Commissions and EIC count as regular earnings along with both overtimes: 100 + 200 + 300 + 400
  // + 500.
  EXPECT_EQ(v.regular_earnings, 1500);
  EXPECT_EQ(v.disbursed, 5);
  EXPECT_EQ(v.non_disbursed, 10);
  EXPECT_EQ(v.deductions, 6);
}

}  // namespace
}  // namespace desk::programs::wgck
