// Day numbers and 8-character dates "MM/DD/YY" in the window 1950-2049
// (the library calendar, lib/format/calendar.h, under the service names).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace desk::screen {

// Day 0 is 01/01/50; the last day of the window, 12/31/49 (year 2049), is
// day 36524. Day numbers are unsigned 16-bit values in records; 18261 is
// 12/31/99.
inline constexpr int32_t kFirstDay = 0;
inline constexpr int32_t kLastDay = 36524;

// Two-digit year of the window (50-99 = 1950-1999, 00-49 = 2000-2049) to
// the full year.
int full_year(int two_digit_year);

// True when the full year is a leap year of the Gregorian calendar.
bool is_leap_year(int year);

// Day number of month/day/two-digit year; nullopt for an impossible date
// (month 0 or 13, day 0, 02/29 outside a leap year, 04/31, ...).
std::optional<int32_t> days_from_mdy(int month, int day, int two_digit_year);

// Day number of an 8-character date "MM/DD/YY". Also accepted, because
// operators type them: "MMDDYY" (6 digits). nullopt for anything else or an
// impossible date.
std::optional<int32_t> date_text_to_days(std::string_view text);

// "MM/DD/YY" of a day number; nullopt outside kFirstDay..kLastDay.
std::optional<std::string> days_to_date_text(int32_t days);

struct Mdy {
  int month;
  int day;
  int year;  // full year, 1950-2049
};
// Month, day and full year of a day number; nullopt outside the window.
std::optional<Mdy> days_to_mdy(int32_t days);

}  // namespace desk::screen
