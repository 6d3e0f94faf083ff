// The record access layer: programs fill the chain context's slot variables
// for a file slot and call these routines, which pad keys, keep the buffers
// at their fixed sizes, turn engine statuses into the layer's flags and
// leave the outcome in `status`.
//
// Statuses. 0 and 101-105 are ordinary outcomes the program tests; so is
// 115 (no record) after a read, a direct read and a delete. A status above
// 105 that the routine does not hand back as an ordinary outcome throws
// RecordStatusError (errors.h), which ends in the error trap; `status`
// holds it as well. Set trap_errors = false to get every status back in
// `status` instead (the data tool does, to report them itself).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "lib/chain/context/chain_context.h"
#include "lib/records/layouts/company_layouts.h"
#include "services/recfile/recfile.h"

namespace desk::records {

// Buffer sizes of the slot variables.
inline constexpr int kKeyBufferLength = 26;
inline constexpr int kOpenRecordBufferLength = 255;  // record_texts after opening
inline constexpr int kReadRecordBufferLength = 252;  // record_texts before a keyed read
inline constexpr int kHeaderLength = 128;

// Outcome of opening files, for the program to act on.
enum class OpenOutcome {
  kOpened,        // status 0 (or 103 for a keyed file with no keys yet)
  kFilesMissing,  // status 5: show files_missing_message(), then end of program
  kFailed,        // file_slot = the failing slot: the program's open-failure exit
                  // (for a keyed file: show error_in_message(), end of program)
};

class RecordLayer {
 public:
  RecordLayer(chain::ChainContext& ctx, recfile::RecordFileService& service);

  // --- work variables (program-local) ---
  int file_slot = 1;   // slot the next call works on (1..9)
  int find_mode = 0;   // 0 exact, 1 at or after, 2 next, 3 backward start, 4 one back
  int key_length = 0;  // the key's own length; 0 means all 26 characters
  std::array<int32_t, chain::kFileSlots> record_numbers{};  // record found or to read
  std::array<int32_t, chain::kFileSlots> direct_numbers{};  // record number for direct access
  int direct_length = 0;                                    // record length for direct access
  int status = 0;                                           // outcome of the last call
  bool trap_errors = true;  // statuses above 105 throw RecordStatusError

  chain::ChainContext& context() { return ctx_; }
  recfile::RecordFileService& service() { return rf_; }

  // The current slot's variables (file_slot).
  std::string& key_text() { return ctx_.key_texts[slot()]; }
  std::string& record_text() { return ctx_.record_texts[slot()]; }
  int32_t& record_number() { return record_numbers[slot()]; }

  // --- routines ---
  // rf_init; file_slot = 1; status = 0.
  void initialise();
  // Slot file_slot: "COMPANY.D" + company_code, title "COMPANY FILE FOR " +
  // company_code, the given record length; the slot after it is emptied so
  // the list of files to open ends there.
  void describe_company_file(int record_length = kCompanyRecordLength);
  // Any other file the same way: name, title and record length of slot
  // file_slot, and the next slot's name emptied.
  void describe_file(const std::string& name, const std::string& title, int record_length);
  // rf_open_all over slots 1.. up to the first empty name.
  OpenOutcome open_files();
  // rf_open_all over slot file_slot alone (a file opened after the others).
  OpenOutcome open_file();
  // Ends keyed access and closes slot file_slot alone; its handle becomes 0.
  // Closing drops an open group (the engine rolls it back).
  void close_file();
  // Keyed access for slot file_slot; sets file_full and file_ready from the
  // header (full when characters 9-10 + 8 > characters 21-22).
  OpenOutcome open_keyed_file();
  // Find by find_mode in index_numbers(F) with key_texts(F); key_texts(F)
  // comes back as the key found, cut to key_length, and record_numbers(F)
  // as its record.
  void find();
  // Up to max steps of find mode 2 in index_numbers(F), each with its
  // record, into rows (one engine call); key_texts(F) and record_numbers(F)
  // come back as the last row's, as the last find would leave them.
  // Status 0, or 102 with no rows at the end of the index.
  void find_rows(int max, recfile::KeyRecords& rows);
  // rf_change_stamp of the slot's file (see there); rf_local_change_stamp
  // when others is false.
  uint64_t change_stamp(bool others = true);
  // New record record_texts(F) under key_texts(F). 121 (file full) sets
  // file_full(F) = -1, file_ready(F) = 0 and status 0; the record is then
  // NOT stored and record_numbers(F) is 0.
  void add_record();
  // Another key key_texts(F) for record record_numbers(F); 121 as add_record.
  void add_key();
  // Removes key key_texts(F) of record record_numbers(F) (0 = whichever
  // record). 115 when there is no such key.
  void delete_key();
  // Record record_numbers(F) into record_texts(F) (115 = no such record).
  void read_record();
  // record_texts(F) as it stands into record record_numbers(F).
  void write_record();
  // The 128-character header of slot F's keyed file.
  std::string read_file_header();
  // Record direct_numbers(F) of direct_length characters; 115 past the end.
  void direct_read();
  // record_texts(F) blank-filled to direct_length; a longer record throws
  // FieldError rather than spill into the next record.
  void direct_write();
  // rf_close; file_ready(F) = 0.
  void close_keyed_file();
  // Closes keyed access for slots 1, 2, ... while the name is not empty and
  // the handle not 0, then rf_close_all. file_slot is kept.
  void close_all_files();

  // A group of changes over every open file, posted atomically at commit
  // (a failed commit leaves none of it and throws).
  void begin_group();
  void commit_group();
  void rollback_group();

  // --- messages for the program to show ---
  std::string files_missing_message() const { return ctx_.msg_files_missing; }
  std::string error_in_message() const;  // "ERROR IN " + file_titles(file_slot)

 private:
  size_t slot() const;
  std::string padded_key() const;  // key_texts(F) blank-filled to 26
  int16_t service_key_length() const;
  void cut_key_back(const std::string& key);
  // Leaves ordinary statuses in `status`; throws for the others.
  void settle(int16_t st, const char* operation, bool no_record_ordinary = false);
  // The operator's text for a status the trap shows ("" = the bare status):
  // 125 a file kept busy past the wait, 121 a file the disk could not grow.
  // `posting`: it happened while beginning or committing a group.
  std::string operator_message(int16_t st, bool posting) const;
  void add(bool new_record);

  chain::ChainContext& ctx_;
  recfile::RecordFileService& rf_;
};

}  // namespace desk::records
