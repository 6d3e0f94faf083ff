// The "FA" record's option fields and the validation rules of HXNW.
#include "programs/hxnw/options.h"

#include <cstdio>

#include "lib/fixed_assets/fiscal_year.h"
#include "lib/fixed_assets/system_record.h"
#include "lib/format/calendar.h"
#include "lib/format/text.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/fa_layouts.h"

namespace desk::programs::hxnw {
namespace {

namespace rl = desk::records;
namespace fa = desk::fixed_assets;

// Only an exact "Y" counts as yes; a blank or a lower-case "y" reads as 0, and place_options then
// writes it back as "N".
int16_t yes(const std::string& rec, const char* field) {
  return rl::get_text(rec, rl::fa_system_layout(), field) == "Y" ? -1 : 0;
}

int number(const std::string& rec, const char* field) { return fa::fa_number(rec, field); }

// The width is a minimum: 7 in width 3 gives "007", while a longer number is written whole.
std::string zero_filled(int v, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", width, v);
  return buf;
}

// Pads on the left, so 2 in width 2 gives " 2"; a number that already fills the width is returned
// uncut.
std::string right_aligned(int v, int width) {
  std::string s = std::to_string(v);
  return s.size() >= static_cast<size_t>(width) ? s : std::string(width - s.size(), ' ') + s;
}

void put(std::string& rec, const char* field, const std::string& value) {
  rl::set_text(rec, rl::fa_system_layout(), field, value);
}

const char* yn(int16_t v) { return v != 0 ? "Y" : "N"; }

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

std::string upper(const std::string& s) { return format::to_upper(s); }

}  // namespace

FaOptions read_options(const std::string& fa_record) {
  std::string rec = fa_record;
  // A short record is padded to its full length first, so that fields past its end read as blanks;
  // the caller's string is not touched.
  rec.resize(rl::kFaSystemRecordLength, ' ');
  const rl::Layout& l = rl::fa_system_layout();
  FaOptions o;
  std::string path = rl::get_text(rec, l, "data_path");
  o.data_path = path.substr(0, path.find(' '));
  o.controller_field = rl::get_text(rec, l, "controller_password");
  o.operator_field = rl::get_text(rec, l, "operator_password");
  o.force_control_report = yes(rec, "force_control_report");
  o.allow_changes = yes(rec, "allow_changes");
  o.last_month = static_cast<int16_t>(number(rec, "fiscal_year_last_month"));
  o.tax_financial_same = yes(rec, "tax_financial_same");
  o.section_179_financial = yes(rec, "section_179_financial");
  o.use_optional_tax = yes(rec, "use_optional_tax");
  o.convention = static_cast<int16_t>(number(rec, "depreciation_convention"));
  o.department_in_gl = yes(rec, "department_in_gl");
  o.first_business_month = static_cast<int16_t>(number(rec, "first_business_month"));
  o.first_accounting_year = static_cast<int16_t>(number(rec, "first_accounting_year"));
  o.last_depreciation_year = static_cast<int16_t>(number(rec, "last_depreciation_year"));
  o.report_to_gl = yes(rec, "report_to_gl");
  o.incorporated = yes(rec, "incorporated");
  o.gl_transfer_date = number(rec, "gl_transfer_ending_date");
  return o;
}

// The counterpart of read_options, except that the data path and the transfer date are not written
// and keep what the record holds. Months go out zero-filled ("007"), the convention and the years
// right-aligned (87 as " 87").
void place_options(const FaOptions& o, std::string* fa_record) {
  std::string& rec = *fa_record;
  rec.resize(rl::kFaSystemRecordLength, ' ');
  put(rec, "controller_password", o.controller_field);
  put(rec, "operator_password", o.operator_field);
  put(rec, "force_control_report", yn(o.force_control_report));
  put(rec, "allow_changes", yn(o.allow_changes));
  put(rec, "fiscal_year_last_month", zero_filled(o.last_month, 3));
  put(rec, "tax_financial_same", yn(o.tax_financial_same));
  put(rec, "section_179_financial", yn(o.section_179_financial));
  put(rec, "use_optional_tax", yn(o.use_optional_tax));
  put(rec, "depreciation_convention", right_aligned(o.convention, 2));
  put(rec, "department_in_gl", yn(o.department_in_gl));
  put(rec, "first_business_month", zero_filled(o.first_business_month, 3));
  put(rec, "first_accounting_year", right_aligned(o.first_accounting_year, 3));
  put(rec, "last_depreciation_year", right_aligned(o.last_depreciation_year, 3));
  put(rec, "report_to_gl", yn(o.report_to_gl));
  put(rec, "incorporated", yn(o.incorporated));
}

// The rules run in order and the first failure is returned. The month is known to be 1-12 before
// it is handed to current_fiscal_year.
std::optional<Invalid> check_fiscal_screen(const FaOptions& o, int run_day) {
  if (o.last_month < 1 || o.last_month > 12) return Invalid{"INVALID LAST MONTH OF FISCAL YEAR", 1};
  if (o.convention < 1 || o.convention > 3) return Invalid{"INVALID DEPRECIATION CONVENTION (1-3)", 5};
  if (o.first_business_month < 1 || o.first_business_month > 12)
    return Invalid{"INVALID FIRST BUSINESS MONTH", 7};
  // Two-digit years of the whole window 1950-2049.
  if (o.first_accounting_year < 0 || o.first_accounting_year > 99)
    return Invalid{"INVALID FIRST ACCOUNTING YEAR", 8};
  // An empty result shares the message of the range test, and that return is what allows fy to be
  // dereferenced further down.
  auto fy = fa::current_fiscal_year(o.last_depreciation_year, o.last_month);
  if (o.last_depreciation_year < 0 || o.last_depreciation_year > 99 || !fy)
    return Invalid{"INVALID LAST DEPRECIATION YEAR", 9};
  // Full years are compared because two-digit ones wrap at the century. A last year one below the
  // first accounting year passes: first 0 (2000) accepts 99 (1999), but 98 (1998) is refused.
  if (format::full_year(o.last_depreciation_year) < format::full_year(o.first_accounting_year) - 1)
    return Invalid{"LAST DEPRECIATION YEAR PRECEDES FIRST ACCOUNTING YEAR", 9};
  // Both ends are included, so a transfer date equal to previous_end passes as well.
  if (o.gl_transfer_date < fy->previous_end || o.gl_transfer_date > fy->current_end)
    return Invalid{"GL TRANSFER DATE MUST BE IN THE CURRENT FISCAL YEAR", 1};
  // The transfer date itself is not editable here: the cursor goes to the
  // last field, the year that decides the fiscal year.
  if (o.gl_transfer_date > run_day) return Invalid{"INVALID GL TRANSFER DATE", 9};
  return std::nullopt;
}

std::optional<Invalid> check_class_row(fa::ClassTable& table, int slot) {
  fa::AssetClass& c = table[static_cast<size_t>(slot)];
  for (std::string* s : {&c.code, &c.description})
    for (char& ch : *s)
      if (ch == '"') ch = ' ';
  if (c.unused()) return std::nullopt;
  // Only this copy is upper-cased; the table keeps the code as typed.
  std::string code = upper(c.code);
  if (code == "ALL   " || code == "END   ") return Invalid{"INVALID CLASS CODE", 1};
  // Past this test the code is not blank, so a slot with a blank code cannot be taken for a
  // duplicate.
  if (blank(c.code)) return Invalid{"CLASS CODE IS A MANDATORY FIELD", 1};
  // Codes are compared in upper case, as "ALL" and "END" are: "equip"
  // would otherwise stand beside "EQUIP" as a second class.
  for (int i = 0; i < fa::kClassSlots; ++i)
    if (i != slot && upper(table[static_cast<size_t>(i)].code) == code)
      return Invalid{"CLASS " + code + " ON FILE.  CANNOT ADD", 1};
  if (blank(c.type)) return Invalid{"PROPERTY TYPE IS A MANDATORY FIELD", 3};
  if (c.type.size() != 1 || fa::kPropertyTypes.find(c.type[0]) == std::string_view::npos)
    return Invalid{"INVALID PROPERTY TYPE", 3};
  return std::nullopt;
}

std::optional<Invalid> check_class_screen(const fa::ClassTable& table) {
  for (const fa::AssetClass& c : table)
    if (!c.unused()) return std::nullopt;
  return Invalid{"CLASS CODE IS A MANDATORY FIELD", 1};
}

// Zero means no account and passes. With six digits, 1234 becomes 123400, 123456 stays, and 999 or
// 12345 is refused; with five, 123 becomes 12300, 12345 stays, and 99 or 1234 is refused. A
// normalised number comes back unchanged, so a row can be checked repeatedly.
std::optional<int32_t> normalise_account(int32_t a, bool six_digit) {
  if (a == 0) return 0;
  if (a < 0) return std::nullopt;
  if (six_digit) {
    if (a <= 999 || (a >= 10000 && a <= 99999) || a > 999999) return std::nullopt;
    return a <= 9999 ? a * 100 : a;  // a main account without department
  }
  if (a <= 99 || (a >= 1000 && a <= 9999) || a > 99999) return std::nullopt;
  return a <= 999 ? a * 100 : a;
}

std::optional<Invalid> check_gl_row(fa::ClassTable& table, int slot, bool six_digit) {
  fa::AssetClass& c = table[static_cast<size_t>(slot)];
  // A type "L" row is accepted as it stands: its percentages and accounts are not tested, and the
  // accounts are not normalised.
  if (c.type == "L") return std::nullopt;
  const int pct_field[3] = {1, 3, 5};
  // step_gl_interface zeroes the unused slots beforehand, so a value found here was typed on this
  // screen.
  if (c.unused()) {
    bool any = c.accumulated_account != 0 || c.loss_account != 0 || c.gain_account != 0;
    for (int k = 0; k < 3; ++k)
      any = any || c.percent[static_cast<size_t>(k)] != 0 || c.expense_account[static_cast<size_t>(k)] != 0;
    if (any) return Invalid{"CLASS CODE EMPTY. CANNOT USE FIELDS", 1};
    return std::nullopt;
  }
  // The range test comes before the sum; otherwise 150, -50 and 0 would pass as a total of 100.
  for (int k = 0; k < 3; ++k)
    if (c.percent[static_cast<size_t>(k)] > 100 || c.percent[static_cast<size_t>(k)] < 0)
      return Invalid{"INVALID  % (0 - 100)", pct_field[k]};
  if (c.percent[0] + c.percent[1] + c.percent[2] != 100)
    return Invalid{"GL EXPENSE DISTRIBUTION MUST TOTAL 100%", 1};
  // Comparing the two zero tests catches either half missing: 60/40/0 needs accounts 1 and 2, and
  // a third account beside the 0 sends the cursor to field 5.
  for (int k = 0; k < 3; ++k)
    if ((c.percent[static_cast<size_t>(k)] == 0) != (c.expense_account[static_cast<size_t>(k)] == 0))
      return Invalid{"MUST SPECIFY BOTH ACCOUNT AND %", pct_field[k]};
  if (c.accumulated_account == 0) return Invalid{"GL CREDIT ACCOUNTS ARE MANDATORY FIELDS", 7};
  if (c.loss_account == 0) return Invalid{"GL CREDIT ACCOUNTS ARE MANDATORY FIELDS", 8};
  if (c.gain_account == 0) return Invalid{"GL CREDIT ACCOUNTS ARE MANDATORY FIELDS", 9};
  // Pointers let the loop write each normalised number back into the table. An expense account of
  // 0 passes, its percentage being 0 by the rule above. If a later account fails, the earlier ones
  // stay normalised.
  int32_t* accounts[6] = {&c.expense_account[0], &c.expense_account[1], &c.expense_account[2],
                          &c.accumulated_account, &c.loss_account, &c.gain_account};
  const int account_field[6] = {2, 4, 6, 7, 8, 9};
  for (int k = 0; k < 6; ++k) {
    auto n = normalise_account(*accounts[k], six_digit);
    if (!n) return Invalid{"INVALID GL ACCOUNT", account_field[k]};
    *accounts[k] = *n;
  }
  return std::nullopt;
}

// The field is the index plus one: a bad third percentage, method 11, returns field 3.
std::optional<Invalid> check_db_percentages(const std::array<int16_t, 5>& percent) {
  for (int k = 0; k < 5; ++k)
    if (percent[static_cast<size_t>(k)] < 1 || percent[static_cast<size_t>(k)] > 255)
      return Invalid{"INVALID DECLINING BALANCE % (1 - 255)", k + 1};
  return std::nullopt;
}

// The unused date is refused, but the offered date passes even when it is not later than row 1's,
// because step_limitations puts it there itself.
std::optional<Invalid> check_limit_row(const fa::AutoLimitRow& row2, int row1_date) {
  if (row2.date == fa::kUnusedLimitDate) return Invalid{"INVALID EFFECTIVE DATE", 1};
  if (row2.date != fa::kOfferedLimitDate && row2.date <= row1_date)
    return Invalid{"INVALID EFFECTIVE DATE - DATE MUST BE GREATER THAN PREVIOUS DATE[M0301] ENTERED", 1};
  if (row2.first_year_cents < 0) return Invalid{"INVALID FIRST YEAR DEPRECIATION", 2};
  if (row2.remaining_years_cents < 0) return Invalid{"INVALID REMAINING YEARS DEPRECIATION", 3};
  if (row2.itc_cents < 0) return Invalid{"INVALID ITC LIMITATION", 4};
  return std::nullopt;
}

// Used both for a new password and for the one typed at the prompt, so the two are compared in the
// same form. For example, ab"c becomes AB C followed by four blanks.
std::string normalise_password(std::string typed) {
  for (char& c : typed)
    if (c == '"') c = ' ';
  typed = upper(typed);
  typed.resize(8, ' ');
  return typed;
}

}  // namespace desk::programs::hxnw
