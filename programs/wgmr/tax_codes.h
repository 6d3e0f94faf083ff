// Tax codes of the employee's tax-code rows: the entered 2-character code
// to its tax-file record, the record back to the code shown, and the
// filing statuses a tax record accepts.
#pragma once

#include <optional>
#include <string>

namespace desk::programs::wgmr {

// The code at pair j (from 1) of the list selects record j + 4; any other
// code must be a number 1..96 and selects record code + 64. nullopt for
// anything else. ("0 " clears the row: the caller tests it first.)
std::optional<int> tax_record_of(const std::string& code, const std::string& code_list);
// The code shown for a record: its pair of the list below 65, else the
// number (record - 64) right-aligned in 2 characters; "  " for 0.
std::string tax_code_shown(int record, const std::string& code_list);
// Whether a tax record (192 characters) accepts the filing status: "*"
// always; a record with count 0 (byte 58) blank or "*"; else one of the
// letters from position 59.
bool filing_status_valid(const std::string& tax_record, char status);
std::string filing_status_letters(const std::string& tax_record);
// True when the record is a defined code (first byte not character 0).
bool tax_record_defined(const std::string& tax_record);

}  // namespace desk::programs::wgmr
