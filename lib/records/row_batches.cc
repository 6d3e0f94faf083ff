// Batches of keyed rows for whole-range reports.
#include "lib/records/row_batches.h"

#include <algorithm>
#include <string_view>

namespace desk::records {
namespace {

bool on_a_key(Found found) { return found == Found::kFound || found == Found::kNearKey; }

void append_row(recfile::KeyRecords& rows, std::string_view key, int32_t rn, std::string_view record) {
  std::string k(key.substr(0, std::min(key.size(), size_t{recfile::kKeyWidth})));
  k.resize(recfile::kKeyWidth, ' ');
  rows.keys += k;
  rows.numbers.push_back(rn);
  rows.data.append(record);
  rows.ends.push_back(static_cast<uint32_t>(rows.data.size()));
  ++rows.count;
}

}  // namespace

RowBatches::RowBatches(FileHandle& file, KeyRange range, int rows_per_batch)
    : file_(file),
      range_(std::move(range)),
      per_batch_(std::max(rows_per_batch, 2)),
      reads_(file.layer(), 1) {
  reads_.pause();  // each batch opens its own transaction
}

bool RowBatches::next(recfile::KeyRecords& rows) {
  rows.clear();
  if (done_) return false;
  reads_.step();
  const bool any = read(rows);
  reads_.pause();
  if (!any) {
    done_ = true;
    rows.clear();
    return false;
  }
  file_.stand_on(rows.key(rows.count - 1), rows.record_number(rows.count - 1));
  last_key_ = file_.key();
  return true;
}

// One batch inside the open transaction; false when the range is done.
bool RowBatches::read(recfile::KeyRecords& rows) {
  for (;;) {
    if (!started_ || file_.change_stamp() != stamp_) {
      if (!refind(rows)) return false;
    } else {
      file_.stand_on(read_key_, read_rn_);
      if (file_.next_rows(per_batch_, rows) != Found::kFound) return false;
    }
    // The file is as it was: the next batch goes on after the last row read.
    read_key_.assign(rows.key(rows.count - 1));
    read_rn_ = rows.record_number(rows.count - 1);
    keep_new_rows_in_range(rows);
    if (rows.count > 0) return true;
    if (done_) return false;
    // Every row of the batch had come before: on from its last one.
  }
}

// From the start of the range, or after a change from the last key
// returned: the first record not yet returned, then the rows after it.
bool RowBatches::refind(recfile::KeyRecords& rows) {
  stamp_ = file_.change_stamp();
  Found found = file_.seek(started_ ? std::string_view(last_key_) : std::string_view(range_.from));
  started_ = true;
  while (on_a_key(found) && returned(file_.record_number())) found = file_.next();
  if (!on_a_key(found)) return false;
  const std::string key = file_.key();
  const int32_t rn = file_.record_number();
  append_row(rows, key, rn, file_.read());
  file_.stand_on(key, rn);
  if (file_.next_rows(per_batch_ - 1, more_) == Found::kFound) {
    for (int i = 0; i < more_.count; ++i) append_row(rows, more_.key(i), more_.record_number(i), more_.record(i));
  }
  return true;
}

// Drops the rows already returned (possible only after a re-find) and
// those past the range's end, and marks the rest as returned.
void RowBatches::keep_new_rows_in_range(recfile::KeyRecords& rows) {
  int kept = 0;
  uint32_t data_end = 0;
  const int length = file_.key_length() > 0 ? file_.key_length() : recfile::kKeyWidth;
  for (int i = 0; i < rows.count; ++i) {
    const std::string_view key = rows.key(i).substr(0, static_cast<size_t>(length));
    if (!range_.to.empty() && !range_.contains(key)) {
      done_ = true;
      break;
    }
    const int32_t rn = rows.record_number(i);
    if (returned(rn)) continue;
    returned_.add(rn);
    if (kept != i) {
      const std::string_view record = rows.record(i);
      rows.keys.replace(static_cast<size_t>(kept) * recfile::kKeyWidth, recfile::kKeyWidth, rows.key(i));
      rows.numbers[static_cast<size_t>(kept)] = rn;
      rows.data.replace(data_end, record.size(), record);
      data_end += static_cast<uint32_t>(record.size());
      rows.ends[static_cast<size_t>(kept)] = data_end;
    } else {
      data_end = rows.ends[static_cast<size_t>(i)];
    }
    ++kept;
  }
  rows.count = kept;
  rows.keys.resize(static_cast<size_t>(kept) * recfile::kKeyWidth);
  rows.numbers.resize(static_cast<size_t>(kept));
  rows.ends.resize(static_cast<size_t>(kept));
  rows.data.resize(data_end);
}

}  // namespace desk::records
