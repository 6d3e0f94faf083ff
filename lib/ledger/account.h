// The ledger's account, budget and department records as the programs work
// on them, read from and placed into their fixed positions.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "lib/records/layouts/gl_layouts.h"

namespace desk::ledger {

struct GlAccount {
  std::string number = std::string(6, ' ');       // six digits
  std::string description = std::string(25, ' ');
  char type = ' ';                                 // '1'..'9'
  char master_dept = ' ';                          // 'M', 'D' or ' '
  std::string group_end = std::string(6, ' ');
  char balance_column = '0';                       // '0'..'3'
  std::array<int64_t, records::kGlFiscalPeriods> periods{};  // cents
  int64_t prior_year_to_last_period = 0;                      // cents

  // True when any amount is not zero (an active account is not deleted).
  bool active() const;
  // A department account's department: its last two digits.
  std::string department() const { return number.substr(4, 2); }
  // Its master account: the same number ending in "00".
  std::string master_number() const { return number.substr(0, 4) + "00"; }
};

struct GlBudget {
  std::string number = std::string(6, ' ');
  std::array<int64_t, records::kGlBudgetPeriods> periods{};  // cents

  bool active() const;
};

struct GlDepartment {
  std::string number = std::string(2, ' ');
  std::string name = std::string(24, ' ');
};

GlAccount read_account(const std::string& record);
// A complete record: zero bytes, every field in place.
std::string account_record(const GlAccount& account);
GlBudget read_budget(const std::string& record);
std::string budget_record(const GlBudget& budget);
GlDepartment read_department(const std::string& record);
std::string department_record(const GlDepartment& department);

// An account number as the files key it: digits, right-aligned in six
// places with leading zeros ("4010" -> "004010"); "" when not all digits or
// more than six of them.
std::string normal_account_number(const std::string& typed);

}  // namespace desk::ledger
