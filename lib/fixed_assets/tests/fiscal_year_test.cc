// The current fiscal year: worked examples of the year-end rules, the
// December 1999 end and the window's edge.
#include "lib/fixed_assets/fiscal_year.h"

#include <gtest/gtest.h>

#include "services/screen/dates.h"

namespace desk::fixed_assets {
namespace {

// Checks the fiscal year that follows the last depreciated one. Each case passes a two-digit year
// and a closing month and compares both end dates, as day numbers, with dates parsed from valid
// text. Single checks then cover one fixed day number and two inputs that must give no year.
int day(const char* mdy) { return static_cast<int>(*screen::date_text_to_days(mdy)); }

TEST(FiscalYear, CurrentYearAfterTheLastDepreciationYear) {
  struct Case {
    int last_year, last_month;
    const char* previous_end;
    const char* current_end;
    const char* why;
  } cases[] = {
      {86, 6, "06/30/86", "06/30/87", "June year end: 07/01/86-06/30/87"},
      {86, 12, "12/31/86", "12/31/87", "December year end: the calendar year"},
      {98, 12, "12/31/98", "12/31/99", "98 with December ends 12/31/99 (day 18261)"},
      {99, 12, "12/31/99", "12/31/00", "the year after 99 is 00"},
      {87, 2, "02/28/87", "02/29/88", "February of a leap year"},
      {85, 1, "01/31/85", "01/31/86", "January year end"},
  };
  for (const Case& c : cases) {
    auto fy = current_fiscal_year(c.last_year, c.last_month);
    ASSERT_TRUE(fy.has_value()) << c.why;
    EXPECT_EQ(fy->previous_end, day(c.previous_end)) << c.why;
    EXPECT_EQ(fy->current_end, day(c.current_end)) << c.why;
  }
  // Fifty years of 365 days plus 12 leap days make 18262 days; counted from 0 at 01/01/50, the
  // last one is 18261.
  EXPECT_EQ(current_fiscal_year(98, 12)->current_end, 18261);
  EXPECT_FALSE(current_fiscal_year(49, 12).has_value()) << "would end in 2050";
  EXPECT_FALSE(current_fiscal_year(86, 13).has_value());
}

}  // namespace
}  // namespace desk::fixed_assets
