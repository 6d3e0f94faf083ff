// Cents rounding and line rounding on hand-worked amounts, including the
// binary halves that the formulas are known to treat differently.
#include "lib/format/rounding.h"

#include <gtest/gtest.h>

namespace desk::format {
namespace {

TEST(RoundCents, HalfAwayFromZeroOnTheStoredValue) {
  struct Case { double x; int64_t cents; };
  const Case cases[] = {
      {0.0, 0},        {12.345, 1235},  {-12.345, -1235},  // exact halves after x 100
      {0.004, 0},      {-0.004, 0},     {0.005, 1},        {-0.005, -1},
      {-2.5, -250},    {99.995, 10000}, {123456.785, 12345679},
      {1.005, 100},    // stored as 1.00499999..., x 100 lands below the half
  };
  for (const Case& c : cases) {
    EXPECT_EQ(round_cents(c.x), c.cents) << c.x;
  }
  EXPECT_DOUBLE_EQ(round_to_cents(-12.345), -12.35);
  EXPECT_THROW(round_cents(1e300), std::overflow_error);
}

TEST(LineRound, FloorWithTheSmallBias) {
  struct Case { double x; int64_t cents; };
  const Case cases[] = {
      {0.50 * 2.01, 101},  // 1.00499999... still reaches 1.01
      {2.50 * 0.05, 13},   // 0.125 -> 0.13
      {1.004, 100},        {3 * 33.333, 10000},
      {-1.015, -101},      // a floor: negative halves go up
      {-1.016, -102},      {0.0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(line_round_cents(c.x), c.cents) << c.x;
  }
  EXPECT_DOUBLE_EQ(line_round(0.50 * 2.01), 1.01);
  EXPECT_DOUBLE_EQ(line_round(2.50 * 0.05), 0.13);
}

}  // namespace
}  // namespace desk::format
