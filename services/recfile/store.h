// One open data file as an array of 4096-byte pages: a page cache, the
// pages changed by the transaction in progress, the write-ahead file that
// makes each commit atomic and durable, and the locks that let several
// processes share the file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <algorithm>
#include <deque>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "services/dos/env.h"
#include "services/recfile/disk_format.h"
#include "services/recfile/page_pool.h"
#include "services/recfile/wal.h"

namespace desk::recfile {

// Lock bytes, far past any data (see "Sharing" in store.cc).
inline constexpr uint64_t kLockBase = uint64_t{1} << 62;
inline constexpr uint64_t kWriterLock = kLockBase;
inline constexpr uint64_t kReadLock = kLockBase + 1;
inline constexpr uint64_t kOpenLock = kLockBase + 2;

// How long a lock is waited for, and who is told about the wait.
struct LockWait {
  int max_ms = 30000;  // then the call fails with 125
  // Called with true when a wait starts and false when it ends.
  std::function<void(bool waiting)> notify;
};

// Brings a file up to date with a write-ahead file left beside it, as the
// process holding the file's writer lock with no live writer (Store::open
// then Store::close): a damaged side file gives 114 and changes nothing.
// Member names of groups are resolved within the side file's directory
// and must lie under root when root is not empty. Never waits for a lock:
// a file another process is writing is left to it. 0 or a status, with the
// message in *message.
int16_t recover_file(dos::Env& env, const std::string& path, const std::string& root, std::string* message);

class Store {
 public:
  // keyed: pages carry a hash trailer that is checked on every read.
  Store(dos::Env& env, std::string path, bool keyed);
  ~Store();

  void set_lock_wait(const LockWait* wait) { wait_ = wait; }
  void set_root(const std::string& root) { root_ = root; }

  // Opens the data file and recovers what a crashed writer left (as the
  // writer, see recover_file). 0 or a status (114 damaged side file, 122,
  // 125 busy) with error() set.
  int16_t open(bool writable);
  // open() failed because the file may not be written (open it read only).
  bool denied() const { return denied_; }
  const std::string& path() const { return path_; }
  bool keyed() const { return keyed_; }
  bool writable() const { return writable_; }

  // Sharing. A read (one call, or a read transaction) holds the shared
  // read lock; a change holds the writer lock from its start to the end of
  // its commit, and the read lock exclusively only while writing pages in
  // place. Each start checks the change counter: pages cached from before
  // another process's commit are dropped (generation() moves on). 0, 114,
  // 122 or 125.
  int16_t begin_read();
  void end_read();
  int16_t begin_write();
  void end_write();
  bool writing() const { return write_locked_; }
  // Orders lock taking across processes (the file's device and inode).
  std::string identity() const { return identity_.empty() ? path_ : identity_; }
  // Bumped whenever the cache is dropped because the file changed.
  uint64_t generation() const { return generation_; }

  // Logical size in bytes (direct files: the end of the last record; keyed
  // files: the physical size).
  uint64_t size() const { return size_; }
  void set_size(uint64_t size) { size_ = size; }

  // Page access. The pointer stays valid until the next commit, abort or
  // trim. page() reads through the cache; nullptr with *st = 114 when a
  // keyed page fails its hash, 122 on an I/O failure.
  char* page(uint32_t page_no, int16_t* st);
  // The cached page, or nullptr when it is not in memory (never reads).
  const char* peek(uint32_t page_no) const {
    const Page* p = cache_.get(page_no);
    return p ? p->data : nullptr;
  }
  // The same page, counted as changed by the transaction in progress.
  char* page_for_write(uint32_t page_no, int16_t* st);
  // A zero-filled page counted as changed (for pages not yet in the file).
  char* fresh_page(uint32_t page_no);

  bool changed() const { return !dirty_.empty() || size_ != committed_size_; }
  // Forgets every change of the transaction in progress.
  void abort();

  // Commit of this file alone. 0; 121 no room on the disk; 122 I/O failure.
  // On failure nothing changed.
  int16_t commit();

  // Pieces of a group commit (the engine drives the order, see engine.cc).
  int16_t reserve();  // numbers and seals the pages, writes those beyond the committed end
  int16_t write_prepare(uint64_t group, const GroupMember& coordinator);
  // A participant whose part the coordinator carries: link_to() records
  // durably (once per side-file generation, before reserve()) that the
  // coordinator's side file may hold its parts; can_carry() says whether
  // it may be carried (a keyed file with an id whose side file has the
  // stamp);
  // stamp_part() marks the side file, before the commit point, for other
  // processes (wal.h).
  int16_t link_to(const GroupMember& coordinator);
  // (A file made before file ids existed has id 0, which names no file
  // alone: its parts are prepared in its own side file.)
  bool can_carry() const { return keyed_ && file_id_ != 0 && wal_.stamped(); }
  int16_t stamp_part(uint64_t group);
  // The coordinator: its pages, the carried participants' parts and the
  // group commit marker, synced (the commit point).
  int16_t write_group_commit(uint64_t group, const std::vector<GroupMember>& participants,
                             const std::vector<Store*>& carried = {});
  GroupMember member() const { return {path_, file_id_, new_lsn_, size_}; }
  // The id in page 0 of a keyed file (0 for a direct file).
  uint64_t file_id() const { return file_id_; }
  // The number of the commit being written (after reserve()).
  uint64_t pending_lsn() const { return new_lsn_; }
  void discard_unsynced() { wal_.discard_unsynced(); }
  // Holds readers of other processes off (the read lock exclusively) until
  // apply() or abort(); taken before a commit point.
  int16_t hold_readers();
  void release_readers();
  // Writes the committed pages in place (no sync): the changed bytes of
  // each keyed page, or (whole) every page entire.
  int16_t apply(bool whole = false);
  int16_t checkpoint();  // syncs the data file, then starts a new write-ahead generation
  // Checkpoints when the write-ahead file has grown past its budget.
  void checkpoint_if_due();
  bool checkpoint_due() const;
  // Ends the session: drops the locks; the last process to close the file
  // makes it durable and removes the write-ahead file.
  int16_t close();

  dos::IoStatus read_raw(uint64_t off, size_t n, char* buf, size_t* got) { return file_->read(off, n, buf, got); }
  // Drops clean pages when the cache holds more than budget bytes.
  void trim(size_t budget);
  // A hint: the page (cached) is not likely to be wanted again soon, so
  // it is among the first dropped when the cache is over its budget.
  void cool(uint32_t page_no) { cache_.cool(page_no); }
  // Pages read while walking() are a walk's: they enter the short ring
  // (see PageTable) rather than the cached set, and pages already cached
  // are not counted as used by it.
  void set_walking(bool on) {
    if (on != walking_) walking_ = on, last_ = nullptr;
  }
  bool walking() const { return walking_; }
  // Pages in memory, pages read from the file since the store was made,
  // and whether a cached page is still in the walk ring.
  size_t cached_pages() const { return cache_.size(); }
  uint64_t pages_read() const { return pages_read_; }
  bool in_walk_ring(uint32_t page_no) const { return cache_.in_ring(page_no); }
  const std::string& error() const { return error_; }
  // True after a failure past a commit point: the write-ahead file holds
  // committed work the data file may lack. The next call first retries
  // writing it (heal); until that works calls fail (121 when the disk is
  // full) and the write-ahead file stays for recovery at the next open.
  bool broken() const { return broken_; }
  void mark_broken() { break_after_commit(); }

 private:
  void break_after_commit();
  int16_t open_side_file();
  int16_t heal();
  int16_t fail(const dos::IoStatus& s);
  int16_t busy();
  int16_t stage_pages(WalWriter& to, uint64_t frame_lsn);
  void logged_committed();
  int16_t carried_parts(const WalContents& c, std::vector<WalContents>* from);
  char* load(uint32_t page_no, int16_t* st, bool walk);
  dos::IoStatus read_ahead(uint32_t page_no, char* first, size_t* got);
  bool written_ahead(uint32_t page_no) const;
  int16_t take(uint64_t offset, dos::LockMode mode, bool wait);
  void drop(uint64_t offset);
  int16_t check_counter(bool* recover);
  int16_t catch_up(bool at_open);
  int16_t replay(const WalContents& c, const std::vector<WalContents>& carried, bool* wrote);
  bool settle_participants();
  void drop_cache();
  void read_identity();
  uint64_t get_lsn_in_place();
  uint64_t head_lsn() const;

  struct Page {
    char data[kPageSize];
    bool dirty = false;
    uint64_t base_lsn = 0;  // LSN of the committed image (0: none)
    // The committed image while the page is changed (keyed pages read
    // before the change): the delta logged and written in place is
    // against it. Null: the page is logged and written whole.
    std::unique_ptr<char[]> before;
    // Held in the page pool, close together (page_pool.h).
    static void* operator new(size_t bytes) { return pool_allocate(bytes); }
    static void operator delete(void* page) { pool_release(page); }
  };
  static_assert(sizeof(Page) <= kPoolBlockBytes);
  // Cached pages by number: a plain array for the first 4M pages (16 GB),
  // a hash map beyond (direct files written at huge record numbers).
  // Eviction is a clock over the array: a page used since the hand last
  // passed it is kept one more round; pages a scan has finished with
  // (cool) go first. Pages a walk brings in (walking()) enter a short ring
  // instead and leave it, oldest first, once more walk pages came after
  // them; a page the walk read during the last two calls goes round once
  // more (the leaf a walk stands on while it reads the leaf's records). A
  // walk that reads each page once thus keeps only the ring's worth in
  // memory, whatever the budget, and the pages finds use stay. A ring page
  // that a find (any other access) uses joins the cached set; so does one
  // a walk reads again soon after it left the ring (a walk by an index
  // whose records lie scattered comes back to the same record pages).
  class PageTable {
   public:
    Page* get(uint32_t pno) const {
      if (pno < kDense) return pno < dense_.size() ? dense_[pno].get() : nullptr;
      auto it = sparse_.find(pno);
      return it == sparse_.end() ? nullptr : it->second.get();
    }
    // Counts a use of the page for eviction (a ring page joins the set).
    void touch(uint32_t pno) {
      if (pno < used_.size()) used_[pno] = kUsed;
    }
    // A walk reads the page again (a ring page stays through this call's trim).
    void touch_walked(uint32_t pno) {
      if (pno < used_.size() && (used_[pno] & kRing)) stamp_[pno] = calls_;
    }
    // The page is not likely to be wanted again soon.
    void cool(uint32_t pno) {
      if (pno >= used_.size() || !dense_[pno]) return;
      if (used_[pno] & kRing) return;  // leaves with the ring anyway
      used_[pno] = 0;
      if (cold_.size() < kColdLimit) cold_.push_back(pno);
    }
    // walk: brought in by a walk (to the ring unless it came back soon).
    Page* put(uint32_t pno, std::unique_ptr<Page> page, bool walk = false) {
      std::unique_ptr<Page>& slot = ref(pno);
      if (!slot) ++count_;
      slot = std::move(page);
      if (walk && pno < kDense)
        enter_ring(pno);
      else
        touch(pno);
      return slot.get();
    }
    void erase(uint32_t pno) {
      std::unique_ptr<Page>& slot = ref(pno);
      if (slot) --count_;
      slot.reset();
    }
    void clear() {
      dense_.clear();
      used_.clear();
      stamp_.clear();
      sparse_.clear();
      cold_.clear();
      ring_.clear();
      hand_ = 0;
      count_ = 0;
    }
    size_t size() const { return count_; }
    bool in_ring(uint32_t pno) const { return pno < used_.size() && get(pno) && (used_[pno] & kRing); }
    // Walk pages brought in, in the order they came or last went round
    // (some may have joined the set since).
    size_t ring_entries() const { return ring_.size(); }
    // Drops the clean ring pages beyond the newest keep, but those read
    // by the last two calls (dirty ones join the set); a page dropped
    // here that a walk wants again within `remembered` more drops joins
    // the set. Then a new call begins.
    void drop_walked(size_t keep, size_t remembered);
    void end_call() { ++calls_; }
    // Drops clean pages until at most keep remain (dirty ones stay).
    void drop_clean(size_t keep);

   private:
    static constexpr uint32_t kDense = 1u << 22;
    static constexpr size_t kColdLimit = 1u << 16;
    static constexpr uint8_t kUsed = 1;  // used since the hand passed
    static constexpr uint8_t kRing = 2;  // in the walk ring
    static constexpr uint8_t kLeft = 4;  // dropped from the ring (stamp_: when)
    std::unique_ptr<Page>& ref(uint32_t pno) {
      if (pno >= kDense) return sparse_[pno];
      if (pno >= dense_.size()) {
        dense_.resize(std::max<size_t>(pno + 1, dense_.size() * 2));
        used_.resize(dense_.size());
        stamp_.resize(dense_.size());
      }
      return dense_[pno];
    }
    void enter_ring(uint32_t pno);
    std::vector<std::unique_ptr<Page>> dense_;
    std::vector<uint8_t> used_;    // per dense page: kUsed, kRing, kLeft
    // Per dense page: in the ring, the call that read it last (calls_);
    // dropped from it (kLeft), the drop that let it go (dropped_).
    std::vector<uint32_t> stamp_;
    std::vector<uint32_t> cold_;   // pages cooled since the last eviction
    size_t hand_ = 0;
    std::unordered_map<uint32_t, std::unique_ptr<Page>> sparse_;
    size_t count_ = 0;
    std::deque<uint32_t> ring_;    // walk pages, oldest first
    uint32_t calls_ = 0;
    uint32_t dropped_ = 0;
    size_t remembered_ = 0;
  };

  dos::Env& env_;
  std::string path_;
  bool keyed_;
  bool writable_ = false;
  std::string root_;
  const LockWait* wait_ = nullptr;
  std::unique_ptr<dos::File> file_;
  std::string identity_;  // the open file's device and inode, read once
  WalWriter wal_;
  uint64_t physical_ = 0;       // bytes in the data file
  uint64_t size_ = 0;           // logical size with the transaction's changes
  uint64_t committed_size_ = 0;
  uint64_t file_id_ = 0;
  uint64_t lsn_ = 0;            // commit number in page 0 when last looked at
  uint64_t wal_lsn_ = 0;        // number of the side file's last transaction
  bool denied_ = false;
  uint64_t new_lsn_ = 0;        // number of the commit being written
  uint64_t generation_ = 0;
  bool read_locked_ = false;
  bool write_locked_ = false;
  bool readers_held_ = false;
  int read_depth_ = 0;
  // Group commits of this write-ahead generation, by participant: a
  // carried part must be durable in place, a prepared one settled, before
  // the generation ends.
  struct Named {
    std::string path;
    uint64_t group = 0;
    uint64_t file_id = 0;
    uint64_t lsn = 0;
    bool carried = false;
  };
  std::vector<Named> named_;
  // Pages whose whole image is in this generation's log (later changes are
  // logged as deltas), and those this transaction logs whole.
  std::unordered_set<uint32_t> logged_;
  std::vector<uint32_t> logged_now_;
  // Coordinators (file ids) this generation links to.
  std::vector<uint64_t> linked_;
  PageTable cache_;
  std::vector<uint32_t> dirty_;
  std::string error_;
  bool broken_ = false;
  bool walking_ = false;
  uint64_t pages_read_ = 0;
  // A walk that goes through pages in order (the page before is in memory)
  // reads the pages after the one it wants, as far as none is cached, in
  // the same call; they wait here, outside the cache, until it comes to
  // them. A few windows, for walks whose records lie in several runs of
  // pages side by side (the oldest window makes room). Emptied whenever
  // the cache is dropped and by a write lock (the file then changes under
  // them).
  static constexpr uint32_t kReadAhead = 32;
  static constexpr size_t kAheadWindows = 8;
  struct AheadWindow {
    uint32_t first = 0;
    std::vector<std::unique_ptr<Page>> pages;
  };
  std::unique_ptr<Page> take_ahead(uint32_t page_no);
  void drop_ahead();
  AheadWindow ahead_[kAheadWindows];
  size_t ahead_next_ = 0;  // the window the next read ahead replaces
  uint32_t last_no_ = 0;    // the page page() returned last
  char* last_ = nullptr;
  uint64_t new_end_ = 0;     // committed end when reserve() ran
  bool new_synced_ = false;  // pages past new_end_ are synced in place
};

// Makes the page reads of a scope a walk's (when `on`; an outer walk stays one).
class WalkScope {
 public:
  explicit WalkScope(Store& store, bool on = true) : store_(store), was_(store.walking()) {
    store_.set_walking(on || was_);
  }
  ~WalkScope() { store_.set_walking(was_); }
  WalkScope(const WalkScope&) = delete;
  WalkScope& operator=(const WalkScope&) = delete;

 private:
  Store& store_;
  bool was_;
};

}  // namespace desk::recfile
