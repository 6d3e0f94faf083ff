// A file handle: one open file of the program, bound to its record-layer
// slot, its record layout and the index it walks. Programs reach their
// files through handles; the handle fills the slot variables and calls the
// record layer's routines, and answers with named outcomes instead of the
// statuses 101-105 and 121.
//
//   FileHandle customers(records(), 4, &records::customer_layout());
//   if (customers.find_exact("C00001") == Found::kFound) {
//     std::string r = customers.read();
//     ...
//     customers.write(r);
//   }
//
// Statuses the programs do not handle (damaged file, I/O error...) still
// throw RecordStatusError for the error trap, as the record layer does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "services/recfile/recfile.h"

namespace desk::records {

class RecordLayer;
struct Layout;

// What a find, an add or a step of a walk came to.
enum class Found {
  kFound,      // 0: on the key asked for (or, for next/previous, on a key)
  kNearKey,    // 105: no such key; positioned on the nearest one in the
               // direction of the find (a later key for seek, an earlier
               // one for seek_back); key() tells which
  kNotFound,   // 101: exact find, no such key
  kEndOfFile,  // 102/103: no further key in that direction (or no keys at all)
  kFileFull,   // 121 on an add: nothing was stored; file_full is set
};

// The five find modes of the record layer.
enum class FindMode : int {
  kExact = 0,       // the first key equal to the key
  kAtOrAfter = 1,   // the first key at or after it (seek)
  kNext = 2,        // the key after the position
  kAtOrBefore = 3,  // the last key at or before it (start of a backward walk)
  kPrevious = 4,    // the key before the position
};

// Header of a keyed file, as the programs read it.
struct FileHeader {
  int blocks_in_use = 0;  // characters 9-10
  int capacity = 0;       // characters 21-22
  // The file cannot take new keys: blocks in use + 8 > capacity.
  bool full() const { return blocks_in_use + 8 > capacity; }
};

class FileHandle {
 public:
  // Slot 1..9 of the record layer. The layout gives the record length and
  // the key length of each index; without a layout (a direct file, a
  // message file) key_length must be given.
  FileHandle(RecordLayer& layer, int slot, const Layout* layout, int index = 1,
             int key_length = 0);
  // A handle not yet bound to a slot (the file table binds its handles
  // when it opens the files); any access before bind() throws.
  explicit FileHandle(const Layout* layout = nullptr, int index = 1, int key_length = 0);
  void bind(RecordLayer& layer, int slot);
  void unbind() { layer_ = nullptr; slot_ = 0; }

  int slot() const { return slot_; }
  const Layout* layout() const { return layout_; }
  // The index finds and adds use; choosing another one changes which key
  // path the handle walks (and its key length, from the layout).
  int index() const { return index_; }
  void use_index(int index, int key_length = 0);
  int key_length() const { return key_length_; }
  // The record length of the slot (the layout's, or the described one).
  int record_length() const;
  // True when the handle is bound and its slot holds an open file (an
  // optional file that did not exist stays unbound).
  bool is_open() const;
  // True when the keyed file cannot take new keys (file_full of the slot).
  bool full() const;

  // --- finds (each sets key() and record_number()) ---
  // `key_length` other than 0 compares only that many characters (a prefix
  // find); the key found then comes back cut to that length.
  Found find(FindMode mode, std::string_view key, int key_length = 0);
  Found find_exact(std::string_view key, int key_length = 0) {
    return find(FindMode::kExact, key, key_length);
  }
  Found seek(std::string_view key, int key_length = 0) {
    return find(FindMode::kAtOrAfter, key, key_length);
  }
  Found seek_back(std::string_view key, int key_length = 0) {
    return find(FindMode::kAtOrBefore, key, key_length);
  }
  Found next() { return find(FindMode::kNext, key_, 0); }
  // Up to max next() steps in one call, each with its record, into rows:
  // kFound (the handle then stands on the last row) or kEndOfFile.
  Found next_rows(int max, recfile::KeyRecords& rows);
  // Moves on whenever the file's keys or records may have changed, here
  // or by another terminal's commit: rows read before stay current while
  // it holds. With others false only this process's changes (and commits
  // already seen) move it, and the file is not looked at.
  uint64_t change_stamp(bool others = true);
  // Stands the handle on a row already read (key cut to the key length).
  void stand_on(std::string_view key, int32_t rn);
  Found previous() { return find(FindMode::kPrevious, key_, 0); }
  // The key the last find or add stands on, cut to the key length.
  const std::string& key() const { return key_; }
  // Its record number (0 when the find stands on no key).
  int32_t record_number() const { return record_number_; }
  void set_record_number(int32_t rn) { record_number_ = rn; }

  // --- records ---
  // The record at record_number(), blank-filled to the record length.
  // A record number with no record throws RecordStatusError (115).
  std::string read();
  std::string read_at(int32_t rn) {
    record_number_ = rn;
    return read();
  }
  // Rewrites the record at record_number().
  void write(const std::string& record);
  void write_at(int32_t rn, const std::string& record) {
    record_number_ = rn;
    write(record);
  }
  // A new record under `key` in the handle's index: kFound (record_number()
  // is the new record's) or kFileFull (nothing stored).
  Found add(std::string_view key, const std::string& record);
  // Another key for the record at record_number(), in index `index` (0 =
  // the handle's index): kFound or kFileFull.
  Found add_key(std::string_view key, int index = 0);
  // Removes `key` in the handle's index (0 = the handle's index) of the
  // record `rn` (0 = whichever record has it first); false when there was
  // no such key.
  bool delete_key(std::string_view key, int32_t rn = 0, int index = 0);
  // Removes the key the handle stands on (key() of record_number()).
  bool delete_current() { return delete_key(key_, record_number_); }

  // The record layer the handle is bound to (throws when unbound).
  RecordLayer& layer() const;

  // --- the file's blocks ---
  FileHeader header();
  // The 128-character control block (record 2 of a keyed file).
  std::string read_control();
  void write_control(const std::string& block);

  // --- direct (numbered) records of a non-keyed file ---
  // Record n (from 1) of record_length() characters; false past the end.
  bool read_direct(int32_t n, std::string* record);
  void write_direct(int32_t n, const std::string& record);

 private:
  void prepare(int key_length) const;

  RecordLayer* layer_ = nullptr;
  int slot_ = 0;
  const Layout* layout_;
  int index_;
  int key_length_;
  std::string key_;
  int32_t record_number_ = 0;
};

}  // namespace desk::records
