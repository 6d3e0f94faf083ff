// Key walks that survive re-keying the record they stand on.
//
// Each step first finds the last key returned again (at or after it), then
// moves on past the records already returned. The engine's own position is
// not trusted between steps: the program may have deleted the key the
// cursor stands on (the position then lies between keys), or added a key
// (the position moves to the new key, possibly far ahead or behind).
// Re-finding by key is one index descent per step, and the bitmap of
// returned record numbers keeps a record that was re-keyed to a later key, or that
// shares its key with others, from coming twice.
#include "lib/records/cursor.h"

#include <algorithm>

namespace desk::records {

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
}

bool Cursor::accept_current() {
  key_ = file_.key();
  record_number_ = file_.record_number();
  if (!range_.to.empty() && !range_.contains(key_)) {
    done_ = true;
    return false;
  }
  if (record_number_ >= 0) {
    const size_t rn = static_cast<size_t>(record_number_);
    if (rn >= returned_.size()) returned_.resize(std::max(rn + 1, returned_.size() * 2));
    returned_[rn] = true;
  }
  return true;
}

bool Cursor::next() {
  if (done_) return false;
  Found found;
  if (!started_) {
    started_ = true;
    found = file_.seek(range_.from);
  } else {
    found = file_.seek(key_);
  }
  while (found == Found::kFound || found == Found::kNearKey) {
    if (!returned(file_.record_number())) return accept_current();
    // Already returned: a record before this one under the same key, or
    // one moved forward to a key not yet reached.
    found = file_.next();
  }
  done_ = true;
  return false;
}

std::string Cursor::record() {
  file_.set_record_number(record_number_);
  return file_.read();
}

}  // namespace desk::records
