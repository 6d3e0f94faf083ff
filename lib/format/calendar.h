// The calendar of the suite: day numbers (day 0 = 01/01/50) and dates in
// the window 1950-2049, and the date arithmetic the programs need: days in
// a month, adding days and months, month, quarter and fiscal-year bounds,
// the eighth-month periods of the payroll tax deposits, the YYMMDD form of
// keys, and "the N-th of next month". Pure functions; the screen service's
// date conversions call these.
//
// Day numbers are unsigned 16-bit values in records. Functions that could
// leave the window return std::nullopt there instead of a wrong date.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace desk::format {

inline constexpr int32_t kFirstDay = 0;      // 01/01/50
inline constexpr int32_t kLastDay = 36524;   // 12/31/49 (year 2049)
inline constexpr int32_t kOpenEndDay = 18261;  // 12/31/99, the open end of date ranges
inline constexpr int kFirstYear = 1950;
inline constexpr int kLastYear = 2049;

// A calendar date with the full year.
struct Date {
  int year = kFirstYear;
  int month = 1;  // 1-12
  int day = 1;    // 1-31
  friend bool operator==(const Date&, const Date&) = default;
};

// Two-digit year of the window to the full year: 50-99 -> 1950-1999,
// 00-49 -> 2000-2049. A full year (1950-2049) is returned as it is.
int full_year(int year);
// Gregorian leap year (2000 is one, 1900 and 2100 are not).
bool is_leap_year(int year);
// 28-31; 0 for a month outside 1-12.
int days_in_month(int year, int month);

// Day number of a date; nullopt for an impossible date (02/29 outside a
// leap year, 04/31, month 13) or one outside the window.
std::optional<int32_t> day_number(const Date& date);
// The same from month, day and a two-digit (or full) year.
std::optional<int32_t> day_number(int month, int day, int year);
// The date of a day number; nullopt outside kFirstDay..kLastDay.
std::optional<Date> date_of(int32_t day);

// "MM/DD/YY" of a day number; nullopt outside the window.
std::optional<std::string> date_text(int32_t day);
// The same 8 characters written at `out` (room for 8, no terminating zero);
// false, and nothing written, outside the window.
bool write_date_text(int32_t day, char* out);
// The same appended to `out`; false, and nothing appended, outside the window.
bool append_date_text(std::string& out, int32_t day);
// Day number of "MM/DD/YY" (also "MMDDYY", six digits, as operators type
// it); nullopt for anything else or an impossible date.
std::optional<int32_t> parse_date_text(std::string_view text);

// day + n days; nullopt when the result leaves the window.
std::optional<int32_t> add_days(int32_t day, int n);
// The same date n months later (n may be negative); a day that the target
// month lacks becomes its last day (01/31 + 1 month = 02/28, or 02/29 in a
// leap year). nullopt when the result leaves the window.
std::optional<Date> add_months(const Date& date, int n);
std::optional<int32_t> add_months(int32_t day, int n);

// First and last day of a span of days, both included.
struct DaySpan {
  int32_t first = 0;
  int32_t last = 0;
  bool contains(int32_t day) const { return day >= first && day <= last; }
  friend bool operator==(const DaySpan&, const DaySpan&) = default;
};
// The calendar month and the calendar quarter (Jan-Mar, Apr-Jun, ...) of a
// day; nullopt outside the window.
std::optional<DaySpan> month_bounds(int32_t day);
std::optional<DaySpan> quarter_bounds(int32_t day);
// Quarter 1-4 of a month 1-12.
int quarter_of_month(int month);

// Fiscal years end with the last day of `last_month` (1-12) and are named
// by the calendar year in which they end. The fiscal year named `year`
// (two-digit or full): for last month 12, 01/01 to 12/31 of that year;
// otherwise from the first of month last_month + 1 of the year before to
// the last day of last_month of that year (06: 07/01/85-06/30/86 for 86).
// nullopt when it leaves the window or last_month is outside 1-12.
std::optional<DaySpan> fiscal_year_bounds(int year, int last_month);
// The full year naming the fiscal year that holds the day: the calendar
// year, + 1 when the month is after last_month.
std::optional<int> fiscal_year_of(int32_t day, int last_month);

// Eighth-month periods: each month splits at days 1, 4, 8, 12, 16, 20, 23
// and 26 into periods 0-7 (1-3, 4-7, 8-11, 12-15, 16-19, 20-22, 23-25,
// 26-end of month).
int eighth_month_period(int day_of_month);
// First day of period 0-7 (1, 4, 8, ...), and its last day in that month.
int eighth_month_period_first_day(int period);
int eighth_month_period_last_day(int year, int month, int period);

// The six digits YYMMDD of a day number (year x 10000 + month x 100 + day,
// two-digit year, zero-filled): 03/15/86 -> "860315". nullopt outside the window.
std::optional<std::string> yymmdd(int32_t day);

// Day `n` of the month after the date's month: month 12 + 1 is January of
// the next year (month 13 counts as January). A day the month lacks
// becomes its last day; n below 1 counts as 1. nullopt outside the window.
std::optional<int32_t> nth_of_next_month(int32_t day, int n);
// Day `n` of month `month` of `year`, where month 13 is January of year + 1;
// clipped as above.
std::optional<int32_t> nth_of_month(int year, int month, int n);

}  // namespace desk::format
