// A cursor: walks the keys of a file handle's index in order, between two
// keys, one record at a time. It stays correct when the program changes the
// record it stands on, even its key (deletes the key, adds another, in this
// index or another): every step finds its way again from the last key it
// returned, so no record is skipped, and each record is returned once.
// The keys ahead are read with their records a batch at a time; a batch
// serves the following steps only while the file is unchanged (here or by
// another terminal), so every step still sees the file as it stands.
//
//   Cursor walk(invoices, KeyRange::between("001000", "001099"));
//   while (walk.next()) {
//     std::string r = walk.record();   // walk.key(), walk.record_number()
//     ...
//   }
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/records/file_handle.h"
#include "lib/records/record_set.h"

namespace desk::records {

// Keys from `from` (inclusive) to `to` (inclusive, compared on its own
// length, so "0010" takes every key beginning with 0010). An empty `to`
// means to the end of the index.
struct KeyRange {
  std::string from;
  std::string to;

  static KeyRange all() { return {}; }
  static KeyRange from_key(std::string_view key) { return {std::string(key), ""}; }
  static KeyRange between(std::string_view from, std::string_view to) {
    return {std::string(from), std::string(to)};
  }
  // Every key that begins with `prefix`.
  static KeyRange prefix(std::string_view prefix) {
    return {std::string(prefix), std::string(prefix)};
  }
  bool contains(std::string_view key) const;
};

class Cursor {
 public:
  Cursor(FileHandle& file, KeyRange range);

  // Steps to the next key of the range (the first one on the first call);
  // false once the range or the index is exhausted. The handle stands on
  // the key after each true step, so read()/write() on the handle work too.
  bool next();
  // Starts again at `from` (the records already returned may come again).
  void restart(std::string_view from);

  const std::string& key() const { return key_; }
  int32_t record_number() const { return record_number_; }
  // The record the cursor stands on (the handle's read()).
  std::string record();
  FileHandle& file() { return file_; }

 private:
  bool accept_current();
  bool accept(std::string_view key, int32_t rn);
  void read_ahead();

  FileHandle& file_;
  KeyRange range_;
  bool started_ = false;
  bool done_ = false;
  std::string key_;
  int32_t record_number_ = 0;
  bool returned(int32_t rn) const { return returned_.contains(rn); }
  RecordSet returned_;  // the records returned so far
  // Rows read ahead: rows_ from row_ on follow the key returned last, and
  // hold while the file's change stamp is stamp_.
  recfile::KeyRecords rows_;
  int row_ = 0;
  int batch_ = 0;
  uint64_t stamp_ = 0;
  int current_row_ = -1;  // the row the cursor stands on, or -1 (read it)
};

}  // namespace desk::records
