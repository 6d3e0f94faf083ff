// Fixed-asset test fixtures through the layouts and the record-file service.
#include "testkit/fa_fixture.h"

#include <stdexcept>

#include "lib/fixed_assets/class_file.h"
#include "lib/format/calendar.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/fa_layouts.h"
#include "services/dos/env.h"
#include "services/recfile/recfile.h"
#include "testkit/data_files.h"

namespace desk::testkit {
namespace {

namespace rl = desk::records;
namespace fa = desk::fixed_assets;

// Prepares fixed-asset files for a test and cuts print jobs into comparable pages. write_fa_assets
// rebuilds the asset file from a list, taking index letters from the class file, while
// set_fa_field and the two change functions edit records that already exist. The change functions
// share change_tax_record, which reads a record, hands it to a callback and writes it back.
// Record-file statuses go through check, which turns a nonzero one into an exception naming the
// step. job_pages and expected_page work on strings alone.
void check(int16_t st, const std::string& what) {
  if (st != 0) throw std::runtime_error(what + ": status " + std::to_string(st));
}

std::string asset_record(const FaAsset& a) {
  const rl::Layout& l = rl::asset_layout();
  std::string r = rl::new_record(l);
  rl::set_text(r, l, "asset_code", a.code);
  rl::set_text(r, l, "class_code", a.class_code);
  rl::set_text(r, l, "description", a.description);
  rl::set_date(r, l, "acquisition_date", fa_day(a.acquired));
  rl::set_text(r, l, "new_or_used", std::string(1, a.new_or_used));
  // An asset still in use is stored with disposal day 0.
  rl::set_date(r, l, "disposal_date", a.disposed.empty() ? 0 : fa_day(a.disposed));
  // Each prefix is joined to the field name, so one pass fills "tax_cost", the next "fin_cost" and
  // the last "opt_cost", all from the same values.
  for (const char* book : {"tax_", "fin_", "opt_"}) {
    const std::string b = book;
    rl::set_int(r, l, b + "itc_rate", a.rate);
    rl::set_byte(r, l, b + "tefra_code", a.tefra);
    rl::set_packed(r, l, b + "expensed", static_cast<double>(a.expensed_cents));
    rl::set_packed(r, l, b + "cost", static_cast<double>(a.cost_cents));
    rl::set_packed(r, l, b + "tefra_adjustment", static_cast<double>(a.adjustment_cents));
    rl::set_byte(r, l, b + "method", a.method);
    rl::set_int(r, l, b + "life", a.life);
    rl::set_text(r, l, b + "flag_10", "N");
  }
  return r;
}

// Ties a record-file service to one data root. The name lookup holds root by reference, so root
// must outlive this object.
class Files {
 public:
  explicit Files(const DataRoot& root)
      : rf_(*dos::posix_env(), [&root](const std::string& name) { return root.file(name); }) {}
  recfile::RecordFileService& rf() { return rf_; }

 private:
  recfile::RecordFileService rf_;
};

template <typename Change>
void change_tax_record(const DataRoot& root, int n, const Change& change) {
  Files files(root);
  fa::TaxFile tax(files.rf());
  if (!tax.open(kFaTaxFile)) throw std::runtime_error("cannot open the tax file");
  std::string rec = tax.read(n);
  // Checked before the callback runs, so a record that failed to read is neither changed nor
  // written back.
  check(static_cast<int16_t>(tax.status), "read tax record");
  change(rec);
  tax.write(n, rec);
  check(static_cast<int16_t>(tax.status), "write tax record");
  tax.close();
}

}  // namespace

int fa_day(const std::string& mdy) {
  auto d = format::parse_date_text(mdy);
  if (!d) throw std::runtime_error("bad date " + mdy);
  return static_cast<int>(*d);
}

void write_fa_assets(const DataRoot& root, const std::vector<FaAsset>& assets) {
  // The class table is read before the asset file is created, so a missing or bad class file
  // throws while the old asset file is still untouched.
  fa::ClassTable classes;
  if (fa::read_class_file(*dos::posix_env(), root.file(kFaClassFile), &classes) != fa::ClassFileState::kRead)
    throw std::runtime_error("cannot read the class file");
  Files files(root);
  recfile::RecordFileService& rf = files.rf();
  int16_t st = 0;
  rf.rf_create(kFaAssetFile, "ASSET FILE FOR 01", 128, 400, "ASSET FILE FOR 01", st);
  check(st, "create the asset file");
  // The name list ends with an empty string and the lengths with 0; the asset file is entry 0,
  // which is why its handle is handles[0].
  std::vector<std::string> names = {kFaAssetFile, ""};
  std::vector<int16_t> lengths = {rl::kAssetRecordLength, 0};
  std::vector<int16_t> handles = {0, 0};
  int16_t failed = 0;
  rf.rf_open_all(names, lengths, handles, failed, st);
  check(st, "open the asset file");
  const int16_t h = handles[0];
  {
    int16_t ix = 1, kl = 0;
    std::string key(recfile::kKeyWidth, ' '), hdr(recfile::kHeaderWidth, ' ');
    int32_t rn = 0;
    rf.rf_open(h, ix, kl, key, rn, hdr, st);
  }
  for (const FaAsset& a : assets) {
    // Slot 0 gives 'A' and slot 2 gives 'C'. A negative slot means the class is not in the table,
    // and the asset is then filed under the letter of the last slot.
    const int slot = fa::find_class(classes, a.class_code);
    const char class_letter = static_cast<char>('A' + (slot >= 0 ? slot : fa::kClassSlots - 1));
    const char tax_letter = a.tax_letter != 0 ? a.tax_letter : class_letter;
    std::string key = DataFiles::pad(a.code, recfile::kKeyWidth);
    int32_t rn = 0;
    // This files the record under its 6-character code and sets rn, which the keys for indexes 2
    // and 3 need to point at the same record.
    rf.rf_add_record(h, 1, 6, key, rn, asset_record(a), st);
    check(st, "add " + a.code);
    // Keys here are 7 long, a letter before the code. Code "000101" in slot 2 with tax_letter 'B'
    // is filed as "C000101" in index 2 and "B000101" in index 3.
    for (auto [ix, letter] : {std::pair<int16_t, char>{2, class_letter}, {3, tax_letter}}) {
      std::string k = DataFiles::pad(std::string(1, letter) + a.code, recfile::kKeyWidth);
      // The call gets a copy, so rn still holds the record number when the second index is done.
      int32_t r = rn;
      rf.rf_add_key(h, ix, 7, k, r, st);
      check(st, "add key of " + a.code);
    }
  }
  rf.rf_close(h, st);
  rf.rf_close_all(handles, failed, st);
}

void set_fa_field(const DataRoot& root, const std::string& field, const std::string& value) {
  DataFiles files(root);
  files.update(kCompanyFile, 2, "FA", [&](std::string& rec) {
    // The record is brought to the full system length first, so that every field of the layout
    // lies inside the string; blanks fill what was short.
    rec.resize(rl::kFaSystemRecordLength, ' ');
    rl::set_text(rec, rl::fa_system_layout(), field, value);
  });
}

void change_fa_rates(const DataRoot& root, const std::function<void(fa::TaxRates&)>& change) {
  change_tax_record(root, rl::kFaTaxRatesRecord, [&](std::string& rec) {
    fa::TaxRates t = fa::read_tax_rates(rec);
    change(t);
    // The rates go back into the record just read, not into a new one.
    fa::place_tax_rates(t, &rec);
  });
}

void change_fa_limits(const DataRoot& root, const std::function<void(fa::AutoLimits&)>& change) {
  change_tax_record(root, rl::kFaAutoLimitsRecord, [&](std::string& rec) {
    fa::AutoLimits a = fa::read_auto_limits(rec);
    change(a);
    fa::place_auto_limits(a, &rec);
  });
}

std::string expected_page(std::string_view text) {
  // The first character is dropped whatever it is. Empty text needs the 0, as substr(1) on an
  // empty view throws.
  std::string s(text.substr(text.empty() ? 0 : 1));
  const std::pair<std::string_view, std::string_view> markers[] = {{"<SI>", "\x0f"}, {"<DC2>", "\x12"}};
  for (auto [marker, code] : markers)
    for (size_t at = s.find(marker); at != std::string::npos; at = s.find(marker, at))
      s.replace(at, marker.size(), code);
  return s;
}

// Only a line that is exactly one form feed parts pages. "\f\nA\nB\n\f\nC" gives "A\nB\n" and
// "C\n": a last line without a newline gains one.
std::vector<std::string> job_pages(const std::string& job) {
  std::vector<std::string> pages;
  std::string page;
  bool open = false;
  size_t at = 0;
  while (at < job.size()) {
    size_t end = job.find('\n', at);
    std::string line = job.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? job.size() : end + 1;
    if (line == "\f") {
      // A form feed at the very start closes nothing, since open is still false. Two in a row do
      // yield an empty page, because the first one sets open.
      if (open) pages.push_back(page);
      page.clear();
      open = true;
      continue;
    }
    page += line + "\n";
    open = true;
  }
  if (!page.empty()) pages.push_back(page);
  return pages;
}

}  // namespace desk::testkit
