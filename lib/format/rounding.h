// The suite's two roundings of amounts: cents rounding (every program) and
// line rounding (quantity x price on invoice lines).
#pragma once

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace desk::format {

// Cents rounding: sign(X) * whole part of (|X| * 100 + 0.5). The result is
// the amount in whole cents, rounded half away from zero; divide by 100
// where the rounded amount itself is needed (see round_to_cents).
//
// Binary floating point: the formula works on the double as it is stored,
// not on the decimal text the operator typed. Most halves survive the
// multiplication (12.345 * 100 and 2.675 * 100 both come out as exact
// halves and round up), but a few land just below: 1.005 is stored as
// 1.00499999999999989..., 1.005 * 100 = 100.49999999999999, and the result
// is 100 cents; 1.015 gives 101. That is what the formula computes and what
// the suite has always printed, so it is kept. Amounts built from whole
// cents (cents / 100, sums of such) are never affected: they are far from
// any half.
// Values beyond +-9.2e16 (or NaN) have no cents form and raise an error.
inline int64_t round_cents(double x) {
  double scaled = std::floor(std::fabs(x) * 100.0 + 0.5);
  if (!(scaled < 9.2e18)) throw std::overflow_error("amount too large to round to cents");
  int64_t cents = static_cast<int64_t>(scaled);
  return x < 0 ? -cents : cents;
}

// The cents-rounded amount in dollars: round_cents(x) / 100.
inline double round_to_cents(double x) { return static_cast<double>(round_cents(x)) / 100.0; }

// Rounding down after adding a bias: whole part (floor) of (X * 100 + bias),
// in cents. Line rounding uses the bias 0.5000000001; invoice printing's
// totals use their own bias.
inline int64_t round_cents_biased(double x, double bias) {
  double scaled = std::floor(x * 100.0 + bias);
  if (!(std::fabs(scaled) < 9.2e18)) throw std::overflow_error("amount too large to round to cents");
  return static_cast<int64_t>(scaled);
}

inline constexpr double kLineRoundingBias = 0.5000000001;

// Line rounding in cents: floor(X * 100 + 0.5000000001).
//
// The extra 0.0000000001 lifts products that are a half in decimal but land
// just below it in binary: 0.50 x 2.01 is stored as 1.00499999999999989...,
// times 100 is 100.49999999999999, and the bias still takes it to 101 cents
// (1.01); 2.50 x 0.05 gives 13 cents. Being a floor, it rounds exact halves
// upward (towards plus infinity) for negative X too: -1.015 becomes -1.01,
// while -1.016 becomes -1.02.
inline int64_t line_round_cents(double x) { return round_cents_biased(x, kLineRoundingBias); }

// Line rounding as the invoicing programs write it: floor(X * 100 +
// 0.5000000001) / 100.
inline double line_round(double x) { return static_cast<double>(line_round_cents(x)) / 100.0; }

}  // namespace desk::format
