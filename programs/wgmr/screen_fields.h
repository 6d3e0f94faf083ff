// The entry fields of employee maintenance's screens 1, 2 and 4-6: which
// record part and field each one edits, how its value is held while it is
// entered, and the check it must pass. Screen 3 (tax-code rows and
// deductions) is entered row by row and has its own steps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lib/screen/ui.h"
#include "programs/wgmr/employee.h"
#include "programs/wgmr/validation.h"
#include "services/screen/screen_service.h"

namespace desk::programs::wgmr {

// How a field's value is held on the screen.
enum class Hold {
  kText,          // A field: the field's characters
  kYesNo,         // Y field over a stored "Y" / "N"
  kDate,          // D field over a 2-byte day number
  kMoney,         // Q field over a 4-character money field
  kHundredths,    // Q field over hundredths in a 2-byte whole number
  kWhole,         // N field over a 2-byte whole number
  kFilingStatus,  // A field: "B" shown as "M", "A" as "S"; stored back likewise
};

struct ScreenField {
  int part;
  int field;
  Hold hold;
  Check check;
};

// The fields of screen 1, 2, 4, 5 or 6 in entry order (screen 1: all 14,
// as a new employee enters them).
const std::vector<ScreenField>& screen_fields(int screen);
// Screen 1 of an employee on file enters only its first 8 fields.
inline constexpr size_t kScreen1FieldsOnFile = 8;
// Value 9 of screens 5-6 (the earned-income credit) and the EIC status.
inline constexpr size_t kEicValue = 9;

// One value while it is on the screen.
struct EntryValue {
  int16_t number = 0;  // Y (-1 yes, 0 no), D, N fields
  double amount = 0;   // Q fields
  std::string text;    // A fields
};

EntryValue load_value(const Employee& e, const ScreenField& f);
void store_value(Employee& e, const ScreenField& f, const EntryValue& v);

// The variables of screen_entry for the first `count` values.
std::vector<screen::FieldRef> field_refs(const std::vector<ScreenField>& fields,
                                         std::vector<EntryValue>& values, size_t count);

// The first failing value of a screen (field numbers from 1, in entry
// order); `eic_refused` adds the earned-income-credit refusal of value 9.
std::optional<Failure> first_failure(const std::vector<ScreenField>& fields,
                                     const std::vector<EntryValue>& values, size_t count,
                                     bool eic_refused);

}  // namespace desk::programs::wgmr
