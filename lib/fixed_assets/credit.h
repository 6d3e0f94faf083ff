// The investment tax credit of one asset and book, and the recapture of it:
// unadjusted basis, qualified-investment percentage by method and life,
// qualified investment and credit by TEFRA code (with the split credit of
// code 2 above 10 %), the luxury-automobile cap, the years held and the
// recapture percentage. Used by the ITC schedule and the recapture schedule.
//
// Arithmetic. Amounts are held in whole cents and percentages in hundredths
// of a percent, so every product is an exact integer; each rounding the
// schedules call for ("round to cents, halves away from zero") is then one
// exact division. Working in binary fractions of dollars instead would put
// a few half-cent products just below the half (0.6667 x 7,400.00).
#pragma once

#include <cstdint>

#include "lib/fixed_assets/asset_record.h"
#include "lib/fixed_assets/tax_tables.h"

namespace desk::fixed_assets {

// n / d rounded to the nearest whole number, halves away from zero (d > 0).
int64_t divide_rounded(int64_t n, int64_t d);

// Lives are compared in years: under 5, 5 or 6 (up to but not including 7,
// so 6.5 years is in it), 7 or more.
enum class LifeRow { kUnder5, k5Or6, k7OrMore, kAcrs, kAcrs3 };
// The row of the qualified-investment and recapture tables for a method
// (3 and 4 are ACRS) and a life in hundredths of a year.
LifeRow life_row(int method, int life_hundredths);

// Qualified-investment percentage of the row, hundredths of a percent.
int qualified_percent(const TaxRates& rates, LifeRow row);
// Recapture percentage of the row for `years` full years held (0-7).
int recapture_percent(const TaxRates& rates, LifeRow row, int years);

struct Credit {
  int64_t basis_cents = 0;               // unadjusted basis: cost - expensed amount
  int qi_percent = 0;                    // p (code 2: the reduced p - 20 %)
  int64_t qualified_cents = 0;           // q
  int64_t credit_cents = 0;              // c (capped for luxury automobiles)
  int64_t tefra_adjustment_cents = 0;    // as the record holds it
  // TEFRA code 2 with a rate above 10: the first line is 10 % of q, the
  // second (rate - 10) % of q' = p x basis.
  bool split = false;
  int64_t second_qualified_cents = 0;    // q'
  int64_t second_credit_cents = 0;       // c'
  bool capped = false;                   // the luxury-automobile limitation applied

  int64_t total_credit_cents() const { return credit_cents + second_credit_cents; }
};

// The credit of one book of an asset. `luxury_automobile`: its class is of
// type A; the ITC limitation in force on the acquisition date then caps the
// credit (TEFRA 1: the limitation; TEFRA 2: two thirds of it).
Credit compute_credit(const Asset& asset, Book book, const TaxRates& rates,
                      const AutoLimits& limits, bool luxury_automobile);

// Full years held from acquisition to disposal: the difference of the
// (four-digit) years, less one when the anniversary (month, then day) of
// the acquisition in the disposal year comes after the disposal date.
// Never below 0.
int years_held(int acquired_day, int disposed_day);
// The column of the recapture table: the years held, at most 7.
inline int recapture_column(int years) { return years > 7 ? 7 : years; }

// The recapture of a credit: percentage (hundredths of a percent) x credit,
// rounded to cents.
int64_t recapture_cents(int percent, int64_t credit_cents);

}  // namespace desk::fixed_assets
