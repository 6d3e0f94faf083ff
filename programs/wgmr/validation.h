// The field checks of employee maintenance: after a screen is entered each
// field is checked in order; the first failure gives the message window's
// two lines and the field to put the cursor back on.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace desk::programs::wgmr {

enum class Check {
  kNone,
  kNotBlankName,     // "Employee Name." / "Name may not be blank."
  kNotBlankSsn,      // "Social Security Number." / "Field may not be blank."
  kActivity,         // A I
  kAmount,           // an amount, not negative
  kAmountSigned,     // any amount
  kYesNo,            // stored Y/N, entered as a yes/no field: always valid
  kEicStatus,        // N T U
  kShiftCode,        // 1 2 3
  kPayPeriod,        // W S B M
  kPayType,          // H S D C
  kFederalStatus,    // A B M S * ! @ # &
  kWhole,            // whole number, not negative
  kHundredths,       // hundredths in a 2-byte number: 0 .. 320.00
  kHundredthsSigned, // -320.00 .. 320.00
};

// One entered value: text for A fields, `amount` (dollars) for Q fields,
// `whole` for N fields.
struct Entered {
  std::string text;
  double amount = 0;
  int whole = 0;
};

struct Failure {
  int field;          // 1-based position in the screen's field list
  std::string line1;  // "INVALID " + the field's text
  std::string line2;  // may be empty
};

// The failure of one check, if any.
std::optional<Failure> check_value(Check check, const Entered& value, int field);
// The first failing field of a screen, in order.
std::optional<Failure> first_failure(const std::vector<Check>& checks,
                                     const std::vector<Entered>& values);

// The refusal of an earned-income-credit amount for an employee not
// eligible (screens 5-6, value 9), and of a tax code.
std::string eic_refusal_line1();
std::string eic_refusal_line2();
std::string tax_code_refusal(const std::string& entered_code);
// The filing-status message for a tax code: line 2 lists the letters,
// each followed by ", " ("(blank) or *" for a code without letters).
Failure filing_status_refusal(int field, const std::string& letters);

}  // namespace desk::programs::wgmr
