// Due dates for terms codes 0-4.
#include "programs/ktdc/due_date.h"

#include "services/screen/dates.h"

namespace desk::ktdc {
namespace {

int days_in_month(int month, int year) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && screen::is_leap_year(year)) return 29;
  return kDays[month - 1];
}

}  // namespace

std::optional<int32_t> due_date(int32_t invoice_day, int terms_code,
                                const SecondDayValues& second_days) {
  if (terms_code < 0 || terms_code > 4) return std::nullopt;
  int value = second_days[terms_code];
  if (terms_code < 4) {
    int32_t due = invoice_day + value;
    if (due < screen::kFirstDay || due > screen::kLastDay) return std::nullopt;
    return due;
  }
  std::optional<screen::Mdy> date = screen::days_to_mdy(invoice_day);
  if (!date) return std::nullopt;
  int month = date->month;
  int year = date->year;
  if (date->day >= value) {
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
  int day = value;
  if (month == 2 && day > 28) day = 28;
  if (day < 1) day = 1;
  if (day > days_in_month(month, year)) day = days_in_month(month, year);
  // The window ends with 2049: a due date after 12/31/49 has no date text.
  if (year > 2049) return std::nullopt;
  return screen::days_from_mdy(month, day, year % 100);
}

}  // namespace desk::ktdc
