// Index node layouts: the fixed 38-byte entries of format 1 and the packed
// entries of format 2. The only code that knows where an entry's fields lie.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "services/recfile/disk_format.h"

namespace desk::recfile {

// Outside the node an entry is always "full": 26-byte key, 8-byte
// big-endian sequence (together the composite, compared as bytes), 4-byte
// reference (record number in a leaf, child page in an internal node).
//
// Format 1 nodes (kinds 2 and 3) store full entries. Format 2 nodes (kinds
// 6 and 7) store, after the 16-byte head, the prefix every key of the node
// shares, then fixed-width entries: the key bytes after the prefix up to
// the node's longest key without trailing blanks (the rest of each key is
// blanks), then the sequence big-endian and the reference low byte first,
// each in as few bytes as the node's largest value needs. The head's bytes
// 12-15 give the widths: prefix, key part, sequence, reference (all zero in
// format 1). Entries of a node share one width, so a node is searched by
// entry number; a key that does not fit the node's widths re-lays the node.
struct NodeShape {
  int plen = 0;   // prefix bytes, at kNodeHead
  int kw = kKeyWidthBytes;  // key bytes per entry after the prefix
  int sw = 8;     // sequence bytes
  int rw = 4;     // reference bytes
  int width = kEntryBytes;
  int base = kNodeHead;  // first entry
};

inline bool node_kind_leaf(uint8_t k) { return k == kPageLeaf || k == kPageLeafPacked; }
inline bool node_kind_any(uint8_t k) {
  return k == kPageLeaf || k == kPageInternal || k == kPageLeafPacked || k == kPageInternalPacked;
}
inline bool node_is_leaf(const char* p) { return node_kind_leaf(static_cast<uint8_t>(p[0])); }
inline bool node_is_packed(const char* p) {
  return static_cast<uint8_t>(p[0]) == kPageLeafPacked || static_cast<uint8_t>(p[0]) == kPageInternalPacked;
}
inline int node_count(const char* p) { return get16(p + 2); }

inline NodeShape node_shape(const char* p) {
  NodeShape s;
  if (!node_is_packed(p)) return s;
  s.plen = static_cast<uint8_t>(p[12]);
  s.kw = static_cast<uint8_t>(p[13]);
  s.sw = static_cast<uint8_t>(p[14]);
  s.rw = static_cast<uint8_t>(p[15]);
  s.width = s.kw + s.sw + s.rw;
  s.base = kNodeHead + s.plen;
  return s;
}

// The node's kind and widths are possible and its count entries lie within
// the page (the count itself may be 0).
bool node_shape_ok(const char* p);

// Reference and composite of entry i (i < count, shape checked).
inline uint32_t node_ref(const char* p, int i) {
  if (!node_is_packed(p)) return get32(p + kNodeHead + i * kEntryBytes + kCompositeBytes);
  NodeShape s = node_shape(p);
  const char* e = p + s.base + i * s.width + s.kw + s.sw;
  uint32_t v = 0;
  for (int b = s.rw - 1; b >= 0; --b) v = (v << 8) | static_cast<uint8_t>(e[b]);
  return v;
}
void node_comp(const char* p, int i, char* comp);

// The entries of one leaf read in a row (walks): the node's widths are
// taken once, and each key is laid out as its 26 characters by blending
// the entry's key bytes over the node's prefix followed by blanks, a few
// word operations instead of copies of varying length. The node's layout
// must have been checked (node_shape_ok).
class LeafReader {
 public:
  explicit LeafReader(const char* p);
  // Entry i's key, 26 characters, into out (i < count).
  void key(int i, char* out) const {
    if (i >= blend_rows_) return slow_key(i, out);
    const char* src = e0_ + i * width_ - plen_;
    for (int k = 0; k < 4; ++k) {
      uint64_t v;
      std::memcpy(&v, src + kWordAt[k], 8);
      v = (v & mask_[k]) | (tmpl_[k] & ~mask_[k]);
      std::memcpy(out + kWordAt[k], &v, 8);
    }
  }
  // Entry i's reference (i < count).
  uint32_t ref(int i) const {
    return get32(e0_ + i * width_ + ref_at_) & ref_mask_;
  }

 private:
  // Four words cover the 26 characters (the last two overlap).
  static constexpr int kWordAt[4] = {0, 8, 16, 18};
  void slow_key(int i, char* out) const;

  const char* p_;
  const char* e0_;  // entry 0
  int width_, plen_, ref_at_;
  uint32_t ref_mask_;
  // Entries below this read their 26-character window inside the page.
  int blend_rows_;
  uint64_t tmpl_[4], mask_[4];  // prefix and blanks; where the entry's bytes go
};
void node_set_ref(char* p, int i, uint32_t ref);

// First i in [lo, n) whose entry is > comp (after_equal) or >= comp.
int node_bound(const char* p, int lo, int n, const char* comp, bool after_equal);

// Changing a node. Bytes 1 and 4-11 (index, leaf chain) are kept.
// Inserts a full entry at pos when it fits the node's present widths and
// room; false (node unchanged) otherwise.
bool node_try_insert(char* p, int pos, const char* ent);
void node_remove(char* p, int pos);
// All entries, full, into out (count x kEntryBytes).
void node_unpack(const char* p, char* out);
// Whether n full entries (in order) fit one node of the format.
bool node_fits(bool packed, const char* ents, int n);
// Lays n full entries (that fit) into p as a leaf or internal node.
void node_pack(char* p, bool packed, bool leaf, const char* ents, int n);

// Filling nodes in key order, one entry at a time (an index built bottom
// up): whether the next entry still fits the node being filled, and the
// node laid out when it is done.
class NodeFill {
 public:
  explicit NodeFill(bool packed) : packed_(packed) {}
  // Whether ent, after the entries taken, still fits one node (always
  // true for the first).
  bool fits(const char* ent) const;
  void take(const char* ent);  // after fits(ent)
  int count() const { return n_; }
  // Lays the entries taken into p (a whole page body) as a node of index
  // ix; a leaf gets its chain (0 = none).
  void pack(char* p, int ix, bool leaf, uint32_t next = 0, uint32_t prev = 0) const;
  void clear();

 private:
  bool packed_;
  int n_ = 0;
  std::vector<char> ents_;  // n_ full entries
  // What the entries need of a packed node (as node_fits measures them).
  int lcp_ = kKeyWidthBytes;
  int sig_ = 0;
  uint64_t seq_ = 0;
  uint32_t ref_ = 0;
};

// How n full entries that do not fit one node are shared out: fills
// starts[0..pieces) with each piece's first entry number (starts[0] = 0) and
// returns the number of pieces (2 or 3), or 0 when no sharing fits (damage).
// `target` is the preferred first entry of the second piece; the entries
// just inserted are [fresh, fresh + fresh_count), which a third piece keeps
// apart when two pieces cannot hold the widths they bring.
int node_plan(bool packed, const char* ents, int n, int target, int fresh, int fresh_count, int* starts);

}  // namespace desk::recfile
