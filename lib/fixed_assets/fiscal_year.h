// The current fiscal year of the fixed-asset module after its last
// depreciation year, over the calendar's fiscal-year bounds.
#pragma once

#include <optional>

namespace desk::fixed_assets {

// The current fiscal year after the last depreciation year Y (HXNW's rule):
// the year ending in Y + 1, preceded by the one ending in Y. previous_end
// is the last day of the previous year. The year after 99 is 00. nullopt
// when the current year would end past the window (Y = 49) or the last
// month is not 1-12.
struct CurrentFiscalYear {
  int previous_end = 0;
  int current_end = 0;
};
std::optional<CurrentFiscalYear> current_fiscal_year(int last_depreciation_year, int last_month);

}  // namespace desk::fixed_assets
