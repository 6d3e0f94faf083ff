// Fiscal-year bounds over the day numbers of the date window.
#include "lib/fixed_assets/fiscal_year.h"

#include "services/screen/dates.h"

namespace desk::fixed_assets {
namespace {

// Day number of the first of `month` in full year `year`; nullopt outside
// the window.
std::optional<int> first_of_month(int month, int year) {
  if (month == 13) {
    month = 1;
    ++year;
  }
  if (year < 1950 || year > 2049) return std::nullopt;
  auto d = screen::days_from_mdy(month, 1, year % 100);
  if (!d) return std::nullopt;
  return static_cast<int>(*d);
}

}  // namespace

int full_year_of(int two_digit_year) { return screen::full_year(two_digit_year); }
int two_digit_year_of(int full_year) { return full_year % 100; }

std::optional<FiscalYear> fiscal_year_ending(int year, int last_month) {
  if (last_month < 1 || last_month > 12) return std::nullopt;
  int y = full_year_of(year);
  // Ends the day before the first of month M + 1 of y (of y + 1 for M = 12,
  // which is 01/01 of the next year); starts the first of that month a year
  // earlier. The last day of the window (12/31/49) has no following day
  // inside the window, so it is taken as it is.
  std::optional<int> start = first_of_month(last_month + 1, y - 1);
  std::optional<int> after = first_of_month(last_month + 1, y);
  if (!start) return std::nullopt;
  int last;
  if (after) {
    last = *after - 1;
  } else if (y == 2049 && last_month == 12) {
    last = screen::kLastDay;
  } else {
    return std::nullopt;
  }
  return FiscalYear{*start, last};
}

std::optional<CurrentFiscalYear> current_fiscal_year(int last_depreciation_year, int last_month) {
  int y = full_year_of(last_depreciation_year);
  if (y + 1 > 2049) return std::nullopt;
  auto current = fiscal_year_ending(two_digit_year_of(y + 1), last_month);
  if (!current) return std::nullopt;
  // The previous year's end is the day before the current one starts.
  return CurrentFiscalYear{current->first_day - 1, current->last_day};
}

}  // namespace desk::fixed_assets
