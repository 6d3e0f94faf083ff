// File handles over the record layer's slots.
#include "lib/records/file_handle.h"

#include "lib/records/errors.h"
#include "lib/records/layout.h"
#include "lib/records/number_fields.h"
#include "lib/records/record_layer.h"
#include "services/recfile/recfile.h"

namespace desk::records {
namespace {

// Turns the layer's status into a named outcome for find() and next_rows(). Both end statuses
// become kEndOfFile, so the direction is lost here. kFileFull does not come from this switch:
// add() and add_key() decide it themselves.
Found outcome_of(int status) {
  switch (status) {
    case 0: return Found::kFound;
    case recfile::kNotFound: return Found::kNotFound;
    case recfile::kNextKey: return Found::kNearKey;
    case recfile::kEndForward:
    case recfile::kEndBackward: return Found::kEndOfFile;
    default: break;
  }
  // The record layer throws for every other status while trap_errors is
  // on; with it off the caller gets no named outcome for them.
  throw RecordStatusError(status, "FIND", "");
}

}  // namespace

FileHandle::FileHandle(RecordLayer& layer, int slot, const Layout* layout, int index,
                       int key_length)
    : layout_(layout), index_(index), key_length_(key_length) {
  use_index(index, key_length);
  bind(layer, slot);
}

FileHandle::FileHandle(const Layout* layout, int index, int key_length)
    : layout_(layout), index_(index), key_length_(key_length) {
  use_index(index, key_length);
}

void FileHandle::bind(RecordLayer& layer, int slot) {
  // Slot 0 is refused because it marks an unbound handle. The test comes before the assignments,
  // so a refused bind leaves an earlier binding as it was.
  if (slot < 1 || slot >= chain::kFileSlots)
    throw RecordStatusError(recfile::kBadArgument, "FILE SLOT " + std::to_string(slot), "");
  layer_ = &layer;
  slot_ = slot;
}

RecordLayer& FileHandle::layer() const {
  if (layer_ == nullptr) throw RecordStatusError(recfile::kNotOpen, "FILE NOT OPENED", "");
  return *layer_;
}

void FileHandle::use_index(int index, int key_length) {
  index_ = index;
  key_length_ = key_length;
  // A length given by the caller wins over the layout's. With 0 and no layout keys to ask, it
  // stays 0.
  if (key_length_ == 0 && layout_ != nullptr && !layout_->keys.empty())
    key_length_ = layout_->key_length(index);
}

int FileHandle::record_length() const {
  if (layout_ != nullptr) return layout_->record_length;
  return layer().context().record_lengths[static_cast<size_t>(slot_)];
}

bool FileHandle::is_open() const {
  return layer_ != nullptr && layer_->context().file_handles[static_cast<size_t>(slot_)] != 0;
}

bool FileHandle::full() const { return layer_ != nullptr && layer().context().file_full[static_cast<size_t>(slot_)] != 0; }

// Slot, key length and index number are variables of the layer, shared by the handles bound to it,
// so they are set again before a routine is called; otherwise it would work on the file used last.
// A key_length above 0 holds for this one call and leaves key_length_ alone.
void FileHandle::prepare(int key_length) const {
  layer().file_slot = slot_;
  layer().key_length = key_length > 0 ? key_length : key_length_;
  layer().context().index_numbers[static_cast<size_t>(slot_)] = static_cast<int16_t>(index_);
}

Found FileHandle::find(FindMode mode, std::string_view key, int key_length) {
  prepare(key_length);
  layer().find_mode = static_cast<int>(mode);
  layer().key_text() = std::string(key);
  layer().find();
  // Taken over before the status is judged, so key() and record_number() follow the layer even on
  // a miss or a throw. next() and previous() pass this key_ back in as their starting point.
  key_ = layer().key_text();
  record_number_ = layer().record_number();
  return outcome_of(layer().status);
}

Found FileHandle::next_rows(int max, recfile::KeyRecords& rows) {
  prepare(0);
  layer().find_rows(max, rows);
  Found found = outcome_of(layer().status);
  // At the end of the file the handle keeps its former key and record number, unlike after find().
  if (found == Found::kFound) {
    key_ = layer().key_text();
    record_number_ = layer().record_number();
  }
  return found;
}

uint64_t FileHandle::change_stamp(bool others) {
  prepare(0);
  return layer().change_stamp(others);
}

void FileHandle::stand_on(std::string_view key, int32_t rn) {
  // With key length 6, "001000AB" is kept as "001000"; with length 0 nothing is cut. The file is
  // not read, so the caller must pass the rn that belongs to the key.
  size_t n = key_length_ > 0 ? static_cast<size_t>(key_length_) : key.size();
  key_ = std::string(key.substr(0, std::min(n, key.size())));
  record_number_ = rn;
}

std::string FileHandle::read() {
  prepare(0);
  layer().record_number() = record_number_;
  layer().read_record();
  if (layer().status != 0)
    throw RecordStatusError(layer().status, "READ", layer().context().file_titles[static_cast<size_t>(slot_)]);
  std::string record = layer().record_text();
  const size_t length = static_cast<size_t>(record_length());
  // Only short records are filled: 100 characters with a record length of 128 gain 28 blanks,
  // while a longer record is returned whole.
  if (record.size() < length) record.resize(length, ' ');
  return record;
}

void FileHandle::write(const std::string& record) {
  prepare(0);
  layer().record_number() = record_number_;
  layer().record_text() = record;
  layer().write_record();
}

Found FileHandle::add(std::string_view key, const std::string& record) {
  prepare(0);
  layer().key_text() = std::string(key);
  layer().record_text() = record;
  layer().add_record();
  key_ = layer().key_text();
  record_number_ = layer().record_number();
  // The layer leaves status 0 on a full file; no record number = not stored.
  return record_number_ != 0 ? Found::kFound : Found::kFileFull;
}

Found FileHandle::add_key(std::string_view key, int index) {
  const int kept_index = index_, kept_length = key_length_;
  if (index != 0 && index != index_) use_index(index);
  prepare(0);
  // file_full serves as the answer of this one add, so it is cleared first and tested afterwards.
  // If it was 1 and the key fits, it stays 0, refused is false and the 1 is put back. After a
  // refusal it stays set, and full() reports it.
  const int16_t full_before = layer().context().file_full[static_cast<size_t>(slot_)];
  layer().context().file_full[static_cast<size_t>(slot_)] = 0;
  layer().key_text() = std::string(key);
  layer().record_number() = record_number_;
  layer().add_key();
  const bool refused = layer().context().file_full[static_cast<size_t>(slot_)] != 0;
  if (!refused) layer().context().file_full[static_cast<size_t>(slot_)] = full_before;
  key_ = layer().key_text();
  // The old length goes back with the index, since a length the caller gave by hand would
  // otherwise be replaced by the layout's.
  use_index(kept_index, kept_length);
  return refused ? Found::kFileFull : Found::kFound;
}

// key_ and record_number_ are left alone, so after delete_current() a next() still starts from the
// deleted key.
bool FileHandle::delete_key(std::string_view key, int32_t rn, int index) {
  const int kept_index = index_, kept_length = key_length_;
  if (index != 0 && index != index_) use_index(index);
  prepare(0);
  layer().key_text() = std::string(key);
  layer().record_number() = rn;
  layer().delete_key();
  const bool deleted = layer().status == 0;
  use_index(kept_index, kept_length);
  return deleted;
}

FileHeader FileHandle::header() {
  prepare(0);
  std::string h = layer().read_file_header();
  h.resize(kHeaderLength, ' ');
  FileHeader out;
  out.blocks_in_use = unpack_integer(std::string_view(h).substr(8, 2));
  out.capacity = unpack_integer(std::string_view(h).substr(20, 2));
  return out;
}

std::string FileHandle::read_control() {
  prepare(0);
  // The number goes straight to the layer, so record_number_ keeps the record the handle stands
  // on.
  layer().record_number() = recfile::kControlRecord;
  layer().read_record();
  if (layer().status != 0)
    throw RecordStatusError(layer().status, "READ CONTROL", layer().context().file_titles[static_cast<size_t>(slot_)]);
  std::string block = layer().record_text();
  block.resize(recfile::kHeaderWidth, ' ');
  return block;
}

void FileHandle::write_control(const std::string& block) {
  prepare(0);
  layer().record_number() = recfile::kControlRecord;
  std::string b = block;
  // Cuts or fills a copy, so the block written has exactly kHeaderWidth characters.
  b.resize(recfile::kHeaderWidth, ' ');
  layer().record_text() = b;
  layer().write_record();
}

bool FileHandle::read_direct(int32_t n, std::string* record) {
  prepare(0);
  layer().direct_length = record_length();
  layer().direct_numbers[static_cast<size_t>(slot_)] = n;
  layer().direct_read();
  // *record is assigned only on success; after false it holds what the caller had in it.
  if (layer().status != 0) return false;
  *record = layer().record_text();
  return true;
}

void FileHandle::write_direct(int32_t n, const std::string& record) {
  prepare(0);
  layer().direct_length = record_length();
  layer().direct_numbers[static_cast<size_t>(slot_)] = n;
  layer().record_text() = record;
  layer().direct_write();
}

}  // namespace desk::records
