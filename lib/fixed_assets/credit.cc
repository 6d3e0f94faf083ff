// Credit, cap, years held and recapture, in exact cents.
#include "lib/fixed_assets/credit.h"

#include <algorithm>

#include "lib/format/calendar.h"

namespace desk::fixed_assets {
namespace {

// Works out one asset's tax credit in one book and how much of it is recaptured on disposal.
// Method and life select a table row, the row gives a qualified percentage, and compute_credit
// applies that to the basis and the credit rate to the result, rounding at each step. For
// recapture, the full years held select a column in the same kind of row, and the percentage found
// there is applied to the credit. The functions share no state.
constexpr int kTefraReduction = 2000;  // p2 = p - 20 %
constexpr int kSplitRate = 10;         // code 2 above 10 % splits the credit

const std::array<int, 8>& recapture_row(const TaxRates& r, LifeRow row) {
  switch (row) {
    case LifeRow::kUnder5: return r.recapture_under_5;
    case LifeRow::k5Or6: return r.recapture_5_or_6;
    case LifeRow::k7OrMore: return r.recapture_7_or_more;
    case LifeRow::kAcrs: return r.recapture_acrs;
    case LifeRow::kAcrs3: return r.recapture_acrs_3;
  }
  return r.recapture_7_or_more;
}

}  // namespace

// Works on the magnitude, so negative amounts mirror positive ones. Doubling before the division
// keeps the half without fractions: 7 / 2 gives 14 / 2 = 7, then (7 + 1) / 2 = 4, and -7 / 2 gives
// -4.
int64_t divide_rounded(int64_t n, int64_t d) {
  const int64_t q = (n < 0 ? -n : n) * 2 / d;  // twice the quotient, truncated
  const int64_t whole = (q + 1) / 2;
  return n < 0 ? -whole : whole;
}

// Methods 3 and 4 are settled first, and for them only a life of exactly 300 matters. For other
// methods 499 falls in kUnder5, 650 in k5Or6 and 700 in k7OrMore.
LifeRow life_row(int method, int life_hundredths) {
  if (method == 3 || method == 4) return life_hundredths == 300 ? LifeRow::kAcrs3 : LifeRow::kAcrs;
  if (life_hundredths < 500) return LifeRow::kUnder5;
  if (life_hundredths < 700) return LifeRow::k5Or6;
  return LifeRow::k7OrMore;
}

int qualified_percent(const TaxRates& r, LifeRow row) {
  switch (row) {
    case LifeRow::kUnder5: return r.qi_under_5;
    case LifeRow::k5Or6: return r.qi_5_or_6;
    case LifeRow::k7OrMore: return r.qi_7_or_more;
    case LifeRow::kAcrs: return r.qi_acrs;
    case LifeRow::kAcrs3: return r.qi_acrs_3;
  }
  return 0;
}

// The clamp keeps the index inside the eight columns: 12 years reads column 7.
int recapture_percent(const TaxRates& r, LifeRow row, int years) {
  years = std::clamp(years, 0, 7);
  return recapture_row(r, row)[static_cast<size_t>(years)];
}

Credit compute_credit(const Asset& asset, Book book, const TaxRates& rates,
                      const AutoLimits& limits, bool luxury_automobile) {
  const BookGroup& g = asset.book(book);
  Credit c;
  c.basis_cents = g.cost_cents - g.expensed_cents;
  c.tefra_adjustment_cents = g.tefra_adjustment_cents;
  const int p = qualified_percent(rates, life_row(g.method, asset.life_hundredths(book)));
  const int64_t rate = g.itc_rate;
  switch (g.tefra_code) {
    case 2: {
      const int p2 = std::max(0, p - kTefraReduction);
      c.qi_percent = p2;
      c.qualified_cents = divide_rounded(p2 * c.basis_cents, 10000);
      // With a basis of 1,000,000 cents, p = 6000 and rate 15, q is 400,000 and q' is 600,000, so
      // the two credits are 40,000 and 30,000. At rate 10 there is just the first.
      if (rate > kSplitRate) {
        c.split = true;
        c.second_qualified_cents = divide_rounded(p * c.basis_cents, 10000);
        c.credit_cents = divide_rounded(kSplitRate * c.qualified_cents, 100);
        c.second_credit_cents = divide_rounded((rate - kSplitRate) * c.second_qualified_cents, 100);
      } else {
        c.credit_cents = divide_rounded(rate * c.qualified_cents, 100);
      }
      break;
    }
    case 3:
      c.qi_percent = 10000;
      c.qualified_cents = c.basis_cents;
      c.credit_cents = divide_rounded(rate * c.qualified_cents, 100);
      break;
    default:  // 0 and 1
      c.qi_percent = p;
      c.qualified_cents = divide_rounded(p * c.basis_cents, 10000);
      c.credit_cents = divide_rounded(rate * c.qualified_cents, 100);
      break;
  }
  if (luxury_automobile && (g.tefra_code == 1 || g.tefra_code == 2)) {
    // The table holds the limitation in cents; the cap is that many cents
    // (code 1) or two thirds of it (code 2), rounded.
    const int64_t limit = limits.itc_limit_on(asset.acquired);
    // A negative limit means no cap, whereas a limit of 0 brings the credit down to 0.
    if (limit >= 0) {
      const int64_t cap = g.tefra_code == 1 ? limit : divide_rounded(limit * 2, 3);
      if (c.credit_cents > cap) {
        c.credit_cents = cap;
        c.capped = true;
      }
    }
  }
  return c;
}

// Acquired on 15 June 1984 and disposed of on 14 June 1987 gives 2 years, and one day later gives
// 3. A day number that yields no date gives 0.
int years_held(int acquired_day, int disposed_day) {
  auto a = format::date_of(acquired_day);
  auto d = format::date_of(disposed_day);
  if (!a || !d) return 0;
  int years = d->year - a->year;
  if (years != 0 && (a->month > d->month || (a->month == d->month && a->day > d->day))) --years;
  return std::max(0, years);
}

int64_t recapture_cents(int percent, int64_t credit_cents) {
  return divide_rounded(static_cast<int64_t>(percent) * credit_cents, 10000);
}

}  // namespace desk::fixed_assets
