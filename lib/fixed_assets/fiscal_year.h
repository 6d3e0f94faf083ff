// Fiscal years of the fixed-asset module, named by the calendar year in
// which they end (two-digit years of the window 1950-2049), with the last
// month of the fiscal year from the "FA" record.
#pragma once

#include <optional>

namespace desk::fixed_assets {

struct FiscalYear {
  int first_day = 0;  // day numbers (0 = 01/01/50)
  int last_day = 0;
};

// The fiscal year ending in two-digit year `year` with last month
// `last_month` (1-12): from the first of month M + 1 of the year before
// through the day before the first of month M + 1 of `year`; for M = 12 the
// calendar year. nullopt when it does not lie inside the date window (or
// the month is not 1-12).
std::optional<FiscalYear> fiscal_year_ending(int year, int last_month);

// The current fiscal year after the last depreciation year Y (HXNW's rule):
// the year ending in Y + 1, preceded by the one ending in Y. previous_end
// is the last day of the previous year. The year after 99 is 00. nullopt
// when the current year would end past the window (Y = 49).
struct CurrentFiscalYear {
  int previous_end = 0;
  int current_end = 0;
};
std::optional<CurrentFiscalYear> current_fiscal_year(int last_depreciation_year, int last_month);

// Full year (1950-2049) of a two-digit year and back.
int full_year_of(int two_digit_year);
int two_digit_year_of(int full_year);

}  // namespace desk::fixed_assets
