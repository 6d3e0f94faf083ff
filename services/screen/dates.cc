// Day numbers <-> "MM/DD/YY" in the window 1950-2049.
#include "services/screen/dates.h"

#include <cstdio>

namespace desk::screen {
namespace {

int days_in_month(int month, int year) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap_year(year) ? 29 : kDays[month - 1];
}

int days_in_year(int year) { return is_leap_year(year) ? 366 : 365; }

bool two_digits(std::string_view s, size_t pos, int* out) {
  char a = s[pos], b = s[pos + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return false;
  *out = (a - '0') * 10 + (b - '0');
  return true;
}

}  // namespace

int full_year(int yy) { return yy >= 50 ? 1900 + yy : 2000 + yy; }

bool is_leap_year(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

std::optional<int32_t> days_from_mdy(int month, int day, int yy) {
  if (yy < 0 || yy > 99 || month < 1 || month > 12) return std::nullopt;
  int year = full_year(yy);
  if (day < 1 || day > days_in_month(month, year)) return std::nullopt;
  int32_t days = 0;
  for (int y = 1950; y < year; ++y) days += days_in_year(y);
  for (int m = 1; m < month; ++m) days += days_in_month(m, year);
  return days + day - 1;
}

std::optional<int32_t> date_text_to_days(std::string_view text) {
  int m, d, y;
  if (text.size() == 8 && text[2] == '/' && text[5] == '/') {
    if (!two_digits(text, 0, &m) || !two_digits(text, 3, &d) || !two_digits(text, 6, &y))
      return std::nullopt;
  } else if (text.size() == 6) {
    if (!two_digits(text, 0, &m) || !two_digits(text, 2, &d) || !two_digits(text, 4, &y))
      return std::nullopt;
  } else {
    return std::nullopt;
  }
  return days_from_mdy(m, d, y);
}

std::optional<Mdy> days_to_mdy(int32_t days) {
  if (days < kFirstDay || days > kLastDay) return std::nullopt;
  int year = 1950;
  while (days >= days_in_year(year)) days -= days_in_year(year++);
  int month = 1;
  while (days >= days_in_month(month, year)) days -= days_in_month(month++, year);
  return Mdy{month, static_cast<int>(days) + 1, year};
}

std::optional<std::string> days_to_date_text(int32_t days) {
  auto mdy = days_to_mdy(days);
  if (!mdy) return std::nullopt;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", mdy->month, mdy->day, mdy->year % 100);
  return std::string(buf);
}

}  // namespace desk::screen
