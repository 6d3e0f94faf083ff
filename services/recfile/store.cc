// Page cache, commit, sharing between processes and recovery of one data
// file.
//
// Write ordering (the argument for atomicity):
//  1. A transaction changes pages only in memory, under the file's writer
//     lock, which one process at a time holds (from the start of a change
//     or group to the end of its commit).
//  2. Commit numbers the transaction (LSN = last commit + 1) and stamps the
//     number into every changed page and into page 0, which every commit
//     rewrites. It first writes the pages that lie past the committed end
//     of the data file into it. Nothing committed refers to them yet, and
//     on a full disk this is where the failure shows, before anything
//     counts. When there are many such pages they are synced here and kept
//     out of the write-ahead file (step 3) and out of step 4.
//  3. Every changed page and a commit marker go to the write-ahead file,
//     which is synced. That sync is the commit point: from then on the
//     transaction is replayed after any crash. (In a group, a keyed
//     participant's pages go to the coordinator's write-ahead file instead,
//     see engine.cc.) A page is logged whole the first time it changes in a
//     generation of the write-ahead file, and after that as the byte ranges
//     that changed from its last committed image (a delta naming that
//     image's LSN); replay rebuilds each page from its whole image and the
//     deltas after it, in commit order, and reports 114 (writing nothing)
//     when a delta does not fit the image before it or a rebuilt keyed page
//     fails its hash.
//  4. Only then are the pages written in place in the data file, with the
//     read lock held exclusively so no reader sees half of it: page 0 first
//     with its "being written" byte set, the other pages, page 0 again
//     without it. A keyed page the file held gets only its changed bytes
//     (nearby runs in one write), as the cached image it changed from is
//     the one in place; one past the committed end is in place whole from
//     step 2. Not synced: a crash or power loss now leaves torn pages, which
//     replay mends, because every page changed in the generation has its
//     whole image (and the deltas since) in the write-ahead file.
//  5. A checkpoint syncs the data file and only then starts a new
//     generation of the write-ahead file (new salt, synced), so a frame is
//     forgotten only when its page is durable in place. It runs when the
//     side file passes its budget, and for a group's coordinator only once
//     no participant still holds a prepared part of a group it commits and
//     every participant whose part it carries has started a generation
//     after that part (its data file synced first). The new generation
//     logs every page whole again the first time it changes.
//  6. The write-ahead file is created and its directory synced before its
//     first commit; the last process to close the file checkpoints,
//     removes it and syncs the directory. One that is not last leaves it
//     (it is shared: another process's commits are in it).
// Replay writes a frame's page unless the page in the data file is newer
// (a higher LSN) or is that very image (the same LSN and the same bytes);
// a page that fails its hash (torn) or page 0 caught half written is always
// written. The same LSN with other bytes is a page step 2 wrote past the
// end for a transaction that never committed: its number is free again
// after the crash (a new generation starts from the commit in place), so
// the next commit that writes that page carries the same number, and the
// leftover must not pass for it. A higher LSN in place is never such a
// leftover: pages are written ahead only past the committed end, where no
// committed image of them exists yet, and a keyed file never shrinks. So
// replaying any committed transaction again is harmless and an older image
// never replaces a newer one. A direct file
// (no page numbers) is replayed in order and cut back to the size recorded
// with the last transaction replayed (or the size when the generation
// began), which removes the space written in step 2 for a transaction that
// never committed.
//
// Sharing. Three lock bytes far past the data: the open lock (shared while
// a process has the file open; exclusive by the one closing last), the
// writer lock, and the read lock (shared during each read call or read
// transaction; exclusive by the writer during step 4 only). Every read and
// every change first compares page 0's commit number with the one its
// cached pages came from, and drops them when another process committed.
// A set "being written" byte with no live writer, or a side file that
// moved on past what this process wrote (frames appended, a new generation,
// or another participant stamp: a coordinator may carry a part of this file
// that a writer which then died never wrote in place), means recovery runs
// then, as the holder of the writer lock. Nobody removes a side file while
// another process has the file open.
//
// Identity: the head of each write-ahead generation carries the data file's
// id (page 0 of a keyed file) and its commit number when the head was
// written. A data file with another id, or an older number (a copy
// restored from before), is not the file the side file was written for:
// its side file is set aside under "<path>-wal-stale", not replayed. A
// keyed file whose page 0 fails its hash is taken as the file when the
// side file carries page 0 to mend it. A direct file has no id; its side
// file (id 0) is tied only to "not a keyed file".
#include "services/recfile/store.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

namespace desk::recfile {
namespace {

constexpr uint64_t kCheckpointBytes = 512u << 10;  // side file budget between checkpoints
constexpr size_t kSyncedNewPages = 256;            // 1 MB of new pages
constexpr size_t kInPlaceGap = 512;                // unchanged bytes rewritten to save a write call
constexpr size_t kSnapshotPages = 64;              // changed pages a transaction logs as deltas
constexpr size_t kWalkRingPages = 256;             // 1 MB of pages a walk brought in

int16_t io_status(const dos::IoStatus& s) {
  return s.code == dos::IoStatus::kNoSpace ? int16_t{121} : int16_t{122};
}

bool under_root(const std::string& root, const std::string& path) {
  if (root.empty()) return true;
  std::string rel = relative_name(root, path);
  return rel.compare(0, 3, "../") != 0 && rel != "..";
}

// Whether the write-ahead file c was written for the data file whose first
// bytes are page0 (see "Identity" above).
bool written_for(const WalContents& c, const char* page0, size_t got) {
  bool keyed_page = got == kPageSize && std::memcmp(page0, kSignatureText, 6) == 0 && page_sealed(page0, 0);
  if (!keyed_page) {
    if (c.file_id == 0) return true;  // a direct file's: nothing to compare
    for (const WalTxn& t : c.txns) {
      for (const PageFrame& f : t.pages)
        if (f.page_no == 0) return true;  // a torn in-place write that replay mends
      if (t.type == FrameType::kLink) return true;  // a coordinator's side file may carry page 0
    }
    return false;
  }
  return get64(page0 + kFileIdOffset) == c.file_id && get64(page0 + kFileLsnOffset) >= c.base_lsn;
}

// Whether the file at `path` is still file `id` and its changes in place
// end before number `lsn` (read from its page 0).
bool in_place_before(dos::Env& env, const std::string& path, uint64_t id, uint64_t lsn) {
  std::unique_ptr<dos::File> f;
  char page0[kPageSize];
  size_t got = 0;
  if (!env.open(path, dos::OpenMode::kRead, &f).ok() || !f->read(0, kPageSize, page0, &got).ok() ||
      got != kPageSize || !page_sealed(page0, 0) || get64(page0 + kFileIdOffset) != id)
    return false;  // another file now: not this group's business
  return get64(page0 + kFileLsnOffset) < lsn;
}

// Whether the part of a committed group that participant `path` (id, part
// number lsn) had to keep is gone: neither prepared in its side file nor in
// place (a keyed file's page 0 carries the number; a direct file keeps
// none, so its part is taken as there).
bool part_lost(dos::Env& env, const std::string& path, uint64_t id, uint64_t group, uint64_t lsn) {
  if (!env.exists(path)) return false;
  WalContents c;
  if (read_wal(env, wal_path_for(path), &c).ok() && c.valid_head && c.file_id == id)
    for (const WalTxn& t : c.txns)
      if (t.type == FrameType::kPrepare && t.group == group) return false;
  if (id == 0) return false;  // a direct file keeps no number to tell by
  return in_place_before(env, path, id, lsn);
}

// Whether participant `path` (id) of a committed group whose part (number
// lsn) its coordinator carries can no longer find it: its side file does
// not link the coordinator (coordinator_id) and the part is not in place.
bool link_lost(dos::Env& env, const std::string& path, uint64_t id, uint64_t coordinator_id, uint64_t lsn) {
  if (!env.exists(path)) return false;
  WalContents c;
  if (read_wal(env, wal_path_for(path), &c).ok() && c.valid_head && c.file_id == id)
    for (const WalTxn& t : c.txns)
      if (t.type == FrameType::kLink && t.coordinator_id == coordinator_id) return false;
  return in_place_before(env, path, id, lsn);
}

// Whether a carried part (number lsn) of participant `path` (id) may not
// be durable in place yet: the participant's side file generation began
// before it (a checkpoint, which syncs the data file first, starts a new
// one; the last to close removes it after a sync).
bool carried_pending(dos::Env& env, const std::string& path, uint64_t id, uint64_t lsn) {
  WalContents c;
  return read_wal(env, wal_path_for(path), &c).ok() && c.valid_head && c.file_id == id && c.base_lsn < lsn;
}

// Whether a participant's side file still holds a prepared part of group.
bool prepare_pending(dos::Env& env, const std::string& participant, uint64_t group) {
  WalContents c;
  if (!read_wal(env, wal_path_for(participant), &c).ok() || !c.valid_head) return false;
  for (const WalTxn& t : c.txns)
    if (t.type == FrameType::kPrepare && t.group == group) return true;
  return false;
}

}  // namespace

int16_t recover_file(dos::Env& env, const std::string& path, const std::string& root, std::string* message) {
  bool keyed = false;
  {
    std::unique_ptr<dos::File> f;
    dos::IoStatus s = env.open(path, dos::OpenMode::kRead, &f);
    if (!s.ok()) {
      if (message) *message = s.message;
      return s.code == dos::IoStatus::kNotFound ? int16_t{112} : int16_t{122};
    }
    char sig[6] = {};
    size_t got = 0;
    if (f->read(0, 6, sig, &got).ok()) keyed = got == 6 && std::memcmp(sig, kSignatureText, 6) == 0;
  }
  static const LockWait no_wait{0, nullptr};
  Store store(env, path, keyed);
  store.set_root(root);
  store.set_lock_wait(&no_wait);
  int16_t st = store.open(true);
  if (st != 0 && message) *message = store.error();
  int16_t cs = store.close();
  if (st == 0 && cs != 0) {
    st = cs;
    if (message) *message = store.error();
  }
  return st;
}

Store::Store(dos::Env& env, std::string path, bool keyed)
    : env_(env), path_(std::move(path)), keyed_(keyed), wal_(env, path_) {}

Store::~Store() = default;

int16_t Store::fail(const dos::IoStatus& s) {
  error_ = s.message.empty() ? path_ + ": I/O failure" : s.message;
  if (s.code == dos::IoStatus::kDenied) return 122;
  return io_status(s);
}

int16_t Store::busy() {
  error_ = path_ + ": file in use on another terminal";
  return 125;
}

// Takes a lock, waiting up to the budget when it is busy (and saying so).
int16_t Store::take(uint64_t offset, dos::LockMode mode, bool wait) {
  dos::IoStatus s = file_->lock(offset, mode);
  if (s.ok()) return 0;
  if (s.code != dos::IoStatus::kBusy) return fail(s);
  int budget = wait && wait_ ? wait_->max_ms : wait ? 30000 : 0;
  if (budget <= 0) return busy();
  bool told = false;
  auto start = std::chrono::steady_clock::now();
  int sleep_us = 20;
  for (;;) {
    if (!told && wait_ && wait_->notify) {
      wait_->notify(true);
      told = true;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(sleep_us));
    sleep_us = std::min(sleep_us * 2, 500);
    s = file_->lock(offset, mode);
    if (s.ok() || s.code != dos::IoStatus::kBusy) break;
    auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    if (waited.count() >= budget) break;
  }
  if (told) wait_->notify(false);
  if (s.ok()) return 0;
  return s.code == dos::IoStatus::kBusy ? busy() : fail(s);
}

void Store::drop(uint64_t offset) {
  if (file_) file_->lock(offset, dos::LockMode::kUnlock);
}

// The number a new side-file generation starts from: a keyed file's last
// commit in place (what recovery compares a data file against; a number a
// transaction that never committed took is free again with the new salt),
// a direct file's last number in the side file.
uint64_t Store::head_lsn() const { return keyed_ ? lsn_ : wal_lsn_; }

uint64_t Store::get_lsn_in_place() {
  char b[8] = {};
  size_t got = 0;
  if (!file_->read(kFileLsnOffset, 8, b, &got).ok() || got != 8) return 0;
  return get64(b);
}

void Store::read_identity() {
  file_id_ = 0;
  if (!keyed_) return;
  char page0[kPageSize] = {};
  size_t got = 0;
  if (file_->read(0, kPageSize, page0, &got).ok() && got == kPageSize) {
    file_id_ = get64(page0 + kFileIdOffset);
    lsn_ = std::max(lsn_, get64(page0 + kFileLsnOffset));
  }
}

void Store::drop_cache() {
  drop_ahead();
  cache_.clear();
  dirty_.clear();
  last_ = nullptr;
  ++generation_;
  uint64_t n = 0;
  if (file_ && file_->size(&n).ok()) physical_ = size_ = committed_size_ = n;
}

int16_t Store::open(bool writable) {
  error_.clear();
  dos::IoStatus s = env_.open(path_, writable ? dos::OpenMode::kReadWrite : dos::OpenMode::kRead, &file_);
  denied_ = !s.ok() && s.code == dos::IoStatus::kDenied;
  if (!s.ok()) {
    file_.reset();
    return fail(s);
  }
  writable_ = writable;
  identity_ = file_->identity();
  int16_t st = take(kOpenLock, dos::LockMode::kShared, true);
  if (st == 0) {
    s = file_->size(&physical_);
    if (!s.ok()) st = fail(s);
  }
  if (st != 0) {
    file_.reset();
    return st;
  }
  size_ = committed_size_ = physical_;
  read_identity();
  // A crashed writer's work is recovered now, as the writer. A live writer
  // (the lock is busy) looks after its own side file.
  if (writable && file_->lock(kWriterLock, dos::LockMode::kExclusive).ok()) {
    write_locked_ = true;
    st = catch_up(true);
    end_write();
    if (st != 0) {
      file_.reset();
      return st;
    }
  }
  return 0;
}

// Compares page 0's commit number with the cached one (keyed files); drops
// the cache when another process committed. *recover: a commit was left
// half written by a writer that is gone.
int16_t Store::check_counter(bool* recover) {
  *recover = false;
  if (!keyed_) {
    if (!write_locked_) drop_cache();  // no counter: read afresh
    return 0;
  }
  char b[24] = {};
  size_t got = 0;
  dos::IoStatus s = file_->read(kFileLsnOffset, sizeof b, b, &got);
  if (!s.ok()) return fail(s);
  uint64_t lsn = got >= 8 ? get64(b) : 0;
  *recover = got == sizeof b && b[kApplyingOffset - kFileLsnOffset] != 0;
  if (lsn != lsn_ || *recover) {
    drop_cache();
    lsn_ = lsn;
  }
  return 0;
}

int16_t Store::begin_read() {
  if (write_locked_ || !file_) return 0;
  if (read_depth_++ > 0) return 0;
  for (int round = 0;; ++round) {
    int16_t st = take(kReadLock, dos::LockMode::kShared, true);
    bool recover = false;
    if (st == 0) st = check_counter(&recover);
    // A reader that may not write cannot mend it; the page checks then
    // report what is wrong.
    if (st == 0 && (!recover || !writable_ || round == 2)) {
      read_locked_ = true;
      return 0;
    }
    drop(kReadLock);
    if (st == 0) {
      // Half-written pages and no writer: recover as the writer.
      st = begin_write();
      end_write();
      if (st == 0) continue;
    }
    --read_depth_;
    return st;
  }
}

void Store::end_read() {
  if (write_locked_ || read_depth_ == 0) return;
  if (--read_depth_ == 0) {
    drop(kReadLock);
    read_locked_ = false;
  }
}

int16_t Store::begin_write() {
  if (write_locked_) return 0;
  if (!file_) return fail(dos::IoStatus::Error(dos::IoStatus::kIoError, path_ + ": not open"));
  int16_t st = take(kWriterLock, dos::LockMode::kExclusive, true);
  if (st != 0) return st;
  write_locked_ = true;
  drop_ahead();
  bool recover = false;
  st = check_counter(&recover);
  bool moved = wal_.is_open() ? wal_.moved_on() : env_.exists(wal_path_for(path_));
  if (st == 0 && (recover || moved)) {
    if (moved && !keyed_) drop_cache();
    st = catch_up(false);
  }
  if (st != 0) end_write();
  return st;
}

void Store::end_write() {
  if (!write_locked_) return;
  write_locked_ = false;
  drop(kWriterLock);
}

// Reads the side file as the writer (the writer lock is held): replays what
// a dead writer committed, then takes up appending to it.
int16_t Store::catch_up(bool at_open) {
  std::string wal = wal_path_for(path_);
  WalContents c;
  dos::IoStatus s = read_wal(env_, wal, &c);
  if (!s.ok()) return fail(s);
  wal_.close();
  if (!c.exists) return 0;
  bool last = file_->lock(kOpenLock, dos::LockMode::kExclusive).ok();
  if (last) file_->lock(kOpenLock, dos::LockMode::kShared);
  if (c.damaged) {
    error_ = path_ + ": file is damaged: " + c.fault;
    return 114;
  }
  if (!c.valid_head && !c.older_layout && keyed_ && c.stray_lsn > get_lsn_in_place()) {
    // Frames of commits the data file does not have, behind a head that
    // does not check: damage, not a head being written when the power went.
    error_ = path_ + ": file is damaged: the head of " + wal + " is damaged";
    return 114;
  }
  if (!c.valid_head && !c.older_layout) {
    // Never got a head (or a new one was being written): nothing in it
    // counts that is not in place already.
    if (!last) return 0;
    s = env_.remove(wal);
    if (s.ok()) s = env_.sync_directory(parent_directory(wal));
    return s.ok() ? int16_t{0} : fail(s);
  }
  std::string page0(kPageSize, '\0');
  size_t got = 0;
  s = file_->read(0, kPageSize, page0.data(), &got);
  if (!s.ok()) return fail(s);
  if (c.older_layout || !written_for(c, page0.data(), got)) {
    if (!last || !at_open) {
      error_ = path_ + ": the side file " + wal + " was not written for this file";
      return 122;
    }
    // Its own pages stay out. Its group commits are still the true record
    // that those groups committed, so the participants it names (each
    // checked against its own id) are recovered before it is set aside.
    for (const WalTxn& t : c.txns)
      for (const std::string& p : t.participants)
        if (under_root(root_, p) && env_.exists(p)) recover_file(env_, p, root_, nullptr);
    s = env_.rename(wal, wal + "-stale");
    if (s.ok()) s = env_.sync_directory(parent_directory(wal));
    return s.ok() ? int16_t{0} : fail(s);
  }
  if (c.damaged) {
    error_ = path_ + ": file is damaged: " + c.fault;
    return 114;
  }
  // Every part of each group it committed must still be there (prepared
  // or in place), else replaying its own part would leave half a group.
  // A part carried here must still be findable by its file (linked, or
  // already in place).
  auto carried_here = [](const WalTxn& t, uint64_t id) {
    for (const CarriedPart& q : t.parts)
      if (q.file_id == id) return true;
    return false;
  };
  for (const WalTxn& t : c.txns)
    for (size_t i = 0; i < t.participants.size() && i < t.participant_lsns.size(); ++i) {
      if (!under_root(root_, t.participants[i])) continue;
      bool lost = carried_here(t, t.participant_ids[i])
                      ? link_lost(env_, t.participants[i], t.participant_ids[i], c.file_id, t.participant_lsns[i])
                      : part_lost(env_, t.participants[i], t.participant_ids[i], t.group, t.participant_lsns[i]);
      if (lost) {
        error_ = path_ + ": file is damaged: the part of " + t.participants[i] + " in commit " +
                 std::to_string(t.lsn) + " is lost";
        return 114;
      }
    }
  std::vector<WalContents> from;
  int16_t st = carried_parts(c, &from);
  if (st != 0) return st;
  bool wrote = false;
  st = replay(c, from, &wrote);
  if (st != 0) return st;
  bool uncommitted = c.torn_tail;
  named_.clear();
  linked_.clear();
  logged_.clear();
  uint64_t last_lsn = c.last_lsn;
  for (const WalTxn& t : c.txns) {
    if (t.type == FrameType::kPrepare) uncommitted = true;  // settled or not, it is done with
    if (t.type == FrameType::kLink) linked_.push_back(t.coordinator_id);
    for (size_t i = 0; i < t.participants.size() && i < t.participant_ids.size(); ++i)
      named_.push_back({t.participants[i], t.group, t.participant_ids[i],
                        i < t.participant_lsns.size() ? t.participant_lsns[i] : 0,
                        carried_here(t, t.participant_ids[i])});
  }
  for (const WalContents& w : from)
    for (const WalTxn& t : w.txns)
      for (const CarriedPart& q : t.parts)
        if (t.type == FrameType::kGroupCommit && q.file_id == c.file_id) last_lsn = std::max(last_lsn, q.lsn);
  wal_lsn_ = last_lsn;
  s = wal_.attach(c, committed_size_, file_id_, head_lsn());
  if (!s.ok()) return fail(s);
  if (wrote) {
    drop_cache();
    read_identity();
  }
  if (at_open && last) {
    // A dead session's side file, and nobody else has the file: once its
    // work is durable in place it goes.
    s = file_->sync();
    if (s.ok() && settle_participants()) {
      s = wal_.remove();
      named_.clear();
    }
    return s.ok() ? int16_t{0} : fail(s);
  }
  if (wrote || uncommitted || (at_open && !linked_.empty())) {
    // What it held is in place now: make that durable and start afresh
    // (also when a coordinator's side file may carry parts of this file,
    // so that the coordinator is free to trim it).
    checkpoint();
    error_.clear();
  }
  // Still in this generation (a participant has yet to settle, or the disk
  // is full): what a dead writer left past the end is cleared before
  // anything is appended, so no stray frame can follow the new ones.
  if (c.tail_dirty && wal_.is_open() && wal_.salt() == c.salt) wal_.wipe_tail();
  return 0;
}

// The coordinators' side files this file's links name, for the parts they
// carry (read by the writer of this file; a damaged one gives 114).
int16_t Store::carried_parts(const WalContents& c, std::vector<WalContents>* from) {
  std::vector<std::string> seen;
  for (const WalTxn& t : c.txns) {
    if (t.type != FrameType::kLink || !under_root(root_, t.coordinator)) continue;
    if (std::find(seen.begin(), seen.end(), t.coordinator) != seen.end()) continue;
    seen.push_back(t.coordinator);
    WalContents w;
    dos::IoStatus s = read_wal(env_, wal_path_for(t.coordinator), &w);
    if (!s.ok()) return fail(s);
    // Gone, or a new generation of another file: nothing of this one's.
    if (!w.valid_head || w.file_id != t.coordinator_id) continue;
    if (w.damaged) {
      error_ = path_ + ": file is damaged: " + w.fault;
      return 114;
    }
    from->push_back(std::move(w));
  }
  return 0;
}

int16_t Store::replay(const WalContents& c, const std::vector<WalContents>& carried, bool* wrote) {
  *wrote = false;
  // The committed transactions, the file's own and the parts coordinators
  // carry for it (past its generation's base), in commit order.
  struct Txn {
    uint64_t lsn;
    uint64_t size;
    const std::vector<PageFrame>* pages;
  };
  std::vector<Txn> txns;
  for (const WalTxn& t : c.txns) {
    bool committed = t.type == FrameType::kCommit || t.type == FrameType::kGroupCommit ||
                     (t.type == FrameType::kPrepare && under_root(root_, t.coordinator) &&
                      wal_has_group_commit(env_, wal_path_for(t.coordinator), t.group, t.coordinator_id, c.file_id));
    if (committed) txns.push_back({t.lsn, t.size, &t.pages});
  }
  for (const WalContents& w : carried)
    for (const WalTxn& t : w.txns)
      for (const CarriedPart& q : t.parts)
        if (t.type == FrameType::kGroupCommit && c.file_id != 0 && q.file_id == c.file_id && q.lsn > c.base_lsn)
          txns.push_back({q.lsn, q.size, &q.pages});
  // (A keyed file whose page 0 is torn is opened as a direct one until
  // replay mends it: the parts carried for it still go in number order.)
  if (keyed_ || !carried.empty()) std::stable_sort(txns.begin(), txns.end(), [](const Txn& a, const Txn& b) { return a.lsn < b.lsn; });
  // The last committed image of each page (whole images, then deltas on
  // them), and the size the file had with the last committed transaction:
  // only those are written, so a replay cut short never leaves a page older
  // than it was. An image that cannot be rebuilt is damage: nothing is
  // written then.
  std::map<uint32_t, std::string> last;
  uint64_t size = c.base_size;
  auto damaged = [&](uint32_t pno) {
    error_ = path_ + ": file is damaged: page " + std::to_string(pno) + " cannot be rebuilt from " +
             wal_path_for(path_) + " and the side files it names";
    return int16_t{114};
  };
  for (const Txn& t : txns) {
    for (const PageFrame& f : *t.pages) {
      if (!f.delta) {
        last[f.page_no] = f.data;
        continue;
      }
      auto it = last.find(f.page_no);
      if (it == last.end() || (keyed_ && it->second.size() == kPageSize && page_lsn(it->second.data()) != get64(f.data.data())) ||
          !apply_delta(&it->second, f.data))
        return damaged(f.page_no);
    }
    size = t.size;
  }
  if (keyed_)
    for (const auto& [pno, image] : last)
      if (image.size() == kPageSize && !page_sealed(image.data(), pno)) return damaged(pno);
  // A direct file is cut back to that size even when nothing committed:
  // space written ahead for a transaction that never did goes.
  if (txns.empty() && keyed_) return 0;
  int16_t st = take(kReadLock, dos::LockMode::kExclusive, true);
  if (st != 0) return st;
  dos::IoStatus s;
  std::string cur(kPageSize, '\0');
  for (const auto& [pno, data] : last) {
    uint64_t off = uint64_t{pno} * kPageSize;
    if (keyed_ && data.size() == kPageSize) {
      size_t got = 0;
      s = file_->read(off, kPageSize, cur.data(), &got);
      if (!s.ok()) break;
      bool sound = got == kPageSize && page_sealed(cur.data(), pno);
      bool half = pno == 0 && sound && cur[kApplyingOffset] != 0;
      // A page in place with the frame's own number is that commit's image
      // only when the bytes agree: reserve() writes new pages past the
      // committed end before the commit point, and when that transaction
      // never committed its number is taken again by the next one, so such
      // a leftover page can carry the number of a later commit that wrote
      // the same page number.
      uint64_t have = page_lsn(cur.data()), want = page_lsn(data.data());
      if (sound && !half && (have > want || (have == want && std::memcmp(cur.data(), data.data(), kPageSize) == 0)))
        continue;
    }
    // A direct file's page image is written only as far as the file
    // reaches in the end.
    uint64_t len = keyed_ ? data.size() : std::min<uint64_t>(data.size(), size > off ? size - off : 0);
    if (len == 0) continue;
    s = file_->write(off, data.data(), len);
    if (!s.ok()) break;
    *wrote = true;
  }
  if (s.ok() && !keyed_) {
    uint64_t now = 0;
    s = file_->size(&now);
    if (s.ok() && now != size) {
      s = file_->truncate(size);
      *wrote = true;
    }
  }
  drop(kReadLock);
  if (read_locked_) file_->lock(kReadLock, dos::LockMode::kShared);
  return s.ok() ? int16_t{0} : fail(s);
}

char* Store::load(uint32_t page_no, int16_t* st, bool walk) {
  std::unique_ptr<Page> page = walk ? take_ahead(page_no) : nullptr;
  size_t got = page ? kPageSize : 0;
  if (!page) {
    page = std::make_unique_for_overwrite<Page>();  // the read fills it
    uint64_t off = uint64_t{page_no} * kPageSize;
    if (off < physical_) {
      const bool onward = walk && !write_locked_ && page_no > 0 && cache_.get(page_no - 1);
      dos::IoStatus s = onward ? read_ahead(page_no, page->data, &got) : file_->read(off, kPageSize, page->data, &got);
      if (!s.ok()) {
        *st = fail(s);
        return nullptr;
      }
    }
  }
  std::memset(page->data + got, 0, kPageSize - got);
  if (keyed_) {
    if (!page_sealed(page->data, page_no)) {
      error_ = path_ + ": page " + std::to_string(page_no) + " is damaged";
      *st = 114;
      return nullptr;
    }
    page->base_lsn = page_lsn(page->data);
  }
  ++pages_read_;
  return cache_.put(page_no, std::move(page), walk)->data;
}

// A page read ahead, taken out of its window; nullptr when none holds it.
std::unique_ptr<Store::Page> Store::take_ahead(uint32_t page_no) {
  for (AheadWindow& w : ahead_) {
    const size_t at = page_no - w.first;
    if (page_no >= w.first && at < w.pages.size() && w.pages[at]) return std::move(w.pages[at]);
  }
  return nullptr;
}

void Store::drop_ahead() {
  for (AheadWindow& w : ahead_) w.pages.clear();
}

// Reads the page into `first` and the pages after it that are not in
// memory (up to kReadAhead in all, as far as the file goes) into a window,
// in one call. *got: the bytes of the page itself.
dos::IoStatus Store::read_ahead(uint32_t page_no, char* first, size_t* got) {
  const uint64_t pages_in_file = physical_ / kPageSize;
  size_t count = 1;
  while (count < kReadAhead && page_no + count < pages_in_file && !cache_.get(page_no + static_cast<uint32_t>(count)))
    ++count;
  if (count == 1) return file_->read(uint64_t{page_no} * kPageSize, kPageSize, first, got);
  AheadWindow& w = ahead_[ahead_next_];
  ahead_next_ = (ahead_next_ + 1) % kAheadWindows;
  w.pages.clear();
  w.first = page_no + 1;
  char* bufs[kReadAhead];
  bufs[0] = first;
  for (size_t i = 1; i < count; ++i) {
    w.pages.push_back(std::make_unique_for_overwrite<Page>());
    bufs[i] = w.pages.back()->data;
  }
  size_t total = 0;
  dos::IoStatus s = file_->read_into(uint64_t{page_no} * kPageSize, bufs, count, kPageSize, &total);
  *got = std::min<size_t>(total, kPageSize);
  // Only whole pages wait; a short one is read again when wanted.
  const size_t whole = s.ok() ? total / kPageSize : 0;
  w.pages.resize(whole > 1 ? whole - 1 : 0);
  return s;
}

void Store::break_after_commit() {
  broken_ = true;
  error_ = path_ + ": write failed after commit, retried at the next call (" + error_ + ")";
}

int16_t Store::heal() {
  if (!broken_) return 0;
  // The pages still marked changed are committed: write them again, then
  // make them durable so the write-ahead file no longer has to carry them.
  broken_ = false;
  bool held = write_locked_;
  int16_t st = held ? 0 : take(kWriterLock, dos::LockMode::kExclusive, true);
  if (st == 0) {
    write_locked_ = true;
    st = apply(true);
    if (st == 0) st = checkpoint();
    if (!held) end_write();
  }
  if (st != 0) broken_ = true;
  return st;
}

char* Store::page(uint32_t page_no, int16_t* st) {
  if (broken_ && (*st = heal()) != 0) return nullptr;
  if (page_no == last_no_ && last_) return last_;
  Page* hit = cache_.get(page_no);
  if (hit) walking_ ? cache_.touch_walked(page_no) : cache_.touch(page_no);
  char* p = hit ? hit->data : load(page_no, st, walking_);
  if (p) last_no_ = page_no, last_ = p;
  return p;
}

char* Store::page_for_write(uint32_t page_no, int16_t* st) {
  if (broken_ && (*st = heal()) != 0) return nullptr;
  Page* p = cache_.get(page_no);
  if (!p) {
    if (!load(page_no, st, false)) return nullptr;  // a page changed is no walk's
    p = cache_.get(page_no);
  }
  if (!p->dirty) {
    p->dirty = true;
    dirty_.push_back(page_no);
    // Kept for pages the file holds, in transactions of a few pages (a
    // bulk change is logged and written whole anyway).
    if (keyed_ && uint64_t{page_no} * kPageSize < physical_ && dirty_.size() <= kSnapshotPages) {
      p->before = std::make_unique<char[]>(kPageSize);
      std::memcpy(p->before.get(), p->data, kPageSize);
    }
  }
  return p->data;
}

char* Store::fresh_page(uint32_t page_no) {
  Page* slot = cache_.get(page_no);
  if (!slot) slot = cache_.put(page_no, std::make_unique<Page>());
  std::memset(slot->data, 0, kPageSize);
  if (!slot->dirty) {
    slot->dirty = true;
    slot->before.reset();
    dirty_.push_back(page_no);
  }
  if (keyed_) size_ = std::max<uint64_t>(size_, (uint64_t{page_no} + 1) * kPageSize);
  return slot->data;
}

void Store::abort() {
  if (broken_) return;  // the changed pages are committed ones waiting to be written
  release_readers();
  last_ = nullptr;
  for (uint32_t pno : dirty_) cache_.erase(pno);
  dirty_.clear();
  logged_now_.clear();
  new_synced_ = false;
  size_ = committed_size_;
  // A direct file may hold the space written ahead by reserve().
  uint64_t now = 0;
  if (!keyed_ && file_ && writable_ && write_locked_ && file_->size(&now).ok() && now > committed_size_)
    file_->truncate(committed_size_);
}

// Makes the side file (synced) when this process has none open yet.
int16_t Store::open_side_file() {
  if (wal_.is_open()) return 0;
  uint64_t base = head_lsn();
  dos::IoStatus s = wal_.attach(WalContents{}, committed_size_, file_id_, base);
  if (!s.ok()) return fail(s);
  wal_lsn_ = base;
  logged_.clear();
  linked_.clear();
  return 0;
}

int16_t Store::reserve() {
  if (int16_t h = heal()) return h;
  // The write-ahead file exists (synced) before anything is written past
  // the end, so recovery cuts a direct file back to its committed size.
  if (int16_t st = open_side_file()) return st;
  // Numbers run on from the side file's last transaction too (one that
  // never committed keeps its number), so they stay consecutive there.
  new_lsn_ = std::max(lsn_, wal_lsn_) + 1;
  if (keyed_) {
    // Page 0 carries the commit number and the census in every commit.
    int16_t st = 0;
    if (!page_for_write(0, &st)) return st;
  }
  std::sort(dirty_.begin(), dirty_.end());
  if (keyed_) {
    char* p0 = cache_.get(0)->data;
    uint64_t census = get64(p0 + kCensusOffset);
    for (uint32_t pno : dirty_) {
      Page* p = cache_.get(pno);
      set_page_lsn(p->data, new_lsn_);
      if (pno != 0) census ^= page_mark(pno, p->base_lsn) ^ page_mark(pno, new_lsn_);
    }
    put64(p0 + kFileLsnOffset, new_lsn_);
    put64(p0 + kCensusOffset, census);
    p0[kApplyingOffset] = 0;
    for (uint32_t pno : dirty_) seal_page(cache_.get(pno)->data, pno);
  }
  // Pages (or the part of a page) past the committed end: written now,
  // before the commit point, with the number this commit takes. If it never
  // commits they stay in the file past the end with a number the next
  // commit reuses; replay tells them from that commit's images by their
  // bytes (see the ordering note at the top).
  for (uint32_t pno : dirty_) {
    uint64_t off = uint64_t{pno} * kPageSize;
    uint64_t end = std::min<uint64_t>(off + kPageSize, keyed_ ? off + kPageSize : size_);
    uint64_t from = std::max(off, physical_);
    if (end <= from) continue;
    dos::IoStatus s = file_->write(from, cache_.get(pno)->data + (from - off), end - from);
    if (!s.ok()) {
      file_->truncate(physical_);
      return fail(s);
    }
  }
  // Many new pages (a bulk load): sync them now and leave them out of the
  // write-ahead file; nothing committed refers to them until the commit
  // marker, and replay then finds them in place. This halves the writes.
  new_end_ = physical_;
  new_synced_ = false;
  if (keyed_) {
    size_t fresh = 0;
    for (uint32_t pno : dirty_) fresh += uint64_t{pno} * kPageSize >= physical_;
    if (fresh >= kSyncedNewPages) {
      dos::IoStatus s = file_->sync();
      if (!s.ok()) return fail(s);
      new_synced_ = true;
    }
  }
  return 0;
}

bool Store::written_ahead(uint32_t page_no) const {
  return new_synced_ && uint64_t{page_no} * kPageSize >= new_end_;
}

// Appends the transaction's pages to a write-ahead file (this file's, or a
// coordinator's carrying its part): a keyed page already logged whole in
// this generation as the bytes that changed, any other whole.
int16_t Store::stage_pages(WalWriter& to, uint64_t frame_lsn) {
  logged_now_.clear();
  for (uint32_t pno : dirty_) {
    if (written_ahead(pno)) continue;
    Page* p = cache_.get(pno);
    dos::IoStatus s;
    if (keyed_ && p->before && logged_.count(pno)) {
      std::string payload(8, '\0');
      put64(payload.data(), page_lsn(p->before.get()));
      payload += page_delta(p->before.get(), p->data, kPageSize);
      if (payload.size() < kPageSize / 2) {
        s = to.append_delta(frame_lsn, pno, payload);
        if (!s.ok()) return fail(s);
        continue;
      }
    }
    s = to.append_page(frame_lsn, pno, p->data, kPageSize);
    if (!s.ok()) return fail(s);
    logged_now_.push_back(pno);
  }
  return 0;
}

// The pages this transaction logged whole count from now on (it committed).
void Store::logged_committed() {
  for (uint32_t pno : logged_now_) logged_.insert(pno);
  logged_now_.clear();
}

int16_t Store::commit() {
  if (int16_t h = heal()) return h;
  if (!changed()) return 0;
  int16_t st = reserve();
  // Readers are held off from before the commit point to the end of the
  // writes in place; one that keeps its lock past the wait fails the
  // commit before anything counts.
  if (st == 0) st = hold_readers();
  if (st == 0) st = stage_pages(wal_, new_lsn_);
  if (st == 0) {
    dos::IoStatus s = wal_.append_commit(new_lsn_, size_);
    if (s.ok()) s = wal_.sync();
    if (!s.ok()) st = fail(s);
    else wal_lsn_ = new_lsn_;
  }
  if (st != 0) {
    if (st == 121) error_ = path_ + ": no room on the disk to grow the file; nothing was written";
    wal_.discard_unsynced();
    if (!keyed_) file_->truncate(committed_size_);
    release_readers();
    abort();
    return st;
  }
  // Committed: a failure from here on does not undo the transaction.
  if (apply() != 0) {
    break_after_commit();
    return 0;
  }
  checkpoint_if_due();
  return 0;
}

int16_t Store::write_prepare(uint64_t group, const GroupMember& coordinator) {
  int16_t st = stage_pages(wal_, new_lsn_);
  if (st != 0) return st;
  dos::IoStatus s = wal_.append_prepare(new_lsn_, group, size_, coordinator);
  if (s.ok()) s = wal_.sync();
  if (!s.ok()) return fail(s);
  wal_lsn_ = new_lsn_;  // taken, whether the group commits or not
  return 0;
}

int16_t Store::write_group_commit(uint64_t group, const std::vector<GroupMember>& participants,
                                  const std::vector<Store*>& carried) {
  int16_t st = stage_pages(wal_, new_lsn_);
  if (st != 0) return st;
  for (Store* q : carried) {
    dos::IoStatus s = wal_.append_part(new_lsn_, q->member());
    if (!s.ok()) return fail(s);
    if ((st = q->stage_pages(wal_, new_lsn_)) != 0) {
      error_ = q->error_;
      return st;
    }
  }
  dos::IoStatus s = wal_.append_group_commit(new_lsn_, group, size_, participants);
  if (s.ok()) s = wal_.sync();
  if (!s.ok()) return fail(s);
  wal_lsn_ = new_lsn_;
  for (Store* q : carried) q->wal_lsn_ = q->new_lsn_;  // its part is committed here
  for (const GroupMember& m : participants) {
    bool in_here = false;
    for (Store* q : carried) in_here = in_here || q->path_ == m.path;
    named_.push_back({m.path, group, m.file_id, m.lsn, in_here});
  }
  return 0;
}

int16_t Store::link_to(const GroupMember& coordinator) {
  if (int16_t h = heal()) return h;
  if (int16_t st = open_side_file()) return st;
  if (!can_carry() || std::find(linked_.begin(), linked_.end(), coordinator.file_id) != linked_.end()) return 0;
  // The link takes a number of its own, so damage to it is told from a
  // torn tail by any later frame.
  uint64_t lsn = std::max(lsn_, wal_lsn_) + 1;
  dos::IoStatus s = wal_.append_link(lsn, coordinator);
  if (s.ok()) s = wal_.sync();
  if (!s.ok()) {
    wal_.discard_unsynced();
    return fail(s);
  }
  wal_lsn_ = lsn;
  linked_.push_back(coordinator.file_id);
  return 0;
}

int16_t Store::stamp_part(uint64_t group) {
  dos::IoStatus s = wal_.write_stamp(new_lsn_, group);
  return s.ok() ? int16_t{0} : fail(s);
}

int16_t Store::hold_readers() {
  if (readers_held_) return 0;
  int16_t st = take(kReadLock, dos::LockMode::kExclusive, true);
  if (st == 0) readers_held_ = true;
  return st;
}

void Store::release_readers() {
  if (!readers_held_) return;
  readers_held_ = false;
  drop(kReadLock);
  if (read_locked_) file_->lock(kReadLock, dos::LockMode::kShared);
}

int16_t Store::apply(bool whole) {
  int16_t st = hold_readers();
  if (st != 0) return st;
  dos::IoStatus s;
  // The bytes of page pno that differ between two images, runs less than
  // kInPlaceGap apart in one write (a call costs more than the bytes
  // between).
  auto write_changed = [&](uint32_t pno, const char* was, const char* now) {
    uint64_t off = uint64_t{pno} * kPageSize;
    std::string runs = page_delta(was, now, kPageSize);
    size_t from = 0, to = 0;
    for (size_t q = 0; q < runs.size() && s.ok();) {
      size_t at = get16(runs.data() + q), n = get16(runs.data() + q + 2);
      q += 4 + n;
      if (to > from && at > to + kInPlaceGap) {
        s = file_->write(off + from, now + from, to - from);
        from = to = 0;
      }
      if (to == from) from = at;
      to = at + n;
    }
    if (s.ok() && to > from) s = file_->write(off + from, now + from, to - from);
  };
  Page* p0 = keyed_ ? cache_.get(0) : nullptr;
  bool p0_dirty = p0 && p0->dirty;
  // Page 0 by its changed bytes too, when its image in place is known.
  bool p0_bytes = p0_dirty && !whole && p0->before;
  if (p0_dirty) {
    // Page 0 first, marked as being written, so a reader that comes after
    // a writer died half-way knows (see "Sharing"). Written by its changed
    // bytes, the mark goes first: page 0 may be torn in between only while
    // it is marked, and recovery rebuilds it from the write-ahead file.
    char marked[kPageSize];
    std::memcpy(marked, p0->data, kPageSize);
    marked[kApplyingOffset] = 1;
    seal_page(marked, 0);
    if (p0_bytes) {
      s = file_->write(kApplyingOffset, marked + kApplyingOffset, 1);
      char was[kPageSize];
      std::memcpy(was, p0->before.get(), kPageSize);
      was[kApplyingOffset] = 1;
      if (s.ok()) write_changed(0, was, marked);
    } else {
      s = file_->write(0, marked, kPageSize);
    }
  }
  for (uint32_t pno : dirty_) {
    if (!s.ok()) break;
    if (written_ahead(pno) || (p0_dirty && pno == 0)) continue;
    Page* p = cache_.get(pno);
    uint64_t off = uint64_t{pno} * kPageSize;
    // A keyed page past the committed end is whole in place already
    // (reserve()); one the file held gets only the bytes that changed, as
    // the cached image it changed from is the one in place. A torn result
    // is mended from the write-ahead file like a torn whole write.
    if (keyed_ && !whole && off >= new_end_) continue;
    if (keyed_ && !whole && p->before) {
      write_changed(pno, p->before.get(), p->data);
      continue;
    }
    uint64_t len = keyed_ ? kPageSize : std::min<uint64_t>(kPageSize, size_ - std::min(size_, off));
    if (len > 0) s = file_->write(off, p->data, len);
  }
  if (s.ok() && p0_bytes) {
    // The marked image differs from the final one in the mark and the
    // hash: the hash first, the mark cleared last.
    s = file_->write(kPageBody, p0->data + kPageBody, kPageSize - kPageBody);
    if (s.ok()) s = file_->write(kApplyingOffset, p0->data + kApplyingOffset, 1);
  } else if (s.ok() && p0_dirty) {
    s = file_->write(0, p0->data, kPageSize);
  }
  if (s.ok() && !keyed_ && size_ < physical_) s = file_->truncate(size_);
  release_readers();
  if (!s.ok()) return fail(s);
  // Marked clean only when all are written: until then none may be evicted.
  for (uint32_t pno : dirty_) {
    Page* p = cache_.get(pno);
    p->dirty = false;
    p->before.reset();
    p->base_lsn = new_lsn_;
  }
  dirty_.clear();
  logged_committed();
  new_synced_ = false;
  lsn_ = wal_lsn_ = new_lsn_;
  committed_size_ = size_;
  physical_ = keyed_ ? std::max(physical_, size_) : size_;
  if (keyed_) size_ = committed_size_ = physical_;
  return 0;
}

// A coordinator's generation may end only when no participant still holds
// a prepared part of a group it committed (that part needs this file's
// group commit to count). Such a participant is recovered now if nobody is
// writing it.
// A carried part must be durable in place first: the participant is
// recovered (which checkpoints it) when its side file generation is older
// than the part.
bool Store::settle_participants() {
  std::map<std::string, const Named*> latest;  // carried: the latest part per file
  for (const Named& n : named_) {
    if (!under_root(root_, n.path)) continue;
    if (n.carried) {
      const Named*& l = latest[n.path];
      if (!l || n.lsn > l->lsn) l = &n;
      continue;
    }
    if (!prepare_pending(env_, n.path, n.group)) continue;
    recover_file(env_, n.path, root_, nullptr);
    if (prepare_pending(env_, n.path, n.group)) return false;
  }
  for (const auto& [path, n] : latest) {
    if (!carried_pending(env_, path, n->file_id, n->lsn)) continue;
    recover_file(env_, path, root_, nullptr);
    if (carried_pending(env_, path, n->file_id, n->lsn)) return false;
  }
  return true;
}

int16_t Store::checkpoint() {
  if (!wal_.is_open()) return 0;
  dos::IoStatus s = file_->sync();
  if (!s.ok()) return fail(s);
  if (!settle_participants()) return 0;  // kept for now; the next checkpoint tries again
  uint64_t base = head_lsn();
  s = wal_.reset(committed_size_, file_id_, base);
  if (!s.ok()) return fail(s);
  wal_lsn_ = base;
  named_.clear();
  logged_.clear();
  linked_.clear();
  return 0;
}

bool Store::checkpoint_due() const { return wal_.is_open() && wal_.bytes() > kCheckpointBytes; }

void Store::checkpoint_if_due() {
  if (wal_.is_open() && wal_.bytes() > kCheckpointBytes && checkpoint() != 0) break_after_commit();
}

int16_t Store::close() {
  abort();
  int16_t st = heal();
  if (!file_) return st;
  std::string wal = wal_path_for(path_);
  bool last = file_->lock(kOpenLock, dos::LockMode::kExclusive).ok();
  if (st == 0 && last && writable_ && (wal_.is_open() || env_.exists(wal))) {
    // Nobody else has the file open: make it durable and remove the side
    // file, after catching up with one another process left.
    if (file_->lock(kWriterLock, dos::LockMode::kExclusive).ok()) {
      write_locked_ = true;
      // Catching up first with what another process left (a part a
      // coordinator carries for this file shows only in the stamp).
      if (!wal_.is_open() || wal_.moved_on()) st = catch_up(false);
      if (st == 0 && wal_.is_open()) {
        dos::IoStatus s = file_->sync();
        if (s.ok() && settle_participants()) s = wal_.remove();
        if (!s.ok()) st = fail(s);
      }
      write_locked_ = false;
    }
  }
  wal_.close();
  file_.reset();  // drops every lock
  identity_.clear();
  cache_.clear();
  dirty_.clear();
  last_ = nullptr;
  read_locked_ = write_locked_ = false;
  read_depth_ = 0;
  return st;
}

void Store::trim(size_t budget) {
  size_t pages = budget / kPageSize;
  // The walk ring: an eighth of the budget, within [4, kWalkRingPages]
  // pages; a page leaving it is remembered for half the budget's worth of
  // further drops.
  size_t ring = std::clamp<size_t>(pages / 8, 4, kWalkRingPages);
  if (cache_.ring_entries() > ring) {
    last_ = nullptr;
    cache_.drop_walked(ring, pages / 2);
  }
  cache_.end_call();
  if (cache_.size() * kPageSize <= budget) return;
  last_ = nullptr;
  // A little below the budget, so the next calls have nothing to drop for
  // a while, yet the cache stays nearly full when the file is larger.
  cache_.drop_clean(pages - pages / 128);
}

void Store::PageTable::enter_ring(uint32_t pno) {
  if ((used_[pno] & kLeft) && dropped_ - stamp_[pno] < remembered_) {
    used_[pno] = kUsed;  // wanted again soon after it left: it joins the set
    return;
  }
  used_[pno] = kRing;
  stamp_[pno] = calls_;
  ring_.push_back(pno);
}

void Store::PageTable::drop_walked(size_t keep, size_t remembered) {
  remembered_ = remembered;
  // One pass at most: pages read by the last two calls (a step and the
  // read of its record are two) go round (to the back) once.
  for (size_t looked = 0, n = ring_.size(); ring_.size() > keep && looked < n; ++looked) {
    uint32_t pno = ring_.front();
    ring_.pop_front();
    if (!(used_[pno] & kRing)) continue;  // joined the set since, or gone
    if (calls_ - stamp_[pno] <= 1) {
      ring_.push_back(pno);
      continue;
    }
    Page* p = dense_[pno].get();
    if (!p || p->dirty) {  // gone already, or changed: it stays
      used_[pno] = 0;
      continue;
    }
    dense_[pno].reset();
    --count_;
    used_[pno] = kLeft;
    stamp_[pno] = ++dropped_;
  }
}

void Store::PageTable::drop_clean(size_t keep) {
  auto droppable = [&](uint32_t pno) { return pno < dense_.size() && dense_[pno] && !dense_[pno]->dirty; };
  // Pages a scan has passed, unless used again since.
  for (uint32_t pno : cold_)
    if (count_ > keep && droppable(pno) && !used_[pno]) dense_[pno].reset(), --count_;
  cold_.clear();
  // The clock: at most two turns (the first may only clear use marks).
  size_t n = dense_.size();
  for (size_t steps = 0; count_ > keep && steps < 2 * n; ++steps) {
    if (hand_ >= n) hand_ = 0;
    uint32_t pno = static_cast<uint32_t>(hand_++);
    if (!droppable(pno)) continue;
    if (used_[pno]) {
      used_[pno] = 0;
      continue;
    }
    dense_[pno].reset();
    --count_;
  }
  for (auto& [pno, p] : sparse_)
    if (count_ > keep && p && !p->dirty) p.reset(), --count_;
}

}  // namespace desk::recfile
