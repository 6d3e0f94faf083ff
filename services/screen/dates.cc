// Day numbers <-> "MM/DD/YY" in the window 1950-2049: the calendar of the
// library (lib/format/calendar.h) under the screen service's names.
#include "services/screen/dates.h"

#include "lib/format/calendar.h"

namespace desk::screen {

int full_year(int yy) { return format::full_year(yy); }

bool is_leap_year(int y) { return format::is_leap_year(y); }

std::optional<int32_t> days_from_mdy(int month, int day, int yy) {
  if (yy < 0 || yy > 99) return std::nullopt;
  return format::day_number(month, day, yy);
}

std::optional<int32_t> date_text_to_days(std::string_view text) {
  return format::parse_date_text(text);
}

std::optional<Mdy> days_to_mdy(int32_t days) {
  std::optional<format::Date> d = format::date_of(days);
  if (!d) return std::nullopt;
  return Mdy{d->month, d->day, d->year};
}

std::optional<std::string> days_to_date_text(int32_t days) { return format::date_text(days); }

}  // namespace desk::screen
