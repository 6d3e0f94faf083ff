// Key walks that survive re-keying the record they stand on.
//
// Each step first finds the last key returned again (at or after it), then
// moves on past the records already returned. The engine's own position is
// not trusted between steps: the program may have deleted the key the
// cursor stands on (the position then lies between keys), or added a key
// (the position moves to the new key, possibly far ahead or behind).
// Re-finding by key is one index descent per step, and the bitmap of
// returned record numbers keeps a record that was re-keyed to a later key, or that
// shares its key with others, from coming twice. After each re-find the
// keys ahead are read in one call with their records; the following steps
// take them from there while the file's change stamp stands (any change,
// here or by another terminal, moves it), and re-find once it moved.
#include "lib/records/cursor.h"

#include <algorithm>

namespace desk::records {
namespace {

constexpr int kFirstBatch = 4;
constexpr int kLargestBatch = 128;

}  // namespace

bool KeyRange::contains(std::string_view key) const {
  if (key < std::string_view(from)) return false;
  if (to.empty()) return true;
  return key.substr(0, std::min(key.size(), to.size())) <= to;
}

Cursor::Cursor(FileHandle& file, KeyRange range) : file_(file), range_(std::move(range)) {}

void Cursor::restart(std::string_view from) {
  range_.from = std::string(from);
  started_ = false;
  done_ = false;
  returned_.clear();
  rows_.clear();
  row_ = 0;
  batch_ = 0;
  current_row_ = -1;
}

bool Cursor::accept(std::string_view key, int32_t rn) {
  file_.stand_on(key, rn);
  key_ = file_.key();
  record_number_ = rn;
  if (!range_.to.empty() && !range_.contains(key_)) {
    done_ = true;
    return false;
  }
  returned_.add(record_number_);
  return true;
}

bool Cursor::accept_current() {
  current_row_ = -1;
  return accept(file_.key(), file_.record_number());
}

// Reads the keys after the one just accepted, with their records; the
// batches grow so a short range reads little past its end.
void Cursor::read_ahead() {
  batch_ = batch_ == 0 ? kFirstBatch : std::min(batch_ * 2, kLargestBatch);
  stamp_ = file_.change_stamp();
  row_ = 0;
  if (file_.next_rows(batch_, rows_) != Found::kFound) rows_.clear();
  file_.stand_on(key_, record_number_);
}

bool Cursor::next() {
  if (done_) return false;
  if (row_ < rows_.count && file_.change_stamp() == stamp_) {
    while (row_ < rows_.count) {
      int i = row_++;
      if (returned(rows_.record_number(i))) continue;
      if (!accept(rows_.key(i), rows_.record_number(i))) return false;
      current_row_ = i;
      return true;
    }
  }
  rows_.clear();
  row_ = 0;
  current_row_ = -1;
  Found found;
  if (!started_) {
    started_ = true;
    found = file_.seek(range_.from);
  } else {
    found = file_.seek(key_);
  }
  while (found == Found::kFound || found == Found::kNearKey) {
    if (!returned(file_.record_number())) {
      if (!accept_current()) return false;
      read_ahead();
      return true;
    }
    // Already returned: a record before this one under the same key, or
    // one moved forward to a key not yet reached.
    found = file_.next();
  }
  done_ = true;
  return false;
}

std::string Cursor::record() {
  file_.set_record_number(record_number_);
  // The row was current at next(); since then only this process's own
  // changes matter (another terminal's commit in between is as if it came
  // just after the read).
  if (current_row_ >= 0 && current_row_ < rows_.count && file_.change_stamp(false) == stamp_) {
    std::string r(rows_.record(current_row_));
    size_t length = static_cast<size_t>(file_.record_length());
    if (r.size() < length) r.resize(length, ' ');
    return r;
  }
  return file_.read();
}

}  // namespace desk::records
