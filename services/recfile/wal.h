// The write-ahead file kept beside an open data file ("<path>-wal"): page
// images and commit markers, appended and synced before the data file is
// touched, replayed after a crash.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/dos/env.h"

namespace desk::recfile {

// Layout. A 48-byte head: "DKWAL002", salt (4), page size (4), base size
// (8: the data file's committed size when the head was written), the data
// file's id (8, 0 for a direct file), base seal (8: the hash trailer of the
// data file's page 0 as durable when the head was written, 0 for a direct
// file), hash of the first 40 bytes (8). Then frames: a 32-byte frame head
// (magic "KWAL", salt, type, page number, payload length, 0, chained hash)
// and the payload. Each frame's hash covers its head, its payload and the
// previous frame's hash (the first frame chains from the head's hash), so
// a frame counts only when every frame before it is intact and carries the
// current salt. A transaction is a run of page frames closed by a marker:
//   kCommit   payload: new data file size (8)
//   kPrepare  payload: group id (8), new size (8), coordinator's file id
//             (8), coordinator's host path: counts only when the
//             write-ahead file at that path carries that file id and holds
//             kGroupCommit for the same group id naming this file's id
//   kGroupCommit payload: group id (8), new size (8), participant count
//             (4), then per participant its file id (8) and host path
//             (4-byte length, bytes)
enum class FrameType : uint32_t { kPage = 1, kCommit = 2, kPrepare = 3, kGroupCommit = 4 };

// One transaction read back from a write-ahead file.
struct WalTxn {
  FrameType type = FrameType::kCommit;
  uint64_t group = 0;
  uint64_t size = 0;
  std::string coordinator;                // kPrepare
  uint64_t coordinator_id = 0;            // kPrepare
  std::vector<std::string> participants;  // kGroupCommit
  std::vector<uint64_t> participant_ids;  // kGroupCommit, same order
  std::vector<std::pair<uint32_t, std::string>> pages;
};

struct WalContents {
  bool exists = false;
  bool valid_head = false;
  bool older_layout = false;  // a "DKWAL001" file: it names no data file
  uint64_t base_size = 0;
  uint64_t file_id = 0;
  uint64_t base_seal = 0;
  std::vector<WalTxn> txns;  // closed transactions in file order
};

std::string wal_path_for(const std::string& data_path);
std::string parent_directory(const std::string& path);

// Reads every closed transaction of a write-ahead file. Never fails on bad
// content: reading stops at the first frame that does not check.
dos::IoStatus read_wal(dos::Env& env, const std::string& wal_path, WalContents* out);
// True when the write-ahead file at wal_path belongs to the file with id
// coordinator_id and holds kGroupCommit for group naming participant_id.
bool wal_has_group_commit(dos::Env& env, const std::string& wal_path, uint64_t group, uint64_t coordinator_id,
                          uint64_t participant_id);
// A participant of a group commit as the coordinator records it.
struct GroupMember {
  std::string path;
  uint64_t file_id = 0;
};

class WalWriter {
 public:
  WalWriter(dos::Env& env, std::string data_path);
  ~WalWriter();

  bool is_open() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }
  // Creates (or empties) the file with a fresh head naming the data file
  // (file_id) and its durable page 0 (base_seal); syncs it and its
  // directory so the file itself survives a power loss.
  dos::IoStatus open_new(uint64_t base_size, uint64_t file_id, uint64_t base_seal);
  // Starts a fresh generation (new salt) after a checkpoint; synced.
  dos::IoStatus reset(uint64_t base_size, uint64_t file_id, uint64_t base_seal);
  // Closes and deletes the file, then syncs the directory.
  dos::IoStatus remove();

  // Appends go to a buffer, written out in large pieces.
  dos::IoStatus append_page(uint32_t page_no, const char* data, uint32_t len);
  dos::IoStatus append_commit(uint64_t size);
  dos::IoStatus append_prepare(uint64_t group, uint64_t size, const GroupMember& coordinator);
  dos::IoStatus append_group_commit(uint64_t group, uint64_t size, const std::vector<GroupMember>& participants);
  // Writes the buffer and syncs: the transaction appended so far is durable.
  dos::IoStatus sync();
  // Forgets everything appended since the last sync (after a failure).
  void discard_unsynced();
  uint64_t bytes() const { return end_ + buffer_.size(); }

 private:
  dos::IoStatus append(FrameType type, uint32_t page_no, const char* payload, uint32_t len);
  dos::IoStatus write_head(uint64_t base_size, uint64_t file_id, uint64_t base_seal);
  dos::IoStatus flush();

  dos::Env& env_;
  std::string path_;
  std::unique_ptr<dos::File> file_;
  uint32_t salt_ = 0;
  uint64_t chain_ = 0;         // hash of the last frame appended
  uint64_t end_ = 0;           // bytes written to the file
  uint64_t synced_end_ = 0;    // end of the last synced transaction
  uint64_t synced_chain_ = 0;
  std::string buffer_;
};

}  // namespace desk::recfile
