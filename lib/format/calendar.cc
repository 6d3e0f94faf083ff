// Day numbers and date arithmetic over the window 1950-2049.
#include "lib/format/calendar.h"

#include <cstdio>

namespace desk::format {
namespace {

// Days before January 1 of each year of the window, from 1950.
int32_t days_before_year(int year) {
  int32_t days = 0;
  for (int y = kFirstYear; y < year; ++y) days += is_leap_year(y) ? 366 : 365;
  return days;
}

bool digits2(std::string_view s, size_t pos, int* out) {
  const char a = s[pos], b = s[pos + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return false;
  *out = (a - '0') * 10 + (b - '0');
  return true;
}

constexpr int kPeriodStarts[8] = {1, 4, 8, 12, 16, 20, 23, 26};

}  // namespace

int full_year(int year) {
  if (year >= 100) return year;
  return year >= 50 ? 1900 + year : 2000 + year;
}

bool is_leap_year(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && is_leap_year(year) ? 29 : kDays[month - 1];
}

std::optional<int32_t> day_number(const Date& d) {
  if (d.year < kFirstYear || d.year > kLastYear) return std::nullopt;
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > days_in_month(d.year, d.month))
    return std::nullopt;
  int32_t days = days_before_year(d.year);
  for (int m = 1; m < d.month; ++m) days += days_in_month(d.year, m);
  return days + d.day - 1;
}

std::optional<int32_t> day_number(int month, int day, int year) {
  if (year < 0) return std::nullopt;
  return day_number(Date{full_year(year), month, day});
}

std::optional<Date> date_of(int32_t days) {
  if (days < kFirstDay || days > kLastDay) return std::nullopt;
  Date d;
  for (;;) {
    const int32_t in_year = is_leap_year(d.year) ? 366 : 365;
    if (days < in_year) break;
    days -= in_year;
    ++d.year;
  }
  while (days >= days_in_month(d.year, d.month)) days -= days_in_month(d.year, d.month++);
  d.day = static_cast<int>(days) + 1;
  return d;
}

std::optional<std::string> date_text(int32_t day) {
  std::optional<Date> d = date_of(day);
  if (!d) return std::nullopt;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", d->month, d->day, d->year % 100);
  return std::string(buf);
}

std::optional<int32_t> parse_date_text(std::string_view text) {
  int m = 0, d = 0, y = 0;
  if (text.size() == 8 && text[2] == '/' && text[5] == '/') {
    if (!digits2(text, 0, &m) || !digits2(text, 3, &d) || !digits2(text, 6, &y)) return std::nullopt;
  } else if (text.size() == 6) {
    if (!digits2(text, 0, &m) || !digits2(text, 2, &d) || !digits2(text, 4, &y)) return std::nullopt;
  } else {
    return std::nullopt;
  }
  return day_number(m, d, y);
}

std::optional<int32_t> add_days(int32_t day, int n) {
  const int64_t r = static_cast<int64_t>(day) + n;
  if (day < kFirstDay || day > kLastDay || r < kFirstDay || r > kLastDay) return std::nullopt;
  return static_cast<int32_t>(r);
}

std::optional<Date> add_months(const Date& date, int n) {
  const int64_t index = static_cast<int64_t>(date.year) * 12 + (date.month - 1) + n;
  Date d;
  d.year = static_cast<int>(index / 12);
  d.month = static_cast<int>(index % 12) + 1;
  if (d.year < kFirstYear || d.year > kLastYear) return std::nullopt;
  const int last = days_in_month(d.year, d.month);
  d.day = date.day > last ? last : date.day;
  return d;
}

std::optional<int32_t> add_months(int32_t day, int n) {
  std::optional<Date> d = date_of(day);
  if (!d) return std::nullopt;
  std::optional<Date> r = add_months(*d, n);
  if (!r) return std::nullopt;
  return day_number(*r);
}

std::optional<DaySpan> month_bounds(int32_t day) {
  std::optional<Date> d = date_of(day);
  if (!d) return std::nullopt;
  const int32_t first = day - (d->day - 1);
  return DaySpan{first, first + days_in_month(d->year, d->month) - 1};
}

int quarter_of_month(int month) { return (month - 1) / 3 + 1; }

std::optional<DaySpan> quarter_bounds(int32_t day) {
  std::optional<Date> d = date_of(day);
  if (!d) return std::nullopt;
  const int first_month = (quarter_of_month(d->month) - 1) * 3 + 1;
  const int last_month = first_month + 2;
  return DaySpan{*day_number(Date{d->year, first_month, 1}),
                 *day_number(Date{d->year, last_month, days_in_month(d->year, last_month)})};
}

std::optional<DaySpan> fiscal_year_bounds(int year, int last_month) {
  if (last_month < 1 || last_month > 12) return std::nullopt;
  const int y = full_year(year);
  // The last day of last_month in year y; the first day follows the last
  // day of last_month one year earlier.
  std::optional<int32_t> last = day_number(Date{y, last_month, days_in_month(y, last_month)});
  if (!last) return std::nullopt;
  const int start_year = last_month == 12 ? y : y - 1;
  const int start_month = last_month == 12 ? 1 : last_month + 1;
  std::optional<int32_t> first = day_number(Date{start_year, start_month, 1});
  if (!first) return std::nullopt;
  return DaySpan{*first, *last};
}

std::optional<int> fiscal_year_of(int32_t day, int last_month) {
  std::optional<Date> d = date_of(day);
  if (!d || last_month < 1 || last_month > 12) return std::nullopt;
  return d->month > last_month ? d->year + 1 : d->year;
}

int eighth_month_period(int day_of_month) {
  int period = 0;
  for (int k = 1; k < 8; ++k)
    if (day_of_month >= kPeriodStarts[k]) period = k;
  return period;
}

int eighth_month_period_first_day(int period) {
  if (period < 0) period = 0;
  if (period > 7) period = 7;
  return kPeriodStarts[period];
}

int eighth_month_period_last_day(int year, int month, int period) {
  if (period >= 7) return days_in_month(year, month);
  return eighth_month_period_first_day(period + 1) - 1;
}

std::optional<std::string> yymmdd(int32_t day) {
  std::optional<Date> d = date_of(day);
  if (!d) return std::nullopt;
  char buf[8];
  std::snprintf(buf, sizeof buf, "%06d", (d->year % 100) * 10000 + d->month * 100 + d->day);
  return std::string(buf);
}

std::optional<int32_t> nth_of_month(int year, int month, int n) {
  int y = full_year(year);
  if (month == 13) {
    month = 1;
    ++y;
  }
  if (month < 1 || month > 12) return std::nullopt;
  if (n < 1) n = 1;
  const int last = days_in_month(y, month);
  return day_number(Date{y, month, n > last ? last : n});
}

std::optional<int32_t> nth_of_next_month(int32_t day, int n) {
  std::optional<Date> d = date_of(day);
  if (!d) return std::nullopt;
  return nth_of_month(d->year, d->month + 1, n);
}

}  // namespace desk::format
