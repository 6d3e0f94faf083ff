// Index node layouts: reading, searching, inserting into and laying out the
// entries of format 1 (fixed) and format 2 (packed) nodes.
#include "services/recfile/node_format.h"

#include <algorithm>
#include <vector>

namespace desk::recfile {
namespace {

// Converts between full entries and the bytes of an index node. Readers take a NodeShape, from the
// head or the fixed defaults, and find entry i at base + i * width. node_try_insert edits in place
// while the present widths hold the entry; when it returns false, the entries can be unpacked and
// laid out anew with node_pack, or shared out by node_plan. Span does the measuring for node_fits,
// NodeFill, node_plan and node_pack, so a run judged to fit is laid out with the same widths.
constexpr int kRoom = static_cast<int>(kPageLsnOffset);  // entries end before the page's LSN

// Zero still takes one byte, 255 takes one and 256 takes two. The limit of 8 is tested before the
// shift, since shifting a 64-bit value by 64 is undefined.
int bytes_for(uint64_t v) {
  int b = 1;
  while (b < 8 && (v >> (8 * b)) != 0) ++b;
  return b;
}

// Key length without trailing blanks.
int significant(const char* key) {
  int n = kKeyWidthBytes;
  while (n > 0 && key[n - 1] == ' ') --n;
  return n;
}

int common_prefix(const char* a, const char* b) {
  int i = 0;
  while (i < static_cast<int>(kKeyWidthBytes) && a[i] == b[i]) ++i;
  return i;
}

// What a run of full entries needs of a packed node.
struct Span {
  int lcp = kKeyWidthBytes;
  int sig = 0;
  uint64_t seq = 0;
  uint32_t ref = 0;
  // One anchor is enough: the bytes each entry shares with it are shared by the whole run.
  void add(const char* anchor, const char* e) {
    lcp = std::min(lcp, common_prefix(anchor, e));
    sig = std::max(sig, significant(e));
    seq = std::max(seq, get_be64(e + kKeyWidthBytes));
    ref = std::max(ref, get32(e + kCompositeBytes));
  }
  NodeShape shape() const {
    NodeShape s;
    // Equal keys share their trailing blanks too, so lcp can exceed sig; taking the smaller keeps
    // kw from going negative. ABC1 and ABC27 give lcp 3 and sig 5, so plen 3 and kw 2.
    s.plen = std::min(lcp, sig);
    s.kw = sig - s.plen;
    s.sw = bytes_for(seq);
    s.rw = bytes_for(ref);
    s.width = s.kw + s.sw + s.rw;
    s.base = kNodeHead + s.plen;
    return s;
  }
};

bool shape_holds(const NodeShape& s, int n) { return s.base + n * s.width <= kRoom; }
bool fixed_holds(int n) { return kNodeHead + n * static_cast<int>(kEntryBytes) <= kRoom; }

void put_packed(char* slot, const NodeShape& s, const char* ent) {
  std::memcpy(slot, ent + s.plen, s.kw);
  uint64_t seq = get_be64(ent + kKeyWidthBytes);
  // Filled from the last byte back, which puts the high byte first. Bytes beyond sw are dropped,
  // so the shape must have been measured with this entry or checked against it.
  for (int b = s.sw - 1; b >= 0; --b) {
    slot[s.kw + b] = static_cast<char>(seq & 0xff);
    seq >>= 8;
  }
  uint32_t ref = get32(ent + kCompositeBytes);
  for (int b = 0; b < s.rw; ++b) slot[s.kw + s.sw + b] = static_cast<char>((ref >> (8 * b)) & 0xff);
}

uint64_t packed_seq(const char* slot, const NodeShape& s) {
  uint64_t v = 0;
  for (int b = 0; b < s.sw; ++b) v = (v << 8) | static_cast<uint8_t>(slot[s.kw + b]);
  return v;
}

// Sign of (blanks - tail) over n bytes.
int blanks_against(const char* tail, int n) {
  // The first byte that is not blank decides: above a blank, the blank-filled key sorts first
  // (-1); below it, the result is 1.
  for (int i = 0; i < n; ++i)
    if (tail[i] != ' ') return static_cast<uint8_t>(tail[i]) > ' ' ? -1 : 1;
  return 0;
}

}  // namespace

bool node_shape_ok(const char* p) {
  if (!node_kind_any(static_cast<uint8_t>(p[0]))) return false;
  NodeShape s = node_shape(p);
  if (node_is_packed(p)) {
    // node_comp fills 26 - plen - kw blanks, so that sum must not pass 26. At least one sequence
    // byte and one reference byte keep the width above zero, and LeafReader divides by it.
    if (s.plen + s.kw > static_cast<int>(kKeyWidthBytes) || s.sw < 1 || s.sw > 8 || s.rw < 1 || s.rw > 4) return false;
  } else if (p[12] || p[13] || p[14] || p[15]) {
    return false;
  }
  return shape_holds(s, node_count(p));
}

void node_comp(const char* p, int i, char* comp) {
  if (!node_is_packed(p)) {
    std::memcpy(comp, p + kNodeHead + i * kEntryBytes, kCompositeBytes);
    return;
  }
  NodeShape s = node_shape(p);
  const char* e = p + s.base + i * s.width;
  std::memcpy(comp, p + kNodeHead, s.plen);
  std::memcpy(comp + s.plen, e, s.kw);
  std::memset(comp + s.plen + s.kw, ' ', kKeyWidthBytes - s.plen - s.kw);
  put_be64(comp + kKeyWidthBytes, packed_seq(e, s));
}

LeafReader::LeafReader(const char* p) : p_(p) {
  NodeShape s = node_shape(p);
  e0_ = p + s.base;
  width_ = s.width;
  plen_ = s.plen;
  ref_at_ = s.kw + s.sw;
  // Two reference bytes give the mask 0xffff. Four are handled apart because shifting a 32-bit
  // value by 32 is undefined.
  ref_mask_ = s.rw >= 4 ? 0xffffffffu : (uint32_t{1} << (8 * s.rw)) - 1;
  // The window of entry i is [e0 + i * width - plen, + 26): its end must
  // lie within the page.
  int room = static_cast<int>(kPageSize) - static_cast<int>(kKeyWidthBytes) + s.plen - s.base;
  blend_rows_ = room < 0 ? 0 : room / s.width + 1;
  char tmpl[kKeyWidthBytes], mask[kKeyWidthBytes];
  std::memset(tmpl, ' ', sizeof tmpl);
  std::memcpy(tmpl, p + kNodeHead, s.plen);
  std::memset(mask, 0, sizeof mask);
  // With plen 3 and kw 2, key positions 3 and 4 come from the entry and the other 24 from the
  // template.
  std::memset(mask + s.plen, 0xff, s.kw);
  for (int k = 0; k < 4; ++k) {
    std::memcpy(&tmpl_[k], tmpl + kWordAt[k], 8);
    std::memcpy(&mask_[k], mask + kWordAt[k], 8);
  }
}

void LeafReader::slow_key(int i, char* out) const {
  char comp[kCompositeBytes];
  node_comp(p_, i, comp);
  std::memcpy(out, comp, kKeyWidthBytes);
}

void node_set_ref(char* p, int i, uint32_t ref) {
  if (!node_is_packed(p)) {
    put32(p + kNodeHead + i * kEntryBytes + kCompositeBytes, ref);
    return;
  }
  NodeShape s = node_shape(p);
  char* e = p + s.base + i * s.width + s.kw + s.sw;
  // Just rw bytes are written: with rw 1, reference 300 would become 44, so the caller must know
  // that ref fits.
  for (int b = 0; b < s.rw; ++b) e[b] = static_cast<char>((ref >> (8 * b)) & 0xff);
}

int node_bound(const char* p, int lo, int n, const char* comp, bool after_equal) {
  int hi = n;
  if (!node_is_packed(p)) {
    while (lo < hi) {
      int mid = (lo + hi) / 2;
      int c = std::memcmp(p + kNodeHead + mid * kEntryBytes, comp, kCompositeBytes);
      if (c < 0 || (after_equal && c == 0))
        lo = mid + 1;
      else
        hi = mid;
    }
    return lo;
  }
  NodeShape s = node_shape(p);
  // Every entry shares the prefix: one comparison places comp before or
  // after all of them, or leaves the rest of the key to decide.
  int pc = std::memcmp(p + kNodeHead, comp, s.plen);
  if (pc > 0) return lo;
  if (pc < 0) return hi;
  const char* ck = comp + s.plen;
  // The part of comp past the stored bytes faces blanks in every entry, so it is compared once and
  // counts when the stored key bytes are equal.
  int tail = blanks_against(comp + s.plen + s.kw, kKeyWidthBytes - s.plen - s.kw);
  uint64_t cseq = get_be64(comp + kKeyWidthBytes);
  const char* e0 = p + s.base;
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    const char* e = e0 + mid * s.width;
    int c = std::memcmp(e, ck, s.kw);
    if (c == 0) c = tail;
    if (c == 0) {
      uint64_t q = packed_seq(e, s);
      c = q < cseq ? -1 : q > cseq ? 1 : 0;
    }
    if (c < 0 || (after_equal && c == 0))
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

bool node_try_insert(char* p, int pos, const char* ent) {
  int n = node_count(p);
  if (!node_is_packed(p)) {
    if (!fixed_holds(n + 1)) return false;
    char* e = p + kNodeHead + pos * kEntryBytes;
    std::memmove(e + kEntryBytes, e, (n - pos) * kEntryBytes);
    std::memcpy(e, ent, kEntryBytes);
    put16(p + 2, static_cast<uint16_t>(n + 1));
    return true;
  }
  NodeShape s = node_shape(p);
  // Key ABX cannot enter a node whose prefix is ABC, nor sequence 256 one with sw 1. These tests
  // come before the first write, so a refusal leaves the node as it was.
  if (!shape_holds(s, n + 1) || std::memcmp(ent, p + kNodeHead, s.plen) != 0 ||
      significant(ent) > s.plen + s.kw || bytes_for(get_be64(ent + kKeyWidthBytes)) > s.sw ||
      bytes_for(get32(ent + kCompositeBytes)) > s.rw)
    return false;
  char* e = p + s.base + pos * s.width;
  std::memmove(e + s.width, e, (n - pos) * s.width);
  put_packed(e, s, ent);
  put16(p + 2, static_cast<uint16_t>(n + 1));
  return true;
}

void node_remove(char* p, int pos) {
  int n = node_count(p);
  NodeShape s = node_shape(p);
  char* e = p + s.base + pos * s.width;
  // The prefix and widths stay, even if the removed entry was the one that needed them; node_pack
  // is what narrows them.
  std::memmove(e, e + s.width, (n - pos - 1) * s.width);
  std::memset(p + s.base + (n - 1) * s.width, 0, s.width);
  put16(p + 2, static_cast<uint16_t>(n - 1));
}

void node_unpack(const char* p, char* out) {
  int n = node_count(p);
  for (int i = 0; i < n; ++i) {
    char* e = out + i * kEntryBytes;
    node_comp(p, i, e);
    put32(e + kCompositeBytes, node_ref(p, i));
  }
}

bool node_fits(bool packed, const char* ents, int n) {
  if (!packed) return fixed_holds(n);
  Span sp;
  for (int i = 0; i < n; ++i) sp.add(ents, ents + i * kEntryBytes);
  return shape_holds(sp.shape(), n);
}

void node_pack(char* p, bool packed, bool leaf, const char* ents, int n) {
  char ix = p[1];
  char chain[8];
  std::memcpy(chain, p + 4, 8);
  // Clears up to the LSN, which is kept. The entries are read after this, so ents must not point
  // into p.
  std::memset(p, 0, kRoom);
  p[1] = ix;
  std::memcpy(p + 4, chain, 8);
  put16(p + 2, static_cast<uint16_t>(n));
  if (!packed) {
    p[0] = static_cast<char>(leaf ? kPageLeaf : kPageInternal);
    std::memcpy(p + kNodeHead, ents, n * kEntryBytes);
    return;
  }
  p[0] = static_cast<char>(leaf ? kPageLeafPacked : kPageInternalPacked);
  Span sp;
  for (int i = 0; i < n; ++i) sp.add(ents, ents + i * kEntryBytes);
  NodeShape s = sp.shape();
  p[12] = static_cast<char>(s.plen);
  p[13] = static_cast<char>(s.kw);
  p[14] = static_cast<char>(s.sw);
  p[15] = static_cast<char>(s.rw);
  if (n > 0) std::memcpy(p + kNodeHead, ents, s.plen);
  for (int i = 0; i < n; ++i) put_packed(p + s.base + i * s.width, s, ents + i * kEntryBytes);
}

bool NodeFill::fits(const char* ent) const {
  if (n_ == 0) return true;
  if (!packed_) return fixed_holds(n_ + 1);
  // Measured on a copy, so asking does not change what the node being filled needs.
  Span sp{lcp_, sig_, seq_, ref_};
  sp.add(ents_.data(), ent);
  return shape_holds(sp.shape(), n_ + 1);
}

void NodeFill::take(const char* ent) {
  // Appended before measuring, so that the first entry finds itself as the anchor.
  ents_.insert(ents_.end(), ent, ent + kEntryBytes);
  Span sp{lcp_, sig_, seq_, ref_};
  sp.add(ents_.data(), ent);
  lcp_ = sp.lcp, sig_ = sp.sig, seq_ = sp.seq, ref_ = sp.ref;
  ++n_;
}

void NodeFill::pack(char* p, int ix, bool leaf, uint32_t next, uint32_t prev) const {
  std::memset(p, 0, kRoom);
  p[1] = static_cast<char>(ix);
  if (leaf) {
    put32(p + 4, next);
    put32(p + 8, prev);
  }
  node_pack(p, packed_, leaf, ents_.data(), n_);
}

void NodeFill::clear() {
  ents_.clear();  // keeps its room for the next node
  n_ = 0;
  lcp_ = kKeyWidthBytes, sig_ = 0, seq_ = 0, ref_ = 0;
}

int node_plan(bool packed, const char* ents, int n, int target, int fresh, int fresh_count, int* starts) {
  auto at = [&](int i) { return ents + i * kEntryBytes; };
  // left[m]: whether entries [0, m) fit one node; right[m]: [m, n).
  std::vector<char> left(n + 1, 0), right(n + 1, 0);
  if (!packed) {
    for (int m = 0; m <= n; ++m) {
      left[m] = fixed_holds(m);
      right[m] = fixed_holds(n - m);
    }
  } else {
    Span sp;
    for (int m = 1; m <= n; ++m) {
      sp.add(at(0), at(m - 1));
      left[m] = shape_holds(sp.shape(), m);
    }
    // Grows backward from the last entry, so both tables are filled in one pass each instead of
    // measuring every cut afresh.
    Span rp;
    for (int m = n - 1; m >= 0; --m) {
      rp.add(at(n - 1), at(m));
      right[m] = shape_holds(rp.shape(), n - m);
    }
  }
  // Needs n of at least 2, since std::clamp requires its lower limit not to pass the upper.
  target = std::clamp(target, 1, n - 1);
  // Searches outward from the target, the lower side first: target 5 tries 5, 4, 6, 3, 7.
  for (int d = 0; d < n; ++d)
    for (int m : {target - d, target + d})
      if (m >= 1 && m <= n - 1 && left[m] && right[m]) {
        starts[0] = 0;
        starts[1] = m;
        return 2;
      }
  // The fresh entries widen whichever side takes them past its room: they
  // go into a node of their own, between the old entries before and after.
  int cuts[3], k = 0;
  // Empty pieces are skipped. With n 10, one fresh entry at 4 gives cuts 0, 4, 5; at 0 it gives 0,
  // 1; at 9 it gives 0, 9.
  for (int c : {0, fresh, fresh + fresh_count})
    if (c < n && (k == 0 || c > cuts[k - 1])) cuts[k++] = c;
  if (k < 2) return 0;
  for (int j = 0; j < k; ++j) {
    int end = j + 1 < k ? cuts[j + 1] : n;
    if (!node_fits(packed, at(cuts[j]), end - cuts[j])) return 0;
    starts[j] = cuts[j];
  }
  return k;
}

}  // namespace desk::recfile
