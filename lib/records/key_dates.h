// The six-digit YYMMDD form of a date field used inside keys.
#pragma once

#include <string>

namespace desk::records {

// The calendar's "YYMMDD" of a day number (03/15/86 -> "860315");
// "000000" for a day outside the two-digit window.
std::string yymmdd_of_day(int day);

}  // namespace desk::records
