// The write-ahead file kept beside a data file ("<path>-wal"): page images
// and commit markers, appended and synced before the data file is touched,
// replayed after a crash. Every process that writes the file appends to the
// same one, one at a time (under the file's writer lock, store.cc).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/dos/env.h"

namespace desk::recfile {

// Layout. A 64-byte head: "DKWAL004", salt (4), page size (4), base size
// (8: the data file's committed size when the head was written), the data
// file's id (8, 0 for a direct file), base LSN (8: the number of the data
// file's last commit when the head was written), hash of the first 40
// bytes (8), then a 16-byte stamp outside the hash (below). Then frames: a
// 40-byte frame head (magic "KWAL", salt, type, page number, payload
// length, frame number (1, 2, ... in this generation), LSN (8: the number
// of the commit the frame belongs to), hash (8) of the first 32 bytes and
// the payload, seeded with the salt) and the payload. A frame counts when
// it checks, carries the current salt and the next frame number. A
// transaction is a run of page frames closed by a marker, all with the
// transaction's LSN. Page frames:
//   kPage     the whole page
//   kDelta    changed byte ranges of the page: the LSN of the image it
//             changes (8), then runs of offset (2), length (2), bytes; it
//             applies to that page's image from the frames before it (a
//             keyed page that has changed since the last checkpoint is
//             logged whole once, then as deltas)
// Markers:
//   kCommit   payload: new data file size (8)
//   kPrepare  payload: group id (8), new size (8), coordinator's file id
//             (8), coordinator's name (see member names): counts only when
//             the coordinator's write-ahead file carries that file id and
//             holds kGroupCommit for the same group naming this file's id
//   kGroupCommit payload: group id (8), new size (8), participant count
//             (4), then per participant its file id (8), the LSN of its
//             part (8) and name (4-byte length, bytes)
//   kLink     payload: a coordinator's file id (8) and name: groups this
//             file takes part in may carry its part in that coordinator's
//             write-ahead file (below). It takes a number of its own, is
//             synced before the first such group of the generation, and
//             holds no pages.
// A group's coordinator may carry a participant's part itself: inside the
// group's transaction, a kPart frame (payload: the participant's file id
// (8), the LSN of its part (8), its new size (8), its name) is followed by
// that participant's page frames, all with the coordinator's LSN; the part
// counts when the group commit closes the transaction. The participant's
// recovery reads the write-ahead files its kLink frames name and takes the
// parts carrying its id with a number past its own base LSN.
// The stamp (bytes 48-63) is rewritten, not synced, by a participant whose
// part a coordinator carries, before the group's commit point, so that
// another process about to write the file sees that a group may have
// committed for it; recovery ignores it. Side files of DKWAL003 (a 48-byte
// head, no stamp, no kDelta, kPart or kLink) are still read.
// Member names are relative to the directory of the write-ahead file that
// holds them ("ARMST001.D01", "SUB/X.D01", "../COMPANY.D01"), so a data root
// copied or moved whole, or opened from another working directory, finds
// its own files and only those.
//
// Damage. Reading stops at the first frame that does not check. When a
// later frame of this generation checks and belongs to a later transaction
// than the bad one, the bad frame was synced before that transaction was
// written: it is damage, not a torn tail, and the file is reported damaged
// instead of being replayed in part.
enum class FrameType : uint32_t {
  kPage = 1,
  kCommit = 2,
  kPrepare = 3,
  kGroupCommit = 4,
  kDelta = 5,
  kPart = 6,
  kLink = 7,
};

// A page frame read back: a whole image or a delta.
struct PageFrame {
  uint32_t page_no = 0;
  bool delta = false;
  std::string data;
};

// A participant's part carried in a coordinator's group transaction.
struct CarriedPart {
  uint64_t file_id = 0;
  uint64_t lsn = 0;
  uint64_t size = 0;
  std::string path;  // host path, resolved
  std::vector<PageFrame> pages;
};

// One transaction read back from a write-ahead file.
struct WalTxn {
  FrameType type = FrameType::kCommit;
  uint64_t lsn = 0;
  uint64_t group = 0;
  uint64_t size = 0;
  std::string coordinator;                // kPrepare, kLink: host path, resolved
  uint64_t coordinator_id = 0;            // kPrepare, kLink
  std::vector<std::string> participants;  // kGroupCommit: host paths, resolved
  std::vector<uint64_t> participant_ids;  // kGroupCommit, same order
  std::vector<uint64_t> participant_lsns;  // kGroupCommit: LSN of each part
  std::vector<PageFrame> pages;      // this file's own
  std::vector<CarriedPart> parts;    // kGroupCommit: participants' parts carried here
};

struct WalContents {
  bool exists = false;
  bool valid_head = false;
  bool older_layout = false;  // an earlier layout: it is set aside, not replayed
  bool damaged = false;       // a bad frame that is not the torn tail
  bool torn_tail = false;     // frames of this generation lie past `end`
  std::string fault;          // what is damaged
  bool tail_dirty = false;    // bytes other than zeros lie past `end`
  uint64_t stray_lsn = 0;     // no valid head: the highest LSN of frames that still check
  uint32_t salt = 0;
  uint64_t base_size = 0;
  uint64_t file_id = 0;
  uint64_t base_lsn = 0;
  uint64_t end = 0;          // offset after the last frame that counts
  uint32_t next_frame = 1;   // number of the next frame to append
  uint64_t last_lsn = 0;     // LSN of the last frame that counts (base_lsn when none)
  uint64_t file_bytes = 0;   // physical size
  std::string stamp;         // bytes 48-63 (empty for DKWAL003)
  std::vector<WalTxn> txns;  // closed transactions in file order
};

std::string wal_path_for(const std::string& data_path);
std::string parent_directory(const std::string& path);
// Lexical path helpers for member names: the path of `to` relative to the
// directory `from_dir` (both in the same form, absolute or relative to the
// working directory), and a relative name joined back onto a directory.
std::string relative_name(const std::string& from_dir, const std::string& to);
std::string join_name(const std::string& dir, const std::string& name);

// Reads a write-ahead file. Never fails on bad content: a damaged file is
// reported in `damaged`; reading stops at the torn tail.
dos::IoStatus read_wal(dos::Env& env, const std::string& wal_path, WalContents* out);
// True when the write-ahead file at wal_path belongs to the file with id
// coordinator_id and holds kGroupCommit for group naming participant_id.
bool wal_has_group_commit(dos::Env& env, const std::string& wal_path, uint64_t group, uint64_t coordinator_id,
                          uint64_t participant_id);
// A member of a group as the coordinator records it (host path).
struct GroupMember {
  std::string path;
  uint64_t file_id = 0;
  uint64_t lsn = 0;   // the number of its part
  uint64_t size = 0;  // its new size (a carried part)
};

// Changed byte ranges between two images of a page (a kDelta payload
// without its base LSN), and a delta payload applied to an image; false
// when the payload does not fit the image.
std::string page_delta(const char* before, const char* after, size_t len);
bool apply_delta(std::string* image, const std::string& payload);

class WalWriter {
 public:
  WalWriter(dos::Env& env, std::string data_path);
  ~WalWriter();

  bool is_open() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }
  // Opens the write-ahead file left by this or another process and takes up
  // appending after its last closed transaction (c from read_wal of the
  // same file), or, when c has no valid head, creates one (never through a
  // link: a leftover entry is removed, the new file is made exclusively)
  // with a fresh head; the new file and its directory are synced.
  dos::IoStatus attach(const WalContents& c, uint64_t base_size, uint64_t file_id, uint64_t base_lsn);
  // Starts a fresh generation (new salt): synced. The file keeps its blocks
  // for the next commits; old frames fail the salt check.
  dos::IoStatus reset(uint64_t base_size, uint64_t file_id, uint64_t base_lsn);
  // Closes and deletes the file, then syncs the directory.
  dos::IoStatus remove();
  void close() { file_.reset(); }

  // Appends go to a buffer, written out at sync (or in large pieces).
  dos::IoStatus append_page(uint64_t lsn, uint32_t page_no, const char* data, uint32_t len);
  // payload: base LSN (8) and the runs of page_delta().
  dos::IoStatus append_delta(uint64_t lsn, uint32_t page_no, const std::string& payload);
  // Opens a carried part: the page frames appended next are the member's.
  dos::IoStatus append_part(uint64_t lsn, const GroupMember& member);
  dos::IoStatus append_link(uint64_t lsn, const GroupMember& coordinator);
  dos::IoStatus append_commit(uint64_t lsn, uint64_t size);
  dos::IoStatus append_prepare(uint64_t lsn, uint64_t group, uint64_t size, const GroupMember& coordinator);
  dos::IoStatus append_group_commit(uint64_t lsn, uint64_t group, uint64_t size,
                                    const std::vector<GroupMember>& participants);
  // Writes the buffer and syncs: the transaction appended so far is durable.
  dos::IoStatus sync();
  // Rewrites the stamp (not synced); stamp() is the one this writer last
  // wrote or read.
  dos::IoStatus write_stamp(uint64_t lsn, uint64_t group);
  const std::string& stamp() const { return stamp_; }
  // Whether this generation has the stamp (not DKWAL003): only then may a
  // coordinator carry this file's parts.
  bool stamped() const { return file_ && frames_at_ == 64; }
  // Forgets everything appended since the last sync (after a failure).
  void discard_unsynced();
  // Bytes of frames in this generation.
  uint64_t bytes() const { return end_ + buffer_.size(); }
  // Whether another process appended or started a new generation since
  // this writer last wrote (reads the head and the next frame's place).
  bool moved_on();
  uint32_t salt() const { return salt_; }
  // Zeros everything past the end (what a writer that died left there).
  dos::IoStatus wipe_tail();

 private:
  dos::IoStatus append(FrameType type, uint64_t lsn, uint32_t page_no, const char* payload, uint32_t len);
  dos::IoStatus write_head(uint64_t base_size, uint64_t file_id, uint64_t base_lsn);
  dos::IoStatus create();
  dos::IoStatus flush();

  dos::Env& env_;
  std::string path_;
  std::unique_ptr<dos::File> file_;
  uint32_t salt_ = 0;
  uint32_t next_frame_ = 1;
  uint64_t end_ = 0;           // bytes written to the file
  uint64_t allocated_ = 0;     // physical size (blocks written once, reused)
  uint64_t synced_end_ = 0;    // end of the last synced transaction
  uint32_t synced_frame_ = 1;
  uint64_t frames_at_ = 64;    // where the frames start (48 in DKWAL003)
  std::string stamp_;
  std::string buffer_;
};

}  // namespace desk::recfile
