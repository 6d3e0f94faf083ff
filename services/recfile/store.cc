// Page cache, commit and recovery of one data file.
//
// Write ordering (the argument for atomicity):
//  1. A transaction changes pages only in memory.
//  2. Commit first writes the pages that lie past the committed end of the
//     data file into it. Nothing committed refers to them yet, and on a
//     full disk this is where the failure shows, before anything counts.
//     When there are many such pages they are synced here and kept out of
//     the write-ahead file (step 3) and out of step 4.
//  3. Every changed page and a commit marker go to the write-ahead file,
//     which is synced. That sync is the commit point: from then on the
//     transaction is replayed after any crash.
//  4. Only then are the pages written in place in the data file (not
//     synced: a crash or power loss now leaves torn pages, which replay
//     mends, because the write-ahead file holds whole page images).
//  5. A checkpoint syncs the data file and only then starts a new
//     generation of the write-ahead file (new salt, synced), so a frame is
//     forgotten only when its page is durable in place.
//  6. The write-ahead file is created and its directory synced before its
//     first commit; a clean close checkpoints, removes it and syncs the
//     directory.
// Identity: the head of each write-ahead generation carries the data file's
// id (page 0 of a keyed file) and the hash trailer of its page 0 as durable
// when the head was written (step 5, or the open that began the session).
// From then until the next head, page 0 in the data file can only hold that
// image, one of the page-0 images in the generation's frames (written in
// place in step 4) or, after a crash, a torn mix of those, which fails its
// hash. So recovery replays a side file only into a file whose sealed page
// 0 has the same id and one of those images, or whose page 0 fails its
// hash when the side file carries page 0 to mend it. Anything else is a
// file put there from outside (another file, or this one restored from a
// copy): its side file is set aside, not replayed. A direct file has no
// id; its side file (id 0) is tied only to "not a keyed file".
// A replayed transaction only rewrites pages with the images they had right
// after it, so replaying a transaction that had already reached the data
// file is harmless. A direct file is cut back to the size recorded with the
// last transaction replayed (or the size when the write-ahead generation
// began), which removes the space written in step 2 for a transaction that
// never committed.
#include "services/recfile/store.h"

#include <algorithm>

namespace desk::recfile {
namespace {

constexpr uint64_t kCheckpointBytes = 1u << 20;  // the preallocated size of the write-ahead file
constexpr size_t kSyncedNewPages = 256;  // 1 MB of new pages

int16_t io_status(const dos::IoStatus& s) {
  return s.code == dos::IoStatus::kNoSpace ? int16_t{121} : int16_t{122};
}

dos::IoStatus apply_txn(dos::File& f, const WalTxn& t) {
  for (const auto& [pno, data] : t.pages) {
    dos::IoStatus s = f.write(uint64_t{pno} * kPageSize, data.data(), data.size());
    if (!s.ok()) return s;
  }
  return dos::IoStatus::Ok();
}

// Whether the write-ahead file c was written for the data file whose first
// bytes are page0 (see "Identity" above).
bool written_for(const WalContents& c, const char* page0, size_t got) {
  bool keyed_page = got == kPageSize && std::memcmp(page0, kSignatureText, 6) == 0 && page_sealed(page0, 0);
  if (!keyed_page) {
    if (c.file_id == 0) return true;  // a direct file's: nothing to compare
    for (const WalTxn& t : c.txns)
      for (const auto& [pno, data] : t.pages)
        if (pno == 0) return true;  // a torn in-place write that replay mends
    return false;
  }
  if (get64(page0 + kFileIdOffset) != c.file_id) return false;
  uint64_t seal = get64(page0 + kPageBody);
  if (seal == c.base_seal) return true;
  for (const WalTxn& t : c.txns)
    for (const auto& [pno, data] : t.pages)
      if (pno == 0 && data.size() == kPageSize && get64(data.data() + kPageBody) == seal) return true;
  return false;
}

// Keeps a side file that must not be replayed under "<wal>-stale" (it may
// hold the only copy of committed work of the file that was replaced).
dos::IoStatus set_aside(dos::Env& env, const std::string& wal) {
  dos::IoStatus s = env.rename(wal, wal + "-stale");
  if (s.ok()) s = env.sync_directory(parent_directory(wal));
  return s;
}

dos::IoStatus recover(dos::Env& env, const std::string& path, std::set<std::string>& busy) {
  if (busy.count(path)) return dos::IoStatus::Ok();
  busy.insert(path);
  std::string wal = wal_path_for(path);
  WalContents c;
  dos::IoStatus s = read_wal(env, wal, &c);
  if (!s.ok()) return s;
  if (!c.exists) return dos::IoStatus::Ok();
  if (!env.exists(path)) {
    s = env.remove(wal);
    if (s.ok()) s = env.sync_directory(parent_directory(wal));
    return s;
  }
  // An older layout names no data file, so nothing ties it to this one.
  if (c.older_layout) return set_aside(env, wal);
  if (c.valid_head) {
    std::unique_ptr<dos::File> f;
    s = env.open(path, dos::OpenMode::kReadWrite, &f);
    if (!s.ok()) return s;
    std::string page0(kPageSize, '\0');
    size_t got = 0;
    s = f->read(0, kPageSize, page0.data(), &got);
    if (!s.ok()) return s;
    if (!written_for(c, page0.data(), got)) {
      // Its own pages stay out. Its group commits are still the true record
      // that those groups committed, so the participants it names (each
      // checked against its own id) are recovered before it is set aside.
      f.reset();
      for (const WalTxn& t : c.txns)
        for (const std::string& p : t.participants) {
          s = recover(env, p, busy);
          if (!s.ok()) return s;
        }
      return set_aside(env, wal);
    }
    uint64_t size = c.base_size;
    std::vector<std::string> participants;
    for (const WalTxn& t : c.txns) {
      bool committed = t.type == FrameType::kCommit || t.type == FrameType::kGroupCommit ||
                       (t.type == FrameType::kPrepare &&
                        wal_has_group_commit(env, wal_path_for(t.coordinator), t.group, t.coordinator_id,
                                             c.file_id));
      if (!committed) continue;
      s = apply_txn(*f, t);
      if (!s.ok()) return s;
      size = t.size;
      for (const std::string& p : t.participants) participants.push_back(p);
    }
    s = f->truncate(size);
    if (s.ok()) s = f->sync();
    if (!s.ok()) return s;
    // Participants read this file's group commits, so they go first.
    for (const std::string& p : participants) {
      s = recover(env, p, busy);
      if (!s.ok()) return s;
    }
  }
  s = env.remove(wal);
  if (s.ok()) s = env.sync_directory(parent_directory(wal));
  return s;
}

}  // namespace

dos::IoStatus recover_file(dos::Env& env, const std::string& path) {
  std::set<std::string> busy;
  return recover(env, path, busy);
}

Store::Store(dos::Env& env, std::string path, bool keyed)
    : env_(env), path_(std::move(path)), keyed_(keyed), wal_(env, path_) {}

Store::~Store() = default;

int16_t Store::fail(const dos::IoStatus& s) {
  error_ = s.message.empty() ? path_ + ": I/O failure" : s.message;
  return io_status(s);
}

dos::IoStatus Store::open(bool writable) {
  dos::IoStatus s = recover_file(env_, path_);
  if (!s.ok()) return s;
  s = env_.open(path_, writable ? dos::OpenMode::kReadWrite : dos::OpenMode::kRead, &file_);
  if (!s.ok()) return s;
  writable_ = writable;
  s = file_->size(&physical_);
  if (!s.ok()) return s;
  size_ = committed_size_ = physical_;
  if (keyed_) {
    // The identity the write-ahead file will carry (see "Identity").
    char page0[kPageSize] = {};
    size_t got = 0;
    s = file_->read(0, kPageSize, page0, &got);
    if (!s.ok()) return s;
    if (got == kPageSize) {
      file_id_ = get64(page0 + kFileIdOffset);
      page0_seal_ = get64(page0 + kPageBody);
    }
  }
  return s;
}

char* Store::load(uint32_t page_no, int16_t* st) {
  auto page = std::make_unique<Page>();
  uint64_t off = uint64_t{page_no} * kPageSize;
  size_t got = 0;
  if (off < physical_) {
    dos::IoStatus s = file_->read(off, kPageSize, page->data, &got);
    if (!s.ok()) {
      *st = fail(s);
      return nullptr;
    }
  }
  std::memset(page->data + got, 0, kPageSize - got);
  if (keyed_ && !page_sealed(page->data, page_no)) {
    error_ = path_ + ": page " + std::to_string(page_no) + " is damaged";
    *st = 114;
    return nullptr;
  }
  return cache_.put(page_no, std::move(page))->data;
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
  int16_t st = apply();
  if (st == 0) st = checkpoint();
  if (st != 0) broken_ = true;
  return st;
}

char* Store::page(uint32_t page_no, int16_t* st) {
  if (broken_ && (*st = heal()) != 0) return nullptr;
  if (page_no == last_no_ && last_) return last_;
  Page* hit = cache_.get(page_no);
  char* p = hit ? hit->data : load(page_no, st);
  if (p) last_no_ = page_no, last_ = p;
  return p;
}

char* Store::page_for_write(uint32_t page_no, int16_t* st) {
  if (broken_ && (*st = heal()) != 0) return nullptr;
  Page* p = cache_.get(page_no);
  if (!p) {
    if (!load(page_no, st)) return nullptr;
    p = cache_.get(page_no);
  }
  if (!p->dirty) {
    p->dirty = true;
    dirty_.push_back(page_no);
  }
  return p->data;
}

char* Store::fresh_page(uint32_t page_no) {
  Page* slot = cache_.get(page_no);
  if (!slot) slot = cache_.put(page_no, std::make_unique<Page>());
  std::memset(slot->data, 0, kPageSize);
  if (!slot->dirty) {
    slot->dirty = true;
    dirty_.push_back(page_no);
  }
  if (keyed_) size_ = std::max<uint64_t>(size_, (uint64_t{page_no} + 1) * kPageSize);
  return slot->data;
}

void Store::abort() {
  if (broken_) return;  // the changed pages are committed ones waiting to be written
  last_ = nullptr;
  for (uint32_t pno : dirty_) cache_.erase(pno);
  dirty_.clear();
  new_synced_ = false;
  size_ = committed_size_;
  // A direct file may hold the space written ahead by reserve().
  uint64_t now = 0;
  if (!keyed_ && file_ && writable_ && file_->size(&now).ok() && now > committed_size_)
    file_->truncate(committed_size_);
}

int16_t Store::reserve() {
  if (int16_t h = heal()) return h;
  // The write-ahead file exists (synced) before anything is written past
  // the end, so recovery cuts a direct file back to its committed size.
  if (!wal_.is_open()) {
    dos::IoStatus s = wal_.open_new(committed_size_, file_id_, page0_seal_);
    if (!s.ok()) return fail(s);
  }
  std::sort(dirty_.begin(), dirty_.end());
  if (keyed_)
    for (uint32_t pno : dirty_) seal_page(cache_.get(pno)->data, pno);
  // Pages (or the part of a page) past the committed end: written now.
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

int16_t Store::stage_pages() {
  if (!wal_.is_open()) {
    dos::IoStatus s = wal_.open_new(committed_size_, file_id_, page0_seal_);
    if (!s.ok()) return fail(s);
  }
  for (uint32_t pno : dirty_) {
    if (written_ahead(pno)) continue;
    dos::IoStatus s = wal_.append_page(pno, cache_.get(pno)->data, kPageSize);
    if (!s.ok()) return fail(s);
  }
  return 0;
}

int16_t Store::commit() {
  if (int16_t h = heal()) return h;
  if (!changed()) return 0;
  int16_t st = reserve();
  if (st == 0) st = stage_pages();
  if (st == 0) {
    dos::IoStatus s = wal_.append_commit(size_);
    if (s.ok()) s = wal_.sync();
    if (!s.ok()) st = fail(s);
  }
  if (st != 0) {
    wal_.discard_unsynced();
    if (!keyed_) file_->truncate(committed_size_);
    abort();
    return st;
  }
  // Committed: a failure from here on does not undo the transaction.
  if (apply() != 0 || (wal_.bytes() > kCheckpointBytes && checkpoint() != 0)) break_after_commit();
  return 0;
}

int16_t Store::write_prepare(uint64_t group, const GroupMember& coordinator) {
  int16_t st = stage_pages();
  if (st != 0) return st;
  dos::IoStatus s = wal_.append_prepare(group, size_, coordinator);
  if (s.ok()) s = wal_.sync();
  return s.ok() ? int16_t{0} : fail(s);
}

int16_t Store::write_group_commit(uint64_t group, const std::vector<GroupMember>& participants) {
  int16_t st = stage_pages();
  if (st != 0) return st;
  dos::IoStatus s = wal_.append_group_commit(group, size_, participants);
  if (s.ok()) s = wal_.sync();
  return s.ok() ? int16_t{0} : fail(s);
}

int16_t Store::apply() {
  for (uint32_t pno : dirty_) {
    if (written_ahead(pno)) continue;
    Page* p = cache_.get(pno);
    uint64_t off = uint64_t{pno} * kPageSize;
    uint64_t len = keyed_ ? kPageSize : std::min<uint64_t>(kPageSize, size_ - std::min(size_, off));
    if (len > 0) {
      dos::IoStatus s = file_->write(off, p->data, len);
      if (!s.ok()) return fail(s);
    }
  }
  // Marked clean only when all are written: until then none may be evicted.
  for (uint32_t pno : dirty_) cache_.get(pno)->dirty = false;
  if (keyed_)
    if (const Page* p0 = cache_.get(0)) page0_seal_ = get64(p0->data + kPageBody);
  dirty_.clear();
  new_synced_ = false;
  if (!keyed_ && size_ < physical_) file_->truncate(size_);
  committed_size_ = size_;
  physical_ = keyed_ ? std::max(physical_, size_) : size_;
  if (keyed_) size_ = committed_size_ = physical_;
  return 0;
}

int16_t Store::checkpoint() {
  if (!wal_.is_open()) return 0;
  dos::IoStatus s = file_->sync();
  if (s.ok()) s = wal_.reset(committed_size_, file_id_, page0_seal_);
  return s.ok() ? int16_t{0} : fail(s);
}

int16_t Store::close() {
  abort();
  int16_t st = heal();
  if (st != 0) {
    // The write-ahead file stays for recovery at the next open.
  } else if (wal_.is_open()) {
    dos::IoStatus s = file_->sync();
    if (s.ok()) s = wal_.remove();
    if (!s.ok()) st = fail(s);
  }
  file_.reset();
  cache_.clear();
  last_ = nullptr;
  return st;
}

void Store::trim(size_t budget) {
  if (cache_.size() * kPageSize <= budget) return;
  last_ = nullptr;
  cache_.drop_clean(budget / kPageSize * 3 / 4);
}

}  // namespace desk::recfile
