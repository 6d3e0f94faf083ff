// HXRP's recapture and its lines through their masks.
#include "programs/hxrp/recapture_lines.h"

#include "lib/fixed_assets/schedule/schedule_page.h"
#include "lib/format/calendar.h"
#include "lib/format/edit_mask.h"

namespace desk::programs::hxrp {
namespace {

using format::MaskValue;
using format::ScaledNumber;
namespace fa = desk::fixed_assets;

// The print columns of the amount fields' 12 characters.
const std::vector<int> kAmountColumns = {72, 94, 119};

// A day without a date text becomes eight spaces, the width of a printed MM/DD/YY date.
std::string date_or_blank(int day) { return format::date_text(day).value_or(std::string(8, ' ')); }

}  // namespace

Recapture recapture_of(const fa::Asset& a, fa::Book book, const fa::Credit& c, const fa::TaxRates& rates) {
  Recapture r;
  // From here on years_held is the table column and no longer the true age: nine years held become
  // 7, and the asset line prints 7.0.
  r.years_held = fa::recapture_column(fa::years_held(a.acquired, a.disposed));
  const fa::BookGroup& g = a.book(book);
  // The table row comes from the method and life of the chosen book, so the same asset can have
  // another percentage in another book.
  r.percent = fa::recapture_percent(rates, fa::life_row(g.method, a.life_hundredths(book)), r.years_held);
  r.credit_cents = c.total_credit_cents();
  // The percentage is in hundredths: 6000 is 60.00 %, which on a credit of 5,200.00 (3,200.00 +
  // 2,000.00 of a split one) gives 3,120.00.
  r.recapture_cents = fa::recapture_cents(r.percent, r.credit_cents);
  return r;
}

// Adds cents already rounded for each asset, so a printed total equals the sum of the lines above
// it.
void Totals::add(const fa::Credit& c, const Recapture& r) {
  basis += c.basis_cents;
  credit += r.credit_cents;
  recapture += r.recapture_cents;
  ++count;
}

std::vector<std::string> asset_lines(const fa::Asset& a, fa::Book book, const fa::Credit& c,
                                     const Recapture& r) {
  const fa::BookGroup& g = a.book(book);
  // Estimated life in years with one decimal (hundredths of a year, cut to
  // tenths: 27.5 years, 6.5 years).
  const ScaledNumber life{a.life_hundredths(book) / 10, 1};
  // Whole years are scaled to tenths to share the format of the estimated life: 2 becomes 20 and
  // prints as 2.0.
  const ScaledNumber held{r.years_held * 10, 1};
  return {
      "",
      format::format_using(
          kAssetMask,
          {MaskValue(a.code), MaskValue(a.description), MaskValue(date_or_blank(a.acquired)),
           MaskValue(date_or_blank(a.disposed)), MaskValue(life), MaskValue(held),
           MaskValue::cents(c.basis_cents), MaskValue(g.itc_rate), MaskValue::cents(r.credit_cents),
           MaskValue(ScaledNumber{r.percent, 2}), MaskValue::cents(r.recapture_cents)}),
  };
}

std::string rule_under_amounts(char fill) {
  // Each rule is 12 characters wide and starts at a column of kAmountColumns; a change to the
  // amount fields of kAssetMask or kTotalsMask needs the same change there.
  return fa::schedule::rule_line(fill, 12, kAmountColumns);
}

std::string totals_line(std::string_view label, const Totals& t) {
  return format::format_using(kTotalsMask, {MaskValue(label), MaskValue::cents(t.basis),
                                            MaskValue::cents(t.credit), MaskValue::cents(t.recapture)});
}

}  // namespace desk::programs::hxrp
