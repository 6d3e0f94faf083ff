// The asset record through its layout.
#include "lib/fixed_assets/asset_record.h"

#include <cmath>

#include "lib/records/layout.h"
#include "lib/records/layouts/fa_layouts.h"

namespace desk::fixed_assets {
namespace {

namespace rl = desk::records;

// Turns one fixed-length text record into a typed Asset by looking each field up by name in the
// shared layout. The book groups hold the same fields under different prefixes, so read_asset
// joins prefix and field name ("tax_" + "cost") and fills the group at that index. The prefix
// order must therefore match the values of Book. Nothing is kept between calls.
constexpr const char* kPrefixes[kBooks] = {"tax_", "fin_", "opt_"};

// Rounds to the nearest whole number, because a plain cast would truncate 739999.9999 to 739999.
int64_t cents(const std::string& r, const rl::Layout& l, const std::string& field) {
  return static_cast<int64_t>(std::llround(rl::get_packed(r, l, field)));
}

}  // namespace

std::string_view book_name(Book book) {
  switch (book) {
    case Book::kTax: return "TAX";
    case Book::kFinancial: return "FIN";
    case Book::kOptionalTax: return "OPT";
  }
  return "TAX";
}

int book_index(Book book) { return book == Book::kTax ? 3 : 2; }

// The acquisition day decides the unit: day 13360 with life 5 gives 500, while day 13361 with life
// 650 stays 650.
int Asset::life_hundredths(Book b) const {
  int life = book(b).life;
  return acquired > kLastDayOfWholeYearLives ? life : life * 100;
}

Asset read_asset(const std::string& record) {
  const rl::Layout& l = rl::asset_layout();
  std::string r = record;
  if (r.size() < static_cast<size_t>(rl::kAssetRecordLength)) r.resize(rl::kAssetRecordLength, ' ');
  Asset a;
  a.code = rl::get_text(r, l, "asset_code");
  a.class_code = rl::get_text(r, l, "class_code");
  a.description = rl::get_text(r, l, "description");
  a.acquired = rl::get_date(r, l, "acquisition_date");
  a.is_new = rl::get_text(r, l, "new_or_used") == "N";
  a.disposed = rl::get_date(r, l, "disposal_date");
  for (int b = 0; b < kBooks; ++b) {
    const std::string p = kPrefixes[b];
    BookGroup& g = a.books[static_cast<size_t>(b)];
    g.itc_rate = rl::get_int(r, l, p + "itc_rate");
    g.tefra_code = rl::get_byte(r, l, p + "tefra_code");
    g.expensed_cents = cents(r, l, p + "expensed");
    g.cost_cents = cents(r, l, p + "cost");
    g.tefra_adjustment_cents = cents(r, l, p + "tefra_adjustment");
    g.method = rl::get_byte(r, l, p + "method");
    g.life = rl::get_int(r, l, p + "life");
  }
  return a;
}

}  // namespace desk::fixed_assets
