// The calendar: day numbers worked out by hand, leap years over the window,
// and the date arithmetic with its edge cases (month ends, year ends, the
// ends of the window).
#include "lib/format/calendar.h"

#include <gtest/gtest.h>

namespace desk::format {
namespace {

// 03/15/86 by hand: 1950-1985 are 36 years with 9 leap years (52 ... 84),
// 36 x 365 + 9 = 13149; January and February 86 add 59 and the 14 days
// before the 15th 14: 13222.
constexpr int32_t k031586 = 13222;
// 01/01/2000: 50 years with 12 leap years: 50 x 365 + 12 = 18262.
constexpr int32_t k010100 = 18262;

// An empty result becomes the date 0/0/0, which equals no real date, so a day outside the window
// fails the comparison instead of dereferencing an empty optional.
Date on(int32_t day) { return date_of(day).value_or(Date{0, 0, 0}); }
// Expected values in the tables go through this, so they must be real dates inside the window:
// anything else turns into -1, the same number the tables use for "refused".
int32_t day(int y, int m, int d) { return day_number(Date{y, m, d}).value_or(-1); }

// Each pair is checked in both directions, so an error in one conversion cannot hide behind the
// other. February 29, 2000 is k010100 plus the 31 days of January and the 28 February days before
// the 29th: 18262 + 59 = 18321.
TEST(Calendar, DayNumbersBothWays) {
  struct Case {
    Date date;
    int32_t day;
    const char* why;
  } cases[] = {
      {{1950, 1, 1}, 0, "day 0"},
      {{1950, 12, 31}, 364, "end of the first year"},
      {{1986, 3, 15}, k031586, "worked out above"},
      {{1999, 12, 31}, kOpenEndDay, "the open end of date ranges"},
      {{2000, 1, 1}, k010100, "the century"},
      {{2000, 2, 29}, k010100 + 31 + 28, "2000 is a leap year"},
      {{2049, 12, 31}, kLastDay, "the last day of the window"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(day_number(c.date), c.day);
    EXPECT_EQ(date_of(c.day), c.date);
  }
  // The first day on either side of the window has no date.
  EXPECT_EQ(date_of(-1), std::nullopt);
  EXPECT_EQ(date_of(kLastDay + 1), std::nullopt);
}

// Both the slashed and the plain six-digit form are read, and each part needs its two digits. A
// date must also exist in its own year: 02/29 is taken in 88 and refused in 86.
TEST(Calendar, ImpossibleDatesAndTexts) {
  struct Case {
    const char* text;
    int32_t day;  // -1: refused
  } cases[] = {
      {"03/15/86", k031586}, {"031586", k031586},  {"12/31/99", kOpenEndDay},
      {"01/01/00", k010100}, {"02/29/88", day(1988, 2, 29)},
      {"02/29/86", -1},      {"02/30/86", -1},     {"04/31/86", -1},
      {"13/01/86", -1},      {"00/10/86", -1},     {"03/00/86", -1},
      {"3/15/86", -1},       {"03-15-86", -1},     {"", -1},
  };
  // value_or(-1) folds a refused text into the day column, so one comparison covers both outcomes.
  // Day 0 stays distinct from a refusal.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_date_text(c.text).value_or(-1), c.day);
  }
  EXPECT_EQ(date_text(k031586), "03/15/86");
  EXPECT_EQ(date_text(kLastDay), "12/31/49");
  // A day past the window gives no text at all, since its two-digit year would read as 50, that is
  // 1950.
  EXPECT_EQ(date_text(kLastDay + 1), std::nullopt);
}

// Adds up the whole window from the month lengths and ties the sum to kLastDay, so the constant
// and the leap year rule cannot drift apart.
TEST(Calendar, LeapYearsAndMonthLengthsOverTheWindow) {
  int leap = 0;
  int32_t days = 0;
  for (int y = kFirstYear; y <= kLastYear; ++y) {
    if (is_leap_year(y)) ++leap;
    for (int m = 1; m <= 12; ++m) days += days_in_month(y, m);
  }
  EXPECT_EQ(leap, 25);  // 1952, 1956, ... 2048
  // Days count from 0, so the total is one more than the last day number: 100 x 365 + 25 = 36525,
  // and kLastDay is 36524.
  EXPECT_EQ(days, kLastDay + 1);
  EXPECT_TRUE(is_leap_year(2000));
  // 1900 lies outside the window but shows the century rule: divisible by 100 and not by 400 means
  // no leap year, while 2000 is one.
  EXPECT_FALSE(is_leap_year(1900));
  EXPECT_EQ(days_in_month(1988, 2), 29);
  EXPECT_EQ(days_in_month(1986, 2), 28);
  EXPECT_EQ(days_in_month(1986, 4), 30);
  // An impossible month has length 0 and is not an error, so a caller that needs a valid month
  // must test for it.
  EXPECT_EQ(days_in_month(1986, 13), 0);
  // Two-digit years turn over between 49 and 50, the two ends of the window; a four-digit year
  // passes through unchanged.
  EXPECT_EQ(full_year(50), 1950);
  EXPECT_EQ(full_year(49), 2049);
  EXPECT_EQ(full_year(1986), 1986);
}

TEST(Calendar, AddDaysAndMonths) {
  // From the 15th, 16 days reach 03/31 and the other 14 give 04/14. Going back, 14 days reach
  // 03/01 and the fifteenth gives 02/28.
  EXPECT_EQ(on(*add_days(k031586, 30)), (Date{1986, 4, 14}));
  EXPECT_EQ(on(*add_days(k031586, -15)), (Date{1986, 2, 28}));
  EXPECT_EQ(add_days(0, -1), std::nullopt);
  EXPECT_EQ(add_days(kLastDay, 1), std::nullopt);

  struct Case {
    Date from;
    int months;
    Date to;  // year 0: leaves the window
    const char* why;
  } cases[] = {
      {{1986, 1, 31}, 1, {1986, 2, 28}, "clipped to February's end"},
      {{1988, 1, 31}, 1, {1988, 2, 29}, "a leap February"},
      {{1986, 3, 31}, -1, {1986, 2, 28}, "backwards, clipped"},
      {{1986, 12, 15}, 1, {1987, 1, 15}, "into the next year"},
      {{1986, 1, 15}, -1, {1985, 12, 15}, "into the year before"},
      {{1986, 8, 31}, 18, {1988, 2, 29}, "more than a year"},
      {{2049, 11, 30}, 1, {2049, 12, 30}, "last month of the window"},
      {{2049, 12, 1}, 1, {0, 0, 0}, "past the window"},
      {{1950, 1, 15}, -1, {0, 0, 0}, "before the window"},
  };
  // Months are counted first and the day is clipped afterwards: 08/31/86 plus 18 months lands in
  // February 88, where 31 becomes 29.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::optional<Date> r = add_months(c.from, c.months);
    if (c.to.year == 0) {
      EXPECT_EQ(r, std::nullopt);
    } else {
      EXPECT_EQ(r, c.to);
      // The overload on day numbers must agree with the one on dates.
      EXPECT_EQ(add_months(*day_number(c.from), c.months), day_number(c.to));
    }
  }
}

// Spans include both their first and last day. The May and November cases start in the middle of a
// quarter, so the bounds must move out in both directions.
TEST(Calendar, MonthAndQuarterBounds) {
  EXPECT_EQ(month_bounds(k031586), (DaySpan{day(1986, 3, 1), day(1986, 3, 31)}));
  EXPECT_EQ(month_bounds(day(1988, 2, 10)), (DaySpan{day(1988, 2, 1), day(1988, 2, 29)}));
  EXPECT_EQ(quarter_bounds(day(1986, 5, 20)), (DaySpan{day(1986, 4, 1), day(1986, 6, 30)}));
  EXPECT_EQ(quarter_bounds(day(1986, 11, 2)), (DaySpan{day(1986, 10, 1), day(1986, 12, 31)}));
  EXPECT_EQ(quarter_bounds(day(1986, 1, 1)), (DaySpan{day(1986, 1, 1), day(1986, 3, 31)}));
  EXPECT_EQ(month_bounds(-1), std::nullopt);
  EXPECT_EQ(quarter_of_month(3), 1);
  EXPECT_EQ(quarter_of_month(4), 2);
  EXPECT_EQ(quarter_of_month(12), 4);
}

// A fiscal year is named by its last month, so its first day may fall in the year before. Year 50
// ending in June is refused although its end is inside the window, because it would start on
// 07/01/49 of the century before.
TEST(Calendar, FiscalYears) {
  struct Case {
    int year, last_month;
    Date first, last;  // first.year 0: none
    const char* why;
  } cases[] = {
      {86, 12, {1986, 1, 1}, {1986, 12, 31}, "calendar fiscal year"},
      {87, 6, {1986, 7, 1}, {1987, 6, 30}, "ending in June: named by the year it ends in"},
      {88, 2, {1987, 3, 1}, {1988, 2, 29}, "ending with a leap February"},
      {99, 12, {1999, 1, 1}, {1999, 12, 31}, "ends on 12/31/99"},
      {0, 6, {1999, 7, 1}, {2000, 6, 30}, "year 00 follows 99"},
      {49, 12, {2049, 1, 1}, {2049, 12, 31}, "the window's last year"},
      {50, 6, {0, 0, 0}, {0, 0, 0}, "would start before the window"},
      {86, 13, {0, 0, 0}, {0, 0, 0}, "no month 13"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::optional<DaySpan> span = fiscal_year_bounds(c.year, c.last_month);
    if (c.first.year == 0) {
      EXPECT_EQ(span, std::nullopt);
    } else {
      // ASSERT, not EXPECT: the next lines dereference the span.
      ASSERT_TRUE(span);
      EXPECT_EQ(on(span->first), c.first);
      EXPECT_EQ(on(span->last), c.last);
    }
  }
  EXPECT_EQ(fiscal_year_bounds(99, 12)->last, kOpenEndDay);
  // The reverse lookup changes on the day after the last month ends, and returns the full year.
  EXPECT_EQ(fiscal_year_of(day(1986, 7, 1), 6), 1987);
  EXPECT_EQ(fiscal_year_of(day(1986, 6, 30), 6), 1986);
  EXPECT_EQ(fiscal_year_of(day(1986, 12, 31), 12), 1986);
}

// The cases give the first and last day of each of the eight periods, which are not equally long:
// 1-3, 4-7, 8-11, 12-15, 16-19, 20-22, 23-25 and 26 to the month's end.
TEST(Calendar, EighthMonthPeriods) {
  struct Case {
    int day, period;
  } cases[] = {{1, 0},  {3, 0},  {4, 1},  {7, 1},  {8, 2},  {11, 2}, {12, 3}, {15, 3},
               {16, 4}, {19, 4}, {20, 5}, {22, 5}, {23, 6}, {25, 6}, {26, 7}, {31, 7}};
  for (const Case& c : cases) EXPECT_EQ(eighth_month_period(c.day), c.period) << c.day;
  EXPECT_EQ(eighth_month_period_first_day(0), 1);
  EXPECT_EQ(eighth_month_period_first_day(5), 20);
  EXPECT_EQ(eighth_month_period_last_day(1986, 3, 5), 22);
  // Only the last period depends on the month, which is why the function takes the year and month
  // as well.
  EXPECT_EQ(eighth_month_period_last_day(1986, 2, 7), 28);
  EXPECT_EQ(eighth_month_period_last_day(1988, 2, 7), 29);
  EXPECT_EQ(eighth_month_period_last_day(1986, 1, 7), 31);
}

TEST(Calendar, YymmddAndTheNthOfNextMonth) {
  EXPECT_EQ(yymmdd(k031586), "860315");
  EXPECT_EQ(yymmdd(day(2001, 1, 5)), "010105");
  EXPECT_EQ(yymmdd(-1), std::nullopt);

  struct Case {
    Date from;
    int n;
    Date to;  // year 0: none
    const char* why;
  } cases[] = {
      {{1986, 3, 15}, 25, {1986, 4, 25}, "the 25th of next month"},
      {{1986, 12, 20}, 3, {1987, 1, 3}, "December: January of the next year"},
      {{1986, 1, 31}, 31, {1986, 2, 28}, "clipped to February's end"},
      {{1988, 1, 10}, 30, {1988, 2, 29}, "clipped in a leap year"},
      {{1986, 3, 15}, 0, {1986, 4, 1}, "day 0 counts as the first"},
      {{2049, 12, 1}, 1, {0, 0, 0}, "past the window"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The start date is dereferenced unchecked, so each from date in the table must lie inside the
    // window, even where no result is expected.
    std::optional<int32_t> r = nth_of_next_month(*day_number(c.from), c.n);
    if (c.to.year == 0) {
      EXPECT_EQ(r, std::nullopt);
    } else {
      ASSERT_TRUE(r);
      EXPECT_EQ(on(*r), c.to);
    }
  }
  // Month 13 is taken as January of the next year, which lets a caller pass month + 1 in December;
  // month 14 is refused.
  EXPECT_EQ(on(*nth_of_month(86, 13, 10)), (Date{1987, 1, 10}));
  EXPECT_EQ(on(*nth_of_month(1986, 2, 31)), (Date{1986, 2, 28}));
  EXPECT_EQ(nth_of_month(86, 14, 1), std::nullopt);
}

TEST(Calendar, DateTextsWrittenIntoABuffer) {
  struct Case { int32_t day; const char* text; const char* why; };
  const Case cases[] = {
      {0, "01/01/50", "the first day of the window"},
      {364, "12/31/50", "the end of the first year"},
      {365, "01/01/51", "the next year"},
      {k031586, "03/15/86", "worked out above"},
      {kOpenEndDay, "12/31/99", "the open-end marker"},
      {k010100, "01/01/00", "the century"},
      {k010100 + 31 + 28, "02/29/00", "2000 is a leap year"},
      {k010100 + 31 + 29, "03/01/00", "the day after it"},
      {kLastDay - 365, "12/31/48", "the last leap year ends"},
      {kLastDay, "12/31/49", "the last day of the window"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The dashes show which characters were written, and the ninth byte keeps the terminator that
    // EXPECT_STREQ relies on.
    char text[9] = "--------";
    EXPECT_TRUE(write_date_text(c.day, text));
    EXPECT_STREQ(text, c.text);  // eight characters, the ninth left alone
    std::string out = "ON ";
    EXPECT_TRUE(append_date_text(out, c.day));
    EXPECT_EQ(out, std::string("ON ") + c.text);
  }
  // The two days next to the window and the largest 16-bit day number. A refusal must leave no
  // partial text in the buffer or the string.
  for (int32_t outside : {-1, kLastDay + 1, 65535}) {
    char text[9] = "--------";
    EXPECT_FALSE(write_date_text(outside, text));
    EXPECT_STREQ(text, "--------");
    std::string out = "ON ";
    EXPECT_FALSE(append_date_text(out, outside));
    EXPECT_EQ(out, "ON ");
  }
}

// Every day of the window against a calendar counted forward one day at a
// time from 01/01/50: date_of, day_number, the date text and YYMMDD.
TEST(Calendar, EveryDayOfTheWindowAgainstACountedCalendar) {
  Date counted{1950, 1, 1};
  // Valid for 0 to 99 only, hence the year % 100 at the call.
  const auto two = [](int v) { return std::string{char('0' + v / 10), char('0' + v % 10)}; };
  for (int32_t d = kFirstDay; d <= kLastDay; ++d) {
    // ASSERT stops at the first wrong day, since one slip would probably make thousands of later
    // days fail too.
    ASSERT_EQ(date_of(d), counted) << d;
    ASSERT_EQ(day_number(counted), d);
    const std::string yy = two(counted.year % 100), mm = two(counted.month), dd = two(counted.day);
    ASSERT_EQ(date_text(d), mm + "/" + dd + "/" + yy) << d;
    ASSERT_EQ(yymmdd(d), yy + mm + dd) << d;
    // The count leans on days_in_month, whose lengths the leap year test above checks separately.
    if (++counted.day > days_in_month(counted.year, counted.month)) {
      counted.day = 1;
      if (++counted.month > 12) {
        counted.month = 1;
        ++counted.year;
      }
    }
  }
  // The count has moved one day past the window, which shows that the loop covered all 100 years.
  EXPECT_EQ(counted, (Date{2050, 1, 1}));
}

}  // namespace
}  // namespace desk::format
