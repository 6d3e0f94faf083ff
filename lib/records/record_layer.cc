// The record access layer's routines over the chain context's slots.
#include "lib/records/record_layer.h"

#include <algorithm>
#include <span>

#include "lib/records/errors.h"
#include "lib/records/number_fields.h"

namespace desk::records {

// Runs record-file operations on the slot that file_slot selects. A routine takes the handle, key,
// record number or text from that slot, calls the service and stores the results back in the same
// slot. A file is described first, then opened by open_files or open_file, and open_keyed_file
// then prepares keyed access. Most statuses pass through settle, which records them in status and
// throws only while trap_errors is on; with it off, the caller has to test status after the call.
// The group routines act on the service as a whole, not on one slot.
RecordLayer::RecordLayer(chain::ChainContext& ctx, recfile::RecordFileService& service)
    : ctx_(ctx), rf_(service) {}

// Slot 0 is refused as well, since the files start at 1. The exception does not pass through
// settle, so it is thrown even with trap_errors off.
size_t RecordLayer::slot() const {
  if (file_slot < 1 || file_slot >= chain::kFileSlots)
    throw RecordStatusError(recfile::kBadArgument, "FILE SLOT " + std::to_string(file_slot), "");
  return static_cast<size_t>(file_slot);
}

std::string RecordLayer::error_in_message() const {
  return "ERROR IN " + ctx_.file_titles[slot()];
}

// Works on a copy, blank-filled or cut to the buffer length, so the service can write the key it
// found into it while the slot's own text stays unchanged until cut_key_back.
std::string RecordLayer::padded_key() const {
  std::string key = ctx_.key_texts[slot()];
  key.resize(kKeyBufferLength, ' ');
  return key;
}

// A key_length of zero or less stands for the whole key buffer.
int16_t RecordLayer::service_key_length() const {
  return static_cast<int16_t>(key_length <= 0 ? kKeyBufferLength : key_length);
}

// Drops the part of the buffer beyond the key length: with key_length 6, the slot gets a
// 6-character key back, without the padding.
void RecordLayer::cut_key_back(const std::string& key) {
  ctx_.key_texts[slot()] = key.substr(0, static_cast<size_t>(service_key_length()));
}

void RecordLayer::settle(int16_t st, const char* operation, bool no_record_ordinary) {
  status = st;
  // Statuses up to kNextKey are outcomes for the caller to read, not errors. The status is stored
  // before this test, so it can also be read after a throw.
  if (st <= recfile::kNextKey) return;
  // Deleting a key and the two kinds of read ask for this: a missing record then stays in status
  // for the program to act on, even while trapping is on.
  if (no_record_ordinary && st == recfile::kNoRecord) return;
  if (trap_errors)
    throw RecordStatusError(st, operation, ctx_.file_titles[slot()], operator_message(st, false));
}

std::string RecordLayer::operator_message(int16_t st, bool posting) const {
  // What the engine said names the file; the operator also learns that the
  // posting (an open group is rolled back by the trap) did not happen.
  const std::string detail = rf_.last_message();
  // The begin and commit routines pass posting as true, so their message speaks of the posting
  // whether or not the service still reports an open group.
  const char* undone = posting || rf_.in_group() ? "NOTHING WAS POSTED" : "THE CHANGE WAS NOT MADE";
  if (st == recfile::kBusy)
    return "FILE IN USE ON ANOTHER TERMINAL - " + std::string(undone) +
           (detail.empty() ? "" : ". " + detail);
  if (st == recfile::kFull && !detail.empty()) return detail;
  return "";
}

void RecordLayer::initialise() {
  int16_t st = 0;
  rf_.rf_init(st);
  file_slot = 1;
  status = 0;
  if (st != 0) settle(st, "INITIALISE");
}

void RecordLayer::describe_company_file(int record_length) {
  describe_file("COMPANY.D" + ctx_.company_code, "COMPANY FILE FOR " + ctx_.company_code,
                record_length);
}

void RecordLayer::describe_file(const std::string& name, const std::string& title,
                                int record_length) {
  size_t f = slot();
  ctx_.file_names[f] = name;
  ctx_.file_titles[f] = title;
  ctx_.record_lengths[f] = static_cast<int16_t>(record_length);
  // Ends the list of names after this slot, since close_all_files stops at the first empty name.
  // Slots therefore have to be described in ascending order: describing slot 2 after slot 3 would
  // erase the name of slot 3.
  if (f + 1 < chain::kFileSlots) ctx_.file_names[f + 1].clear();
}

OpenOutcome RecordLayer::open_files() {
  int16_t failed = 0, st = 0;
  rf_.rf_open_all(std::span<const std::string>(ctx_.file_names).subspan(1),
                  std::span<const int16_t>(ctx_.record_lengths).subspan(1),
                  std::span<int16_t>(ctx_.file_handles).subspan(1), failed, st);
  // A failure to open is returned as an outcome and does not throw, whatever trap_errors says.
  status = st;
  if (st == 0) return OpenOutcome::kOpened;
  // Selects the file that failed, so that error_in_message names its title. The test keeps
  // file_slot valid when the service reports no particular file.
  if (failed >= 1 && failed < chain::kFileSlots) file_slot = failed;
  return st == recfile::kFilesMissing ? OpenOutcome::kFilesMissing : OpenOutcome::kFailed;
}

OpenOutcome RecordLayer::open_file() {
  const size_t f = slot();
  int16_t failed = 0, st = 0;
  rf_.rf_open_all(std::span<const std::string>(ctx_.file_names).subspan(f, 1),
                  std::span<const int16_t>(ctx_.record_lengths).subspan(f, 1),
                  std::span<int16_t>(ctx_.file_handles).subspan(f, 1), failed, st);
  status = st;
  if (st == 0) return OpenOutcome::kOpened;
  return st == recfile::kFilesMissing ? OpenOutcome::kFilesMissing : OpenOutcome::kFailed;
}

void RecordLayer::close_file() {
  const size_t f = slot();
  int16_t st = 0;
  rf_.rf_close(ctx_.file_handles[f], st);
  ctx_.file_ready[f] = 0;
  // Ending keyed access and closing the handle are separate steps. A file without keyed access
  // answers kNotOpen here and still goes on to the second step.
  if (st != 0 && st != recfile::kNotOpen) settle(st, "CLOSE");
  int16_t failed = 0;
  st = 0;
  rf_.rf_close_all(std::span<int16_t>(ctx_.file_handles).subspan(f, 1), failed, st);
  status = st;
  if (st > recfile::kNextKey && trap_errors) throw RecordStatusError(st, "CLOSE", ctx_.file_titles[f]);
}

OpenOutcome RecordLayer::open_keyed_file() {
  size_t f = slot();
  std::string key(kKeyBufferLength, ' ');
  std::string header(kHeaderLength, ' ');
  int16_t ix = ctx_.index_numbers[f], kl = service_key_length(), st = 0;
  int32_t rn = record_numbers[f];
  rf_.rf_open(ctx_.file_handles[f], ix, kl, key, rn, header, st);
  status = st;
  cut_key_back(key);
  // kEndBackward still counts as opened. Any other positive status clears the ready flag and is
  // returned as kFailed without a throw.
  if (st > 0 && st != recfile::kEndBackward) {
    ctx_.file_ready[f] = 0;
    return OpenOutcome::kFailed;
  }
  // The engine keeps blocks in use (9-10) and capacity (21-22) within
  // 32767, so the signed reading is the true one.
  header.resize(kHeaderLength, ' ');
  int in_use = unpack_integer(std::string_view(header).substr(8, 2));
  int capacity = unpack_integer(std::string_view(header).substr(20, 2));
  // With a capacity of 100, 92 blocks in use is still ready (100 > 100 is false) and 93 is full. A
  // full file also returns kOpened, so the caller has to look at file_full or file_ready.
  bool full = in_use + 8 > capacity;
  ctx_.file_full[f] = full ? -1 : 0;
  ctx_.file_ready[f] = full ? 0 : -1;
  ctx_.record_texts[f] = std::string(kOpenRecordBufferLength, ' ');
  return OpenOutcome::kOpened;
}

void RecordLayer::find() {
  size_t f = slot();
  int16_t h = ctx_.file_handles[f], st = 0;
  rf_.rf_check_read(h, st);
  // With trapping off, a refused read check returns here and leaves the slot's key and record
  // number unchanged.
  if (st != 0) return settle(st, "FIND");
  std::string key = padded_key();
  int32_t rn = 0;
  if (find_mode < 0 || find_mode > 4) throw RecordStatusError(recfile::kBadArgument, "FIND MODE", "");
  rf_.rf_find(find_mode, h, ctx_.index_numbers[f], service_key_length(), key, rn, st);
  int32_t position = 0;
  rf_.rf_position(h, position);
  cut_key_back(key);
  // Key and record number are stored before settle, so they are in the slot even when settle
  // throws. The number starts from 0, so the previous one does not survive a find.
  record_numbers[f] = rn;
  settle(st, "FIND");
}

void RecordLayer::find_rows(int max, recfile::KeyRecords& rows) {
  size_t f = slot();
  int16_t h = ctx_.file_handles[f], st = 0;
  rf_.rf_check_read(h, st);
  if (st != 0) return settle(st, "FIND");
  rf_.rf_read_next(h, ctx_.index_numbers[f], max, rows, st);
  if (st == 0) {
    // The last row of the batch becomes the slot's key and record number, as if single finds had
    // walked there. This relies on status 0 coming with at least one row.
    cut_key_back(std::string(rows.key(rows.count - 1)));
    record_numbers[f] = rows.record_number(rows.count - 1);
  }
  settle(st, "FIND");
}

uint64_t RecordLayer::change_stamp(bool others) {
  size_t f = slot();
  int16_t st = 0;
  uint64_t stamp = 0;
  if (others)
    rf_.rf_change_stamp(ctx_.file_handles[f], stamp, st);
  else
    rf_.rf_local_change_stamp(ctx_.file_handles[f], stamp, st);
  // With trapping off, a failed call still returns a stamp, so status has to be tested before the
  // stamp is compared.
  settle(st, "FIND");
  return stamp;
}

void RecordLayer::add(bool new_record) {
  size_t f = slot();
  const char* op = new_record ? "ADD RECORD" : "ADD KEY";
  int16_t h = ctx_.file_handles[f], st = 0;
  rf_.rf_check_write(h, st);
  if (st != 0) return settle(st, op);
  std::string key = padded_key();
  int32_t rn = record_numbers[f];
  if (new_record)
    rf_.rf_add_record(h, ctx_.index_numbers[f], service_key_length(), key, rn, ctx_.record_texts[f], st);
  else
    rf_.rf_add_key(h, ctx_.index_numbers[f], service_key_length(), key, rn, st);
  if (st == recfile::kFull) {
    // Nothing was stored: the full condition is the program's to act on.
    ctx_.file_full[f] = -1;
    ctx_.file_ready[f] = 0;
    if (new_record) rn = 0;
    // Clearing the status keeps settle from throwing, so status reads 0 although nothing was
    // added. The caller has to test file_full; after add_record the record number is 0 too.
    st = 0;
  }
  int32_t position = 0;
  rf_.rf_position(h, position);
  cut_key_back(key);
  record_numbers[f] = rn;
  settle(st, op);
}

void RecordLayer::add_record() { add(true); }
void RecordLayer::add_key() { add(false); }

void RecordLayer::delete_key() {
  size_t f = slot();
  int16_t h = ctx_.file_handles[f], st = 0;
  rf_.rf_check_write(h, st);
  if (st != 0) return settle(st, "DELETE KEY");
  std::string key = padded_key();
  int32_t rn = record_numbers[f];
  // The record number is passed in a local copy and not stored back, so the slot keeps the number
  // it had, unlike after a find or an add.
  rf_.rf_delete_key(h, ctx_.index_numbers[f], service_key_length(), key, rn, st);
  int32_t position = 0;
  rf_.rf_position(h, position);
  cut_key_back(key);
  settle(st, "DELETE KEY", true);
}

void RecordLayer::read_record() {
  size_t f = slot();
  std::string rec(kReadRecordBufferLength, ' ');
  int16_t rl = 0, st = 0;
  rf_.rf_read(ctx_.file_handles[f], record_numbers[f], rl, rec, st);
  if (st == 0) {
    // A negative length would turn into a huge size_t in the resize below.
    if (rl < 0) rl = 0;
    rec.resize(static_cast<size_t>(rl), ' ');
  }
  // Replaces the slot's text on failure too, then with the full-length buffer, so status has to be
  // tested before the text is used.
  ctx_.record_texts[f] = std::move(rec);
  settle(st, "READ", true);
}

void RecordLayer::write_record() {
  size_t f = slot();
  const std::string& rec = ctx_.record_texts[f];
  int16_t st = 0;
  // Checked before the length is narrowed to int16_t. The text goes out at its own length, with no
  // blank fill.
  if (rec.size() > static_cast<size_t>(recfile::kMaxRecordLength))
    throw FieldError("RECORD LONGER THAN 255 CHARACTERS FOR " + ctx_.file_titles[f]);
  rf_.rf_write(ctx_.file_handles[f], record_numbers[f], static_cast<int16_t>(rec.size()), rec, st);
  settle(st, "WRITE");
}

std::string RecordLayer::read_file_header() {
  size_t f = slot();
  std::string header(kHeaderLength, ' ');
  int16_t st = 0;
  rf_.rf_read_header(ctx_.file_handles[f], header, st);
  settle(st, "READ HEADER");
  return header;
}

void RecordLayer::direct_read() {
  size_t f = slot();
  std::string rec(static_cast<size_t>(std::max(direct_length, 0)), ' ');
  int16_t st = 0;
  rf_.rf_read_direct(ctx_.file_handles[f], direct_numbers[f], static_cast<int16_t>(direct_length),
                     rec, st);
  ctx_.record_texts[f] = std::move(rec);
  settle(st, "DIRECT READ", true);
}

void RecordLayer::direct_write() {
  size_t f = slot();
  std::string& rec = ctx_.record_texts[f];
  size_t len = static_cast<size_t>(std::max(direct_length, 0));
  // Text that is too long is refused, not cut. Shorter text is blank-filled in the slot itself: 40
  // characters with a direct_length of 64 leave 64 there afterwards.
  if (rec.size() > len)
    throw FieldError("RECORD LONGER THAN " + std::to_string(len) + " CHARACTERS FOR " +
                     ctx_.file_titles[f]);
  rec.resize(len, ' ');
  int16_t st = 0;
  rf_.rf_write_direct(ctx_.file_handles[f], direct_numbers[f], static_cast<int16_t>(direct_length),
                      rec, st);
  settle(st, "DIRECT WRITE");
}

void RecordLayer::close_keyed_file() {
  size_t f = slot();
  int16_t st = 0;
  rf_.rf_close(ctx_.file_handles[f], st);
  ctx_.file_ready[f] = 0;
  settle(st, "CLOSE");
}

void RecordLayer::close_all_files() {
  int kept = file_slot;
  for (int f = 1; f < chain::kFileSlots; ++f) {
    if (ctx_.file_names[f].empty() || ctx_.file_handles[f] == 0) break;
    // A slot opened only for direct access has no keyed access to end: the
    // engine answers 110 for it, which is no error here.
    file_slot = f;
    int16_t st = 0;
    rf_.rf_close(ctx_.file_handles[static_cast<size_t>(f)], st);
    ctx_.file_ready[static_cast<size_t>(f)] = 0;
    if (st != recfile::kNotOpen) settle(st, "CLOSE");
  }
  // The loop moves file_slot so that settle names the right file. If settle throws, this line is
  // not reached and file_slot stays on the file that failed.
  file_slot = kept;
  int16_t failed = 0, st = 0;
  rf_.rf_close_all(std::span<int16_t>(ctx_.file_handles).subspan(1), failed, st);
  status = st;
  if (st > recfile::kNextKey && trap_errors) throw RecordStatusError(st, "CLOSE ALL", "");
}

void RecordLayer::begin_group() {
  int16_t st = 0;
  rf_.group_begin(st);
  status = st;
  // Any status other than 0 is an error for a group, unlike in settle, which lets those up to
  // kNextKey pass.
  if (st != 0 && trap_errors) throw RecordStatusError(st, "BEGIN GROUP", "", operator_message(st, true));
}

void RecordLayer::commit_group() {
  int16_t st = 0;
  rf_.group_commit(st);
  status = st;
  if (st != 0 && trap_errors) throw RecordStatusError(st, "COMMIT GROUP", "", operator_message(st, true));
}

void RecordLayer::rollback_group() {
  int16_t st = 0;
  rf_.group_rollback(st);
  status = st;
  // The PostingGroup destructor turns trap_errors off around this call, so a failed rollback there
  // only sets status.
  if (st != 0 && trap_errors) throw RecordStatusError(st, "ROLLBACK GROUP", "");
}

}  // namespace desk::records
