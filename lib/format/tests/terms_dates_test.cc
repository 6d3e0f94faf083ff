// The terms rule: discount and due dates by net days (terms 0-3) and by
// the day of the month (terms 4), and credits, worked out by hand.
#include "lib/format/terms_dates.h"

#include <gtest/gtest.h>

#include "lib/format/calendar.h"

namespace desk::format {
namespace {

// Day number of a date (the calendar's, which has its own tests).
uint16_t day_of_ymd(const format::Date& d) {
  return static_cast<uint16_t>(format::day_number(d).value_or(0));
}

TEST(TermsDates, ByDaysAndByDayOfMonth) {
  const uint16_t jan20_87 = day_of_ymd({1987, 1, 20});
  Terms net30{"2/10 NET 30", 2.00, 10, 30};
  TermsDates d = terms_dates(jan20_87, 1, net30, false);
  EXPECT_EQ(d.discount_date, day_of_ymd({1987, 1, 30}));
  EXPECT_EQ(d.due_date, day_of_ymd({1987, 2, 19}));
  EXPECT_EQ(d.discount_percent_x100, 200);

  Terms prox{"10TH PROX", 1.50, 10, 25};
  struct Case { format::Date invoice, discount, due; int first, second; } cases[] = {
      {{1987, 1, 20}, {1987, 2, 10}, {1987, 2, 25}, 10, 25},
      {{1987, 1, 5}, {1987, 1, 10}, {1987, 1, 25}, 10, 25},
      {{1987, 12, 15}, {1988, 1, 10}, {1988, 1, 25}, 10, 25},
      {{1988, 1, 31}, {1988, 2, 28}, {1988, 3, 30}, 30, 30},  // Feb 28 in a leap year too
      {{1987, 3, 31}, {1987, 4, 30}, {1987, 5, 31}, 31, 31},  // April has 30 days
      {{1987, 3, 31}, {1987, 3, 31}, {1987, 3, 31}, 0, 0},    // day value 0: unchanged
  };
  for (const auto& c : cases) {
    Terms t{"", 1.50, c.first, c.second};
    TermsDates r = terms_dates(day_of_ymd(c.invoice), 4, t, false);
    EXPECT_EQ(r.discount_date, day_of_ymd(c.discount)) << c.invoice.month << "/" << c.invoice.day;
    EXPECT_EQ(r.due_date, day_of_ymd(c.due)) << c.invoice.month << "/" << c.invoice.day;
  }
  TermsDates credit = terms_dates(jan20_87, 1, net30, true);
  EXPECT_EQ(credit.discount_date, jan20_87);
  EXPECT_EQ(credit.due_date, jan20_87);
  EXPECT_EQ(credit.discount_percent_x100, 0);
}

}  // namespace
}  // namespace desk::format
