// Employee maintenance's pure rules: tax-code look-up, filing statuses,
// field checks with their messages, the net amount and the alternate key.
#include <gtest/gtest.h>

#include "lib/records/layout.h"
#include "lib/records/layouts/pr_layouts.h"
#include "programs/wgmr/employee.h"
#include "programs/wgmr/tax_codes.h"
#include "programs/wgmr/validation.h"

namespace desk::programs::wgmr {
namespace {

namespace rl = desk::records;

// Both directions share one numbering: a code found in the list is its pair position plus 4, any
// other code must be a number from 1 to 96 and is that number plus 64. So "12" gives 76, and
// record 76 shows as "12" again.
TEST(WgmrTaxCodes, CodeToRecordAndBack) {
  // Two characters to a code, pairs counted from 1: IL is pair 1 and gives record 5. The list is
  // searched before the number rule applies, which is why "05" gives 9 and not 69, while "5 "
  // matches no pair and gives 69.
  const std::string list = "ILINMOWI05IA";  // "05" at pair 5
  struct Case {
    const char* code;
    std::optional<int> record;
    const char* why;
  } cases[] = {
      {"05", 9, "in the list at pair 5: record 5 + 4"},
      {"IL", 5, "first pair"},
      {"12", 76, "not in the list: number 12, record 76"},
      {"5 ", 69, "a number typed short: 5"},
      {" 7", 71, "right-aligned number"},
      {"96", 160, "the last numbered code"},
      {"97", std::nullopt, "beyond 96"},
      {"00", std::nullopt, "number 0"},
      {"XX", std::nullopt, "neither listed nor a number"},
      {"  ", std::nullopt, "blank"},
  };
  // Comparing the optionals directly covers the refusals as well: std::nullopt equals only an
  // empty result.
  for (const Case& c : cases) EXPECT_EQ(tax_record_of(c.code, list), c.record) << c.why;
  EXPECT_EQ(tax_code_shown(9, list), "05");
  EXPECT_EQ(tax_code_shown(76, list), "12");
  // A one-digit number comes back right-aligned with a leading blank, the same form as the " 7"
  // accepted above.
  EXPECT_EQ(tax_code_shown(65, list), " 1");
  // Record 0 stands for no tax code and shows as two blanks.
  EXPECT_EQ(tax_code_shown(0, list), "  ");
}

// The letters a tax record allows depend on its count byte, so the same status can be valid for
// one record and refused for another.
TEST(WgmrTaxCodes, FilingStatusLettersOfTheTaxRecord) {
  const rl::Layout& l = rl::pr_tax_code_layout();
  std::string none = rl::new_record(l);
  // A new record does not count as defined until this byte is set; the last check but one relies
  // on that.
  rl::set_byte(none, l, "defined", 1);
  std::string smh = none;
  rl::set_byte(smh, l, "filing_status_count", 3);
  // Four letters are stored but the count is 3, so X must be neither accepted nor listed in the
  // refusal.
  rl::set_text(smh, l, "filing_status_letters", "SMHX");  // X beyond the count
  // Without letters, blank and '*' pass and a letter is refused. Once the record has letters,
  // blank is refused too, while '*' still passes.
  EXPECT_TRUE(filing_status_valid(none, ' '));
  EXPECT_TRUE(filing_status_valid(none, '*'));
  EXPECT_FALSE(filing_status_valid(none, 'S'));
  EXPECT_TRUE(filing_status_valid(smh, 'H'));
  EXPECT_TRUE(filing_status_valid(smh, '*'));
  EXPECT_FALSE(filing_status_valid(smh, 'X'));
  EXPECT_FALSE(filing_status_valid(smh, ' '));
  Failure f = filing_status_refusal(2, filing_status_letters(smh));
  EXPECT_EQ(f.line1, "INVALID Filing Status.  Valid entries:");
  // Each letter is followed by a comma and a blank, the last one included, so the trailing ", " is
  // part of the expected text.
  EXPECT_EQ(f.line2, "S, M, H, ");
  EXPECT_FALSE(tax_record_defined(rl::new_record(l)));
  EXPECT_EQ(tax_code_refusal("97"), "INVALID TAX CODE 97");
}

TEST(WgmrValidation, MessagesOfEachCheck) {
  // An entered value carries text, an amount and a whole number, and each check looks at its own:
  // kWhole fails on the third member, -1, with the other two empty or zero. The limits are
  // inclusive: 320.00 passes and 320.01 does not, likewise -320.00 and -320.01 for the signed
  // check.
  struct Case {
    Check check;
    Entered value;
    const char* line1;  // "" = valid
    const char* line2;
  } cases[] = {
      {Check::kNotBlankName, {"   "}, "INVALID Employee Name.", "Name may not be blank."},
      {Check::kNotBlankName, {"A"}, "", ""},
      {Check::kNotBlankSsn, {""}, "INVALID Social Security Number.", "Field may not be blank."},
      {Check::kActivity, {"X"}, "INVALID Activity Status.  Valid entries are:", "(A)ctive and (I)nactive."},
      {Check::kActivity, {"I"}, "", ""},
      {Check::kAmount, {"", -0.01}, "INVALID number, a negative number is not allowed here.", ""},
      {Check::kAmount, {"", 0.0}, "", ""},
      {Check::kEicStatus, {"Y"}, "INVALID EIC Status.  Valid entries:",
       "(N)ot Eligible, (U) - One W5 Form, and (T) - Two W5 Forms"},
      {Check::kShiftCode, {"4"}, "INVALID Shift Code.  Valid entries are:",
       "(1) - Shift 1, (2) - Shift 2, and (3) - Shift 3"},
      {Check::kPayPeriod, {"D"}, "INVALID Pay Period.  Valid entries:",
       "(W)eekly, (S)emi-Monthly, (B)i-Weekly, and (M)onthly"},
      {Check::kPayType, {"W"}, "INVALID Pay Type.  Valid entries:",
       "(H)ourly, (S)alary, (D)raw, and (C)ommission"},
      {Check::kFederalStatus, {"X"}, "INVALID Federal Filing Status.  Valid entries:  (M)arried, (S)ingle",
       "(*)No Federal, (!)No Fed or FICA (#)Fed, No FICA Single,[R](@)Fed, No FICA Married, (&)No Fed, Fica, Futa"},
      {Check::kFederalStatus, {"&"}, "", ""},
      {Check::kWhole, {"", 0, -1}, "INVALID number, a negative number is not allowed here.", ""},
      {Check::kHundredths, {"", 320.00}, "", ""},
      {Check::kHundredths, {"", 320.01}, "INVALID number, number may not be larger than 320.00.", ""},
      {Check::kHundredths, {"", -1.00}, "INVALID number, a negative number is not allowed here.", ""},
      {Check::kHundredthsSigned, {"", -320.00}, "", ""},
      {Check::kHundredthsSigned, {"", -320.01}, "INVALID number, number may not be smaller than -320.00.", ""},
  };
  for (const Case& c : cases) {
    // The 3 is an arbitrary field number; it must come back unchanged in the failure.
    std::optional<Failure> f = check_value(c.check, c.value, 3);
    if (!*c.line1) {
      EXPECT_FALSE(f) << static_cast<int>(c.check);
      continue;
    }
    // Stops the test here when no failure came back, since the next lines dereference it.
    ASSERT_TRUE(f) << c.line1;
    EXPECT_EQ(f->line1, c.line1);
    EXPECT_EQ(f->line2, c.line2);
    EXPECT_EQ(f->field, 3);
  }
  // In order: the first failing field is the one reported.
  std::optional<Failure> f = first_failure({Check::kNotBlankName, Check::kActivity, Check::kPayType},
                                           {{"JONES"}, {"Q"}, {"Q"}});
  ASSERT_TRUE(f);
  // Fields count from 1: JONES passes, Q fails as activity status in field 2, and the bad pay type
  // in field 3 is not reported.
  EXPECT_EQ(f->field, 2);
}

// The table is declared before the employee that keeps its address, so it is built first and
// destroyed last. Each test gets a new fixture and fills the record parts it needs.
class WgmrEmployee : public ::testing::Test {
 protected:
  PositionTable table_{{rl::employee_boundaries(0), rl::employee_boundaries(1), rl::employee_boundaries(2)}};
  Employee e_{&table_, {}};
};

// Year 1,000.00 earnings + 50.00 tips (flag N: left out) + 30.00 bonus,
// less 900.00 taxes: 130.00; with 1,100.00 taxes -20.00 -> 0.00.
TEST_F(WgmrEmployee, NetAmountLeavesOutIncomesNotPartOfNetPay) {
  // Only parts 1 and 2 are created; the net amount is worked out without any data in part 0.
  for (int k = 1; k <= 2; ++k) e_.parts()[static_cast<size_t>(k)] = rl::new_record(rl::employee_part_layout(k));
  e_.set_amount_cents(2, kYearBlockFirst, 100000);      // field 26
  e_.set_amount_cents(2, kYearBlockFirst + 4, 5000);    // 30: tips
  e_.set_amount_cents(2, kYearBlockFirst + 5, 3000);    // 31: income 2
  e_.set_amount_cents(2, 36, 90000);                    // federal
  // The first flag belongs to the tips in field 30, the second to field 31. With N the tips drop
  // out: 1,000.00 + 30.00 - 900.00 = 130.00; counting them would give 180.00.
  EXPECT_EQ(net_amount_cents(e_, "NYYY"), 13000);
  e_.set_amount_cents(2, 36, 110000);
  // 1,030.00 less 1,100.00 falls below zero, and the result is held at zero.
  EXPECT_EQ(net_amount_cents(e_, "NYYY"), 0) << "-20.00 -> 0";
  e_.set_amount_cents(2, 36, 113500);                   // -5.00 with tips counted: 0
  // With Y the tips count, yet 1,080.00 less 1,135.00 is still negative, so the floor applies here
  // as well.
  EXPECT_EQ(net_amount_cents(e_, "YYYY"), 0);
}

// The alternate key made from the fields matches the layout's index 2.
TEST_F(WgmrEmployee, AlternateKeyAgreesWithTheLayout) {
  // The key is built in two ways, by the employee class and by the layout, and both must agree; a
  // field added to index 2 or reordered there has to be followed in alternate_key.
  const rl::Layout& l = rl::employee_layout();
  std::string r = rl::new_record(l);
  rl::set_text(r, l, "department", "03");
  rl::set_text(r, l, "employee_code", "L020");
  rl::set_text(r, l, "part", "0");
  rl::set_text(r, l, "pay_period", "W");
  rl::set_text(r, l, "pay_type", "H");
  rl::set_text(r, l, "processing_status", "3");
  rl::set_text(r, l, "warning_code", "2");
  // The byte holds a tax record number, not the code itself: 65 is the record shown as " 1".
  rl::set_byte(r, l, "tax_code_2", 65);
  rl::set_text(r, l, "activity_status", "A");
  e_.parts()[0] = r;
  EXPECT_EQ(e_.alternate_key("03", "L020"), rl::build_key(l, r, 2));
  EXPECT_EQ(e_.tax_record(2), 65);
  // No name was set, yet 24 characters come back: get returns the field at full width.
  EXPECT_EQ(e_.get(0, kName).size(), 24u);
}

TEST(WgmrTexts, ProcessingAndFilingStatus) {
  EXPECT_EQ(processing_status_text('0'), "NW");
  EXPECT_EQ(processing_status_text('4'), "PR");
  EXPECT_EQ(processing_status_text('9'), "NP");
  // M and S are stored as B and A and turned back for display; '#' is stored as entered.
  EXPECT_EQ(stored_filing_status('M'), 'B');
  EXPECT_EQ(stored_filing_status('S'), 'A');
  EXPECT_EQ(stored_filing_status('#'), '#');
  EXPECT_EQ(shown_filing_status('B'), 'M');
  EXPECT_EQ(shown_filing_status('A'), 'S');
}

}  // namespace
}  // namespace desk::programs::wgmr
