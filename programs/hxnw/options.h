// HXNW's working values: positions 63-100 of the "FA" system record in
// typed form, and the validation rules of the screens, each returning the
// message and the field the cursor goes back to.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "lib/fixed_assets/class_file.h"
#include "lib/fixed_assets/tax_tables.h"

namespace desk::programs::hxnw {

// Yes/no values as the Y fields hold them: -1 yes, 0 no.
struct FaOptions {
  // The record's password fields as read: blank, the password-store marker,
  // or (older data) a password in clear, never shown.
  std::string controller_field = std::string(8, ' ');
  std::string operator_field = std::string(8, ' ');
  int16_t force_control_report = 0, allow_changes = 0, tax_financial_same = 0,
          section_179_financial = 0, use_optional_tax = 0, department_in_gl = 0, report_to_gl = 0,
          incorporated = 0;
  int16_t last_month = 12, convention = 1, first_business_month = 1;
  int16_t first_accounting_year = 0, last_depreciation_year = 0;  // two-digit years
  int gl_transfer_date = 0;  // day number (positions 101-106, kept as read)
  std::string data_path;     // positions 3-32 cut at the first blank
};

FaOptions read_options(const std::string& fa_record);
// Writes positions 63-100 of the record from the values (the password
// fields as they stand in `options`); the rest of the record is kept.
void place_options(const FaOptions& options, std::string* fa_record);

// A failed rule: its message, and the field (from 1) the cursor goes back to.
struct Invalid {
  std::string message;
  int field = 1;
};

// Screen 2, rules in their order; run_day is the run date's day number.
std::optional<Invalid> check_fiscal_screen(const FaOptions& o, int run_day);

// Screen 3, one row (slot 0-7): double quotes in code and description
// become blanks first (in the table).
std::optional<Invalid> check_class_row(fixed_assets::ClassTable& table, int slot);
// Screen 3 accepted: at least one slot in use.
std::optional<Invalid> check_class_screen(const fixed_assets::ClassTable& table);

// Screen 4, one row: fields 1-9 are pct 1, account 1, pct 2, account 2,
// pct 3, account 3, accumulated depreciation, loss, gain. Accounts are
// normalised in place (four digits x 100 for six-digit companies, three
// digits x 100 for five-digit ones).
std::optional<Invalid> check_gl_row(fixed_assets::ClassTable& table, int slot, bool six_digit);
// One account number: the normalised number, or nullopt when rejected.
std::optional<int32_t> normalise_account(int32_t account, bool six_digit);

// Screen 5: the five percentages of methods 9-13, each 1-255.
std::optional<Invalid> check_db_percentages(const std::array<int16_t, 5>& percent);

// Screen 6: row 2 of the limitation table against row 1's date. Fields:
// 1 date, 2 first year, 3 remaining years, 4 ITC.
std::optional<Invalid> check_limit_row(const fixed_assets::AutoLimitRow& row2, int row1_date);

// Passwords as HXNW keeps them: double quotes to blanks, a-z upper-cased,
// blank-padded or cut to 8.
std::string normalise_password(std::string typed);

}  // namespace desk::programs::hxnw
