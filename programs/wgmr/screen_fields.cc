// The field tables of screens 1, 2 and 4-6 and the moves between record
// fields and screen values.
#include "programs/wgmr/screen_fields.h"

#include "lib/format/rounding.h"

namespace desk::programs::wgmr {
namespace {

// The order of the entries is the order of entry, and first_failure() numbers the values by it.
// The first 8 must stay in front, because an employee on file enters just those.
std::vector<ScreenField> screen_1() {
  std::vector<ScreenField> v;
  for (int j = 1; j <= 8; ++j)
    v.push_back({0, j, Hold::kText,
                 j == kName ? Check::kNotBlankName : j == kSocialSecurity ? Check::kNotBlankSsn : Check::kNone});
  v.push_back({0, kActivity, Hold::kText, Check::kActivity});
  for (int j = kHireDate; j <= kHireDate + 2; ++j) v.push_back({0, j, Hold::kDate, Check::kNone});
  v.push_back({0, 13, Hold::kMoney, Check::kAmount});  // starting pay rate
  v.push_back({0, 14, Hold::kMoney, Check::kAmount});  // last raise
  return v;
}

// Left column: part 0 fields 15-29; right column: part 1 fields 30-34, the
// two Y/N settings of part 1 (56-57), part 2 fields 51 and 56 and the six
// hour fields 57-62 (58 and 61, the hours available, may be negative).
std::vector<ScreenField> screen_2() {
  // Gives 15 fields of part 0, 7 of part 1 and 8 of part 2. Their order has to match the field
  // specifications in texts 37 and 38, since values and specifications are paired by position
  // alone.
  std::vector<ScreenField> v;
  for (int j = 15; j <= 19; ++j) v.push_back({0, j, Hold::kYesNo, Check::kYesNo});
  v.push_back({0, kEicStatus, Hold::kText, Check::kEicStatus});
  v.push_back({0, kShiftCode, Hold::kText, Check::kShiftCode});
  v.push_back({0, kPayPeriod, Hold::kText, Check::kPayPeriod});
  v.push_back({0, kPayType, Hold::kText, Check::kPayType});
  v.push_back({0, 24, Hold::kMoney, Check::kAmount});            // pay rate
  v.push_back({0, 25, Hold::kHundredths, Check::kHundredths});   // standard hours
  v.push_back({0, 26, Hold::kMoney, Check::kAmount});            // draw amount
  v.push_back({0, kFederalStatus, Hold::kFilingStatus, Check::kFederalStatus});
  v.push_back({0, 28, Hold::kWhole, Check::kWhole});             // exemptions
  v.push_back({0, 29, Hold::kMoney, Check::kAmount});            // additional withholding
  for (int j = 30; j <= 34; ++j) v.push_back({1, j, Hold::kMoney, Check::kAmount});
  for (int j = 56; j <= 57; ++j) v.push_back({1, j, Hold::kYesNo, Check::kYesNo});
  v.push_back({2, 51, Hold::kMoney, Check::kAmount});
  v.push_back({2, 56, Hold::kMoney, Check::kAmount});
  for (int j = 57; j <= 62; ++j)
    v.push_back({2, j, Hold::kHundredths, j == 58 || j == 61 ? Check::kHundredthsSigned : Check::kHundredths});
  return v;
}

// 24 amounts (values 1 and 16-21, regular earnings and the deductions, may
// be negative), the weeks in hundredths, and two more amounts.
std::vector<ScreenField> figures(int part, int first, int extra_1, int extra_2) {
  // The three figure screens differ just in part, first field and the two extra fields. For screen
  // 6 first is 26, so value 1 is field 26, value 16 is field 41, value 24 is field 49 and the
  // weeks are field 50; the extras, 53 and 64, bring the list to 27 values.
  std::vector<ScreenField> v;
  for (int i = 1; i <= 24; ++i)
    v.push_back({part, first + i - 1, Hold::kMoney,
                 i == 1 || (i >= 16 && i <= 21) ? Check::kAmountSigned : Check::kAmount});
  v.push_back({part, first + 24, Hold::kHundredths, Check::kHundredths});
  v.push_back({part, extra_1, Hold::kMoney, Check::kAmount});
  v.push_back({part, extra_2, Hold::kMoney, Check::kAmount});
  return v;
}

}  // namespace

const std::vector<ScreenField>& screen_fields(int screen) {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  // Screen 3 and unknown numbers get the empty list.
  static const std::vector<ScreenField> s1 = screen_1(), s2 = screen_2(),
                                        s4 = figures(1, 1, 29, 52), s5 = figures(2, 1, 52, 63),
                                        s6 = figures(2, kYearBlockFirst, 53, 64), none;
  switch (screen) {
    case 1: return s1;
    case 2: return s2;
    case 4: return s4;
    case 5: return s5;
    case 6: return s6;
  }
  return none;
}

// Fills the one member that belongs to the field's hold and leaves the others at their defaults.
// field_refs() and store_value() pick the member by the same rule, so a new Hold needs a case in
// all three.
EntryValue load_value(const Employee& e, const ScreenField& f) {
  EntryValue v;
  switch (f.hold) {
    case Hold::kText: v.text = e.get(f.part, f.field); break;
    case Hold::kFilingStatus:
      v.text = std::string(1, shown_filing_status(e.get(f.part, f.field)[0]));
      break;
    // Anything but "Y", a blank included, loads as no; store_value() then writes it back as "N".
    case Hold::kYesNo: v.number = e.get(f.part, f.field)[0] == 'Y' ? -1 : 0; break;
    case Hold::kDate:
    case Hold::kWhole: v.number = static_cast<int16_t>(e.whole(f.part, f.field)); break;
    case Hold::kMoney: v.amount = static_cast<double>(e.amount_cents(f.part, f.field)) / 100.0; break;
    case Hold::kHundredths: v.amount = e.whole(f.part, f.field) / 100.0; break;
  }
  return v;
}

void store_value(Employee& e, const ScreenField& f, const EntryValue& v) {
  switch (f.hold) {
    case Hold::kText: e.put(f.part, f.field, v.text); break;
    case Hold::kFilingStatus:
      // An empty text is stored as a blank, since there is no first character to convert.
      e.put(f.part, f.field, std::string(1, stored_filing_status(v.text.empty() ? ' ' : v.text[0])));
      break;
    case Hold::kYesNo: e.put(f.part, f.field, v.number != 0 ? "Y" : "N"); break;
    case Hold::kDate:
    case Hold::kWhole: e.set_whole(f.part, f.field, v.number); break;
    // A double seldom holds cents exactly: 0.29 * 100 comes out just below 29, and a plain cast
    // would make it 28. Rounding brings back the whole number of cents.
    case Hold::kMoney: e.set_amount_cents(f.part, f.field, format::round_cents(v.amount)); break;
    case Hold::kHundredths:
      e.set_whole(f.part, f.field, static_cast<int>(format::round_cents(v.amount)));
      break;
  }
}

std::vector<screen::FieldRef> field_refs(const std::vector<ScreenField>& fields,
                                         std::vector<EntryValue>& values, size_t count) {
  // The references point into values, so the vector must not grow or be replaced while they are in
  // use. It needs at least as many entries as are asked for, because the loop checks count and
  // fields but not the size of values.
  std::vector<screen::FieldRef> refs;
  for (size_t i = 0; i < count && i < fields.size(); ++i) {
    EntryValue& v = values[i];
    switch (fields[i].hold) {
      case Hold::kText:
      case Hold::kFilingStatus: refs.emplace_back(&v.text); break;
      case Hold::kYesNo:
      case Hold::kDate:
      case Hold::kWhole: refs.emplace_back(&v.number); break;
      case Hold::kMoney:
      case Hold::kHundredths: refs.emplace_back(&v.amount); break;
    }
  }
  return refs;
}

// Stops at the first failure, so the operator gets one message at a time. The number in it lets
// the caller put the cursor back on that field.
std::optional<Failure> first_failure(const std::vector<ScreenField>& fields,
                                     const std::vector<EntryValue>& values, size_t count,
                                     bool eic_refused) {
  for (size_t i = 0; i < count && i < fields.size() && i < values.size(); ++i) {
    const EntryValue& v = values[i];
    const int number = static_cast<int>(i) + 1;
    if (auto f = check_value(fields[i].check, {v.text, v.amount, v.number}, number)) return f;
    // The value's own check comes first, then the credit refusal. The limit of 0.001 lets a zero
    // pass while one cent, 0.01, is already refused.
    if (eic_refused && number == static_cast<int>(kEicValue) && v.amount > 0.001)
      return Failure{number, eic_refusal_line1(), eic_refusal_line2()};
  }
  return std::nullopt;
}

}  // namespace desk::programs::wgmr
