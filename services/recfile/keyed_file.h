// A keyed file over a Store: the header block, record pages, one B+tree per
// index with duplicates in insertion order, positions, and the structural
// check.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/recfile/disk_format.h"
#include "services/recfile/record_page.h"
#include "services/recfile/recfile.h"
#include "services/recfile/store.h"

namespace desk::recfile {

// Used bytes per record: its length + this (see "Blocks" in recfile.h).
inline constexpr uint64_t kRecordOverheadBytes = 2;
// Used bytes per key in an index.
inline constexpr uint64_t kKeyChargeBytes = 30;

struct FileHeader {
  uint16_t version = kFormatVersion;  // page formats (kFormatFixed or kFormatPacked)
  uint16_t record_length = 0;
  uint32_t capacity = 0;  // blocks
  uint64_t used_bytes = 0;
  uint32_t page_count = 1;
  uint32_t free_head = 0;
  uint32_t records = 0;
  uint32_t record_page = 0;
  uint32_t roots[kMaxIndexes] = {};
  uint32_t key_counts[kMaxIndexes] = {};
  uint64_t next_seq = 1;
  std::string text;  // description, up to 22 characters

  uint64_t blocks_in_use() const { return (used_bytes + kBlock - 1) / kBlock; }
  bool packed() const { return version >= kFormatPacked; }
  // Record numbers per record page.
  uint32_t per_page() const;
  // The number of the record in slot `slot` of record page pno.
  int32_t record_number(uint32_t pno, int slot) const {
    return static_cast<int32_t>(kFirstDataRecord + uint64_t{pno - 1} * per_page() + slot);
  }
  uint64_t total_keys() const;
};

// Writes the header block (bytes 0-127 of page 0) from h.
void encode_header(const FileHeader& h, char* block);
// Reads and validates the header block; "" or the fault found.
std::string decode_header(const char* block, uint64_t file_bytes, FileHeader* h);

// A fresh keyed file's page 0 (sealed): header and control block. Files
// are made in the newest format; tests and the fuzz target also make
// format 1 files this way.
std::string new_keyed_file_page(const std::string& text, uint32_t capacity_blocks,
                                const std::string& title, uint16_t version = kFormatVersion);

class KeyedFile {
 public:
  explicit KeyedFile(Store& store) : store_(store) {}

  // Reads and validates page 0. 0, 113 (no signature) or 114 (message()).
  int16_t load(uint16_t record_length);
  const FileHeader& header() const { return h_; }
  const std::string& message() const { return message_; }
  void set_message(const std::string& m) { message_ = m; }
  // After the store dropped its pages (another process committed): reads
  // the header again; positions keep their keys but search afresh.
  int16_t follow_store();

  // key: 26 characters, already blank-filled; kl 1..26.
  int16_t find(int mode, int ix, int kl, std::string& key, int32_t& rn);
  // Up to max steps forwards with their records (rf_read_next).
  int16_t read_next(int ix, int max, KeyRecords& rows);
  // Moves on with every change to keys or records, and when the store
  // dropped its pages for another process's commit.
  uint64_t change_stamp() const { return version_ + writes_ + store_.generation(); }
  int16_t add_key(int ix, const std::string& key, int32_t rn);
  int16_t add_record(int ix, const std::string& key, const std::string& rec, int32_t& rn);
  int16_t delete_key(int ix, int kl, const std::string& key, int32_t rn);
  int16_t read(int32_t rn, std::string& rec);
  int16_t write(int32_t rn, const std::string& rec);
  void header_block(std::string& hdr) const;  // block 1 as last committed or changed
  int16_t read_control(std::string& block);
  int16_t write_control(const std::string& block);
  int32_t position() const { return position_rn_; }
  void clear_positions();

  // After the transaction ended: keep or drop the header state.
  void committed() { saved_ = h_; }
  // clear_positions: a group rollback forgets positions; a failed single
  // call keeps them.
  void rolled_back(bool clear_positions = true);

  // Full structural walk; adds one line per fault. Keeps at most about
  // cache_bytes of pages in memory.
  void check(CheckReport& report, size_t cache_bytes);

 private:
  struct Pos {
    uint32_t leaf = 0;  // 0: no entry
    int slot = 0;
  };
  struct Cursor {
    bool valid = false;
    bool on = false;  // on entry `comp`, else just before `comp`
    char comp[kCompositeBytes];
    // Where `comp` was found, valid while `version` is the file's: scans
    // then step along the leaf instead of searching from the root.
    Pos pos;
    uint64_t version = 0;
    bool streaming = false;  // the records ahead of pos are being prefetched
    int64_t walked = 0;      // rows walked (steps, batches) since a find placed it
  };
  // Rows a walk reads as finds do before it reads as a walk: a short
  // range (a prefix, a page of a list) keeps its pages like finds.
  static constexpr int64_t kShortWalk = 256;
  bool finds_place_again(const Cursor& cur, const char* key, int kl) const;

  int16_t damaged(const std::string& what);
  const char* node(uint32_t pno, int ix, int16_t* st);  // validated index node
  char* node_w(uint32_t pno, int16_t* st);
  int16_t seek(int ix, const char* comp, bool after_equal, Pos* pos);
  int16_t normalize(Pos* pos);
  int16_t step_back(Pos* pos);
  int16_t step_forward(Pos* pos);
  void prefetch_ahead(const Pos& pos, bool start);
  // The record number of the key `ahead` places after pos (0: not in memory).
  int32_t record_ahead(const Pos& pos, int ahead) const;
  const char* cached_record(int32_t rn, const char** page) const;
  void prefetch_record(int32_t rn, bool rest) const;
  int16_t append_record(int32_t rn, std::string& out, const char* cached = nullptr);
  int16_t entry_at(const Pos& pos, std::string* key, uint64_t* seq, int32_t* rn, char* comp);
  int16_t insert(int ix, const char* entry);
  int16_t erase(int ix, const char* comp);
  int16_t alloc_page(uint32_t* pno, char** data);
  int16_t free_page(uint32_t pno);
  // Records (keyed_records.cc), in either format's record pages.
  int16_t record_find(int32_t rn);  // 0 when rn is a record
  int16_t record_get(int32_t rn, std::string& rec);
  int16_t record_put(int32_t rn, const std::string& rec, int* old_length);
  int16_t record_new(const std::string& rec, int32_t* rn);
  int16_t record_slot(int32_t rn, bool write, char** slot);
  int16_t record_page_of(int32_t rn, uint32_t per_page, bool write, char** page, int* slot, uint64_t* page_no);  // format 1
  int16_t slot_at(int32_t rn, bool write, char** page, int* slot, Slot* sl);  // format 2
  int16_t moved_body(int32_t home, int32_t at, bool write, char** page, int* slot, Slot* sl);
  int16_t place_moved_in(int32_t home, const std::string& rec, int32_t* at);
  int16_t record_page_for(int size, uint32_t* pno, char** page, int* slot);
  void check_record_page(uint32_t pno, const char* p, CheckReport& report, uint64_t* records, uint64_t* used);
  void put_header();
  int16_t set_cursor_on(int ix, const char* comp, int32_t rn);
  bool index_ok(int ix) const { return ix >= 1 && ix <= kMaxIndexes; }

  void check_tree(int ix, CheckReport& report, std::vector<uint8_t>& owner);

  Store& store_;
  FileHeader h_;
  FileHeader saved_;
  Cursor cursors_[kMaxIndexes];
  uint64_t version_ = 1;  // bumped by every change to any index
  uint64_t writes_ = 0;   // bumped by every record or control block write
  std::string scratch_record_;  // a record on its way into a batch
  int body_hint_ = 64;  // length of the last record a walk copied: how much of the next to prefetch
  uint64_t seen_generation_ = 0;
  size_t check_budget_ = 64u << 20;  // the store's generation the header was read in
  std::string found_;     // scratch for keys found, kept to save allocations
  int32_t position_rn_ = 0;
  int32_t walk_rn_ = 0;  // the record a walk's step found last (read as the walk's)
  std::string message_;
};

}  // namespace desk::recfile
