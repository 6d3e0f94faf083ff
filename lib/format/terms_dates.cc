// The terms rule: net days for terms codes 0-3, the day of the month for 4.
#include "lib/format/terms_dates.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "lib/format/calendar.h"

namespace desk::format {

namespace {
// Last day a terms-4 date may take in a month: February always takes 28.
int last_day_for_terms(int y, int m) { return m == 2 ? 28 : format::days_in_month(y, m); }
}  // namespace

uint16_t day_of_month_rule(uint16_t from_day, int day_value) {
  if (day_value <= 0) return from_day;
  std::optional<format::Date> from = format::date_of(from_day);
  if (!from) return from_day;
  format::Date d = *from;
  // A day value past the end of the date's month stands for that month's
  // last day, so a date already there counts as "not below" it.
  int value_here = std::min(day_value, last_day_for_terms(d.year, d.month));
  if (d.day >= value_here) {
    if (++d.month > 12) {
      d.month = 1;
      ++d.year;
    }
  }
  d.day = std::min(day_value, last_day_for_terms(d.year, d.month));
  // Past the window (a due date after 12/31/49) the date stays unchanged.
  return static_cast<uint16_t>(format::day_number(d).value_or(from_day));
}

TermsDates terms_dates(uint16_t invoice_day, int terms_code, const Terms& terms, bool credit) {
  TermsDates out;
  if (credit) {
    out.discount_date = out.due_date = invoice_day;
    return out;
  }
  out.discount_percent_x100 = static_cast<int>(std::lround(terms.discount_percent * 100.0));
  if (terms_code == 4) {
    out.discount_date = day_of_month_rule(invoice_day, terms.first_day);
    out.due_date = day_of_month_rule(out.discount_date, terms.second_day);
  } else {
    out.discount_date = static_cast<uint16_t>(invoice_day + terms.first_day);
    out.due_date = static_cast<uint16_t>(invoice_day + terms.second_day);
  }
  return out;
}

}  // namespace desk::format
