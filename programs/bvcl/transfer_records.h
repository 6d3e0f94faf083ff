// The 46-character records of the G/L transfer file APGLT.D.
#pragma once

#include <string>

#include "programs/bvcl/period_rules.h"

namespace desk::programs::bvcl {

// Record 1 as first written: "A" at 7, the period ending date at 40-41,
// the rest blanks; the count goes into 1-6 at the end (with_count).
std::string transfer_template(int period_end_day);
// Record 1 with the number of entries right-aligned in positions 1-6.
std::string with_count(std::string header, int entries);
// An entry: the template with the account (with five-digit accounts,
// characters 2-6 of a distribution account, left-aligned, position 6
// blank; system-generated accounts whole), the description at 16-39 and
// the amount packed at 42-46.
std::string transfer_entry(const std::string& templ, const GlEntry& entry, bool six_digit_accounts);

}  // namespace desk::programs::bvcl
