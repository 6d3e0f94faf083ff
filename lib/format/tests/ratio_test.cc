// Exact ratio rounding: halves go away from zero on either sign.
#include "lib/format/ratio.h"

#include <gtest/gtest.h>

namespace desk::format {
namespace {

TEST(RoundRatio, HalvesAwayFromZero) {
  struct Case { int64_t n, d, expected; const char* why; };
  // Integer division cuts toward zero, so -5 / 10 alone would give 0 and 15 / -10 would give -1;
  // the expected -1 and -2 need the remainder and the signs of both operands.
  const Case cases[] = {
      {5, 10, 1, "exact half up"},
      {-5, 10, -1, "negative half away from zero"},
      {4, 10, 0, "below the half"},
      {-4, 10, 0, "negative below the half"},
      {15, -10, -2, "negative denominator"},
      {100, 10, 10, "no remainder"},
      {0, 7, 0, "zero"},
  };
  for (const Case& c : cases) EXPECT_EQ(round_ratio(c.n, c.d), c.expected) << c.why;
  EXPECT_THROW(round_ratio(1, 0), std::invalid_argument);
}

TEST(PercentOfCents, RatesInHundredthsOfAPercent) {
  // 1000.00 at 14.30 % = 143.00; 0.50 at 7.15 % = 0.03575 -> 0.04;
  // 12345.67 at 14.30 % = 1765.43081 -> 1765.43; -0.50 at 7.15 % -> -0.04.
  EXPECT_EQ(percent_of_cents(100000, 1430), 14300);
  // The result is cents x rate / 10000: 50 x 715 = 35750, which is 3.575 cents and rounds to 4.
  EXPECT_EQ(percent_of_cents(50, 715), 4);
  EXPECT_EQ(percent_of_cents(1234567, 1430), 176543);
  EXPECT_EQ(percent_of_cents(-50, 715), -4);
}

}  // namespace
}  // namespace desk::format
