// Day numbers and dates of the 1950-2049 window.
#include "services/screen/dates.h"

#include <gtest/gtest.h>

namespace desk::screen {
namespace {

// Checks the two date conversions against each other and against fixed points. The known days pin
// the numbering itself, because a round trip alone would still pass if both directions were
// shifted alike; the refusals cover malformed text and numbers just outside the window.
TEST(Dates, KnownDays) {
  struct Case {
    const char* text;
    int32_t days;
    const char* why;
  } cases[] = {
      {"01/01/50", 0, "day 0"},
      {"12/31/50", 364, "1950 has 365 days"},
      {"01/01/51", 365, ""},
      {"03/01/52", 790, "730 + 31 + 29: 1952 is a leap year"},
      {"12/31/99", 18261, "the open-end marker"},
      {"01/01/00", 18262, "the year after 99 is 00"},
      {"02/29/00", 18321, "2000 is a leap year: 18262 + 31 + 28"},
      {"12/31/49", 36524, "last day of the window: 100 years with 25 leap days"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(date_text_to_days(c.text), c.days) << c.text << " " << c.why;
    EXPECT_EQ(days_to_date_text(c.days), c.text) << c.why;
  }
  EXPECT_EQ(date_text_to_days("022900"), 18321) << "six digits are accepted";
}

TEST(Dates, ImpossibleDatesAreRefused) {
  for (const char* t : {"02/29/50", "02/29/01", "02/30/00", "04/31/50", "13/01/50", "00/10/50", "01/00/50",
                        "1/1/50", "01-01-50", "AB/CD/EF", "", "01/01/5", "01/01/500", "  /  /  "})
    EXPECT_FALSE(date_text_to_days(t)) << '"' << t << '"';
  // The nearest numbers outside the window on either side: day 0 is the first and 36524 the last.
  EXPECT_FALSE(days_to_date_text(-1));
  EXPECT_FALSE(days_to_date_text(36525));
}

TEST(Dates, EveryDayOfTheWindowRoundTrips) {
  for (int32_t d = kFirstDay; d <= kLastDay; ++d) {
    // The assertions stop at the first bad day, and an empty result is caught before it is
    // dereferenced.
    auto t = days_to_date_text(d);
    ASSERT_TRUE(t) << d;
    ASSERT_EQ(date_text_to_days(*t), d) << *t;
  }
}

}  // namespace
}  // namespace desk::screen
