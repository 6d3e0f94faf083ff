// One open data file as an array of 4096-byte pages: a page cache, the
// pages changed by the transaction in progress, and the write-ahead file
// that makes each commit atomic and durable.
#pragma once

#include <cstdint>
#include <memory>
#include <algorithm>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "services/dos/env.h"
#include "services/recfile/disk_format.h"
#include "services/recfile/wal.h"

namespace desk::recfile {

// Replays a leftover write-ahead file into its data file and removes it.
// Committed transactions are applied in order; a prepared group part is
// applied only when its coordinator's write-ahead file (the one carrying the
// coordinator's file id) holds the group's commit naming this file's id; a
// coordinator's recovery recovers its participants first so their parts
// never depend on a removed file. A write-ahead file whose data file is gone
// is removed. One that was not written for the data file now at the path
// (another file id, or a page 0 it never saw: the file was replaced from
// outside) is not replayed: it is renamed "<path>-wal-stale" and the file
// stays as it is. Returns the first I/O failure.
dos::IoStatus recover_file(dos::Env& env, const std::string& path);

class Store {
 public:
  // keyed: pages carry a hash trailer that is checked on every read.
  Store(dos::Env& env, std::string path, bool keyed);
  ~Store();

  // Opens the data file (after recovering a leftover write-ahead file).
  dos::IoStatus open(bool writable);
  const std::string& path() const { return path_; }
  bool keyed() const { return keyed_; }
  bool writable() const { return writable_; }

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
  int16_t reserve();  // writes the pages beyond the committed end now
  int16_t write_prepare(uint64_t group, const GroupMember& coordinator);
  int16_t write_group_commit(uint64_t group, const std::vector<GroupMember>& participants);
  // The id in page 0 of a keyed file (0 for a direct file).
  uint64_t file_id() const { return file_id_; }
  void discard_unsynced() { wal_.discard_unsynced(); }
  int16_t apply();       // writes the committed pages in place (no sync)
  int16_t checkpoint();  // syncs the data file, then empties the write-ahead file
  // Ends the session: checkpoint, remove the write-ahead file.
  int16_t close();

  dos::IoStatus read_raw(uint64_t off, size_t n, char* buf, size_t* got) { return file_->read(off, n, buf, got); }
  // Drops clean pages when the cache holds more than budget bytes.
  void trim(size_t budget);
  const std::string& error() const { return error_; }
  // True after a failure past a commit point: the write-ahead file holds
  // committed work the data file may lack. The next call first retries
  // writing it (heal); until that works calls fail (121 when the disk is
  // full) and the write-ahead file stays for recovery at the next open.
  bool broken() const { return broken_; }
  void mark_broken() { break_after_commit(); }

 private:
  void break_after_commit();
  int16_t heal();
  int16_t fail(const dos::IoStatus& s);
  int16_t stage_pages();
  char* load(uint32_t page_no, int16_t* st);
  bool written_ahead(uint32_t page_no) const;

  struct Page {
    char data[kPageSize];
    bool dirty = false;
  };
  // Cached pages by number: a plain array for the first 4M pages (16 GB),
  // a hash map beyond (direct files written at huge record numbers).
  class PageTable {
   public:
    Page* get(uint32_t pno) const {
      if (pno < kDense) return pno < dense_.size() ? dense_[pno].get() : nullptr;
      auto it = sparse_.find(pno);
      return it == sparse_.end() ? nullptr : it->second.get();
    }
    Page* put(uint32_t pno, std::unique_ptr<Page> page) {
      std::unique_ptr<Page>& slot = ref(pno);
      if (!slot) ++count_;
      slot = std::move(page);
      return slot.get();
    }
    void erase(uint32_t pno) {
      std::unique_ptr<Page>& slot = ref(pno);
      if (slot) --count_;
      slot.reset();
    }
    void clear() {
      dense_.clear();
      sparse_.clear();
      count_ = 0;
    }
    size_t size() const { return count_; }
    // Drops clean pages until at most keep remain.
    void drop_clean(size_t keep) {
      for (auto& p : dense_)
        if (count_ > keep && p && !p->dirty) p.reset(), --count_;
      for (auto& [n, p] : sparse_)
        if (count_ > keep && p && !p->dirty) p.reset(), --count_;
    }

   private:
    static constexpr uint32_t kDense = 1u << 22;
    std::unique_ptr<Page>& ref(uint32_t pno) {
      if (pno >= kDense) return sparse_[pno];
      if (pno >= dense_.size()) dense_.resize(std::max<size_t>(pno + 1, dense_.size() * 2));
      return dense_[pno];
    }
    std::vector<std::unique_ptr<Page>> dense_;
    std::unordered_map<uint32_t, std::unique_ptr<Page>> sparse_;
    size_t count_ = 0;
  };

  dos::Env& env_;
  std::string path_;
  bool keyed_;
  bool writable_ = false;
  std::unique_ptr<dos::File> file_;
  WalWriter wal_;
  uint64_t physical_ = 0;       // bytes in the data file
  uint64_t size_ = 0;           // logical size with the transaction's changes
  uint64_t committed_size_ = 0;
  uint64_t file_id_ = 0;
  uint64_t page0_seal_ = 0;  // hash trailer of the committed page 0 (keyed)
  PageTable cache_;
  std::vector<uint32_t> dirty_;
  std::string error_;
  bool broken_ = false;
  uint32_t last_no_ = 0;    // the page page() returned last
  char* last_ = nullptr;
  uint64_t new_end_ = 0;     // committed end when reserve() ran
  bool new_synced_ = false;  // pages past new_end_ are synced in place
};

}  // namespace desk::recfile
