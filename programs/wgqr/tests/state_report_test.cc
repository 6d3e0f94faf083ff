// The 941A state wage report: a page of one state code laid out by hand,
// the two-line hire/termination case, page numbering per state, the mask.
#include "programs/wgqr/state_report.h"

#include <gtest/gtest.h>

#include <sstream>

#include "lib/format/report/print_target.h"
#include "testkit/page_text.h"

namespace desk::programs::wgqr {
namespace {

// Money is in whole cents and rates in hundredths of a percent, so 715 is 7.15 % and 4200000 is
// 42,000.00. ADAMS's 9,000.00 for the year stays far below that base, so his FICA wages are the
// quarter's full 5,000.00.
FederalRules rules() {
  FederalRules r;
  r.employer_rate = r.employee_rate = 715;
  r.wage_base = 4200000;
  r.misc_fica = {true, false, false, false};
  return r;
}

// Dates are plain day counts, so the tests reach others by adding days: + 13 is 04/14/86 and + 90
// is 06/30/86.
constexpr int kApril1of86 = 13239;  // the June quarter of 1986: 04/01/86-06/30/86

// The outer index is the deduction and the inner one the tax code's row. The employees below have
// no deductions, so these flags leave the printed figures alone.
std::array<std::array<bool, 4>, 6> all_taxable() {
  std::array<std::array<bool, 4>, 6> t{};
  for (auto& d : t) d = {true, true, true, true};
  return t;
}

// ADAMS earns 5,000.00 in the quarter, 9,000.00 in the year, hired 04/14/86,
// 13 weeks: state wages 7,000.00 - 9,000.00 + 5,000.00 = 3,000.00, excess
// 2,000.00. BAKER (no FICA, "#") earns 1,200.00 and 300.00 tips, hired
// 04/02/86 and terminated 06/20/86, 11.50 weeks.
std::vector<StateEmployee> employees() {
  StateEmployee a;
  a.ssn = "123-45-6789";
  a.name = "ADAMS, JOHN";
  a.quarter.regular = 500000;
  a.quarter.weeks_hundredths = 1300;
  a.year.regular = 900000;
  a.hire_day = kApril1of86 + 13;
  a.deduction_taxable = all_taxable();
  StateEmployee b;
  b.ssn = "987-65-4321";
  b.name = "BAKER, MARY";
  // The status takes BAKER out of the FICA column only: the row shows 0.00 there but still
  // 1,500.00 of state wages, tips included.
  b.federal_status = '#';
  b.quarter.regular = 120000;
  b.quarter.misc_income[0] = 30000;
  b.quarter.weeks_hundredths = 1150;
  // Copied after the quarter's fields are filled, or the year would miss them. A year of 1,500.00
  // is under the 7,000.00 base, so BAKER has no excess.
  b.year = b.quarter;
  b.hire_day = kApril1of86 + 1;
  b.termination_day = kApril1of86 + 80;  // 06/20/86
  b.deduction_taxable = all_taxable();
  StateEmployee nothing_paid;  // not printed
  nothing_paid.ssn = "111-11-1111";
  nothing_paid.name = "CLARK, EVE";
  return {a, b, nothing_paid};
}

const std::array<std::string, 4> kCompany{"HILLSIDE REPAIR", "120 MAIN STREET", "SUITE 4",
                                          "SPRINGFIELD, ST 12345"};
const ReportQuarter kJune{"06/30/86", kApril1of86, kApril1of86 + 90, false};

report::ReportSetup setup() {
  report::ReportSetup s;
  s.form_feed = "\f";
  s.width = 80;
  s.setup_line = "\x12";
  return s;
}

TEST(StateWageReport, OneStatesPage) {
  report::CapturedLines out;
  report::Report rep(out, setup());
  StateWageReport report(rep, kCompany, kJune);
  // The name and ID are padded with blanks on purpose: the date and the PAID heading must keep
  // their columns, just as with the unpadded "ST. TWO" below.
  report.state({"ST. ONE   ", "55-1234567     ", 700000}, employees(), rules());
  ASSERT_EQ(out.lines.size(), 63u);
  EXPECT_EQ(out.lines[0], "\f");
  EXPECT_EQ(out.lines[1], "\x12");
  const std::vector<std::string> printed(out.lines.begin() + 2, out.lines.end());
  // The amount columns are total pay, FICA wages, state wages and excess; the totals are staggered
  // over two lines. 6,500.00 is 5,000.00 + 1,500.00 of pay, 4,500.00 is 3,000.00 + 1,500.00 of
  // state wages. BAKER's 11.50 weeks print as 12, and the termination takes a second line.
  EXPECT_EQ(testkit::trimmed(printed), testkit::page_lines(R"(


     STATE NAME: ST. ONE                           06/30/86               1


     HILLSIDE REPAIR
     120 MAIN STREET
     SUITE 4
     SPRINGFIELD, ST 12345

     STATE ID: 55-1234567                         PAID THIS QUARTER
                                              ---------------------------
                                                 FICA    STATE   ST WAGES
                                                WAGES    WAGES    EXCESS

123-45-6789  ADAMS, JOHN              5000.00  5000.00  3000.00   2000.00H041413
987-65-4321  BAKER, MARY              1500.00     0.00  1500.00      0.00H040212
                                                                         T0620









































              STATE TOTALS                    5,000.00           2,000.00
             XXXXXXXXXXXXXX          6,500.00          4,500.00
)"));
}

TEST(StateWageReport, EachStateStartsAtPageOneOnANewForm) {
  report::CapturedLines out;
  report::Report rep(out, setup());
  StateWageReport report(rep, kCompany, kJune);
  report.state({"ST. ONE", "1", 700000}, employees(), rules());
  report.state({"ST. TWO", "2", 0}, {employees()[0]}, rules());
  ASSERT_EQ(out.lines.size(), 126u);
  EXPECT_EQ(out.lines[63], "\f");
  // The second form starts at index 63; its form feed, setup line and two blank lines put the name
  // at 67.
  EXPECT_EQ(testkit::trimmed({out.lines[67]})[0],
            "     STATE NAME: ST. TWO                           06/30/86               1");
  // A wage base of 0 sets no limit: all of it is state wages, no excess.
  EXPECT_EQ(testkit::trimmed({out.lines[124]})[0],
            "              STATE TOTALS                    5,000.00               0.00");
  EXPECT_EQ(testkit::trimmed({out.lines[125]})[0],
            "             XXXXXXXXXXXXXX          5,000.00          5,000.00");
}

TEST(StateWageReport, YearToDateHeadingAndTheMaskPage) {
  report::CapturedLines out;
  report::Report rep(out, setup());
  ReportQuarter ytd = kJune;
  ytd.year_to_date = true;
  StateWageReport report(rep, kCompany, ytd);
  report.mask_page({"ST. ONE", "55-1234567", 700000});
  ASSERT_EQ(out.lines.size(), 2u + 15u + 8u);
  EXPECT_EQ(testkit::trimmed({out.lines[12]})[0],
            "     STATE ID: 55-1234567                         PAID THIS YEAR");
  EXPECT_EQ(out.lines[17],
            "XXX-XX-XXXX  XXXXXXXXXXXXXXXX         XXXX.XX  XXXX.XX  XXXX.XX   XXXX.XX XXXX   XX");
}

TEST(StateWageReport, NewPageAfterLine58) {
  // 45 employees: lines 17-58 hold 42, the 43rd starts page 2.
  std::vector<StateEmployee> many(45, employees()[0]);
  report::CapturedLines out;
  report::Report rep(out, setup());
  StateWageReport report(rep, kCompany, kJune);
  // ADAMS has no termination date and so takes one line each time. A terminated employee would
  // take two, and the count of 42 a page would no longer hold.
  report.state({"ST. ONE", "1", 700000}, many, rules());
  // Page 1: form feed + 58 lines; page 2: form feed, 16 heading lines, 3
  // employees, blanks to line 60, the two total lines.
  ASSERT_EQ(out.lines.size(), 1u + 58u + 1u + 62u);
  // Page 1 fills indexes 0 to 58, so page 2 starts at 59 and its name line is 4 further. Column 74
  // holds the page number.
  EXPECT_EQ(testkit::trimmed({out.lines[59 + 4]})[0].substr(74), "2");
}

}  // namespace
}  // namespace desk::programs::wgqr
