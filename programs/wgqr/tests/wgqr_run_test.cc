// WGQR run as a user would, on the demo company with employee and tax
// records of the test's own: the whole printed 941 worksheet of a March
// quarter (line 01 counted) with its record of deposits and the Y-T-D run,
// the 941A for two state codes (one employee excluded by the flag at 172,
// a code with flag "N" skipped), the month check of the quarter ending
// date, the FUTA choice's missing program, and the work file removed.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "testkit/testkit.h"
#include "programs/wgqr/tax_records.h"
#include "programs/wgqr/tests/payroll_fixture.h"
#include "testkit/page_text.h"

namespace desk::programs::wgqr::testing {
namespace {

// Tax record 2: deduction 1 reduces withholding wages, the others do not;
// none reduces FICA wages. Record 4: employer ID 12-3456789; tips count in
// withholding and FICA wages; 7.15 % each side; base 42,000.00; make-up at
// 3.35 an hour.
void federal_records(PayrollFixture& f) {
  std::string d = rl::new_record(rl::pr_tax_deductions_layout(), f.form());
  for (int n = 1; n <= 6; ++n) {
    rl::set_text(d, rl::pr_tax_deductions_layout(), rl::tax_deduction_field(n, "fica_flag"), "Y");
    rl::set_text(d, rl::pr_tax_deductions_layout(), rl::tax_deduction_field(n, "withholding_flag"),
                 n == 1 ? "N" : "Y");
  }
  f.tax_record(rl::kTaxDeductionsRecord, d);
  const rl::Layout& fl = rl::pr_tax_federal_layout();
  std::string r = rl::new_record(fl, f.form());
  // The flags run the same way for the four other incomes: only income 1, the tips, counts for
  // withholding and FICA, while all four count as state wages.
  rl::set_text(r, fl, "employer_id", "12-3456789");
  for (int n = 1; n <= 4; ++n) {
    rl::set_text(r, fl, rl::federal_misc_flag(n, "withholding"), n == 1 ? "Y" : "N");
    rl::set_text(r, fl, rl::federal_misc_flag(n, "fica"), n == 1 ? "Y" : "N");
    rl::set_text(r, fl, rl::federal_misc_flag(n, "state"), "Y");
  }
  // The rates go through the money setter as 7.15, that is 715 hundredths. The worksheet prints
  // both sides added up, 14.300%.
  rl::set_money_cents(r, fl.field("employer_fica_rate"), 715, f.form());
  rl::set_money_cents(r, fl.field("employee_fica_rate"), 715, f.form());
  rl::set_money_cents(r, fl.field("fica_wage_base"), 4200000, f.form());
  rl::set_money_cents(r, fl.field("tip_makeup_hourly_wage"), 335, f.form());
  f.tax_record(rl::kTaxFederalRecord, r);
}

// The record number n is also the code an employee carries in tax_codes, so the two must agree.
// The base is in cents, with 0 for no limit; a flag of "N" keeps the code out of the state report.
void state_record(PayrollFixture& f, int n, const std::string& name, const std::string& id,
                  int64_t base, const std::string& flag) {
  const rl::Layout& l = rl::pr_tax_code_layout();
  std::string r = rl::new_record(l, f.form());
  rl::set_byte(r, l, "defined", 1);
  rl::set_text(r, l, "name", name);
  rl::set_text(r, l, "state_id", id);
  rl::set_text(r, l, "state_report_flag", flag);
  rl::set_money_cents(r, l.field("state_wage_base"), base, f.form());
  f.tax_record(n, r);
}

// Writes each figure under its quarter and its year field, giving an employee whose year so far is
// this one quarter. The comparison of the Q-T-D and Y-T-D pages rests on the two being equal.
std::vector<std::pair<std::string, int64_t>> both(std::vector<std::pair<std::string, int64_t>> q) {
  std::vector<std::pair<std::string, int64_t>> out;
  for (auto& [field, v] : q) {
    out.push_back({"qtd_" + field, v});
    out.push_back({"ytd_" + field, v});
  }
  return out;
}

// The March quarter of 1986 as in the worksheet's figures: A over the
// wage base, B with tips and a make-up, C inactive since 03/01/86.
void march_company(const testkit::DataRoot& root) {
  PayrollFixture f(root);
  federal_records(f);
  FixtureEmployee a{"01", "A100", "ADAMS, JOHN", "123-45-6789"};
  a.totals = both({{"regular_earnings", 4500000}, {"federal_withholding", 900000},
                   {"fica", 300300}, {"deduction_1", 50000}});
  FixtureEmployee b{"01", "B200", "BAKER, MARY", "987-65-4321"};
  b.federal_status = 'B';
  b.totals = both({{"regular_earnings", 150000}, {"tips", 300000}, {"regular_hours", 48000},
                   {"overtime_1_hours", 1000}, {"federal_withholding", 30000}, {"fica", 32176},
                   {"eic_payment", 5000}, {"uncollected_fica_tips", 1000}});
  FixtureEmployee c{"01", "C300", "CLARK, EVE", "111-22-3333"};
  c.activity = 'I';
  c.termination_day = 13208;  // 03/01/86
  // Eight deposit periods for each of the quarter's three months: index 0 is period A, 8 is I, 16
  // is Q and 20 is U. The 100.00 and 25.00 are carried until Q's 2,900.00 brings the sum to
  // 3,025.00, over the three-day limit.
  std::array<int64_t, 24> l{};
  l[0] = 300000;
  l[1] = 10000;
  l[8] = 2500;
  l[16] = 290000;
  l[20] = 70000;
  f.employees({a, b, c}, l);
}

// The June quarter of 1986 for the 941A: ADAMS carries ILLINOIS (base
// 7,000.00), INDIANA (no base) and MISSOURI (flag "N": no report); BAKER
// is left out of the state report (flag 172); CLARK (no FICA, "#") was
// hired 04/02/86 and left 06/20/86.
void june_company(const testkit::DataRoot& root) {
  PayrollFixture f(root);
  federal_records(f);
  // The three codes differ in one respect each: a base that ADAMS crosses, no base at all, and a
  // flag that must suppress the page even though the code has an employee.
  state_record(f, 5, "ILLINOIS", "IL-1", 700000, " ");
  state_record(f, 6, "INDIANA", "IN-2", 0, " ");
  state_record(f, 7, "MISSOURI", "MO-3", 800000, "N");
  FixtureEmployee a{"01", "A100", "ADAMS, JOHN", "123-45-6789"};
  // A 0 marks an unused code. One employee with several codes must show up on the page of each
  // code that is reported.
  a.tax_codes = {5, 6, 7, 0};
  a.hire_day = 13252;  // 04/14/86
  // The year differs from the quarter here, so both() cannot be used: only a year of 9,000.00
  // crosses ILLINOIS's 7,000.00 in this quarter and leaves 3,000.00 of state wages and 2,000.00 of
  // excess.
  a.totals = {{"qtd_regular_earnings", 500000}, {"ytd_regular_earnings", 900000}};
  a.whole = {{"qtd_weeks_worked", 1300}, {"ytd_weeks_worked", 2600}};
  FixtureEmployee b{"01", "B200", "BAKER, MARY", "555-66-7777"};
  b.tax_codes = {5, 0, 0, 0};
  // BAKER has pay and the ILLINOIS code, so only this flag keeps the row off the page. Were it
  // ignored, the 6,500.00 style of total would show it: ILLINOIS pay would read 8,000.00, not
  // 5,000.00.
  b.excluded = 'Y';
  b.totals = both({{"regular_earnings", 300000}});
  FixtureEmployee c{"02", "C300", "CLARK, EVE", "987-65-4321"};
  c.tax_codes = {6, 0, 0, 0};
  c.federal_status = '#';
  c.hire_day = 13240;         // 04/02/86
  c.termination_day = 13319;  // 06/20/86
  c.totals = both({{"regular_earnings", 120000}, {"tips", 30000}});
  // Weeks are in hundredths, so 1150 is 11.50 weeks and prints as 12.
  c.whole = {{"qtd_weeks_worked", 1150}, {"ytd_weeks_worked", 1150}};
  f.employees({a, b, c}, {});
}

std::vector<std::string> args(const char* date) { return {"--start", "WGQR", "--date", date}; }

// The date is typed once only: after the first printing the program is back at the Q/Y question,
// so Y reruns the worksheet for the same quarter as a second print job.
TEST(WgqrRun, WorksheetOfAMarchQuarterAndTheYearToDateRun) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  march_company(root);
  // Run date, report 2, quarter ending 03/31/86, Q, paper; then Y, paper.
  testkit::RunResult r = testkit::run(
      root, "{ENTER}2033186{ENTER}Q{ENTER}{ENTER}Y{ENTER}{ENTER}{ESC}{ESC}{ESC}", args("04/10/86"));
  const std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(testkit::job_lines(jobs[0]), testkit::page_lines(R"(
<FF>
<NORMAL>

  RUN DATE 04/10/86         MAPLE RIDGE SERVICE CO.                PAGE 1
                             941 WORKSHEET (Q-T-D)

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
<FF>
<NORMAL>

  RUN DATE 04/10/86         MAPLE RIDGE SERVICE CO.                PAGE 2
                             941 WORKSHEET (Q-T-D)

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

*** END OF - PAYROLL TAX REPORTS ***
<NORMAL>
<FF>
)"));
  // The year to date of a March quarter holds the same figures.
  std::vector<std::string> ytd = testkit::job_lines(jobs[1]);
  std::vector<std::string> qtd = testkit::job_lines(jobs[0]);
  // Must stop the test on a difference, since the loop below indexes both lists.
  ASSERT_EQ(ytd.size(), qtd.size());
  EXPECT_EQ(ytd[4], "                             941 WORKSHEET (Y-T-D)");
  for (size_t i = 6; i < 25; ++i) EXPECT_EQ(ytd[i], qtd[i]) << i;
  // The work file must be gone once the program has been left.
  EXPECT_EQ(root.scratch_files(), std::vector<std::string>{});
}

TEST(WgqrRun, StateWageReportForTwoCodes) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  june_company(root);
  // Run date, report 1, quarter ending 06/30/86, Q, paper, no mask; then
  // the worksheet of the same quarter (line 01 stays blank).
  testkit::RunResult r = testkit::run(
      root, "{ENTER}1063086{ENTER}Q{ENTER}{ENTER}N{ENTER}{ESC}2{ENTER}Q{ENTER}{ENTER}{ESC}{ESC}{ESC}",
      args("07/10/86"));
  const std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  // Both states share one print job, and the worksheet is the other.
  ASSERT_EQ(jobs.size(), 2u);
  // ADAMS has the same pay on both pages but different state wages: 3,000.00 under ILLINOIS's base
  // and 5,000.00 in INDIANA, which has none. CLARK adds 1,500.00 to INDIANA's pay and state wages
  // and nothing to its FICA total. The page number starts again at 1 for the second state.
  EXPECT_EQ(testkit::job_lines(jobs[0]), testkit::page_lines(R"(
<FF>
<NORMAL>


     STATE NAME: ILLINOIS                          06/30/86               1


     MAPLE RIDGE SERVICE CO.
     1420 INDUSTRIAL PARKWAY
     SPRINGFIELD, IL 62703
     (217) 555-0142

     STATE ID: IL-1                               PAID THIS QUARTER
                                              ---------------------------
                                                 FICA    STATE   ST WAGES
                                                WAGES    WAGES    EXCESS

123-45-6789  ADAMS, JOHN              5000.00  5000.00  3000.00   2000.00H041413











































              STATE TOTALS                    5,000.00           2,000.00
             XXXXXXXXXXXXXX          5,000.00          3,000.00
<FF>
<NORMAL>


     STATE NAME: INDIANA                           06/30/86               1


     MAPLE RIDGE SERVICE CO.
     1420 INDUSTRIAL PARKWAY
     SPRINGFIELD, IL 62703
     (217) 555-0142

     STATE ID: IN-2                               PAID THIS QUARTER
                                              ---------------------------
                                                 FICA    STATE   ST WAGES
                                                WAGES    WAGES    EXCESS

123-45-6789  ADAMS, JOHN              5000.00  5000.00  5000.00      0.00H041413
987-65-4321  CLARK, EVE               1500.00     0.00  1500.00      0.00H040212
                                                                         T0620









































              STATE TOTALS                    5,000.00               0.00
             XXXXXXXXXXXXXX          6,500.00          6,500.00
*** END OF - PAYROLL TAX REPORTS ***
<NORMAL>
<FF>
)"));
  const std::vector<std::string> ws = testkit::job_lines(jobs[1]);
  // The whole line is compared, so a count printed after the dots in a June quarter would fail
  // here.
  EXPECT_EQ(ws[9], "01. NUMBER OF EMPLOYEES (MAR. 12 PAY PERIOD)...................");
}

// The mask question comes back after each alignment page, so two Y answers give two jobs and N
// lets the report print as the third.
TEST(WgqrRun, MaskPagesBeforeTheReport) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  june_company(root);
  // Two alignment pages, then N and the report.
  testkit::RunResult r = testkit::run(
      root, "{ENTER}1063086{ENTER}Q{ENTER}{ENTER}Y{ENTER}Y{ENTER}N{ENTER}{ESC}{ESC}{ESC}", args("07/10/86"));
  const std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 3u);
  const std::vector<std::string> mask = testkit::job_lines(jobs[0]);
  // 25 lines are the form feed, the setup line, 15 heading lines and 8 mask rows; the indexes used
  // below need them.
  ASSERT_GE(mask.size(), 25u);
  EXPECT_EQ(mask[4], "     STATE NAME: ILLINOIS                          06/30/86               1");
  EXPECT_EQ(mask[17], "XXX-XX-XXXX  XXXXXXXXXXXXXXXX         XXXX.XX  XXXX.XX  XXXX.XX   XXXX.XX XXXX   XX");
  // A repeated mask must match to the last line, page number 1 included, so printing one may not
  // move the count on.
  EXPECT_EQ(testkit::job_lines(jobs[1]), mask);
}

// The second date is typed straight after the refusal, without going back to the menu, which shows
// that the program stays at the date field.
TEST(WgqrRun, QuarterEndingInMonthFiveIsRefused) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::RunResult r = testkit::run(root, "{ENTER}2053186{ENTER}{SNAP}063086{ENTER}{SNAP}{ESC}{ESC}{ESC}",
                                      args("06/30/86"));
  ASSERT_GE(r.snapshots.size(), 2u);
  // Still at the date, no Q/Y question yet; a June date goes on.
  EXPECT_NE(r.snapshots[0].find("QUARTER ENDING DATE: 05/31/86"), std::string::npos);
  // The absent question is the real proof of the refusal, as the typed date would be on the screen
  // either way.
  EXPECT_EQ(r.snapshots[0].find("QUARTER TO DATE OR YEAR TO DATE"), std::string::npos);
  EXPECT_NE(r.snapshots[1].find("QUARTER TO DATE OR YEAR TO DATE (Q/Y):"), std::string::npos);
}

// Choice 3 needs no date: the message appears at once, and ENTER then leads to the main menu.
TEST(WgqrRun, FutaReportIsAProgramOfItsOwn) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::RunResult r = testkit::run(root, "{ENTER}3{SNAP}{ENTER}{SNAP}", args("06/30/86"));
  ASSERT_GE(r.snapshots.size(), 2u);
  EXPECT_NE(r.snapshots[0].find("CANNOT LOCATE REQUESTED PROGRAM - RETURNING TO MENU PROGRAM"),
            std::string::npos);
  EXPECT_NE(r.snapshots[1].find("MAIN MENU"), std::string::npos);
  EXPECT_EQ(root.scratch_files(), std::vector<std::string>{});
}

TEST(WgqrRun, WorkFileOutOfSpaceEndsTheProgram) {
  // Twenty employees with four codes each, but a control block counting
  // none: the work file is sized for 25 blocks and fills up.
  testkit::DataRoot root = testkit::DataRoot::demo();
  PayrollFixture f(root);
  std::vector<FixtureEmployee> many;
  // Only the number, E100 to E119, tells the employees apart. With four codes each they ask for 80
  // work records.
  for (int i = 0; i < 20; ++i) {
    FixtureEmployee e{"01", "E" + std::to_string(100 + i), "EMPLOYEE", "000-00-0000"};
    e.tax_codes = {5, 6, 7, 8};
    many.push_back(e);
  }
  // The last argument is the employee count put in the control block. The 0 contradicts the twenty
  // records on purpose, as the file's size is taken from this count.
  f.employees(many, {}, 0);
  // The first snapshot comes before any key, so the work file is built, and fails, ahead of the
  // first question.
  testkit::RunResult r = testkit::run(root, "{SNAP}{ENTER}{SNAP}", args("06/30/86"));
  ASSERT_GE(r.snapshots.size(), 2u);
  EXPECT_NE(r.snapshots[0].find("** OUT OF DISK SPACE WHILE CREATING WORK FILE **"), std::string::npos);
  EXPECT_NE(r.snapshots[1].find("MAIN MENU"), std::string::npos);
  // The partly filled work file must be removed on this way out too.
  EXPECT_EQ(root.scratch_files(), std::vector<std::string>{});
}

TEST(WorkFile, SizedForFourCodesAnEmployee) {
  // 16 employees: 64 records of 6 characters + 2 and a key of 30 = 2,432
  // bytes, 19 blocks, and the 25 blocks of the file's own.
  EXPECT_EQ(work_file_blocks(16), 19 + 25);
  // With no employees only the fixed 25 blocks remain, the size that the out-of-space test above
  // relies on.
  EXPECT_EQ(work_file_blocks(0), 25);
}

}  // namespace
}  // namespace desk::programs::wgqr::testing
