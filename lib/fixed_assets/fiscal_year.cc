// The current fiscal year after the last depreciation year.
#include "lib/fixed_assets/fiscal_year.h"

#include "lib/format/calendar.h"

namespace desk::fixed_assets {

std::optional<CurrentFiscalYear> current_fiscal_year(int last_depreciation_year, int last_month) {
  const int y = format::full_year(last_depreciation_year);
  if (y + 1 > format::kLastYear) return std::nullopt;
  std::optional<format::DaySpan> current = format::fiscal_year_bounds(y + 1, last_month);
  if (!current) return std::nullopt;
  // The previous year's end is the day before the current one starts.
  return CurrentFiscalYear{current->first - 1, current->last};
}

}  // namespace desk::fixed_assets
