// Whole-number division rounded half away from zero: percentages of amounts
// held in cents, worked exactly instead of through binary floating point.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace desk::format {

// numerator / denominator rounded to the nearest whole number, halves away
// from zero (the cents rounding of the suite applied to an exact ratio).
// A zero denominator is a programming error.
inline int64_t round_ratio(int64_t numerator, int64_t denominator) {
  if (denominator == 0) throw std::invalid_argument("round_ratio: zero denominator");
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  const int64_t whole = numerator / denominator;
  const int64_t rest = numerator % denominator;  // same sign as numerator
  if (2 * (rest < 0 ? -rest : rest) >= denominator) return numerator < 0 ? whole - 1 : whole + 1;
  return whole;
}

// An amount in cents times a rate in hundredths of a percent (715 = 7.15 %),
// rounded to cents: cents x rate / 10000.
inline int64_t percent_of_cents(int64_t cents, int64_t rate_hundredths) {
  return round_ratio(cents * rate_hundredths, 10000);
}

}  // namespace desk::format
