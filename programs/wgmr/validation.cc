// Messages and rules of the field checks.
#include "programs/wgmr/validation.h"

#include <cmath>

#include "lib/format/rounding.h"
#include "lib/records/number_fields.h"

namespace desk::programs::wgmr {
namespace {

// Turns the values entered on a screen into either nothing or the first failure found, which
// carries a 1-based field number and up to two message lines. Control runs from the screen-wide
// loop to a switch that picks one rule per field, and the rules share small helpers for letter
// lists, blanks and money ranges. Amounts are rounded to whole cents or hundredths before they are
// compared, so limits are tested on integers. The refusals at the end only build messages; the
// caller decides when they apply. No state is kept between calls.
constexpr const char* kInvalid = "INVALID ";
constexpr const char* kNegative = "number, a negative number is not allowed here.";
constexpr const char* kTooLarge = "number, number may not be larger than 320.00.";
constexpr const char* kTooSmall = "number, number may not be smaller than -320.00.";
// 320.00 counted in hundredths, which stays below 32767, the most a signed 2-byte number holds.
// The two limit messages spell out the same figure, so change them together.
constexpr int kHundredthsLimit = 32000;
// A money field's range: a ten-character amount field can take more.
constexpr const char* kTooLargeMoney = "number, number may not be larger than 21,474,836.47.";
constexpr const char* kTooSmallMoney = "number, number may not be smaller than -21,474,836.48.";
// The second line of the federal filing-status message is wider than the
// message window (69 columns): it goes on the next row at the place where
// its blanks would have wrapped it.
constexpr const char* kFederalStatusLine2 =
    "(*)No Federal, (!)No Fed or FICA (#)Fed, No FICA Single,[R]"
    "(@)Fed, No FICA Married, (&)No Fed, Fica, Futa";

// Puts the shared prefix, with its trailing space, before the text; callers pass only what follows
// "INVALID ".
Failure fail(int field, const std::string& text, const std::string& line2 = "") {
  return {field, kInvalid + text, line2};
}

// Looks at the first character only: with "AI", both "A" and "AX" pass, while "a", a leading blank
// and an empty text fail.
bool one_of(const std::string& t, const char* letters) {
  return t.size() >= 1 && t[0] != '\0' && std::string(letters).find(t[0]) != std::string::npos;
}

// Both limits are themselves allowed, as only values beyond them fail.
std::optional<Failure> money_range_failure(double amount, int field) {
  const int64_t cents = format::round_cents(amount);
  if (cents > records::kMoneyMaxCents) return fail(field, kTooLargeMoney);
  if (cents < records::kMoneyMinCents) return fail(field, kTooSmallMoney);
  return std::nullopt;
}

// An empty text counts as blank too, because the search then finds no character other than a
// space.
bool blank(const std::string& t) { return t.find_first_not_of(' ') == std::string::npos; }

}  // namespace

std::optional<Failure> check_value(Check check, const Entered& v, int field) {
  switch (check) {
    case Check::kNone:
    case Check::kYesNo:
      return std::nullopt;
    case Check::kAmountSigned:
      return money_range_failure(v.amount, field);
    case Check::kNotBlankName:
      if (blank(v.text)) return fail(field, "Employee Name.", "Name may not be blank.");
      return std::nullopt;
    case Check::kNotBlankSsn:
      if (blank(v.text)) return fail(field, "Social Security Number.", "Field may not be blank.");
      return std::nullopt;
    case Check::kActivity:
      if (!one_of(v.text, "AI"))
        return fail(field, "Activity Status.  Valid entries are:", "(A)ctive and (I)nactive.");
      return std::nullopt;
    case Check::kAmount:
      // The sign is tested after rounding, so -0.004 becomes 0 and passes, while -0.01 is refused.
      if (format::round_cents(v.amount) < 0) return fail(field, kNegative);
      return money_range_failure(v.amount, field);
    case Check::kEicStatus:
      if (!one_of(v.text, "NTU"))
        return fail(field, "EIC Status.  Valid entries:",
                    "(N)ot Eligible, (U) - One W5 Form, and (T) - Two W5 Forms");
      return std::nullopt;
    case Check::kShiftCode:
      if (!one_of(v.text, "123"))
        return fail(field, "Shift Code.  Valid entries are:",
                    "(1) - Shift 1, (2) - Shift 2, and (3) - Shift 3");
      return std::nullopt;
    case Check::kPayPeriod:
      if (!one_of(v.text, "WSBM"))
        return fail(field, "Pay Period.  Valid entries:",
                    "(W)eekly, (S)emi-Monthly, (B)i-Weekly, and (M)onthly");
      return std::nullopt;
    case Check::kPayType:
      if (!one_of(v.text, "HSDC"))
        return fail(field, "Pay Type.  Valid entries:",
                    "(H)ourly, (S)alary, (D)raw, and (C)ommission");
      return std::nullopt;
    case Check::kFederalStatus:
      if (!one_of(v.text, "ABMS*!@#&"))
        return fail(field, "Federal Filing Status.  Valid entries:  (M)arried, (S)ingle",
                    kFederalStatusLine2);
      return std::nullopt;
    case Check::kWhole:
      if (v.whole < 0) return fail(field, kNegative);
      return std::nullopt;
    case Check::kHundredths:
    case Check::kHundredthsSigned: {
      int64_t h = format::round_cents(v.amount);
      if (h > kHundredthsLimit) return fail(field, kTooLarge);
      // Tested before the lower limit, so -400.00 gives the negative-number message in an unsigned
      // field and the -320.00 message in a signed one.
      if (h < 0 && check == Check::kHundredths) return fail(field, kNegative);
      if (h < -kHundredthsLimit) return fail(field, kTooSmall);
      return std::nullopt;
    }
  }
  return std::nullopt;
}

std::optional<Failure> first_failure(const std::vector<Check>& checks,
                                     const std::vector<Entered>& values) {
  // Stops at the end of the shorter list, so a check without a value is not run. Index 0 is
  // reported as field 1.
  for (size_t i = 0; i < checks.size() && i < values.size(); ++i)
    if (auto f = check_value(checks[i], values[i], static_cast<int>(i) + 1)) return f;
  return std::nullopt;
}

std::string eic_refusal_line1() { return "INVALID EIC Payment.  The employee is not eligible for EIC"; }
std::string eic_refusal_line2() {
  return "(EIC Status N on the second screen); the amount must be 0.00.";
}

std::string tax_code_refusal(const std::string& entered_code) {
  // The conversion to std::string is needed because two character pointers cannot be joined with
  // +.
  return std::string(kInvalid) + "TAX CODE " + entered_code;
}

Failure filing_status_refusal(int field, const std::string& letters) {
  std::string list;
  // The separator also follows the last letter: "MS" gives "M, S, ".
  for (char c : letters) list += std::string(1, c) + ", ";
  // A code without letters takes a blank or "*"; an empty line would not
  // say what to type.
  if (letters.empty()) list = "(blank) or *";
  return fail(field, "Filing Status.  Valid entries:", list);
}

}  // namespace desk::programs::wgmr
