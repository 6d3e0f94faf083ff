// Start-up of the fixed-asset programs: the company file's header ("CO":
// company name, account-number size) and the fixed-asset system record
// ("FA") read through the keyed-file access, and the data directory
// checked. The failures and their messages are the same in every program.
#pragma once

#include <string>

#include "lib/fixed_assets/keyed_access.h"
#include "services/dos/drives.h"

namespace desk::fixed_assets {

// The channel the company file is read on at start-up.
inline constexpr int kCompanyChannel = 1;

enum class StartUp {
  kRead,
  kNoCompanyFile,    // "COMPANY FILE FOR " + company + " NOT FOUND"
  kNoHeader,         // "COMPANY FILE HEADER FOR " + company
  kNoSystemRecord,   // "FIXED ASSETS SYSTEM RECORD NOT FOUND "
  kNoDataDirectory,  // "UNABLE TO FIND DATA FILES "
};

// The message the program shows for a failed start-up ("" for kRead).
std::string start_up_message(StartUp outcome, const std::string& company);

struct FaSystem {
  std::string company_name;       // "CO" positions 3-27, trailing blanks removed
  bool six_digit_accounts = false;  // "CO" position 115 is "6"
  std::string record;             // the "FA" record as read, 128 characters
  std::string data_path;          // positions 3-32 up to the first blank
  int last_month = 12;            // last month of the fiscal year
  int last_depreciation_year = 0;  // two-digit year
  bool use_optional_tax = false;
};

// Opens COMPANY.D + company on kCompanyChannel, reads "CO" and "FA", closes
// it and checks the data directory (a drive alone, "C:", always exists).
// Errors other than a missing file or record go to the error trap.
StartUp read_fa_system(KeyedAccess& access, dos::Drives& drives, const std::string& company,
                       FaSystem* out);

// A number field of the "FA" record as written there (" 86", "012").
int fa_number(const std::string& fa_record, const char* field);

}  // namespace desk::fixed_assets
