// On-disk layout of keyed files and write-ahead files: page size, page
// kinds, the header block's byte map, little-endian helpers and the page
// hash.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace desk::recfile {

// A keyed file is an array of 4096-byte pages. Page 0 holds block 1 (the
// header, bytes 0-127), block 2 (the control block, 128-255) and, at
// 256-263, the file id, then the change counter and census (below); the
// rest of page 0 is unused (zero). Every keyed page ends in an 8-byte hash
// of its first 4088 bytes seeded with its page number, so a torn or
// misplaced page is recognised when read. Before the hash, at 4082..4087,
// each page carries its log sequence number: the number of the commit that
// last wrote it (48 bits, low byte first; 0 in pages written before numbers
// existed, where those bytes were always zero).
inline constexpr uint32_t kPageSize = 4096;
inline constexpr uint32_t kPageBody = kPageSize - 8;  // hash at 4088..4095
inline constexpr uint32_t kPageLsnOffset = kPageBody - 6;
inline constexpr uint32_t kBlock = 128;

// Page kinds (byte 0 of every page except page 0).
enum PageKind : uint8_t {
  kPageHeader = 1,    // page 0 (byte 0 is 'I' of the signature)
  kPageLeaf = 2,      // index leaf
  kPageInternal = 3,  // index internal node
  kPageRecords = 4,   // record slots
  kPageFree = 5,      // on the free list
  kPageLeafPacked = 6,      // index leaf, format 2 (node_format.h)
  kPageInternalPacked = 7,  // index internal node, format 2
  kPageSlotted = 8,         // record page, format 2 (record_page.h)
};

// Index node (format 1; format 2 packs the entries, see node_format.h):
// 16-byte head then entries.
//   0 kind, 1 index number (1-5), 2-3 entry count, 4-7 next leaf (leaf) ,
//   8-11 previous leaf (leaf), 12-15 0.
// Entry: 26-byte key, 8-byte duplicate sequence (big-endian so entries
// compare as bytes), 4-byte record number (leaf) or child page (internal).
// An internal node's entry i holds the smallest (key, sequence) of child i;
// entry 0's key is never compared.
inline constexpr uint32_t kNodeHead = 16;
inline constexpr uint32_t kKeyWidthBytes = 26;
inline constexpr uint32_t kCompositeBytes = 34;  // key + sequence
inline constexpr uint32_t kEntryBytes = 38;
inline constexpr uint32_t kNodeCapacity = (kPageBody - kNodeHead) / kEntryBytes;  // 107

// Record page (format 1; format 2 pages are slotted, see record_page.h):
// 16-byte head (0 kind, 1 slots used, rest 0) then 15 slots of 256 bytes:
// 1 length byte and 255 characters.
inline constexpr uint32_t kRecHead = 16;
inline constexpr uint32_t kSlotBytes = 256;
inline constexpr uint32_t kSlotsPerPage = 15;
// Record numbers: 1 header block, 2 control block, then
// 3 + (page - 1) * K + slot for data records, K = 15 in format 1 and
// kSlottedPerPage (256) in format 2.
inline constexpr int32_t kFirstDataRecord = 3;

// Free page: 0 kind, 4-7 next free page (0 = end).

// Header block byte offsets (0-based; the comment gives 1-based positions).
namespace hdr {
inline constexpr int kSignature = 0;     // 1-6 "IDXFIL"
inline constexpr int kWords = 6;         // 7-20 seven 2-byte words
inline constexpr int kWordInUse = 8;     // 9-10
inline constexpr int kWordCapacity = 20; // 21-22
inline constexpr int kVersion = 22;      // 23-24
inline constexpr int kRecordLength = 24; // 25-26 record length given at open
inline constexpr int kCapacity = 26;     // 27-30 true capacity in blocks
inline constexpr int kUsedBytes = 30;    // 31-38
inline constexpr int kPageCount = 38;    // 39-42 pages in use (page 0 included)
inline constexpr int kFreeHead = 42;     // 43-46
inline constexpr int kRecords = 46;      // 47-50
inline constexpr int kRecordPage = 50;   // 51-54 last record page (0 none)
inline constexpr int kRoots = 54;        // 55-74 five roots (0 = empty index)
inline constexpr int kKeyCounts = 74;    // 75-94 five key counts
inline constexpr int kNextSeq = 94;      // 95-102
inline constexpr int kText = 102;        // 103-124 description, 22 characters
inline constexpr int kTextWidth = 22;
inline constexpr int kChecksum = 124;    // 125-128 of bytes 1-124
}  // namespace hdr
// Format version (bytes 23-24). 1: fixed record slots and index entries;
// 2: slotted record pages and packed index nodes. A file keeps the format
// it was made with; new files get the newest. Word 1 (bytes 7-8), which
// the programs see, stays 1 in both.
inline constexpr uint16_t kFormatFixed = 1;
inline constexpr uint16_t kFormatPacked = 2;
inline constexpr uint16_t kFormatVersion = kFormatPacked;  // for new files
inline constexpr uint16_t kHeaderWord1 = 1;

// File id: a random nonzero 64-bit number written into page 0 when the file
// is made and never changed; the write-ahead file carries it in its head so
// that a side file is only ever replayed into the file it was written for.
// Block 1 has no room left, so it lies past the control block, still under
// page 0's hash. A file made before ids existed reads 0 there (the room was
// always zero), so the format version stays 1.
inline constexpr uint32_t kFileIdOffset = 2 * kBlock;  // page 0, bytes 256-263
inline constexpr char kSignatureText[] = "IDXFIL";

// Change counter and page census, in page 0 after the id (zero in files
// made before they existed, which read as "no commit numbered yet"):
//   264-271 the number of the file's last commit (its LSN). Every commit
//           rewrites page 0 with the next number, so another process sees
//           that something changed by reading these 8 bytes.
//   272-279 census: the XOR over pages 1.. of page_mark(page, its LSN). A
//           page put back in an older (or another file's) image keeps a
//           valid hash but no longer matches the census.
//   280     1 while a commit is being written in place (set by the first
//           write of page 0, cleared by the last): a reader that finds it
//           set with no writer alive knows the pages are half written.
inline constexpr uint32_t kFileLsnOffset = kFileIdOffset + 8;
inline constexpr uint32_t kCensusOffset = kFileIdOffset + 16;
inline constexpr uint32_t kApplyingOffset = kFileIdOffset + 24;

inline uint16_t get16(const char* p) {
  return static_cast<uint16_t>(static_cast<uint8_t>(p[0]) | (static_cast<uint8_t>(p[1]) << 8));
}
inline uint32_t get32(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;  // little-endian host assumed (x86-64, aarch64)
}
inline uint64_t get64(const char* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
inline void put16(char* p, uint16_t v) {
  p[0] = static_cast<char>(v & 0xff);
  p[1] = static_cast<char>(v >> 8);
}
inline void put32(char* p, uint32_t v) { std::memcpy(p, &v, 4); }
inline void put64(char* p, uint64_t v) { std::memcpy(p, &v, 8); }
inline uint64_t get_be64(const char* p) {
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | static_cast<uint8_t>(p[i]);
  return v;
}
inline void put_be64(char* p, uint64_t v) {
  for (int i = 7; i >= 0; --i) {
    p[i] = static_cast<char>(v & 0xff);
    v >>= 8;
  }
}

inline uint64_t get48(const char* p) {
  uint64_t v = 0;
  for (int i = 5; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(p[i]);
  return v;
}
inline void put48(char* p, uint64_t v) {
  for (int i = 0; i < 6; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xff);
}
inline uint64_t page_lsn(const char* page) { return get48(page + kPageLsnOffset); }
inline void set_page_lsn(char* page, uint64_t lsn) { put48(page + kPageLsnOffset, lsn); }
// A page's share of the census: 0 for a page never numbered.
inline uint64_t page_mark(uint32_t page_no, uint64_t lsn) {
  if (lsn == 0) return 0;
  uint64_t h = ((uint64_t{page_no} << 32) ^ lsn) * 0x9E3779B97F4A7C15ULL;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ULL;
  return h ^ (h >> 32);
}

// A fresh random nonzero 64-bit number (file ids, salts, group ids), drawn
// from the system's random source at each call: a generator seeded once
// would hand forked processes the same numbers.
uint64_t fresh_random();

// A fast 64-bit hash (multiply-xorshift over 8-byte words). Not
// cryptographic; it detects torn and misplaced pages.
uint64_t hash64(const void* data, size_t n, uint64_t seed);

// Page trailer helpers.
inline uint64_t page_hash(const char* page, uint32_t page_no) {
  return hash64(page, kPageBody, 0x6b65796564ULL ^ (uint64_t{page_no} * 0x9E3779B97F4A7C15ULL));
}
inline void seal_page(char* page, uint32_t page_no) { put64(page + kPageBody, page_hash(page, page_no)); }
inline bool page_sealed(const char* page, uint32_t page_no) {
  return get64(page + kPageBody) == page_hash(page, page_no);
}

}  // namespace desk::recfile
