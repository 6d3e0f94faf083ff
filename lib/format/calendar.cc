// Day numbers and date arithmetic over the window 1950-2049.
#include "lib/format/calendar.h"


namespace desk::format {
namespace {

// Converts between calendar dates and day numbers counted from 0 at January 1, 1950, and builds
// date texts and month, quarter and fiscal-year arithmetic on that. A table of year starts, worked
// out at compile time, and one of month starts let day_number add up a date and date_of split a
// number without a search. Dates outside the window come back empty or false, so callers have to
// test the result. Two-digit years are widened by one rule: 50 to 99 belong to the 1900s, 0 to 49
// to the 2000s.
constexpr bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Days before January 1 of each year of the window and of the year after it.
struct YearStarts {
  // The window's 100 years need 101 entries. date_of can read the extra one: the last day, 36524,
  // divided by 365 gives index 100.
  int32_t days[kLastYear - kFirstYear + 2];
};
constexpr YearStarts make_year_starts() {
  YearStarts t{};
  int32_t days = 0;
  for (int y = kFirstYear; y <= kLastYear + 1; ++y) {
    t.days[y - kFirstYear] = days;
    days += leap(y) ? 366 : 365;
  }
  return t;
}
constexpr YearStarts kYearStarts = make_year_starts();
// Stops the build if kLastDay no longer agrees with the years of the window.
static_assert(kYearStarts.days[kLastYear - kFirstYear + 1] == kLastDay + 1);

// Days before the first of each month (and after the last one), in a common
// year and in a leap year.
constexpr int kMonthStarts[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};

// Makes no range check of its own; day_number tests the year before calling it.
int32_t days_before_year(int year) { return kYearStarts.days[year - kFirstYear]; }

// Does not test the length, so callers check the size of the text first. On failure *out keeps its
// value.
bool digits2(std::string_view s, size_t pos, int* out) {
  const char a = s[pos], b = s[pos + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return false;
  *out = (a - '0') * 10 + (b - '0');
  return true;
}

// Two digits of 0-99 at p.
void put2(char* p, int v) {
  p[0] = static_cast<char>('0' + v / 10);
  p[1] = static_cast<char>('0' + v % 10);
}

// First day of each of the eight periods of a month; the last one runs from the 26th to the
// month's end.
constexpr int kPeriodStarts[8] = {1, 4, 8, 12, 16, 20, 23, 26};

}  // namespace

int full_year(int year) {
  if (year >= 100) return year;
  return year >= 50 ? 1900 + year : 2000 + year;
}

bool is_leap_year(int y) { return leap(y); }

int days_in_month(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && is_leap_year(year) ? 29 : kDays[month - 1];
}

std::optional<int32_t> day_number(const Date& d) {
  if (d.year < kFirstYear || d.year > kLastYear) return std::nullopt;
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > days_in_month(d.year, d.month))
    return std::nullopt;
  // For 03/01/52 this is 730 days before the year, 60 before March in a leap year, plus 1 less 1:
  // 790.
  return days_before_year(d.year) + kMonthStarts[leap(d.year)][d.month - 1] + d.day - 1;
}

std::optional<int32_t> day_number(int month, int day, int year) {
  // Tested before the year is widened: full_year(-1) would give 1999 and pass the window check.
  if (year < 0) return std::nullopt;
  return day_number(Date{full_year(year), month, day});
}

std::optional<Date> date_of(int32_t days) {
  if (days < kFirstDay || days > kLastDay) return std::nullopt;
  // days / 365 is the year's index or one past it (the window has fewer
  // than 365 leap days).
  int index = days / 365;
  if (kYearStarts.days[index] > days) --index;
  Date d;
  d.year = kFirstYear + index;
  const int in_year = static_cast<int>(days - kYearStarts.days[index]);
  const int* starts = kMonthStarts[leap(d.year)];
  // For day 59 of a common year, counted from 0, 59 / 32 + 1 is 2; as March starts at 59, the
  // month becomes 3. On December 31 the guess is 12 and the next start lies beyond the day, so the
  // month never reaches 13.
  int month = in_year / 32 + 1;  // the month or the one before it
  if (in_year >= starts[month]) ++month;
  d.month = month;
  d.day = in_year - starts[month - 1] + 1;
  return d;
}

// Writes exactly eight characters and no terminator, so out needs room for eight. When the result
// is false nothing has been written.
bool write_date_text(int32_t day, char* out) {
  std::optional<Date> d = date_of(day);
  if (!d) return false;
  put2(out, d->month);
  out[2] = '/';
  put2(out + 3, d->day);
  out[5] = '/';
  put2(out + 6, d->year % 100);
  return true;
}

bool append_date_text(std::string& out, int32_t day) {
  char text[8];
  if (!write_date_text(day, text)) return false;
  out.append(text, sizeof text);
  return true;
}

std::optional<std::string> date_text(int32_t day) {
  char text[8];
  if (!write_date_text(day, text)) return std::nullopt;
  return std::string(text, sizeof text);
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
  // Impossible dates such as 02/30 pass the digit checks and are refused here.
  return day_number(m, d, y);
}

std::optional<int32_t> add_days(int32_t day, int n) {
  // Added in 64 bits so that a large n cannot overflow before the range test.
  const int64_t r = static_cast<int64_t>(day) + n;
  if (day < kFirstDay || day > kLastDay || r < kFirstDay || r > kLastDay) return std::nullopt;
  return static_cast<int32_t>(r);
}

std::optional<Date> add_months(const Date& date, int n) {
  // Months are counted from year 0. For 01/31/88 plus 1 the index is 23857, which gives 1988 and
  // February, and the day is cut from 31 to 29.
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
  // August is in quarter 3, whose first month is (3 - 1) * 3 + 1 = 7.
  const int first_month = (quarter_of_month(d->month) - 1) * 3 + 1;
  const int last_month = first_month + 2;
  // Both can be dereferenced: they are real dates in a year that date_of has just placed in the
  // window.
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
  // Year 87 with last month 6 runs from 07/01/86 to 06/30/87. For 1950 only a December end gives a
  // result, as any other would start in 1949.
  const int start_year = last_month == 12 ? y : y - 1;
  const int start_month = last_month == 12 ? 1 : last_month + 1;
  std::optional<int32_t> first = day_number(Date{start_year, start_month, 1});
  if (!first) return std::nullopt;
  return DaySpan{*first, *last};
}

std::optional<int> fiscal_year_of(int32_t day, int last_month) {
  std::optional<Date> d = date_of(day);
  if (!d || last_month < 1 || last_month > 12) return std::nullopt;
  // A fiscal year bears the year in which it ends: with last month 6, 06/30/87 gives 1987 and
  // 07/01/87 gives 1988. The result can be 2050, one past the window.
  return d->month > last_month ? d->year + 1 : d->year;
}

int eighth_month_period(int day_of_month) {
  int period = 0;
  // The last start not after the day wins: day 15 is in period 3, which starts on the 12th, and
  // day 16 in period 4.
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
  // Period 7 ends with the month, so only there do year and month matter. Period 3 ends on the
  // 15th, the day before period 4 starts.
  if (period >= 7) return days_in_month(year, month);
  return eighth_month_period_first_day(period + 1) - 1;
}

std::optional<std::string> yymmdd(int32_t day) {
  std::optional<Date> d = date_of(day);
  if (!d) return std::nullopt;
  char text[6];
  // With the year first, texts sort by date within one century only: 991231 sorts after 000101.
  put2(text, d->year % 100);
  put2(text + 2, d->month);
  put2(text + 4, d->day);
  return std::string(text, sizeof text);
}

std::optional<int32_t> nth_of_month(int year, int month, int n) {
  int y = full_year(year);
  // nth_of_next_month passes 13 for a day in December, which means January of the next year.
  if (month == 13) {
    month = 1;
    ++y;
  }
  if (month < 1 || month > 12) return std::nullopt;
  // Held to the month at both ends: 0 becomes the 1st, and 31 in April becomes the 30th.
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
