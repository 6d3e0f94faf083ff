// HXTC's lines through their masks.
#include "programs/hxtc/itc_lines.h"

#include "lib/fixed_assets/schedule/schedule_page.h"
#include "lib/format/calendar.h"
#include "lib/format/edit_mask.h"

namespace desk::programs::hxtc {
namespace {

using format::MaskValue;
namespace fa = desk::fixed_assets;

// The print columns of the amount fields' 12 characters.
const std::vector<int> kAmountColumns = {59, 84, 100, 116};

}  // namespace

void Totals::add(const fa::Credit& c) {
  // The second part of a split credit has its own sums, because the totals print it on a line of
  // its own; the full credit is credit plus second_credit.
  basis += c.basis_cents;
  qualified += c.qualified_cents;
  credit += c.credit_cents;
  adjustment += c.tefra_adjustment_cents;
  second_qualified += c.second_qualified_cents;
  second_credit += c.second_credit_cents;
  ++count;
}

std::vector<std::string> asset_lines(const fa::Asset& a, fa::Book book, const fa::Credit& c) {
  const fa::BookGroup& g = a.book(book);
  // Without a date text, eight spaces fill the date field.
  const std::string date = format::date_text(a.acquired).value_or(std::string(8, ' '));
  // A split credit is shown as two rates that add up to the asset's own: 15 prints as 10 here and
  // 15 - 10 = 5 on the second line.
  const int rate = c.split ? 10 : g.itc_rate;
  // For a split credit the adjustment is held back for the second line; printed on both, it would
  // seem to count twice against the total, which adds it once.
  const int64_t adjustment = c.split ? 0 : c.tefra_adjustment_cents;
  std::vector<std::string> lines = {
      "",
      format::format_using(kAssetMask,
                           {MaskValue(a.code), MaskValue(a.description), MaskValue(date),
                            MaskValue(g.tefra_code), MaskValue::cents(c.basis_cents), MaskValue(rate),
                            MaskValue::cents(c.qualified_cents), MaskValue::cents(c.credit_cents),
                            MaskValue::cents(adjustment)}),
  };
  if (c.split)
    lines.push_back(format::format_using(
        kSecondLineMask, {MaskValue(g.itc_rate - 10), MaskValue::cents(c.second_qualified_cents),
                          MaskValue::cents(c.second_credit_cents),
                          MaskValue::cents(c.tefra_adjustment_cents)}));
  return lines;
}

std::string rule_under_amounts(char fill) {
  // The columns must stay in step with the amount fields of the masks, since the rule is placed by
  // position and not derived from them.
  return fa::schedule::rule_line(fill, 12, kAmountColumns);
}

std::vector<std::string> totals_lines(std::string_view label, const Totals& t) {
  std::vector<std::string> lines = {format::format_using(
      kTotalsMask, {MaskValue(label), MaskValue::cents(t.basis), MaskValue::cents(t.qualified),
                    MaskValue::cents(t.credit), MaskValue::cents(t.adjustment)})};
  // Either sum is enough to bring the second line, so a group without second parts has a single
  // totals line.
  if (t.second_qualified != 0 || t.second_credit != 0)
    lines.push_back(format::format_using(
        kSecondTotalsMask, {MaskValue::cents(t.second_qualified), MaskValue::cents(t.second_credit)}));
  return lines;
}

std::string used_allowed_line(int64_t limit_cents) {
  return format::format_using(kUsedAllowedMask, {MaskValue::cents(limit_cents)});
}

}  // namespace desk::programs::hxtc
