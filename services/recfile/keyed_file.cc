// Keyed-file operations: header block, B+tree indexes, positions (records
// are in keyed_records.cc).
//
// Index entries are (26-byte key, 8-byte big-endian sequence, 4-byte
// record number), as node_format.h stores them in either format. The
// sequence is taken from the header's counter at each add, so equal keys
// sort in the order they were added and every entry is unique. A node that
// overflows is split in two (three when a much wider entry arrives; see
// node_plan). Leaves are chained both ways for scans. Deleting never rebalances:
// an emptied node is unlinked and freed, a root with one child is replaced by
// the child; this keeps every path the same length and every node non-empty.
#include "services/recfile/keyed_file.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "services/recfile/node_format.h"
#include "services/recfile/record_page.h"

namespace desk::recfile {
namespace {

inline uint8_t kind_of(const char* p) { return static_cast<uint8_t>(p[0]); }
inline uint16_t count_of(const char* p) { return get16(p + 2); }
inline uint32_t next_of(const char* p) { return get32(p + 4); }
inline uint32_t prev_of(const char* p) { return get32(p + 8); }
inline int cmp(const char* a, const char* b) { return std::memcmp(a, b, kCompositeBytes); }

constexpr int kMaxDepth = 24;
constexpr uint64_t kKeyCharge = kKeyChargeBytes;
constexpr uint64_t kRecordOverhead = kRecordOverheadBytes;

// First i in [lo, n) with entry i > comp (after_equal) or >= comp.
int bound(const char* node, int lo, int n, const char* comp, bool after_equal) {
  return node_bound(node, lo, n, comp, after_equal);
}

// Child slot of an internal node for comp: the last i with sep_i <= comp
// (entry 0 stands for everything below entry 1).
int child_slot(const char* node, const char* comp) {
  int n = count_of(node);
  int i = bound(node, 1, n, comp, true);
  return i - 1;
}

// A leaf holding valid entries (kind, widths and count within the page).
bool leaf_ok(const char* p) { return node_is_leaf(p) && node_shape_ok(p); }

// Random and nonzero (0 means "no id").
uint64_t fresh_file_id() { return fresh_random(); }

uint16_t clip16(uint64_t v, uint64_t limit) { return static_cast<uint16_t>(std::min(v, limit)); }

}  // namespace

uint32_t FileHeader::per_page() const { return packed() ? kSlottedPerPage : kSlotsPerPage; }

uint64_t FileHeader::total_keys() const {
  uint64_t t = 0;
  for (uint32_t k : key_counts) t += k;
  return t;
}

void encode_header(const FileHeader& h, char* b) {
  std::memcpy(b + hdr::kSignature, kSignatureText, 6);
  std::memset(b + hdr::kWords, 0, 14);
  put16(b + hdr::kWords, kHeaderWord1);
  uint64_t in_use = h.blocks_in_use();
  uint16_t w_use, w_cap;
  if (h.capacity <= 32767) {
    w_cap = static_cast<uint16_t>(h.capacity);
    w_use = clip16(in_use, 32767);
  } else {
    // Scaled so "(9-10) + 8 > (21-22)" answers as on the true values.
    w_cap = 32767;
    w_use = in_use + 8 > h.capacity ? uint16_t{32767} : clip16(in_use, 32759);
  }
  put16(b + hdr::kWordInUse, w_use);
  put16(b + hdr::kWords + 4, clip16(h.records, 32767));
  put16(b + hdr::kWords + 6, clip16(h.total_keys(), 32767));
  put16(b + hdr::kWordCapacity, w_cap);
  put16(b + hdr::kVersion, h.version);
  put16(b + hdr::kRecordLength, h.record_length);
  put32(b + hdr::kCapacity, h.capacity);
  put64(b + hdr::kUsedBytes, h.used_bytes);
  put32(b + hdr::kPageCount, h.page_count);
  put32(b + hdr::kFreeHead, h.free_head);
  put32(b + hdr::kRecords, h.records);
  put32(b + hdr::kRecordPage, h.record_page);
  for (int i = 0; i < kMaxIndexes; ++i) {
    put32(b + hdr::kRoots + 4 * i, h.roots[i]);
    put32(b + hdr::kKeyCounts + 4 * i, h.key_counts[i]);
  }
  put64(b + hdr::kNextSeq, h.next_seq);
  std::string t = h.text.substr(0, hdr::kTextWidth);
  t.resize(hdr::kTextWidth, ' ');
  std::memcpy(b + hdr::kText, t.data(), hdr::kTextWidth);
  put32(b + hdr::kChecksum, static_cast<uint32_t>(hash64(b, hdr::kChecksum, 0x68647200ULL)));
}

std::string decode_header(const char* b, uint64_t file_bytes, FileHeader* h) {
  if (std::memcmp(b, kSignatureText, 6) != 0) return "block 1 lacks the signature";
  if (get32(b + hdr::kChecksum) != static_cast<uint32_t>(hash64(b, hdr::kChecksum, 0x68647200ULL)))
    return "header checksum is wrong";
  h->version = get16(b + hdr::kVersion);
  if (h->version != kFormatFixed && h->version != kFormatPacked) return "unknown format version";
  h->record_length = get16(b + hdr::kRecordLength);
  h->capacity = get32(b + hdr::kCapacity);
  h->used_bytes = get64(b + hdr::kUsedBytes);
  h->page_count = get32(b + hdr::kPageCount);
  h->free_head = get32(b + hdr::kFreeHead);
  h->records = get32(b + hdr::kRecords);
  h->record_page = get32(b + hdr::kRecordPage);
  for (int i = 0; i < kMaxIndexes; ++i) {
    h->roots[i] = get32(b + hdr::kRoots + 4 * i);
    h->key_counts[i] = get32(b + hdr::kKeyCounts + 4 * i);
  }
  h->next_seq = get64(b + hdr::kNextSeq);
  h->text.assign(b + hdr::kText, hdr::kTextWidth);
  if (h->page_count < 1 || uint64_t{h->page_count} * kPageSize > file_bytes) return "file is truncated";
  if (h->page_count > (1u << 29)) return "impossible page count";
  if (h->free_head >= h->page_count || h->record_page >= h->page_count) return "impossible page pointer";
  for (uint32_t r : h->roots)
    if (r >= h->page_count) return "impossible index root";
  if (uint64_t{h->records} > uint64_t{h->page_count} * h->per_page()) return "impossible record count";
  if (h->next_seq == 0 || h->next_seq < h->total_keys()) return "impossible key sequence";
  if (h->used_bytes < 2 * kBlock) return "impossible usage";
  return "";
}

std::string new_keyed_file_page(const std::string& text, uint32_t capacity_blocks, const std::string& title,
                                uint16_t version) {
  std::string page(kPageSize, '\0');
  FileHeader h;
  h.version = version;
  h.capacity = capacity_blocks;
  h.used_bytes = 2 * kBlock;
  h.text = text;
  encode_header(h, page.data());
  std::string control = title.substr(0, kBlock);
  control.resize(kBlock, ' ');
  std::memcpy(page.data() + kBlock, control.data(), kBlock);
  put64(page.data() + kFileIdOffset, fresh_file_id());
  seal_page(page.data(), 0);
  return page;
}

int16_t KeyedFile::damaged(const std::string& what) {
  message_ = store_.path() + ": file is damaged: " + what;
  return kDamaged;
}

int16_t KeyedFile::load(uint16_t record_length) {
  int16_t st = 0;
  const char* p = store_.page(0, &st);
  if (!p) {
    // A foreign file, or a keyed file with a torn first page.
    char sig[6] = {};
    size_t got = 0;
    if (store_.read_raw(0, 6, sig, &got).ok() && (got < 6 || std::memcmp(sig, kSignatureText, 6) != 0)) {
      message_ = store_.path() + ": not a keyed file";
      return kNotKeyed;
    }
    message_ = store_.path() + ": file is damaged: header page fails its check";
    return st;
  }
  if (std::memcmp(p, kSignatureText, 6) != 0) {
    message_ = store_.path() + ": not a keyed file";
    return kNotKeyed;
  }
  std::string fault = decode_header(p, store_.size(), &h_);
  if (!fault.empty()) return damaged(fault);
  if (record_length > 0 && h_.record_length != record_length) h_.record_length = record_length;
  saved_ = h_;
  clear_positions();
  seen_generation_ = store_.generation();
  return kOk;
}

int16_t KeyedFile::follow_store() {
  if (seen_generation_ == store_.generation()) return kOk;
  int16_t st = 0;
  const char* p = store_.page(0, &st);
  if (!p) {
    message_ = store_.error();
    return st;
  }
  uint16_t length = h_.record_length;
  FileHeader h;
  std::string fault = decode_header(p, store_.size(), &h);
  if (!fault.empty()) return damaged(fault);
  h.record_length = length;
  h_ = saved_ = h;
  ++version_;  // cached leaf positions are stale; the keys stand
  seen_generation_ = store_.generation();
  return kOk;
}

void KeyedFile::clear_positions() {
  ++version_;
  for (Cursor& c : cursors_) c.valid = false, c.walked = 0;
  position_rn_ = 0;
  walk_rn_ = 0;
}

// Whether key (kl characters) is the key cur stands on, or the one just
// before it (the last of the previous leaf when cur is a leaf's first),
// as far as pages in memory tell.
bool KeyedFile::finds_place_again(const Cursor& cur, const char* key, int kl) const {
  if (!cur.valid || !cur.on) return false;
  if (std::memcmp(cur.comp, key, kl) == 0) return true;
  if (cur.version != version_ || cur.pos.leaf == 0) return false;
  const char* leaf = store_.peek(cur.pos.leaf);
  if (!leaf || !leaf_ok(leaf) || cur.pos.slot >= count_of(leaf)) return false;
  int slot = cur.pos.slot - 1;
  if (slot < 0) {
    uint32_t prev = prev_of(leaf);
    leaf = prev != 0 && prev < h_.page_count ? store_.peek(prev) : nullptr;
    if (!leaf || !leaf_ok(leaf) || count_of(leaf) < 1) return false;
    slot = count_of(leaf) - 1;
  }
  char comp[kCompositeBytes];
  node_comp(leaf, slot, comp);
  return std::memcmp(comp, key, kl) == 0;
}

void KeyedFile::rolled_back(bool clear) {
  h_ = saved_;
  ++version_;
  if (clear) clear_positions();
}

void KeyedFile::put_header() {
  int16_t st = 0;
  char* p = store_.page_for_write(0, &st);
  if (p) encode_header(h_, p);
}

const char* KeyedFile::node(uint32_t pno, int ix, int16_t* st) {
  if (pno == 0 || pno >= h_.page_count) {
    *st = damaged("index " + std::to_string(ix) + " points outside the file");
    return nullptr;
  }
  const char* p = store_.page(pno, st);
  if (!p) {
    message_ = store_.error();
    return nullptr;
  }
  if (!node_shape_ok(p) || node_is_packed(p) != h_.packed() || static_cast<uint8_t>(p[1]) != ix ||
      count_of(p) < 1) {
    *st = damaged("page " + std::to_string(pno) + " is not a node of index " + std::to_string(ix));
    return nullptr;
  }
  return p;
}

char* KeyedFile::node_w(uint32_t pno, int16_t* st) {
  char* p = store_.page_for_write(pno, st);
  if (!p) message_ = store_.error();
  return p;
}

int16_t KeyedFile::normalize(Pos* pos) {
  int16_t st = 0;
  for (int guard = 0; pos->leaf != 0 && guard < 4; ++guard) {
    const char* p = store_.page(pos->leaf, &st);
    if (!p) return st;
    if (pos->slot < count_of(p) || next_of(p) == 0) return 0;
    store_.cool(pos->leaf);  // a walk going forwards is done with this leaf
    pos->leaf = next_of(p);
    pos->slot = 0;
    if (pos->leaf >= h_.page_count) return damaged("leaf chain points outside the file");
  }
  return 0;
}

int16_t KeyedFile::seek(int ix, const char* comp, bool after_equal, Pos* pos) {
  *pos = Pos{};
  uint32_t pno = h_.roots[ix - 1];
  if (pno == 0) return 0;
  int16_t st = 0;
  for (int depth = 0;; ++depth) {
    if (depth > kMaxDepth) return damaged("index " + std::to_string(ix) + " is too deep");
    const char* p = node(pno, ix, &st);
    if (!p) return st;
    if (node_is_leaf(p)) {
      pos->leaf = pno;
      pos->slot = bound(p, 0, count_of(p), comp, after_equal);
      return normalize(pos);
    }
    pno = node_ref(p, child_slot(p, comp));
  }
}

int16_t KeyedFile::step_back(Pos* pos) {
  if (pos->leaf == 0) return 0;
  if (pos->slot > 0) {
    --pos->slot;
    return 0;
  }
  int16_t st = 0;
  const char* p = store_.page(pos->leaf, &st);
  if (!p) return st;
  uint32_t prev = prev_of(p);
  if (prev == 0) {
    *pos = Pos{};
    return 0;
  }
  if (prev >= h_.page_count) return damaged("leaf chain points outside the file");
  const char* q = store_.page(prev, &st);
  if (!q) return st;
  if (!leaf_ok(q) || count_of(q) < 1)
    return damaged("leaf chain is broken");
  pos->leaf = prev;
  pos->slot = count_of(q) - 1;
  return 0;
}

int16_t KeyedFile::step_forward(Pos* pos) {
  if (pos->leaf == 0) return 0;
  ++pos->slot;
  return normalize(pos);
}

int16_t KeyedFile::entry_at(const Pos& pos, std::string* key, uint64_t* seq, int32_t* rn, char* comp) {
  if (pos.leaf == 0) return kEndForward;
  int16_t st = 0;
  const char* p = store_.page(pos.leaf, &st);
  if (!p) return st;
  if (!leaf_ok(p)) return damaged("leaf chain is broken");
  if (pos.slot >= count_of(p)) return kEndForward;
  char e[kCompositeBytes];
  node_comp(p, pos.slot, e);
  if (key) key->assign(e, kKeyWidthBytes);
  if (seq) *seq = get_be64(e + kKeyWidthBytes);
  if (rn) *rn = static_cast<int32_t>(node_ref(p, pos.slot));
  if (comp) std::memcpy(comp, e, kCompositeBytes);
  return 0;
}

int16_t KeyedFile::find(int mode, int ix, int kl, std::string& key, int32_t& rn) {
  if (!index_ok(ix)) return kBadArgument;
  Cursor& cur = cursors_[ix - 1];
  // The bounds of the key asked for (steps 2 and 4 do not look at it).
  char lo[kCompositeBytes], hi[kCompositeBytes];
  if (mode != 2 && mode != 4) {
    std::memset(lo, 0, sizeof lo);
    std::memset(hi, 0xff, sizeof hi);
    std::memcpy(lo, key.data(), kl);
    std::memcpy(hi, key.data(), kl);
  }
  Pos pos;
  int16_t st = 0;
  // A scan going on: the records ahead of the position are already asked for.
  bool streaming = cur.valid && cur.on && cur.streaming && cur.version == version_;
  // Steps go on with a walk; so does a find of the place where the
  // position stands (a library cursor after a batch, a pick list after a
  // page); any other find starts afresh. Past its first kShortWalk rows a
  // walk reads as one (its pages pass through the store's ring), and so
  // does the read of the record its step or find comes to (read()).
  const bool stepping = mode == 2 || mode == 4;
  if (!stepping && !((mode == 0 || mode == 1) && cur.walked > 0 && finds_place_again(cur, key.data(), kl)))
    cur.walked = 0;
  const bool walk = cur.walked >= kShortWalk;
  if (stepping) ++cur.walked;
  WalkScope scope(store_, walk);
  walk_rn_ = 0;
  auto take = [&](int16_t ok_status) -> int16_t {
    std::string& found = found_;
    int32_t frn = 0;
    char comp[kCompositeBytes];
    int16_t s = entry_at(pos, &found, nullptr, &frn, comp);
    if (s != 0) return s;
    cur.valid = true;
    cur.on = true;
    std::memcpy(cur.comp, comp, kCompositeBytes);
    cur.pos = pos;
    cur.version = version_;
    position_rn_ = frn;
    if (ok_status == -1) ok_status = std::memcmp(found.data(), key.data(), kl) == 0 ? kOk : kNextKey;
    key.swap(found);
    rn = frn;
    if (walk) walk_rn_ = frn;
    cur.streaming = mode == 2;
    if (mode == 2) prefetch_ahead(pos, !streaming);
    return ok_status;
  };
  auto before = [&](const char* comp) {
    cur.valid = true;
    cur.on = false;
    std::memcpy(cur.comp, comp, kCompositeBytes);
    position_rn_ = 0;
  };
  switch (mode) {
    case 0:
    case 1: {
      if ((st = seek(ix, lo, false, &pos)) != 0) return st;
      std::string found;
      int16_t s = entry_at(pos, &found, nullptr, nullptr, nullptr);
      if (s == kEndForward || (s == 0 && mode == 0 && std::memcmp(found.data(), key.data(), kl) != 0)) {
        before(lo);
        return mode == 0 ? kNotFound : kEndForward;
      }
      if (s != 0) return s;
      return take(mode == 0 ? kOk : -1);
    }
    case 2: {
      if (cur.valid && cur.on && cur.version == version_) {
        pos = cur.pos;
        st = step_forward(&pos);
      } else if (cur.valid)
        st = seek(ix, cur.comp, cur.on, &pos);
      else {
        char zero[kCompositeBytes] = {};
        st = seek(ix, zero, false, &pos);
      }
      if (st != 0) return st;
      int16_t s = entry_at(pos, nullptr, nullptr, nullptr, nullptr);
      if (s != 0) return s;
      return take(kOk);
    }
    case 3: {
      if ((st = seek(ix, hi, true, &pos)) != 0) return st;
      if ((st = step_back(&pos)) != 0) return st;
      if (pos.leaf == 0) {
        before(lo);
        return kEndBackward;
      }
      return take(-1);
    }
    case 4: {
      if (cur.valid && cur.on && cur.version == version_)
        pos = cur.pos;
      else if (cur.valid)
        st = seek(ix, cur.comp, false, &pos);
      else {
        std::memset(hi, 0xff, sizeof hi);
        st = seek(ix, hi, true, &pos);
      }
      if (st != 0) return st;
      if ((st = step_back(&pos)) != 0) return st;
      if (pos.leaf == 0) return kEndBackward;
      return take(kOk);
    }
    default:
      return kBadArgument;
  }
}

// Scans read the record of every key they step to, and key order is not
// the order of the record pages, so each record is a fresh memory load.
// The records of the keys ahead are requested early so those loads
// overlap: kFarAhead keys ahead the record's page head and first line,
// kNearAhead keys ahead (that line has arrived, so its length is known)
// the rest of it. Only pages already in memory are touched; nothing here
// reads the file or fails.
namespace {
constexpr int kFarAhead = 16;
constexpr int kNearAhead = 6;
// Asks for the cache line holding p. The empty asm statement keeps the
// compiler from taking the prefetching functions for pure ones (they only
// read) and dropping their calls.
inline void prefetch_line(const void* p) {
  __builtin_prefetch(p);
  asm volatile("" ::"r"(p));
}

// The leaf layout as walks read it: a sound leaf, and entry i's key with
// sequence (comp) and record number.
bool walk_leaf_ok(const char* leaf) { return leaf_ok(leaf); }
void walk_entry(const char* leaf, int i, char* comp, int32_t* rn) {
  node_comp(leaf, i, comp);
  *rn = static_cast<int32_t>(node_ref(leaf, i));
}
}  // namespace

int16_t KeyedFile::read_next(int ix, int max, KeyRecords& rows) {
  rows.clear();
  if (!index_ok(ix) || max < 1) return kBadArgument;
  Cursor& cur = cursors_[ix - 1];
  if (!cur.valid) cur.walked = 0;
  WalkScope scope(store_, cur.walked >= kShortWalk);
  cur.walked += max;
  Pos pos;
  int16_t st = 0;
  // The first step as rf_find_next takes it.
  if (cur.valid && cur.on && cur.version == version_) {
    pos = cur.pos;
    st = step_forward(&pos);
  } else if (cur.valid) {
    st = seek(ix, cur.comp, cur.on, &pos);
  } else {
    char zero[kCompositeBytes] = {};
    st = seek(ix, zero, false, &pos);
  }
  if (st != 0) return st;
  // Keys are taken a chunk at a time, each leaf's layout checked once and
  // its keys written straight into the rows: the first line of each record
  // (slotted pages: the page head and the slot's directory word) is asked
  // for from memory while the chunk's keys are gathered, the rest of it
  // some rows before it is copied out. Cached pages stay where they are
  // for the whole call (nothing is dropped before it returns), so the
  // pointers taken here hold until the copying, which reads a cached record
  // page through them: such pages are not marked used again for the
  // cache's clock (as the leaves a walk leaves are cooled), so a long walk
  // does not keep its record pages ahead of the pages finds come back to.
  constexpr int kChunk = 128;
  constexpr int kRestAhead = 16;
  const bool slotted = h_.packed();
  Pos at[kChunk];
  const char* leaves[kChunk];
  int32_t rns[kChunk];
  const char* pages[kChunk];  // slotted record pages in memory (nullptr: not cached)
  // The row the position ends on.
  bool have_last = false;
  const char* last_leaf = nullptr;
  int32_t last_rn = 0;
  Pos last_pos;
  auto keep_last = [&](int i) {
    have_last = true;
    last_leaf = leaves[i];
    last_rn = rns[i];
    last_pos = at[i];
  };
  auto prefetch_head = [&](int i) {
    if (!slotted) {
      prefetch_record(rns[i], false);
      return;
    }
    pages[i] = nullptr;
    if (rns[i] < kFirstDataRecord) return;
    uint64_t rel = static_cast<uint64_t>(rns[i] - kFirstDataRecord);
    uint64_t pno = rel / kSlottedPerPage + 1;
    if (pno >= h_.page_count) return;
    const char* p = store_.peek(static_cast<uint32_t>(pno));
    if (!p) return;
    pages[i] = p;
    prefetch_line(p);
    prefetch_line(slotted_dir_word(p, static_cast<int>(rel % kSlottedPerPage)));
  };
  auto prefetch_rest = [&](int i) {
    if (!slotted) {
      prefetch_record(rns[i], true);
      return;
    }
    const char* p = pages[i];
    if (!p) return;
    int off = slotted_dir_offset(slotted_dir_word(p, static_cast<int>((rns[i] - kFirstDataRecord) % kSlottedPerPage)));
    if (off < static_cast<int>(kSlotDir)) return;
    const char* first = p + off;
    const char* last = first + std::min(body_hint_, static_cast<int>(kPageLsnOffset) - 1 - off);
    for (const char* a = first; a < last; a += 64) prefetch_line(a);
    prefetch_line(last);
  };
  int16_t failure = 0;
  bool ended = false;
  while (rows.count < max && !ended && failure == 0) {
    int room = std::min(kChunk, max - rows.count);
    size_t key_base = static_cast<size_t>(rows.count) * kKeyWidthBytes;
    rows.keys.resize(key_base + static_cast<size_t>(room) * kKeyWidthBytes);
    char* keys = rows.keys.data() + key_base;
    int n = 0;
    while (n < room) {
      if (pos.leaf == 0) {
        ended = true;
        break;
      }
      const char* leaf = store_.page(pos.leaf, &st);
      if (!leaf) {
        message_ = store_.error();
        failure = st;
        break;
      }
      if (!walk_leaf_ok(leaf)) {
        failure = damaged("leaf chain is broken");
        break;
      }
      int count = count_of(leaf);
      if (pos.slot >= count) {
        ended = true;
        break;
      }
      LeafReader entries(leaf);
      for (; pos.slot < count && n < room; ++pos.slot, ++n) {
        entries.key(pos.slot, keys + static_cast<size_t>(n) * kKeyWidthBytes);
        rns[n] = static_cast<int32_t>(entries.ref(pos.slot));
        at[n] = pos;
        leaves[n] = leaf;
        prefetch_head(n);
      }
      // On to the next leaf only when more keys are wanted.
      if (pos.slot >= count && n < room && (st = normalize(&pos)) != 0) {
        failure = st;
        break;
      }
    }
    for (int i = 0; i < std::min(n, kRestAhead); ++i) prefetch_rest(i);
    int took = 0;
    for (; took < n; ++took) {
      if (took + kRestAhead < n) prefetch_rest(took + kRestAhead);
      if ((st = append_record(rns[took], rows.data, slotted ? pages[took] : nullptr)) != 0) {
        // A key whose record cannot be read ends the rows before it; alone,
        // the position stands on it, as rf_find_next would leave it.
        if (rows.count == 0) keep_last(took);
        failure = st;
        ended = true;
        break;
      }
      rows.numbers.push_back(rns[took]);
      rows.ends.push_back(static_cast<uint32_t>(rows.data.size()));
      ++rows.count;
    }
    if (took > 0) keep_last(took - 1);
    rows.keys.resize(static_cast<size_t>(rows.count) * kKeyWidthBytes);
  }
  if (!have_last) return failure != 0 ? failure : int16_t{kEndForward};
  char last_comp[kCompositeBytes];
  node_comp(last_leaf, last_pos.slot, last_comp);
  set_cursor_on(ix, last_comp, last_rn);
  cur.pos = last_pos;
  cur.version = version_;
  cur.streaming = false;
  return rows.count > 0 ? int16_t{kOk} : failure;
}

int32_t KeyedFile::record_ahead(const Pos& pos, int ahead) const {
  const char* leaf = store_.peek(pos.leaf);
  if (!leaf || !walk_leaf_ok(leaf)) return 0;
  int n = count_of(leaf);
  int i = pos.slot + ahead;
  char comp[kCompositeBytes];
  int32_t rn = 0;
  if (i < n) {
    walk_entry(leaf, i, comp, &rn);
    return rn;
  }
  uint32_t next = next_of(leaf);
  if (next == 0 || next >= h_.page_count) return 0;
  const char* q = store_.peek(next);
  if (!q || !walk_leaf_ok(q) || i - n >= count_of(q)) return 0;
  walk_entry(q, i - n, comp, &rn);
  return rn;
}

// The slot of record rn of a format 1 file when its page is in memory
// (nullptr otherwise), found from the number alone: the page's contents
// are not looked at.
const char* KeyedFile::cached_record(int32_t rn, const char** page) const {
  if (rn < kFirstDataRecord || h_.packed()) return nullptr;
  uint64_t rel = static_cast<uint64_t>(rn - kFirstDataRecord);
  uint64_t pno = rel / kSlotsPerPage + 1;
  if (pno >= h_.page_count) return nullptr;
  const char* p = store_.peek(static_cast<uint32_t>(pno));
  if (!p) return nullptr;
  *page = p;
  return p + kRecHead + (rel % kSlotsPerPage) * kSlotBytes;
}

void KeyedFile::prefetch_ahead(const Pos& pos, bool start) {
  auto ask = [&](int ahead, bool rest) {
    int32_t rn = record_ahead(pos, ahead);
    if (rn != 0) prefetch_record(rn, rest);
  };
  if (start) {
    for (int k = 1; k <= kFarAhead; ++k) ask(k, false);
    return;
  }
  ask(kFarAhead, false);
  ask(kNearAhead, true);
}

// Asks for record rn from memory when its page is cached: its page head
// and first line, or (rest, once that line has come) the lines after it.
void KeyedFile::prefetch_record(int32_t rn, bool rest) const {
  if (!h_.packed()) {
    const char* page;
    const char* slot = cached_record(rn, &page);
    if (!slot) return;
    if (!rest) {
      prefetch_line(page);
      prefetch_line(slot);
      return;
    }
    int last = static_cast<uint8_t>(slot[0]);  // the record's last byte is slot[last]
    for (int off = 64; off < last; off += 64) prefetch_line(slot + off);
    prefetch_line(slot + last);
    return;
  }
  // Slotted pages: first the head and the slot's directory word, then the
  // body the word points to (its length is not known yet: two lines, more
  // for files of longer records).
  if (rn < kFirstDataRecord) return;
  uint64_t rel = static_cast<uint64_t>(rn - kFirstDataRecord);
  uint64_t pno = rel / kSlottedPerPage + 1;  // per_page() of a slotted file, as a constant
  if (pno >= h_.page_count) return;
  const char* p = store_.peek(static_cast<uint32_t>(pno));
  if (!p) return;
  const char* word = slotted_dir_word(p, static_cast<int>(rel % kSlottedPerPage));
  if (!rest) {
    prefetch_line(p);
    prefetch_line(word);
    return;
  }
  int off = slotted_dir_offset(word);
  if (off < 16) return;
  const char* first = p + off;
  const char* last = first + std::min(body_hint_, static_cast<int>(kPageSize) - 1 - off);
  for (const char* a = first; a < last; a += 64) prefetch_line(a);
  prefetch_line(last);
}

// Appends record rn to out, as read() would return it. `cached`: rn's
// slotted page as the store holds it, when the caller has it (walks).
int16_t KeyedFile::append_record(int32_t rn, std::string& out, const char* cached) {
  if (h_.packed()) {
    // A plain record is copied from its page; anything else (a forward, a
    // missing record, damage) takes the careful reading, which gives the
    // status and message.
    if (rn >= kFirstDataRecord) {
      uint64_t rel = static_cast<uint64_t>(rn - kFirstDataRecord);
      uint64_t pno = rel / kSlottedPerPage + 1;
      int16_t st = 0;
      const char* p = cached ? cached : pno < h_.page_count ? store_.page(static_cast<uint32_t>(pno), &st) : nullptr;
      int len = 0;
      const char* chars = p ? slotted_plain_record(p, static_cast<int>(rel % kSlottedPerPage), &len) : nullptr;
      if (chars) {
        out.append(chars, static_cast<size_t>(len));
        body_hint_ = len;
        return 0;
      }
    }
    int16_t st = record_get(rn, scratch_record_);
    if (st == 0) {
      out.append(scratch_record_);
      body_hint_ = static_cast<int>(scratch_record_.size());
    }
    return st;
  }
  char* slot;
  int16_t st = record_slot(rn, false, &slot);
  if (st != 0) return st;
  size_t len = static_cast<uint8_t>(slot[0]);
  // Hides the bound of len from the compiler, which would otherwise copy
  // with an inline string instruction that is slow for short runs.
  asm("" : "+r"(len));
  out.append(slot + 1, len);
  return 0;
}

int16_t KeyedFile::alloc_page(uint32_t* pno, char** data) {
  int16_t st = 0;
  if (h_.free_head != 0) {
    uint32_t p = h_.free_head;
    const char* f = store_.page(p, &st);
    if (!f) {
      message_ = store_.error();
      return st;
    }
    if (kind_of(f) != kPageFree || next_of(f) >= h_.page_count) return damaged("free list is broken");
    h_.free_head = next_of(f);
    *pno = p;
  } else {
    if (h_.page_count >= (1u << 29)) return kFull;
    *pno = h_.page_count++;
  }
  *data = store_.fresh_page(*pno);
  return 0;
}

int16_t KeyedFile::free_page(uint32_t pno) {
  int16_t st = 0;
  char* p = store_.page_for_write(pno, &st);
  if (!p) {
    message_ = store_.error();
    return st;
  }
  std::memset(p, 0, kPageBody);
  p[0] = static_cast<char>(kPageFree);
  put32(p + 4, h_.free_head);
  h_.free_head = pno;
  return 0;
}

int16_t KeyedFile::insert(int ix, const char* ent) {
  int16_t st = 0;
  ++version_;
  bool packed = h_.packed();
  uint32_t root = h_.roots[ix - 1];
  if (root == 0) {
    uint32_t pno;
    char* p;
    if ((st = alloc_page(&pno, &p)) != 0) return st;
    p[1] = static_cast<char>(ix);
    node_pack(p, packed, true, ent, 1);
    h_.roots[ix - 1] = pno;
    return 0;
  }
  std::vector<std::pair<uint32_t, int>> path;
  uint32_t pno = root;
  for (int depth = 0;; ++depth) {
    if (depth > kMaxDepth) return damaged("index " + std::to_string(ix) + " is too deep");
    const char* p = node(pno, ix, &st);
    if (!p) return st;
    if (node_is_leaf(p)) break;
    int i = child_slot(p, ent);
    path.emplace_back(pno, i);
    pno = node_ref(p, i);
  }
  // Entries waiting to go into node pno at pos: the new entry, or the
  // separators of the one or two nodes a split below added.
  char fresh[2 * kEntryBytes];
  int nfresh = 1;
  std::memcpy(fresh, ent, kEntryBytes);
  int pos = -1;
  static thread_local std::vector<char> all;
  for (;;) {
    char* p = node_w(pno, &st);
    if (!p) return st;
    int n = count_of(p);
    bool leaf = node_is_leaf(p);
    if (pos < 0) pos = bound(p, 0, n, fresh, false);
    if (nfresh == 1 && node_try_insert(p, pos, fresh)) return 0;
    // The node's entries in order with the fresh ones, laid out again in
    // this node (wider entries) or shared out over two or three.
    int total = n + nfresh;
    all.resize(static_cast<size_t>(total) * kEntryBytes);
    char* t = all.data();
    node_unpack(p, t);
    std::memmove(t + (pos + nfresh) * kEntryBytes, t + pos * kEntryBytes, (n - pos) * kEntryBytes);
    std::memcpy(t + pos * kEntryBytes, fresh, nfresh * kEntryBytes);
    if (node_fits(packed, t, total)) {
      node_pack(p, packed, leaf, t, total);
      return 0;
    }
    // Appending at the right edge (sequential adds) leaves the left node full.
    bool right_edge = pos == n && (!leaf || next_of(p) == 0);
    int starts[4];
    int pieces = node_plan(packed, t, total, right_edge ? n : total / 2, pos, nfresh, starts);
    if (pieces == 0) return damaged("index " + std::to_string(ix) + " cannot hold its keys");
    starts[pieces] = total;
    uint32_t pages[3] = {pno, 0, 0};
    char* data[3] = {p, nullptr, nullptr};
    for (int j = 1; j < pieces; ++j) {
      if ((st = alloc_page(&pages[j], &data[j])) != 0) return st;
      data[j][1] = static_cast<char>(ix);
    }
    if (leaf) {
      uint32_t prev = prev_of(p), next = next_of(p);
      for (int j = 0; j < pieces; ++j) {
        put32(data[j] + 4, j + 1 < pieces ? pages[j + 1] : next);
        put32(data[j] + 8, j > 0 ? pages[j - 1] : prev);
      }
      if (next != 0) {
        char* q = node_w(next, &st);
        if (!q) return st;
        put32(q + 8, pages[pieces - 1]);
      }
    }
    for (int j = 0; j < pieces; ++j)
      node_pack(data[j], packed, leaf, t + starts[j] * kEntryBytes, starts[j + 1] - starts[j]);
    nfresh = pieces - 1;
    for (int j = 1; j < pieces; ++j) {
      char* sep = fresh + (j - 1) * kEntryBytes;
      std::memcpy(sep, t + starts[j] * kEntryBytes, kCompositeBytes);
      put32(sep + kCompositeBytes, pages[j]);
    }
    if (path.empty()) {
      char top[3 * kEntryBytes];
      std::memcpy(top, t, kCompositeBytes);
      put32(top + kCompositeBytes, pno);
      std::memcpy(top + kEntryBytes, fresh, nfresh * kEntryBytes);
      uint32_t nr;
      char* q;
      if ((st = alloc_page(&nr, &q)) != 0) return st;
      q[1] = static_cast<char>(ix);
      node_pack(q, packed, false, top, pieces);
      h_.roots[ix - 1] = nr;
      return 0;
    }
    pno = path.back().first;
    pos = path.back().second + 1;
    path.pop_back();
  }
}

int16_t KeyedFile::erase(int ix, const char* comp) {
  int16_t st = 0;
  ++version_;
  std::vector<std::pair<uint32_t, int>> path;
  uint32_t pno = h_.roots[ix - 1];
  if (pno == 0) return damaged("index " + std::to_string(ix) + " lost a key");
  for (int depth = 0;; ++depth) {
    if (depth > kMaxDepth) return damaged("index " + std::to_string(ix) + " is too deep");
    const char* p = node(pno, ix, &st);
    if (!p) return st;
    if (node_is_leaf(p)) break;
    int i = child_slot(p, comp);
    path.emplace_back(pno, i);
    pno = node_ref(p, i);
  }
  char* p = node_w(pno, &st);
  if (!p) return st;
  int n = count_of(p);
  int pos = bound(p, 0, n, comp, false);
  char got[kCompositeBytes];
  if (pos < n) node_comp(p, pos, got);
  if (pos >= n || cmp(got, comp) != 0) return damaged("index " + std::to_string(ix) + " lost a key");
  node_remove(p, pos);
  if (n - 1 > 0) return 0;
  // The leaf is empty: unlink it, then remove it from its parents.
  uint32_t next = next_of(p), prev = prev_of(p);
  if (next) {
    char* q = node_w(next, &st);
    if (!q) return st;
    put32(q + 8, prev);
  }
  if (prev) {
    char* q = node_w(prev, &st);
    if (!q) return st;
    put32(q + 4, next);
  }
  if ((st = free_page(pno)) != 0) return st;
  while (!path.empty()) {
    auto [ppno, i] = path.back();
    path.pop_back();
    char* q = node_w(ppno, &st);
    if (!q) return st;
    int m = count_of(q);
    node_remove(q, i);
    if (m - 1 > 0) break;
    if ((st = free_page(ppno)) != 0) return st;
    if (path.empty()) {
      h_.roots[ix - 1] = 0;
      return 0;
    }
  }
  if (path.empty() && h_.roots[ix - 1] == pno) {
    h_.roots[ix - 1] = 0;
    return 0;
  }
  // A root with a single child gives way to the child.
  for (int guard = 0; guard < kMaxDepth; ++guard) {
    uint32_t r = h_.roots[ix - 1];
    const char* q = node(r, ix, &st);
    if (!q) return st;
    if (node_is_leaf(q) || count_of(q) != 1) break;
    uint32_t child = node_ref(q, 0);
    if ((st = free_page(r)) != 0) return st;
    h_.roots[ix - 1] = child;
  }
  return 0;
}

int16_t KeyedFile::set_cursor_on(int ix, const char* comp, int32_t rn) {
  Cursor& c = cursors_[ix - 1];
  c.valid = true;
  c.on = true;
  std::memcpy(c.comp, comp, kCompositeBytes);
  position_rn_ = rn;
  return 0;
}

int16_t KeyedFile::add_key(int ix, const std::string& key, int32_t rn) {
  if (!index_ok(ix)) return kBadArgument;
  int16_t st = record_find(rn);
  if (st != 0) return st;
  if ((h_.used_bytes + kKeyCharge + kBlock - 1) / kBlock > h_.capacity) return kFull;
  char ent[kEntryBytes];
  std::memcpy(ent, key.data(), kKeyWidthBytes);
  put_be64(ent + kKeyWidthBytes, h_.next_seq);
  put32(ent + kCompositeBytes, static_cast<uint32_t>(rn));
  if ((st = insert(ix, ent)) != 0) return st;
  ++h_.next_seq;
  ++h_.key_counts[ix - 1];
  h_.used_bytes += kKeyCharge;
  put_header();
  return set_cursor_on(ix, ent, rn);
}

int16_t KeyedFile::add_record(int ix, const std::string& key, const std::string& rec, int32_t& rn) {
  if (!index_ok(ix) || rec.size() > kMaxRecordLength) return kBadArgument;
  uint64_t need = h_.used_bytes + rec.size() + kRecordOverhead + kKeyCharge;
  if ((need + kBlock - 1) / kBlock > h_.capacity) return kFull;
  int16_t st = record_new(rec, &rn);
  if (st != 0) return st;
  ++h_.records;
  h_.used_bytes += rec.size() + kRecordOverhead;
  char ent[kEntryBytes];
  std::memcpy(ent, key.data(), kKeyWidthBytes);
  put_be64(ent + kKeyWidthBytes, h_.next_seq);
  put32(ent + kCompositeBytes, static_cast<uint32_t>(rn));
  if ((st = insert(ix, ent)) != 0) return st;
  ++h_.next_seq;
  ++h_.key_counts[ix - 1];
  h_.used_bytes += kKeyCharge;
  put_header();
  return set_cursor_on(ix, ent, rn);
}

int16_t KeyedFile::delete_key(int ix, int kl, const std::string& key, int32_t rn) {
  if (!index_ok(ix)) return kBadArgument;
  char lo[kCompositeBytes] = {};
  std::memcpy(lo, key.data(), kl);
  Pos pos;
  int16_t st = seek(ix, lo, false, &pos);
  if (st != 0) return st;
  for (uint64_t guard = 0; guard <= h_.key_counts[ix - 1]; ++guard) {
    std::string found;
    int32_t frn = 0;
    char comp[kCompositeBytes];
    st = entry_at(pos, &found, nullptr, &frn, comp);
    if (st == kEndForward) break;
    if (st != 0) return st;
    if (std::memcmp(found.data(), key.data(), kl) != 0) break;
    if (rn == 0 || frn == rn) {
      if ((st = erase(ix, comp)) != 0) return st;
      --h_.key_counts[ix - 1];
      h_.used_bytes -= std::min<uint64_t>(kKeyCharge, h_.used_bytes - 2 * kBlock);
      put_header();
      Cursor& c = cursors_[ix - 1];
      c.valid = true;
      c.on = false;
      std::memcpy(c.comp, comp, kCompositeBytes);
      position_rn_ = 0;
      return 0;
    }
    if ((st = step_forward(&pos)) != 0) return st;
  }
  return kNoRecord;
}

int16_t KeyedFile::read(int32_t rn, std::string& rec) {
  if (rn == kHeaderRecord) {
    header_block(rec);
    return 0;
  }
  if (rn == kControlRecord) return read_control(rec);
  WalkScope scope(store_, rn == walk_rn_ && rn != 0);
  walk_rn_ = 0;
  return record_get(rn, rec);
}

int16_t KeyedFile::write(int32_t rn, const std::string& rec) {
  if (rn == kHeaderRecord) return kBadArgument;
  if (rn == kControlRecord) return write_control(rec);
  if (rec.size() > kMaxRecordLength) return kBadArgument;
  int old = 0;
  int16_t st = record_put(rn, rec, &old);
  if (st != 0) return st;
  ++writes_;
  if (rec.size() != static_cast<size_t>(old)) {
    h_.used_bytes = h_.used_bytes + rec.size() - old;
    put_header();
  }
  return 0;
}

void KeyedFile::header_block(std::string& hdr) const {
  hdr.assign(kBlock, '\0');
  encode_header(h_, hdr.data());
}

int16_t KeyedFile::read_control(std::string& block) {
  int16_t st = 0;
  const char* p = store_.page(0, &st);
  if (!p) {
    message_ = store_.error();
    return st;
  }
  block.assign(p + kBlock, kBlock);
  return 0;
}

int16_t KeyedFile::write_control(const std::string& block) {
  int16_t st = 0;
  char* p = store_.page_for_write(0, &st);
  if (!p) {
    message_ = store_.error();
    return st;
  }
  ++writes_;
  std::string b = block.substr(0, kBlock);
  b.resize(kBlock, ' ');
  std::memcpy(p + kBlock, b.data(), kBlock);
  encode_header(h_, p);
  return 0;
}

// ---------------------------------------------------------------------------
// Structural check.

namespace {
enum Owner : uint8_t { kUnseen = 0, kOwnedNode, kOwnedRecords, kOwnedFree };
}

void KeyedFile::check_tree(int ix, CheckReport& report, std::vector<uint8_t>& owner) {
  auto fault = [&](const std::string& s) { report.faults.push_back("index " + std::to_string(ix) + ": " + s); };
  uint32_t root = h_.roots[ix - 1];
  uint64_t keys = 0;
  if (root == 0) {
    if (h_.key_counts[ix - 1] != 0) fault("no root but " + std::to_string(h_.key_counts[ix - 1]) + " keys counted");
    return;
  }
  struct Item {
    uint32_t pno;
    int depth;
    std::string lo;  // entries must be >= lo ("" = none)
    std::string hi;  // and < hi ("" = none)
  };
  std::vector<Item> stack{{root, 0, "", ""}};
  // Each leaf's chain pointers as the walk found them, in key order: the
  // chain is checked from these, so the leaves need not stay in memory nor
  // be read a second time.
  struct LeafLinks {
    uint32_t pno, prev, next;
  };
  std::vector<LeafLinks> leaves;
  int leaf_depth = -1;
  while (!stack.empty()) {
    // Each leaf reads up to a page of records per key: keep within budget
    // at every node (trim only compares a count while under it).
    store_.trim(check_budget_);
    Item it = stack.back();
    stack.pop_back();
    if (it.pno == 0 || it.pno >= h_.page_count) {
      fault("pointer to page " + std::to_string(it.pno) + " outside the file");
      continue;
    }
    if (owner[it.pno] != kUnseen) {
      fault("page " + std::to_string(it.pno) + " is reached twice");
      continue;
    }
    owner[it.pno] = kOwnedNode;
    int16_t st = 0;
    const char* p = store_.page(it.pno, &st);
    if (!p) {
      fault("page " + std::to_string(it.pno) + " fails its check");
      continue;
    }
    int n = count_of(p);
    if (!node_shape_ok(p) || static_cast<uint8_t>(p[1]) != ix || n < 1) {
      fault("page " + std::to_string(it.pno) + " is not a valid node");
      continue;
    }
    if (node_is_packed(p) != h_.packed()) {
      fault("page " + std::to_string(it.pno) + " has the node layout of another format");
      continue;
    }
    if (it.depth > kMaxDepth) {
      fault("tree too deep");
      continue;
    }
    bool leaf = node_is_leaf(p);
    std::vector<char> comps(static_cast<size_t>(n) * kCompositeBytes);
    for (int i = 0; i < n; ++i) node_comp(p, i, comps.data() + i * kCompositeBytes);
    auto entry = [&](const char*, int i) { return comps.data() + i * kCompositeBytes; };
    for (int i = 0; i < n; ++i) {
      const char* e = entry(p, i);
      // An internal node's entry 0 key is never compared (it may lag
      // behind keys added below it), so order starts at entry 1 there.
      if (i > (leaf ? 0 : 1) && cmp(entry(p, i - 1), e) >= 0)
        fault("page " + std::to_string(it.pno) + " is out of order");
      bool check_lo = leaf || i > 0;
      if (check_lo && !it.lo.empty() && cmp(e, it.lo.data()) < 0)
        fault("page " + std::to_string(it.pno) + " holds a key below its range");
      if (!it.hi.empty() && cmp(e, it.hi.data()) >= 0)
        fault("page " + std::to_string(it.pno) + " holds a key above its range");
      if (leaf && get_be64(e + kKeyWidthBytes) >= h_.next_seq)
        fault("page " + std::to_string(it.pno) + " holds a key newer than the file");
    }
    if (leaf) {
      if (leaf_depth < 0) leaf_depth = it.depth;
      if (leaf_depth != it.depth) fault("leaves at different depths");
      leaves.push_back({it.pno, prev_of(p), next_of(p)});
      keys += n;
      for (int i = 0; i < n; ++i) {
        int32_t rn = static_cast<int32_t>(node_ref(p, i));
        if (record_find(rn) != 0)
          fault("key on page " + std::to_string(it.pno) + " points to missing record " + std::to_string(rn));
      }
    } else {
      // Children pushed right to left so leaves come out in key order.
      for (int i = n - 1; i >= 0; --i) {
        std::string lo = i == 0 ? it.lo : std::string(entry(p, i), kCompositeBytes);
        std::string hi = i + 1 < n ? std::string(entry(p, i + 1), kCompositeBytes) : it.hi;
        stack.push_back({node_ref(p, i), it.depth + 1, lo, hi});
      }
    }
  }
  for (size_t i = 0; i < leaves.size(); ++i) {
    uint32_t want_prev = i > 0 ? leaves[i - 1].pno : 0;
    uint32_t want_next = i + 1 < leaves.size() ? leaves[i + 1].pno : 0;
    if (leaves[i].prev != want_prev || leaves[i].next != want_next)
      fault("leaf chain broken at page " + std::to_string(leaves[i].pno));
  }
  if (keys != h_.key_counts[ix - 1])
    fault(std::to_string(keys) + " keys found, " + std::to_string(h_.key_counts[ix - 1]) + " counted");
  report.keys[ix - 1] = static_cast<int64_t>(keys);
}

void KeyedFile::check(CheckReport& report, size_t cache_bytes) {
  check_budget_ = cache_bytes;
  std::vector<uint8_t> owner(h_.page_count, kUnseen);
  uint64_t records = 0, used = 2 * kBlock;
  uint64_t census = 0;
  // Record pages first, so index checks can find records.
  for (uint32_t pno = 1; pno < h_.page_count; ++pno) {
    // Forwards read other record pages: keep within budget at every page.
    store_.trim(check_budget_);
    int16_t st = 0;
    const char* p = store_.page(pno, &st);
    if (p) census ^= page_mark(pno, page_lsn(p));
    if (!p) {
      report.faults.push_back("page " + std::to_string(pno) + " fails its check");
      owner[pno] = kOwnedFree;  // reported once
      continue;
    }
    if (kind_of(p) == kPageRecords || kind_of(p) == kPageSlotted) {
      owner[pno] = kOwnedRecords;
      check_record_page(pno, p, report, &records, &used);
    }
  }
  {
    // Every page's commit number against the census in page 0: a page in
    // an older image (restored, or a write that never reached the disk)
    // or from another file shows here even though its hash holds.
    int16_t st = 0;
    const char* p0 = store_.page(0, &st);
    if (p0 && get64(p0 + kCensusOffset) != census)
      report.faults.push_back("a page holds an older or foreign image (the page census does not match)");
  }
  if (records != h_.records)
    report.faults.push_back(std::to_string(records) + " records found, " + std::to_string(h_.records) + " counted");
  report.records = static_cast<int64_t>(records);
  if (h_.record_page != 0 && owner[h_.record_page] != kOwnedRecords)
    report.faults.push_back("current record page is not a record page");
  for (int ix = 1; ix <= kMaxIndexes; ++ix) {
    check_tree(ix, report, owner);
    used += uint64_t{h_.key_counts[ix - 1]} * kKeyCharge;
  }
  uint32_t f = h_.free_head;
  for (uint64_t guard = 0; f != 0; ++guard) {
    if (f >= h_.page_count || guard > h_.page_count) {
      report.faults.push_back("free list leaves the file or loops");
      break;
    }
    if (owner[f] != kUnseen) {
      report.faults.push_back("free page " + std::to_string(f) + " is also in use");
      break;
    }
    owner[f] = kOwnedFree;
    int16_t st = 0;
    const char* p = store_.page(f, &st);
    if (!p || kind_of(p) != kPageFree) {
      report.faults.push_back("page " + std::to_string(f) + " on the free list is not free");
      break;
    }
    f = next_of(p);
  }
  for (uint32_t pno = 1; pno < h_.page_count; ++pno)
    if (owner[pno] == kUnseen) report.faults.push_back("page " + std::to_string(pno) + " is lost");
  if (used != h_.used_bytes)
    report.faults.push_back("usage is " + std::to_string(used) + " bytes, " + std::to_string(h_.used_bytes) +
                            " counted");
}

}  // namespace desk::recfile
