// The paged record pick list: page filling, the ring of page starts and the
// dialogue around the list window.
#include "lib/screen/record_pick_list.h"

#include <cstdio>
#include <cstdlib>

#include "lib/records/file_handle.h"
#include "lib/records/read_batches.h"
#include "lib/records/record_layer.h"
#include "lib/screen/ui.h"

namespace desk::ui {
namespace {

// The result is always s.length characters. Slice {11, 6} of a 13-character record gives
// characters 11-13 and three blanks; a position beyond the text, or an empty text, gives blanks
// alone.
std::string slice_of(const std::string& text, Slice s) {
  std::string out;
  if (s.position >= 1 && static_cast<size_t>(s.position) <= text.size())
    out = text.substr(s.position - 1, s.length);
  out.resize(s.length, ' ');
  return out;
}

// A key shorter than key_start does not match, since compare then sees two different lengths.
bool within_key_start(const std::string& key, const std::string& key_start) {
  if (key_start == kNoKeyRestriction) return true;
  return key.compare(0, key_start.size(), key_start) == 0;
}

std::string two_digits(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n % 100);
  return buf;
}

// The key that follows every record of an invoice: its last character "Z".
std::string past_invoice(std::string key, int key_length) {
  // Padding or cutting comes first, so that the "Z" lands on the last position of the file's key:
  // "000123" with a key length of 8 becomes "000123 Z".
  key.resize(key_length, ' ');
  if (!key.empty()) key.back() = 'Z';
  return key;
}

}  // namespace

RecordPickSpec RecordPickSpec::standard(std::string_view title, std::string_view placement,
                                        Slice key_slice, Slice record_slice) {
  RecordPickSpec spec;
  spec.descriptor = "01Y01021" + std::string(placement) + "01XX< " + std::string(title) + " >";
  spec.key_slice = key_slice;
  spec.record_slice = record_slice;
  return spec;
}

RecordPickSpec invoice_pick_spec() {
  RecordPickSpec spec;
  spec.descriptor = "01Y010211127187002XX< SELECT INVOICE >";
  spec.key_slice = {1, 6};
  spec.record_slice = {11, 6};
  spec.one_row_per_invoice = true;
  return spec;
}

RecordPickSpec vendor_pick_spec() {
  RecordPickSpec spec;
  spec.descriptor = "02Y000211024196901@@< SELECT VENDOR >";
  spec.key_slice = {1, 6};
  spec.record_slice = {7, 25};
  spec.rows_per_page = 9;
  spec.leading_blank = false;
  spec.empty_message = "No selections available";
  return spec;
}

// Worked through for the invoice form, with first row 11 and 2 columns: 11 rows need 6 screen
// rows, so the last row is 11 + 6 + 1 = 18; 3 rows need 2, which gives 14. A template under 20
// characters has no place for the counts and comes back unchanged.
std::string pick_descriptor(const std::string& templ, int rows) {
  std::string d = templ;
  if (d.size() < 20) return d;
  int columns = std::atoi(d.substr(16, 2).c_str());
  // atoi gives 0 for text that is no number, and the division below needs at least 1.
  if (columns < 1) columns = 1;
  int first_row = std::atoi(d.substr(8, 2).c_str());
  int last_row = first_row + (rows + columns - 1) / columns + 1;
  d.replace(18, 2, two_digits(rows));
  d.replace(12, 2, two_digits(last_row));
  return d;
}

// write_ runs 1 to 10 and then 1 again, so an eleventh push overwrites the oldest entry while
// count_ stays 10. PGUP can therefore go back ten pages at most.
void PageRing::push(const std::string& key) {
  write_ = write_ % 10 + 1;
  keys_[write_ - 1] = key;
  if (count_ < 10) ++count_;
}

std::optional<std::string> PageRing::pop() {
  if (count_ == 0) return std::nullopt;
  std::string key = keys_[write_ - 1];
  // Steps back the way push() came, from 1 to 10. count_ ends the walk before an overwritten entry
  // could be taken twice.
  write_ = write_ == 1 ? 10 : write_ - 1;
  --count_;
  return key;
}

PickPage fill_pick_page(PickSource& source, const RecordPickSpec& spec, const std::string& from,
                        const std::string& skip_slice) {
  // Lives until the function returns, so the finds and reads of one page share it and it is gone
  // before the list waits for a key.
  std::optional<records::ReadBatches> reads;
  if (recfile::RecordFileService* service = source.service()) reads.emplace(*service);
  PickPage page;
  std::string key = from;
  int32_t rn = 0;
  int16_t st = source.find(1, key, rn);
  // The plain form starts at the last row's own key, which mode 1 finds again; its slice equals
  // skip_slice, so it makes no second row.
  std::string previous = skip_slice;
  while (true) {
    // The first key outside key_start ends the list, also when it comes before the matching ones.
    // With a restriction, start_key must therefore lead straight to the first matching key.
    if ((st != 0 && st != 105) || !within_key_start(key, spec.key_start)) {
      page.end_of_list = true;
      break;
    }
    std::string slice = slice_of(key, spec.key_slice);
    // Only the last row's slice is compared, which is enough for repeats that follow one another
    // in key order.
    if (slice != previous || previous.empty()) {
      // Tested only once a further row has been found. A file that ends exactly with a full page
      // thus runs on to the end and sets end_of_list.
      if (static_cast<int>(page.rows.size()) == spec.rows_per_page) break;
      std::string row = spec.leading_blank ? " " : "";
      row += slice + " - " + slice_of(source.read(rn), spec.record_slice) + "<000>";
      page.rows.push_back(row);
      page.keys.push_back(key);
      page.slices.push_back(slice);
      previous = slice;
    }
    // One find from the "Z" key passes over the invoice's remaining records instead of stepping
    // through them.
    if (spec.one_row_per_invoice) {
      key = past_invoice(key, source.key_length());
      st = source.find(1, key, rn);
    } else {
      st = source.find(2, key, rn);
    }
  }
  return page;
}

std::optional<std::string> record_pick_list(Ui& ui, PickSource& source,
                                            const RecordPickSpec& spec) {
  PageRing ring;
  auto first_page = [&] {
    ring.clear();
    return fill_pick_page(source, spec, spec.start_key, "");
  };
  // The invoice form starts beyond the last invoice's keys and needs no skip slice; the plain form
  // starts on the last row and must skip it.
  auto next_page = [&](const PickPage& page) {
    if (spec.one_row_per_invoice)
      return fill_pick_page(source, spec, past_invoice(page.keys.back(), source.key_length()), "");
    return fill_pick_page(source, spec, page.keys.back(), page.slices.back());
  };

  PickPage page = first_page();
  if (page.rows.empty()) {
    ui.show_message_and_wait(spec.empty_message);
    ui.key = 2;
    return std::nullopt;
  }
  std::vector<std::string> list;
  bool open = false;
  auto close = [&] {
    if (open) ui.pick_from_list_close(list);
    open = false;
  };
  bool redraw = true;
  while (true) {
    if (redraw) {
      // The window is closed with the list it was opened with, so this must come before list is
      // refilled.
      close();
      list.assign(1, pick_descriptor(spec.descriptor, static_cast<int>(page.rows.size())));
      list.insert(list.end(), page.rows.begin(), page.rows.end());
    }
    open = true;
    int rc = ui.pick_from_list(list);
    redraw = false;
    // Item 0 of list is the descriptor, so rc counts rows from 1 and the page's vectors are read
    // at rc - 1.
    if (rc >= 1 && rc <= static_cast<int>(page.rows.size())) {
      close();
      source.set_key(page.keys[rc - 1]);
      ui.key = 0;
      return page.slices[rc - 1];
    }
    if (rc == 202) {
      if (auto from = ring.pop()) {
        // No skip slice here: the stored key is the page's own first row and must be shown again.
        page = fill_pick_page(source, spec, *from, "");
        redraw = true;
      }
      continue;
    }
    if (rc == 203) {
      if (page.end_of_list) continue;
      ring.push(page.keys.front());
      PickPage next = next_page(page);
      // The full page had seen one more row, but the file can have changed while the list waited.
      // The page start just pushed is then taken out again, or PGUP would return to this same
      // page.
      if (next.rows.empty()) {
        ring.drop();
        page.end_of_list = true;
      } else {
        page = std::move(next);
        redraw = true;
      }
      continue;
    }
    // Starts over at start_key with an empty ring. If no row is left, the list ends as after an
    // escape, without the empty message.
    if (rc == 99) {
      page = first_page();
      if (page.rows.empty()) break;
      redraw = true;
      continue;
    }
    break;  // 201 escape, 204 end key, anything else
  }
  close();
  ui.key = 2;
  return std::nullopt;
}

}  // namespace desk::ui

// --- the record layer's file slot as source ---

namespace desk::ui {

SlotPickSource::SlotPickSource(records::RecordLayer& layer, int slot, int key_length)
    : layer_(layer), slot_(slot), key_length_(key_length) {}

// The layer is held by reference and can have been left on another slot, so slot, mode and key
// length are set again before each find.
int16_t SlotPickSource::find(int mode, std::string& key, int32_t& rn) {
  layer_.file_slot = slot_;
  layer_.find_mode = mode;
  layer_.key_length = key_length_;
  layer_.key_text() = key;
  layer_.find();
  key = layer_.key_text();
  rn = layer_.record_number();
  return static_cast<int16_t>(layer_.status);
}

// A failed read gives an empty text, which slice_of() turns into blanks: the row stays in the list
// with its key alone.
std::string SlotPickSource::read(int32_t rn) {
  layer_.file_slot = slot_;
  layer_.record_number() = rn;
  layer_.read_record();
  return layer_.status == 0 ? layer_.record_text() : std::string();
}

void SlotPickSource::set_key(const std::string& key) {
  layer_.context().key_texts[slot_] = key;
}

recfile::RecordFileService* SlotPickSource::service() { return &layer_.service(); }

}  // namespace desk::ui

// --- a file handle as source ---

namespace desk::ui {

// The mode numbers are cast as they are, so they must agree with FindMode's values.
// fill_pick_page() goes on at 0 and 105; 101 and 102 both end its page.
int16_t FilePickSource::find(int mode, std::string& key, int32_t& rn) {
  const records::Found found = file_.find(static_cast<records::FindMode>(mode), key);
  key = file_.key();
  rn = file_.record_number();
  switch (found) {
    case records::Found::kFound: return 0;
    case records::Found::kNearKey: return 105;
    case records::Found::kNotFound: return 101;
    default: return 102;
  }
}

std::string FilePickSource::read(int32_t rn) { return file_.read_at(rn); }

void FilePickSource::set_key(const std::string& key) { (void)file_.find_exact(key); }

int FilePickSource::key_length() const { return file_.key_length(); }

// With a closed handle there is no service to name, and fill_pick_page() then works without a read
// batch.
recfile::RecordFileService* FilePickSource::service() {
  return file_.is_open() ? &file_.layer().service() : nullptr;
}

}  // namespace desk::ui
