// The record-file service: keyed files (up to five indexes of 26-character
// keys over numbered records) and direct files (fixed-length records by
// number), with atomic, crash-safe operations and multi-file groups.
//
// Calling convention. Every operation returns its outcome in `st` (0 = done,
// see Status below); inputs are passed by value or const reference, outputs
// and in-out arguments by reference. The service is single-threaded.
//
// Names. Operations that take a file name take the DOS name the program
// uses; the resolver given to the constructor turns it into a host path
// (normally desk::dos::Drives). Every host access goes through the Env.
//
// ---------------------------------------------------------------------------
// Keyed files
//
// Block 1 (characters 1-128) is the file header handed to the programs:
//   1-6    "IDXFIL"
//   7-8    word 1: format version (1)
//   9-10   word 2: blocks in use (128-byte blocks, see "Blocks" below)
//   11-12  word 3: records in the file, at most 32767 (true count below)
//   13-14  word 4: keys in all indexes, at most 32767 (true count below)
//   15-20  words 5-7: 0
//   21-22  capacity in blocks
//   23-128 manager data (format version, record length, true capacity and
//          usage, page count, free list, index roots, key counts, the
//          duplicate sequence, the description and a CRC-32 of 1-124).
// All words are 2-byte integers, low byte first, and never exceed 32767, so
// they read the same signed or unsigned.
//
// Blocks. Capacity is counted in 128-byte blocks (rf_create's units x unit
// / 128). Blocks in use = ceil(used bytes / 128), where used bytes = 256
// (header and control block) + per record its length + 2, + 30 per key.
// An add that would make blocks in use exceed the capacity is refused with
// 121 and changes nothing. When the capacity fits in 32767 blocks, words
// 9-10 and 21-22 hold the true values. For a larger file, 21-22 holds 32767
// and 9-10 holds min(in use, 32759) while in use + 8 <= capacity, and 32767
// once in use + 8 > capacity; so the test "(9-10) + 8 > (21-22)" answers
// exactly as it would on the true values.
//
// Control block. Each keyed file has a 128-character control block (block 2)
// that belongs to the programs (printed flags, counts, liabilities). It is
// created holding the title given to rf_create, blank-filled to 128. A
// program reaches it as record number 2 of the keyed file: rf_read /
// rf_write with rn = 2 (always 128 characters; rf_write blank-fills or cuts
// to 128), or rf_read_direct / rf_write_direct with rn = 2, or the
// rf_read_control / rf_write_control calls below. Record number 1 reads the
// header block (read only). Data records are numbered from 3 upward; numbers
// are not consecutive and a record keeps its number for ever.
//
// Records hold 0 to 255 characters; rf_read returns the length last written.
// A record stays in the file (and readable by number) when its keys are
// deleted; deleting keys never frees record space.
//
// Keys. A key is the first kl characters (1..26) of `key`, blank-filled to
// 26 and compared as unsigned bytes. kl = 0 means 26; kl > 26 gives 120.
// Several records may have the same key in an index; they are returned in
// the order the keys were added. Finds compare only the first kl characters
// of the stored keys (so a short kl finds by prefix), and return the full
// 26-character key found in `key` and its record in `rn`.
//
// Position. Each index of an open file has its own position, set by every
// find, add and delete on that index:
//   mode 0 rf_find_equal: the first key whose first kl characters equal the
//          key's. 0 and positioned on it; 101 when there is none, positioned
//          between the keys before and after where it would stand.
//   mode 1 rf_find_at_or_after: the first key whose first kl characters are
//          at or after the key's. 0 when they are equal; 105 when positioned
//          on a later key; 102 when no key is at or after it.
//   mode 2 rf_find_next: the key after the position (the first key of the
//          index when the index has no position yet). 0, or 102 at the end
//          (the position then stays where it was).
//   mode 3 rf_find_mode3: start of a backward scan: the LAST key whose first
//          kl characters are at or before the key's (for equal keys, the one
//          added last). 0 when they are equal, 105 when positioned on an
//          earlier key, 103 when no key is at or before it. A key of 26
//          characters 0xFF finds the last key of the index.
//   mode 4 rf_find_previous: one key back: the key before the position (the
//          last key of the index when the index has no position yet). 0, or
//          103 at the beginning (the position then stays where it was).
// Paging a list backwards: mode 3 once with the first key shown, then mode 4
// for each further row; forwards: mode 1 then mode 2. After rf_add_key /
// rf_add_record the position is on the new key; after rf_delete_key it lies
// between the keys around the deleted one, so mode 2 returns the key that
// followed it and mode 4 the key before it. rf_open clears the positions.
//
// rf_delete_key removes the key `key` (first kl characters) that points to
// record `rn`; rn = 0 removes the first such key whatever its record. 115
// when there is no such key.
//
// ---------------------------------------------------------------------------
// Direct files
//
// A file without the keyed header is a direct file: record n (from 1) of
// length rl lies at offset (n - 1) x rl. Reading a record that does not lie
// wholly inside the file gives 115 and leaves `rec` blank. Writing past the
// end extends the file, blank-filling any gap. rl = 0 uses the length given
// at open. rf_create_direct makes an empty direct file.
//
// ---------------------------------------------------------------------------
// Durability
//
// Every operation that changes a file is atomic and durable when it returns
// 0: after a crash or power loss the file holds it entirely, and an
// operation that did not return 0 left no trace. Between group_begin and
// group_commit the changes to every open file are one unit: group_commit
// makes all of them durable at once (0), or none (any other status, the
// group is then rolled back); group_rollback, rf_close_all and the end of
// the service drop an open group. Reads inside a group see its changes.
// Once a file has been changed a write-ahead side file "<host path>-wal"
// exists; it is shared by every process writing the file, trimmed once its
// pages are durable in place, and removed by the last process to close the
// file. A leftover one is recovered when the file is opened (or checked)
// next, by the process that holds the file's writer lock and finds no live
// writer; a side file with a damaged frame that is not its torn end gives
// 114 naming the file and is not replayed in part. A side file carries the
// id and commit number of its data file: a leftover one found beside a file
// replaced from outside (another file, or an older copy) is not replayed
// but renamed "<host path>-wal-stale", and the file opens as it is. The
// side files' names are derived from the data file's and never followed
// through a link.
//
// Sharing. Several processes (terminals) may open the same files. Reads
// share; a change or a group is exclusive among writers and short; each
// call sees every commit another process made before it (cached pages are
// checked against the file's change counter). See group_begin and
// set_lock_wait.
//
// Damaged files. A keyed file whose header, checksums or pointers are wrong
// opens with 114 (113 when block 1 lacks the signature); last_message()
// then names the file and the fault. Operations never return records from
// damaged pages: they report 114.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "services/dos/env.h"

namespace desk::recfile {

// Statuses.
enum Status : int16_t {
  kOk = 0,
  kFilesMissing = 5,     // rf_open_all: a file does not exist
  kNotFound = 101,       // find exact: no such key
  kEndForward = 102,     // no further key forwards
  kEndBackward = 103,    // no further key backwards; rf_open: no keys yet
  kNextKey = 105,        // no exact key, positioned on the next one
  kNotOpen = 110,        // handle not open, or not opened for keyed access
  kBadArgument = 111,    // index number, record length or unit out of range
  kFileNotFound = 112,   // rf_open_all of a single name that does not exist
  kNotKeyed = 113,       // block 1 lacks the signature (keyed call on a direct file)
  kDamaged = 114,        // keyed file structurally damaged
  kNoRecord = 115,       // no such record (read, delete)
  kKeyTooLong = 120,     // key length above 26
  kFull = 121,           // capacity reached or no room on the disk
  kIoError = 122,        // host I/O failure other than a full disk
  kGroupState = 123,     // group_begin inside a group, commit/rollback outside one
  kNoHandles = 124,      // too many open files
  kBusy = 125,           // another process kept the file locked past the wait
};

// Shown while a call waits for another terminal's lock (set_lock_wait).
inline constexpr char kBusyMessage[] = "FILE IN USE ON ANOTHER TERMINAL - PLEASE WAIT";

inline constexpr int kKeyWidth = 26;
inline constexpr int kHeaderWidth = 128;
inline constexpr int kMaxIndexes = 5;
inline constexpr int kMaxRecordLength = 255;
inline constexpr int32_t kHeaderRecord = 1;   // rf_read of the header block
inline constexpr int32_t kControlRecord = 2;  // the control block's record number

// Resolves a DOS file name to a host path.
using NameResolver = std::function<std::string(const std::string& dos_name)>;

// Outcome of check_file.
struct CheckReport {
  int16_t status = kOk;             // 0 clean, else 112/113/114/122
  std::vector<std::string> faults;  // one line per structural fault
  int64_t records = 0;
  int64_t keys[kMaxIndexes] = {};
};

// Rows of a forward walk filled by rf_read_next: each key (26 characters,
// as rf_find_next returns it) with its record number and record (as rf_read
// returns it). Reused from call to call, so its buffers keep their room.
struct KeyRecords {
  int count = 0;
  std::string keys;                // count x 26 characters
  std::vector<int32_t> numbers;    // record numbers
  std::vector<uint32_t> ends;      // record i is data[ends[i - 1], ends[i])
  std::string data;

  std::string_view key(int i) const { return std::string_view(keys).substr(size_t(i) * kKeyWidth, kKeyWidth); }
  int32_t record_number(int i) const { return numbers[size_t(i)]; }
  std::string_view record(int i) const {
    uint32_t from = i == 0 ? 0 : ends[size_t(i) - 1];
    return std::string_view(data).substr(from, ends[size_t(i)] - from);
  }
  void clear() {
    count = 0;
    keys.clear();
    numbers.clear();
    ends.clear();
    data.clear();
  }
};

class Engine;  // the inside (engine.h)

class RecordFileService {
 public:
  // `env` must outlive the service. Without a resolver names are host paths.
  explicit RecordFileService(dos::Env& env, NameResolver resolve = nullptr);
  ~RecordFileService();  // drops an open group, closes every file
  RecordFileService(const RecordFileService&) = delete;
  RecordFileService& operator=(const RecordFileService&) = delete;

  void rf_init(int16_t& st);
  // Creates a keyed file of units x unit bytes of capacity (unit normally
  // 128). `text` is the file description kept in the manager data (first 22
  // characters); `title` is the control block's first content. An existing
  // file is replaced. 121 = no room on the disk.
  void rf_create(const std::string& name, const std::string& text, int32_t unit, int32_t units,
                 const std::string& title, int16_t& st);
  // Creates an empty direct file (an existing one is replaced).
  void rf_create_direct(const std::string& name, int16_t& st);

  // Opens names[0], names[1], ... up to the first empty name, with record
  // lengths lengths[i], and fills handles[i] (callers pass their slot arrays
  // from slot 1). On failure `failed` = the failing position counted from 1,
  // handles of the files not opened are 0, files opened so far stay open;
  // st 5 = a file is missing, 113/114/122 other failures (last_message()).
  void rf_open_all(std::span<const std::string> names, std::span<const int16_t> lengths,
                   std::span<int16_t> handles, int16_t& failed, int16_t& st);
  // Closes every nonzero handle, stopping at the first 0; handles become 0.
  // An open group is rolled back first.
  void rf_close_all(std::span<int16_t> handles, int16_t& failed, int16_t& st);

  // Keyed access for an opened file; hdr = block 1 (128 characters). 103 =
  // the file has no keys yet (the file is usable). ix, kl, key and rn are
  // accepted for compatibility and left as they are.
  void rf_open(int16_t h, int16_t& ix, int16_t& kl, std::string& key, int32_t& rn,
               std::string& hdr, int16_t& st);
  void rf_close(int16_t h, int16_t& st);
  void rf_check_read(int16_t h, int16_t& st);
  void rf_check_write(int16_t h, int16_t& st);

  void rf_find_equal(int16_t h, int16_t ix, int16_t kl, std::string& key, int32_t& rn, int16_t& st);
  void rf_find_at_or_after(int16_t h, int16_t ix, int16_t kl, std::string& key, int32_t& rn,
                           int16_t& st);
  void rf_find_next(int16_t h, int16_t ix, int16_t kl, std::string& key, int32_t& rn, int16_t& st);
  void rf_find_mode3(int16_t h, int16_t ix, int16_t kl, std::string& key, int32_t& rn, int16_t& st);
  void rf_find_previous(int16_t h, int16_t ix, int16_t kl, std::string& key, int32_t& rn,
                        int16_t& st);
  // Find by mode number 0-4 (the five calls above).
  void rf_find(int mode, int16_t h, int16_t ix, int16_t kl, std::string& key, int32_t& rn,
               int16_t& st);
  // Up to max steps of rf_find_next on index ix, each with the rf_read of
  // its record, in one call: rows gets the keys, record numbers and
  // records, and the position ends on the last key returned. 0 with 1 to
  // max rows (fewer than max: the index ended after them); 102 with none
  // at the end (the position stays); 111 for max < 1 or a bad index. A key
  // whose record cannot be read ends the rows before it; when it is the
  // first, the call gives that status (115, 114) positioned on that key.
  void rf_read_next(int16_t h, int16_t ix, int32_t max, KeyRecords& rows, int16_t& st);
  // A number that moves on whenever the file's keys or records may have
  // changed since it was last taken: by this process (through any handle,
  // a rolled back group included) or by a commit of another process (seen
  // as rf_find would see it). Rows kept from rf_read_next are current
  // while it stays the same.
  void rf_change_stamp(int16_t h, uint64_t& stamp, int16_t& st);
  // The same without looking at the file (no lock, no read): it moves with
  // this process's changes and with the other processes' commits the
  // service has already seen.
  void rf_local_change_stamp(int16_t h, uint64_t& stamp, int16_t& st);

  // Adds key for existing record rn (115 when there is none).
  void rf_add_key(int16_t h, int16_t ix, int16_t kl, std::string& key, int32_t& rn, int16_t& st);
  // Stores rec (up to 255 characters) as a new record with key in index ix;
  // rn returns its number.
  void rf_add_record(int16_t h, int16_t ix, int16_t kl, std::string& key, int32_t& rn,
                     const std::string& rec, int16_t& st);
  void rf_delete_key(int16_t h, int16_t ix, int16_t kl, std::string& key, int32_t& rn, int16_t& st);

  // Record rn of a keyed file; read sets rec and rl to the stored record.
  // write stores the first rl characters of rec (blank-filled when rec is
  // shorter); rl < 0 or > 255 gives 111.
  void rf_read(int16_t h, int32_t rn, int16_t& rl, std::string& rec, int16_t& st);
  void rf_write(int16_t h, int32_t rn, int16_t rl, const std::string& rec, int16_t& st);
  void rf_read_header(int16_t h, std::string& hdr, int16_t& st);
  // The record number the last find/add of this handle is positioned on
  // (0 when between keys).
  void rf_position(int16_t h, int32_t& position);

  // Record rn of a direct file (on a keyed file: rn 1 header, 2 control block).
  void rf_read_direct(int16_t h, int32_t rn, int16_t rl, std::string& rec, int16_t& st);
  void rf_write_direct(int16_t h, int32_t rn, int16_t rl, const std::string& rec, int16_t& st);

  // The 128-character control block of a keyed file.
  void rf_read_control(int16_t h, std::string& block, int16_t& st);
  void rf_write_control(int16_t h, const std::string& block, int16_t& st);

  // Groups over every open file. group_begin takes every open file's
  // writer lock (waiting as set_lock_wait says; 125 when another process
  // keeps one), so what the group reads it may change safely: no other
  // process changes those files until the group ends.
  void group_begin(int16_t& st);
  void group_commit(int16_t& st);
  void group_rollback(int16_t& st);
  bool in_group() const;
  // A read transaction: every open file's read lock from read_begin to
  // read_end, so a run of reads sees one state of the files (and pays for
  // the locks once). Writers of other processes wait meanwhile: keep it
  // short, never across input.
  void read_begin(int16_t& st);
  void read_end(int16_t& st);

  // Sharing with other processes. A call that must wait for another
  // process's lock waits up to max_ms (default 30000), calling notify(true)
  // when the wait starts and notify(false) when it ends (the screen layer
  // shows kBusyMessage meanwhile); then it gives 125.
  void set_lock_wait(int max_ms, std::function<void(bool waiting)> notify);
  // The data root (host path): group members are recorded by their names
  // within it, and recovery touches only files below it. Set from the
  // resolver's drive C: when there is a resolver.
  void set_data_root(const std::string& host_dir);

  // Walks a (closed) file and reports every structural fault; a leftover
  // write-ahead file is recovered first.
  CheckReport check_file(const std::string& name);

  // The message of the last failure, naming the file ("" after success).
  const std::string& last_message() const;

  // Tuning: bytes of pages kept in memory per open file (default 256 MB).
  void set_cache_bytes(size_t bytes);
  // The host path a name stands for, and the host the files are on: what
  // another service (another thread's: a service serves one thread at a
  // time) needs to open the same file.
  std::string host_name(const std::string& name) const;
  dos::Env& env() const;
  // The pages of an open file held in memory, and the pages read from it
  // since it was opened (0 and 0 for a handle not open).
  void cache_counts(int16_t h, size_t& cached, uint64_t& read);

 private:
  std::unique_ptr<Engine> engine_;
};

}  // namespace desk::recfile
