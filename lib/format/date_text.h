// The 8-character date text "MM/DD/YY" put together from its parts. Day
// numbers and their conversion both ways are the screen service's
// (services/screen/dates.h); this only lays out month, day and year.
#pragma once

#include <string>

namespace desk::format {

// A number 0-99 as two digits with a leading zero ("07"); other numbers
// keep their last two digits (2049 -> "49", -3 -> "03").
std::string two_digits(int n);

// "MM/DD/YY" of a month, day and year (full or two-digit: 1986 and 86 both
// give "86"). The parts are not checked: 02/30 is laid out as it is.
std::string date_text(int month, int day, int year);

}  // namespace desk::format
