// Reading the terms of the A/R system record.
#include "lib/records/ar_terms.h"

#include "lib/records/layout.h"
#include "lib/records/layouts/ar_layouts.h"

namespace desk::records {
namespace {

// Fills the five terms from the A/R system record, whose field names end in the digits 0 to 4. Day
// texts pass through digits_of, which gives 0 when there are no digits.
int digits_of(const std::string& text) {
  int v = 0;
  for (char c : text)
    if (c >= '0' && c <= '9' && v < 100000) v = v * 10 + (c - '0');
  return v;
}

}  // namespace

std::array<format::Terms, 5> read_ar_terms(const std::string& ar_record, const MoneyForm& form) {
  const Layout& a = ar_system_layout();
  std::string r = ar_record;
  if (r.size() < static_cast<size_t>(a.record_length)) r.resize(static_cast<size_t>(a.record_length), ' ');
  std::array<format::Terms, 5> terms;
  for (int t = 0; t < 5; ++t) {
    const std::string n = std::to_string(t);
    terms[t].description = get_text(r, a, "terms_description_" + n);
    terms[t].discount_percent = get_money(r, a, "discount_percent_" + n, form);
    terms[t].first_day = digits_of(get_text(r, a, "first_day_" + n));
    terms[t].second_day = digits_of(get_text(r, a, "second_day_" + n));
  }
  return terms;
}

}  // namespace desk::records
