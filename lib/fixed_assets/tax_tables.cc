// FATAX.D records 1 and 4 through their layouts, and its direct access.
#include "lib/fixed_assets/tax_tables.h"

#include "lib/format/calendar.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/fa_layouts.h"

namespace desk::fixed_assets {
namespace {

namespace rl = desk::records;

// Gives every record the full fixed length, so the layout positions exist even after a short or
// empty read; anything longer is cut.
std::string fitted(const std::string& record) {
  std::string r = record;
  r.resize(rl::kFaTaxRecordLength, ' ');
  return r;
}

// The order must match the array in recapture_row. The names are also parts of layout field names:
// row 3, year 2 is "recapture_5_or_6_2".
const char* const kRecaptureRows[] = {"acrs", "acrs_3", "under_5", "5_or_6", "7_or_more"};

// Returns a pointer into t, so the same lookup serves reading and writing. r must be 0-4; it is
// not checked.
std::array<int, 8>* recapture_row(TaxRates& t, int r) {
  std::array<int, 8>* rows[] = {&t.recapture_acrs, &t.recapture_acrs_3, &t.recapture_under_5,
                                &t.recapture_5_or_6, &t.recapture_7_or_more};
  return rows[r];
}

// The packed number is already a count of cents, so it is cast without scaling.
int64_t cents_of(const std::string& rec, const rl::Layout& l, const std::string& f) {
  return static_cast<int64_t>(rl::get_packed(rec, l, f));
}

}  // namespace

// The entries are searched in stored order, so they must stand in ascending year order. With
// entries for 84 and 87, year 86 takes the amount of 87, and year 87 itself takes the final amount
// because the comparison is strict.
int64_t TaxRates::used_limit_for(int year) const {
  // Years are compared in the date window (00 is 2000, after 99); an entry
  // with neither a year nor an amount is unused.
  const int wanted = format::full_year(year);
  for (const UsedLimit& u : used_limits) {
    // Year 0 alone can mean 2000, so the amount must be 0 as well. Without this skip an empty
    // entry would count as 2000 and return a limit of 0 for 86.
    if (u.year == 0 && u.cents == 0) continue;
    if (format::full_year(u.year) > wanted) return u.cents;
  }
  return used_limit_final_cents;
}

// Rows must be in ascending date order, since the last row passed wins. With rows dated 100 and
// 200, day 150 takes the first, day 200 the second, and day 99 gives -1.
int64_t AutoLimits::itc_limit_on(int day) const {
  int64_t limit = -1;
  for (size_t i = 0; i < rows.size(); ++i) {
    const AutoLimitRow& r = rows[i];
    // The unused date needs its own test: a day on or after 12/31/99 would otherwise reach an
    // unused row and take its amount. Rows behind the first unused one are not looked at.
    if (r.date == kUnusedLimitDate || r.date > day) break;
    limit = r.itc_cents;
  }
  return limit;
}

// The fitted record is kept beside the typed fields so that place_tax_rates can carry over the
// bytes no field covers.
TaxRates read_tax_rates(const std::string& record) {
  const rl::Layout& l = rl::fa_tax_rates_layout();
  TaxRates t;
  t.record = fitted(record);
  const std::string& r = t.record;
  for (int m = 5; m <= 13; ++m) t.db_percent_of(m) = rl::get_byte(r, l, "db_percent_" + std::to_string(m));
  for (int i = 0; i < 4; ++i) {
    std::string n = "used_limit_" + std::to_string(i + 1);
    t.used_limits[static_cast<size_t>(i)] = {cents_of(r, l, n + "_amount"), rl::get_byte(r, l, n + "_year")};
  }
  t.used_limit_final_cents = cents_of(r, l, "used_limit_final_amount");
  t.qi_under_5 = rl::get_int(r, l, "qi_percent_under_5");
  t.qi_5_or_6 = rl::get_int(r, l, "qi_percent_5_or_6");
  t.qi_7_or_more = rl::get_int(r, l, "qi_percent_7_or_more");
  t.qi_acrs = rl::get_int(r, l, "qi_percent_acrs");
  t.qi_acrs_3 = rl::get_int(r, l, "qi_percent_acrs_3");
  for (int row = 0; row < 5; ++row)
    for (int y = 0; y < 8; ++y)
      (*recapture_row(t, row))[static_cast<size_t>(y)] =
          rl::get_int(r, l, std::string("recapture_") + kRecaptureRows[row] + "_" + std::to_string(y));
  return t;
}

// Overlays the typed fields on *record when it holds something, otherwise on the record kept in
// rates, so bytes outside the listed fields survive. If both are empty the base is all blanks.
void place_tax_rates(const TaxRates& rates, std::string* record) {
  const rl::Layout& l = rl::fa_tax_rates_layout();
  // A copy is needed because db_percent_of and recapture_row take a non-const TaxRates.
  TaxRates t = rates;
  std::string r = fitted(record->empty() ? rates.record : *record);
  for (int m = 5; m <= 13; ++m) rl::set_byte(r, l, "db_percent_" + std::to_string(m), t.db_percent_of(m));
  for (int i = 0; i < 4; ++i) {
    std::string n = "used_limit_" + std::to_string(i + 1);
    rl::set_packed(r, l, n + "_amount", static_cast<double>(t.used_limits[static_cast<size_t>(i)].cents));
    rl::set_byte(r, l, n + "_year", t.used_limits[static_cast<size_t>(i)].year);
  }
  rl::set_packed(r, l, "used_limit_final_amount", static_cast<double>(t.used_limit_final_cents));
  rl::set_int(r, l, "qi_percent_under_5", t.qi_under_5);
  rl::set_int(r, l, "qi_percent_5_or_6", t.qi_5_or_6);
  rl::set_int(r, l, "qi_percent_7_or_more", t.qi_7_or_more);
  rl::set_int(r, l, "qi_percent_acrs", t.qi_acrs);
  rl::set_int(r, l, "qi_percent_acrs_3", t.qi_acrs_3);
  for (int row = 0; row < 5; ++row)
    for (int y = 0; y < 8; ++y)
      rl::set_int(r, l, std::string("recapture_") + kRecaptureRows[row] + "_" + std::to_string(y),
                  (*recapture_row(t, row))[static_cast<size_t>(y)]);
  *record = r;
}

AutoLimits read_auto_limits(const std::string& record) {
  const rl::Layout& l = rl::fa_auto_limits_layout();
  AutoLimits a;
  a.record = fitted(record);
  for (int i = 0; i < 5; ++i) {
    std::string n = "limit_" + std::to_string(i + 1);
    AutoLimitRow& row = a.rows[static_cast<size_t>(i)];
    row.date = rl::get_date(a.record, l, n + "_date");
    row.first_year_cents = cents_of(a.record, l, n + "_first_year");
    row.remaining_years_cents = cents_of(a.record, l, n + "_remaining_years");
    row.itc_cents = cents_of(a.record, l, n + "_itc");
  }
  return a;
}

// Chooses its base record as place_tax_rates does. All five rows are written, unused ones with the
// date they hold, because itc_limit_on recognises the end of the list by that date.
void place_auto_limits(const AutoLimits& limits, std::string* record) {
  const rl::Layout& l = rl::fa_auto_limits_layout();
  std::string r = fitted(record->empty() ? limits.record : *record);
  for (int i = 0; i < 5; ++i) {
    std::string n = "limit_" + std::to_string(i + 1);
    const AutoLimitRow& row = limits.rows[static_cast<size_t>(i)];
    rl::set_date(r, l, n + "_date", row.date);
    rl::set_packed(r, l, n + "_first_year", static_cast<double>(row.first_year_cents));
    rl::set_packed(r, l, n + "_remaining_years", static_cast<double>(row.remaining_years_cents));
    rl::set_packed(r, l, n + "_itc", static_cast<double>(row.itc_cents));
  }
  *record = r;
}

// An earlier handle is closed first, so the object can be reopened without losing it. On failure
// handle_ stays 0 and is_open reports false.
bool TaxFile::open(const std::string& dos_name) {
  close();
  std::string names[1] = {dos_name};
  int16_t lengths[1] = {static_cast<int16_t>(rl::kFaTaxRecordLength)};
  int16_t handles[1] = {0};
  int16_t failed = 0, st = 0;
  rf_.rf_open_all(names, lengths, handles, failed, st);
  status = st;
  if (st != 0) return false;
  handle_ = handles[0];
  return true;
}

// The result has full length even when the read fails, so callers must look at status and not at
// the string.
std::string TaxFile::read(int n) {
  std::string rec;
  int16_t st = 0;
  rf_.rf_read_direct(handle_, n, static_cast<int16_t>(rl::kFaTaxRecordLength), rec, st);
  status = st;
  return fitted(rec);
}

void TaxFile::write(int n, const std::string& record) {
  int16_t st = 0;
  rf_.rf_write_direct(handle_, n, static_cast<int16_t>(rl::kFaTaxRecordLength), fitted(record), st);
  status = st;
}

// Handle 0 means not open, which lets open and the destructor call this at any time. status is
// left alone and still holds the result of the last open, read or write.
void TaxFile::close() {
  if (handle_ == 0) return;
  int16_t h[1] = {handle_};
  int16_t failed = 0, st = 0;
  rf_.rf_close_all(h, failed, st);
  handle_ = 0;
}

}  // namespace desk::fixed_assets
