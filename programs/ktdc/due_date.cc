// Due dates for terms codes 0-4.
#include "programs/ktdc/due_date.h"

#include "lib/format/calendar.h"

namespace desk::ktdc {

std::optional<int32_t> due_date(int32_t invoice_day, int terms_code,
                                const SecondDayValues& second_days) {
  if (terms_code < 0 || terms_code > 4) return std::nullopt;
  int value = second_days[terms_code];
  if (terms_code < 4) {
    int32_t due = invoice_day + value;
    // For codes 0-3 the window test is on the sum; the invoice day itself is not tested.
    if (due < format::kFirstDay || due > format::kLastDay) return std::nullopt;
    return due;
  }
  std::optional<format::Date> date = format::date_of(invoice_day);
  if (!date) return std::nullopt;
  int month = date->month;
  int year = date->year;
  // With a day value of 10, an invoice of 12/15/87 falls due 01/10/88, while one of 12/05/87 stays
  // at 12/10/87.
  if (date->day >= value) {
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
  int day = value;
  // February stops at 28 in leap years too, so this comes before the month-length limit below.
  if (month == 2 && day > 28) day = 28;
  if (day < 1) day = 1;
  if (day > format::days_in_month(year, month)) day = format::days_in_month(year, month);
  // The window ends with 2049: a due date after 12/31/49 has no date text.
  return format::day_number(format::Date{year, month, day});
}

}  // namespace desk::ktdc
