// Showing and changing an employee on file: every check of screens 2-6 in
// order with its message and the cursor back on the failing field, the
// tax-code look-up of screen 3, the deductions, the figure screens, the
// net amount, and the alternate key re-indexed after the change.
#include <gtest/gtest.h>

#include "programs/wgmr/tests/wgmr_keys.h"

namespace desk::programs::wgmr::testing {
namespace {

// One failing value of a screen entered in one go: the field (1-based in
// the screen's entry order), what is typed first, the message, and the fix
// typed once the cursor is back on the field.
struct Failing {
  int field;
  const char* bad;
  const char* line1;
  const char* line2;
  const char* fix;
};

// Keys for a screen of `count` fields: the bad values, then per failure
// the message dismissed and the fix with Enter through the rest.
std::string failing_entry(int count, const std::vector<Failing>& cases) {
  std::vector<std::string> first(static_cast<size_t>(count), "");
  for (const Failing& c : cases) first[static_cast<size_t>(c.field - 1)] = c.bad;
  std::string keys = typed(first);
  for (const Failing& c : cases) keys += "{SNAP}{ENTER}" + std::string(c.fix) + enters(count - c.field + 1);
  return keys;
}

void expect_messages(const testkit::RunResult& r, const std::vector<Failing>& cases) {
  ASSERT_GE(r.snapshots.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_TRUE(shows(r.snapshots[i], cases[i].line1)) << cases[i].line1 << "\n" << r.snapshots[i];
    EXPECT_TRUE(shows(r.snapshots[i], cases[i].line2)) << cases[i].line2 << "\n" << r.snapshots[i];
  }
}

const char* const kNegative = "INVALID number, a negative number is not allowed here.";
const char* const kTooLarge = "INVALID number, number may not be larger than 320.00.";
const char* const kTooSmall = "INVALID number, number may not be smaller than -320.00.";

TEST(WgmrChange, ScreenTwoChecksInOrderAndTheAlternateKeyFollows) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  const std::vector<Failing> cases = {
      {6, "X", "INVALID EIC Status.  Valid entries:", "(N)ot Eligible, (U) - One W5 Form, and (T) - Two W5 Forms", "U"},
      {7, "4", "INVALID Shift Code.  Valid entries are:", "(1) - Shift 1, (2) - Shift 2, and (3) - Shift 3", "2"},
      {8, "X", "INVALID Pay Period.  Valid entries:", "(W)eekly, (S)emi-Monthly, (B)i-Weekly, and (M)onthly", "B"},
      {9, "X", "INVALID Pay Type.  Valid entries:", "(H)ourly, (S)alary, (D)raw, and (C)ommission", "C"},
      {10, "-1", kNegative, "", "7.5"},
      {11, "321", kTooLarge, "", "37.5"},
      // The second line is wider than the window: it goes on over two rows.
      {13, "X", "INVALID Federal Filing Status.  Valid entries:  (M)arried, (S)ingle",
       "(*)No Federal, (!)No Fed or FICA (#)Fed, No FICA Single,", "m"},
      {14, "-1", kNegative, "", "3"},
      {16, "-1", kNegative, "", "1"},
      {25, "-1", kNegative, "", "1"},
      {26, "-321", kTooSmall, "", "-5"},
      {27, "321", kTooLarge, "", "50"},
  };
  const std::string keys = select("01", "A100") +
                           // Screen 1 accepted; screen 2 re-entered.
                           "{ENTER}" + "N{ENTER}" + failing_entry(30, cases) + "{ENTER}" +
                           // ESC at screen 3's question ends the employee; the change is filed.
                           "{ESC}" + leave();
  testkit::RunResult r = testkit::run(root, keys, wgmr_args());
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  expect_messages(r, cases);
  EXPECT_TRUE(shows(r.snapshots[6], "(@)Fed, No FICA Married, (&)No Fed, Fica, Futa")) << r.snapshots[6];

  const rl::Layout& l = rl::employee_layout();
  const std::string p0 = employee_part(root, "01A1000");
  EXPECT_EQ(testkit::text(p0, l, "eic_status"), "U");
  EXPECT_EQ(testkit::text(p0, l, "shift_code"), "2");
  EXPECT_EQ(testkit::text(p0, l, "pay_period"), "B");
  EXPECT_EQ(testkit::text(p0, l, "pay_type"), "C");
  EXPECT_EQ(rl::get_money_cents(p0, l.field("pay_rate")), 750);
  EXPECT_EQ(rl::get_int(p0, l, "standard_hours"), 3750);
  EXPECT_EQ(testkit::text(p0, l, "federal_filing_status"), "B") << "M is stored as B";
  EXPECT_EQ(rl::get_int(p0, l, "federal_exemptions"), 3);
  const std::string p1 = employee_part(root, "01A1001");
  EXPECT_EQ(rl::get_money_cents(p1, rl::employee_period_layout().field("deductions_not_covered")), 100);
  const rl::Layout& t = rl::employee_totals_layout();
  const std::string p2 = employee_part(root, "01A1002");
  EXPECT_EQ(rl::get_int(p2, t, "sick_hours_accrual"), 100);
  EXPECT_EQ(rl::get_int(p2, t, "sick_hours_available"), -500);
  EXPECT_EQ(rl::get_int(p2, t, "sick_hours_maximum"), 5000);
  expect_alternate_keys_current(root);  // pay period and type are in it
}

// Screen 3: a listed code, a numbered one, one refused; the filing status
// against the letters of the tax record; the row's numbers; a deduction
// over 320.00.
TEST(WgmrChange, ScreenThreeTaxCodesFilingStatusesAndDeductions) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  {
    // The list with "05" at pair 5: record 9 (IOWA, letters "SM").
    testkit::DataFiles files(root);
    const rl::Layout& cl = rl::pr_tax_code_list_layout();
    std::string list = files.read_direct(kPrTaxFile, rl::kTaxCodeListRecord, rl::kPrTaxRecordLength);
    rl::set_text(list, cl, "code_list", "ILINMOWI05");
    files.write_direct(kPrTaxFile, rl::kTaxCodeListRecord, list);
  }
  const std::vector<Failing> row_1 = {
      {2, "X", "INVALID Filing Status.  Valid entries:", "S, M, ", "S"},
      {3, "-1", kNegative, "", "1"},
      {4, "321", kTooLarge, "", "2.5"},
      {5, "-1", kNegative, "", "4"},
      {6, "-1", kNegative, "", "0"},
  };
  std::vector<Failing> rest;
  for (const Failing& f : row_1) rest.push_back({f.field - 1, f.bad, f.line1, f.line2, f.fix});
  const std::string keys =
      select("03", "S070") + "{ENTER}{ENTER}" +
      // Screen 3 re-entered. Row 1: "05" is IOWA; its five fields fail in turn.
      "N{ENTER}" + "05{ENTER}" + failing_entry(5, rest) +
      // Row 2: "12" is no pair of the list: numbered code 12, record 76.
      "12{ENTER}" + enters(5) +
      // Row 3: "97" is refused; then "0" empties the row. Row 4 stays empty.
      "97{ENTER}{SNAP}{ENTER}" + "0{ENTER}" + "{ENTER}" +
      // Deduction 1 over 320.00, then 12.00 with its four flags; 2-6 none.
      "321{ENTER}{SNAP}{ENTER}12{ENTER}" + typed({"N", "Y", "Y", "Y"}) + enters(5) +
      "{SNAP}{ENTER}" + "N{ENTER}" + leave();
  testkit::RunResult r = testkit::run(root, keys, wgmr_args());
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  expect_messages(r, row_1);
  EXPECT_TRUE(shows(r.snapshots[5], "INVALID TAX CODE 97")) << r.snapshots[5];
  EXPECT_TRUE(shows(r.snapshots[6], kTooLarge)) << r.snapshots[6];
  const std::string& screen3 = r.snapshots[7];
  EXPECT_TRUE(shows(screen3, "  05  IOWA")) << screen3;
  EXPECT_TRUE(shows(screen3, "  12  CHICAGO")) << screen3;
  EXPECT_TRUE(shows(screen3, "1=IOWA        2=CHICAGO     3=TAX CODE3")) << screen3;
  EXPECT_TRUE(shows(screen3, "1.HEALTH              12.00 N Y          Y Y")) << screen3;

  const rl::Layout& l = rl::employee_layout();
  const std::string p0 = employee_part(root, "03S0700");
  EXPECT_EQ(rl::get_byte(p0, l, "tax_code_1"), 9);
  EXPECT_EQ(testkit::text(p0, l, "tax_filing_status_1"), "S");
  EXPECT_EQ(rl::get_int(p0, l, "tax_exemptions_1"), 1);
  EXPECT_EQ(rl::get_int(p0, l, "tax_percent_1"), 250);
  EXPECT_EQ(rl::get_money_cents(p0, l.field("tax_additional_1")), 400);
  EXPECT_EQ(rl::get_byte(p0, l, "tax_code_2"), 76);
  EXPECT_EQ(rl::get_byte(p0, l, "tax_code_3"), 0);
  EXPECT_EQ(testkit::text(p0, l, "tax_filing_status_3"), "A");
  const rl::Layout& pl = rl::employee_period_layout();
  const std::string p1 = employee_part(root, "03S0701");
  EXPECT_EQ(rl::get_int(p1, pl, rl::deduction_field(1, "amount")), 1200);
  EXPECT_EQ(testkit::text(p1, pl, rl::deduction_field(1, "withholding_flags").c_str()), "NYNN")
      << "rows 3 and 4 have no code: their flags stay";
  EXPECT_EQ(testkit::text(p1, pl, rl::deduction_field(1, "unemployment_flags").c_str()), "YYNN");
  expect_alternate_keys_current(root);  // the tax codes are in it
}

// A tax code whose record lists no filing-status letters (ILLINOIS in the
// demo) takes a blank or "*": the refusal says so instead of an empty line.
TEST(WgmrChange, FilingStatusRefusalOfACodeWithoutLettersSaysWhatIsValid) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  const std::vector<std::string> before = whole_file(root);
  const std::string keys = select("01", "B200") + "{ENTER}{ENTER}" +
                           // Screen 3 re-entered: IL kept, status S.
                           "N{ENTER}" + "{ENTER}" + "S{ENTER}" + enters(4) + "{SNAP}{ENTER}" +
                           // ESC gives the change up.
                           "{ESC}" + leave();
  testkit::RunResult r = testkit::run(root, keys, wgmr_args());
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  ASSERT_GE(r.snapshots.size(), 1u);
  EXPECT_TRUE(shows(r.snapshots[0], "INVALID Filing Status.  Valid entries:")) << r.snapshots[0];
  EXPECT_TRUE(shows(r.snapshots[0], "(blank) or *")) << r.snapshots[0];
  EXPECT_EQ(whole_file(root), before);
}

// Screens 4-6: negative amounts only where allowed, the weeks in
// hundredths, the earned-income credit refused for an employee not
// eligible.
TEST(WgmrChange, FigureScreensChecksAndTheEarnedIncomeCredit) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  const std::vector<Failing> screen_4 = {
      {2, "-1", kNegative, "", "0"},
      {25, "321", kTooLarge, "", "1"},
  };
  const std::vector<Failing> screen_5 = {
      {9, "5", "INVALID EIC Payment.  The employee is not eligible for EIC", "the amount must be 0.00", "0"},
  };
  // Values 1 and 16 (regular earnings, deduction 1) may be negative.
  std::vector<std::string> first(27, "");
  first[0] = "-1";
  first[15] = "-2";
  for (const Failing& c : screen_4) first[static_cast<size_t>(c.field - 1)] = c.bad;
  std::string entry4 = typed(first);
  for (const Failing& c : screen_4) entry4 += "{SNAP}{ENTER}" + std::string(c.fix) + enters(27 - c.field + 1);
  const std::string keys = select("03", "S070") + "{ENTER}{ENTER}{ENTER}" +
                           // Text 11 Y; screen 4 re-entered through its own question (text 15).
                           "{ENTER}" + "N{ENTER}" + entry4 + "{ENTER}" +
                           // Screen 5 re-entered: the credit is refused.
                           "N{ENTER}" + failing_entry(27, screen_5) + "{ENTER}" +
                           // ESC at screen 6 ends the employee.
                           "{ESC}" + leave();
  testkit::RunResult r = testkit::run(root, keys, wgmr_args());
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  expect_messages(r, screen_4);
  ASSERT_GE(r.snapshots.size(), 3u);
  EXPECT_TRUE(shows(r.snapshots[2], screen_5[0].line1)) << r.snapshots[2];
  EXPECT_TRUE(shows(r.snapshots[2], screen_5[0].line2)) << r.snapshots[2];
  const rl::Layout& pl = rl::employee_period_layout();
  const std::string p1 = employee_part(root, "03S0701");
  EXPECT_EQ(rl::get_money_cents(p1, pl.field("regular_earnings")), -100);
  EXPECT_EQ(rl::get_money_cents(p1, pl.field("deduction_1")), -200);
  EXPECT_EQ(rl::get_int(p1, pl, "weeks_worked"), 100);
  const std::string p2 = employee_part(root, "03S0702");
  EXPECT_EQ(rl::get_money_cents(p2, rl::employee_totals_layout().field("qtd_eic_payment")), 0);
}

// An amount field ten characters wide takes more than a money field holds
// (21,474,836.47): ten nines are refused like any bad value, the cursor
// back on the field, instead of stopping the program in the error window.
TEST(WgmrChange, AmountBeyondTheMoneyFieldIsRefused) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  const std::vector<Failing> screen_2 = {
      {10, "9999999999", "INVALID number, number may not be larger than 21,474,836.47.", "", "7.5"},
  };
  const std::vector<Failing> screen_4 = {
      {1, "-999999999", "INVALID number, number may not be smaller than -21,474,836.48.", "", "-3"},
  };
  const std::string keys = select("03", "S070") + "{ENTER}" + "N{ENTER}" + failing_entry(30, screen_2) +
                           "{ENTER}{ENTER}" +
                           // Text 11 Y; screen 4 re-entered through its own question.
                           "{ENTER}" + "N{ENTER}" + failing_entry(27, screen_4) + "{ENTER}" + "{ESC}" + leave();
  testkit::RunResult r = testkit::run(root, keys, wgmr_args());
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  ASSERT_GE(r.snapshots.size(), 2u);
  EXPECT_TRUE(shows(r.snapshots[0], screen_2[0].line1)) << r.snapshots[0];
  EXPECT_TRUE(shows(r.snapshots[1], screen_4[0].line1)) << r.snapshots[1];
  const std::string p0 = employee_part(root, "03S0700");
  EXPECT_EQ(rl::get_money_cents(p0, rl::employee_layout().field("pay_rate")), 750);
  const std::string p1 = employee_part(root, "03S0701");
  EXPECT_EQ(rl::get_money_cents(p1, rl::employee_period_layout().field("regular_earnings")), -300);
}

// The net amount after screen 6: year earnings and incomes less the year's
// taxes and deductions; tips (income 1, not disbursed) left out; below
// 0.01 it is 0.00.
TEST(WgmrChange, NetAmountAfterScreenSix) {
  struct Case {
    const char* federal;
    int64_t net_cents;
    const char* why;
  } cases[] = {
      {"30", 7000, "100.00 - 30.00; the 50.00 tips are not part of net pay"},
      {"105", 0, "100.00 - 105.00 = -5.00 is stored as 0.00"},
  };
  for (const Case& c : cases) {
    testkit::DataRoot root = testkit::DataRoot::demo();
    std::vector<std::string> year(27, "");
    year[0] = "100";      // regular earnings
    year[4] = "50";       // tips
    year[10] = c.federal; // federal withholding
    const std::string keys = select("03", "S070") + enters(3) + "{ENTER}" + enters(2) + "N{ENTER}" +
                             typed(year) + "{ENTER}" + leave();
    testkit::RunResult r = testkit::run(root, keys, wgmr_args());
    ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
    const std::string p2 = employee_part(root, "03S0702");
    EXPECT_EQ(rl::get_money_cents(p2, rl::employee_totals_layout().field("net_amount")), c.net_cents) << c.why;
    EXPECT_EQ(rl::get_money_cents(p2, rl::employee_totals_layout().field("ytd_tips")), 5000);
  }
}

}  // namespace
}  // namespace desk::programs::wgmr::testing
