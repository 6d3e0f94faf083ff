// The transaction file list compared with a page laid out by hand: an
// hourly employee whose commission rows hold values (none printed) and whose
// third earnings row is 0 (ending the rows), and a draw employee with the
// -0.01 regular earnings and commission rows only.
#include "programs/wghs/transaction_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "lib/format/report/print_target.h"
#include "lib/format/text.h"
#include "testkit/page_text.h"

namespace desk::programs::wghs {
namespace {

// Checks the printed transaction list at three levels: whole pages, the fixed lines of one
// transaction, and its detail rows. Two sample transactions and one set of labels feed the tests,
// and most tests change a fresh copy of the hourly sample to reach one rule. Page tests send the
// list through a report into captured lines, while the others call the row-building functions
// directly.
ListLabels labels() {
  // The expected page shows how gaps are filled: empty tax names print as "TAX CODE 2 WH." and so
  // on, empty deduction names stay blank before "DED.", and the first income prints as "TIPS". The
  // false flag, third in its list, is what puts the "*" before MEALS.
  return list_labels({"UNION", "401K", "LOAN", "", "", ""}, {"STATE ONE ", "", "", ""},
                     {"", "BONUS   ", "MEALS   ", "TRAVEL  "}, {true, true, false, true});
}

// Scales differ by field: money is in cents, hours in hundredths, pay rates in thousandths and the
// shift differential in ten-thousandths. So 40000 earnings print as 400.00, a rate of 10000 as
// 10.000 and a differential of 5000 as 0.50.
Transaction hourly() {
  Transaction t;
  t.department = "01";
  t.code = "0001";
  t.name = "ADAMS, JOHN Q";
  t.ssn = "123-45-6789";
  t.pay_type = 'H';
  t.regular = 40000;
  t.overtime_1 = 6000;
  t.fica = 3289;
  t.federal = 5000;
  t.tax_withheld[0] = 1500;
  t.deductions[0] = 2000;
  t.hours = {4000, 400, 0};
  t.sick_hours = 800;
  t.earnings_rows[0] = {'1', 0, 10000, 'R', 10000, 4000, 40000};
  // Earnings are printed as stored, not worked out from the row: 4.00 hours at 15.500 would make
  // 62.00, but the page shows 60.00.
  t.earnings_rows[1] = {'1', 5000, 10000, 'O', 15500, 400, 6000};
  t.earnings_rows[3] = {'1', 0, 10000, 'R', 10000, 500, 5000};  // after the 0 row: not printed
  t.commission_rows[0] = {100000, 500, 5000};  // pay type H: not printed
  return t;
}

Transaction draw() {
  Transaction t;
  t.department = "01";
  t.code = "0003";
  t.name = "CARTER, ED";
  t.ssn = "555-12-3456";
  t.pay_type = 'D';
  t.regular = -1;  // -0.01 prints as 0.00
  t.commissions = 20000;
  t.fica = 1430;
  t.federal = 2000;
  t.prior_year_draw = 15000;
  t.allocated = 3000;
  t.earnings_rows[0] = {'1', 0, 10000, 'R', 10000, 4000, 30000};  // pay type D: not printed
  // A sales base of 3000.00 at 4.00 percent gives 120.00; with 80.00 from the next row it matches
  // the 200.00 set in commissions.
  t.commission_rows[0] = {300000, 400, 12000};
  t.commission_rows[1] = {200000, 400, 8000};
  return t;
}

TEST(TransactionList, HourlyAndDrawEmployees) {
  report::CapturedLines out;
  report::Report rep(out, list_report_setup("HILLSIDE REPAIR", "03/15/86", "\f", "\x0f", nullptr));
  TransactionList list(rep, "\x12");
  list.transaction(hourly(), labels());
  list.transaction(draw(), labels());
  // The end line, the switch back to normal print and the last form feed appear only after this
  // call, so it must come before the comparison.
  list.finish();
  EXPECT_EQ(testkit::trimmed(out.lines), testkit::page_lines(R"(
<FF>
<WIDE>

  RUN DATE 03/15/86                                       HILLSIDE REPAIR                                              PAGE 1
                                                       TRANSACTION FILE LIST

EMPLOYEE: 010001    ADAMS, JOHN Q               123-45-6789

REG. EARNINGS      400.00  TIPS               0.00  FICA               32.89  UNION    DED.      20.00  REG. HOURS         40.00
OVT1 EARNINGS       60.00  BONUS              0.00  FEDERAL WH         50.00  401K     DED.       0.00  OVT1 HOURS          4.00
OVT2 EARNINGS        0.00 *MEALS              0.00  STATE ONE  WH.     15.00  LOAN     DED.       0.00  OVT2 HOURS          0.00
COMMISSIONS          0.00  TRAVEL             0.00  TAX CODE 2 WH.      0.00           DED.       0.00  SICK HRS TAKEN      8.00
APPLIED TO                 EIC                0.00  TAX CODE 3 WH.      0.00           DED.       0.00  VAC. HRS TAKEN      0.00
PRIOR YR DRAW        0.00                           TAX CODE 4 WH.      0.00           DED.       0.00  CUR. ALLOC DED      0.00


SHIFT    DIFFERENTIAL   BASE RATE   TYPE   COMP. RATE      HOURS       EARNINGS      SALES BASE      COMM. %      COMMISSION
-----    ------------   ---------   ----   ----------      -----     ------------   ------------     -------      ----------

  1           0.00         10.000     R        10.000      40.00          400.00
  1           0.50         10.000     O        15.500       4.00           60.00

EMPLOYEE: 010003    CARTER, ED                  555-12-3456

REG. EARNINGS        0.00  TIPS               0.00  FICA               14.30  UNION    DED.       0.00  REG. HOURS          0.00
OVT1 EARNINGS        0.00  BONUS              0.00  FEDERAL WH         20.00  401K     DED.       0.00  OVT1 HOURS          0.00
OVT2 EARNINGS        0.00 *MEALS              0.00  STATE ONE  WH.      0.00  LOAN     DED.       0.00  OVT2 HOURS          0.00
COMMISSIONS        200.00  TRAVEL             0.00  TAX CODE 2 WH.      0.00           DED.       0.00  SICK HRS TAKEN      0.00
APPLIED TO                 EIC                0.00  TAX CODE 3 WH.      0.00           DED.       0.00  VAC. HRS TAKEN      0.00
PRIOR YR DRAW      150.00                           TAX CODE 4 WH.      0.00           DED.       0.00  CUR. ALLOC DED     30.00


SHIFT    DIFFERENTIAL   BASE RATE   TYPE   COMP. RATE      HOURS       EARNINGS      SALES BASE      COMM. %      COMMISSION
-----    ------------   ---------   ----   ----------      -----     ------------   ------------     -------      ----------

                                                                                        3000.00         4.00           120.00
                                                                                        2000.00         4.00            80.00

                                               *** END OF TRANSACTION FILE LIST ***
<NORMAL>
<FF>
)"));
}

// The pay type alone decides whether the cent is hidden, as both checks use the same transaction.
// The 26 characters take in the sign column, which holds "-" or a blank.
TEST(TransactionList, MinusOneCentPrintsOnlyForDrawEmployees) {
  Transaction t = hourly();
  t.regular = -1;
  EXPECT_EQ(transaction_lines(t, labels())[0].substr(0, 26), "REG. EARNINGS        0.01-");
  t.pay_type = 'D';
  EXPECT_EQ(transaction_lines(t, labels())[0].substr(0, 26), "REG. EARNINGS        0.00 ");
}

TEST(DetailRows, CommissionEmployeeShowsBothListsSideBySide) {
  Transaction t = hourly();
  t.pay_type = 'C';
  t.commission_rows[1] = {50000, 250, 1250};
  t.commission_rows[2] = {40000, 250, 1000};  // a third commission row beside no earnings row
  // Only a zero ends the earnings rows, so this negative row still takes its line and the overtime
  // row after it is still listed.
  t.earnings_rows[0].earnings = -500;          // negative earnings print as 0
  const std::vector<std::string> rows = detail_rows(t);
  // The longer list sets the count: two earnings rows, ended by the zero in the third, against
  // three commission rows.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(format::trim_right(rows[0]).substr(71),
            "     0.00        1000.00         5.00            50.00");
  // The first 86 columns belong to the earnings side, which stays blank once its rows have run
  // out.
  EXPECT_EQ(rows[2].substr(0, 86), std::string(86, ' '));
}

TEST(DetailRows, TenRowsAtMost) {
  Transaction t = hourly();
  // Overwriting each row removes the zero that would end the list after two rows, so only the
  // limit of ten stops it.
  for (auto& r : t.earnings_rows) r.earnings = 100;
  EXPECT_EQ(detail_rows(t).size(), 10u);
}

TEST(TransactionList, TableHeadingRepeatedOnANewPage) {
  // Page heading 4 lines, then transactions of 3 and 4 rows (17 and 18
  // lines) leave 39 lines used; the next transaction's block ends at 49,
  // its table heading at 53, and after its third row (line 56) the other
  // seven rows go to a new page under the table heading again.
  auto with_rows = [](int n) {
    Transaction t = hourly();
    // All ten rows are set because hourly() already fills some of them, including the one behind
    // its zero row. For n of 3 the zero in the fourth row ends the list; for 10 there is no zero.
    for (int r = 0; r < 10; ++r) t.earnings_rows[r].earnings = r < n ? 100 : 0;
    return t;
  };
  report::CapturedLines out;
  report::Report rep(out, list_report_setup("CO", "03/15/86", "\f", "\x0f", nullptr));
  TransactionList list(rep, "\x12");
  list.transaction(with_rows(3), labels());
  list.transaction(with_rows(4), labels());
  list.transaction(with_rows(10), labels());
  // In order: the first form feed, a full page of 56 lines, the second form feed, the page
  // heading, the table heading and the seven rows carried over. No end line is counted, as
  // finish() is not called.
  ASSERT_EQ(out.lines.size(), 1u + 56u + 1u + 4u + 4u + 7u);
  EXPECT_EQ(out.lines[57], "\f");
  // The title is the last of the four page heading lines, 58 to 61, so the repeated table heading
  // starts at 62.
  EXPECT_EQ(testkit::trimmed({out.lines[61]})[0], std::string(55, ' ') + "TRANSACTION FILE LIST");
  EXPECT_EQ(out.lines[63], out.lines[51]);  // the table heading again
  // One heading for each of the three transactions and one for the page break.
  EXPECT_EQ(std::count(out.lines.begin(), out.lines.end(), out.lines[63]), 4);
}

}  // namespace
}  // namespace desk::programs::wghs
