// Slotted record pages (format 2): a slot directory at the front, record
// bodies packed from the end of the page, compaction inside the page; and
// the adding of a record to a format 1 page.
#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/recfile/disk_format.h"

namespace desk::recfile {

// Slot numbers per page: record n lives in page 1 + (n - 3) / K, slot
// (n - 3) % K. A page holds as many records as their bodies leave room
// for, at most K.
inline constexpr int kSlottedPerPage = 256;
// Record numbers stay positive 32-bit numbers: the last page that can hold
// slotted records.
inline constexpr uint64_t kLastSlottedPage =
    (uint64_t{INT32_MAX} - kFirstDataRecord - (kSlottedPerPage - 1)) / kSlottedPerPage + 1;

// Head: 0 kind (8), 1 0, 2-3 slots in the directory, 4-5 start of the
// body area (bodies lie in [start, kPageLsnOffset)), 6-7 bytes of released
// bodies inside the body area, 8-15 0. The directory follows at 16, two
// bytes per slot, low byte first: bits 0-11 the body's offset, bits 14-15
// the slot's state (bits 12-13 zero):
//   record    the slot's own record: length byte, characters, padded to at
//             least 4 bytes so a forward can always take its place;
//   forward   the record grew past its page's room and lives elsewhere:
//             the 4-byte number of the slot holding it;
//   moved-in  a record whose home is another slot: the 4-byte number of
//             that home, length byte, characters (not a record by its own
//             number);
//   free      no body (offset 0); the slot number may be used again.
// A record is never more than one step from its home: it moves back home,
// or to a fresh slot, when it is written again.
enum SlotState : int { kSlotRecord = 0, kSlotForward = 1, kSlotMovedIn = 2, kSlotFree = 3 };
inline constexpr uint32_t kSlotDir = 16;

struct Slot {
  int state = kSlotFree;
  int off = 0;   // body offset (0 when free)
  int size = 0;  // body bytes
};

// Slot s's directory word, and the body offset a word holds (for
// prefetching: nothing is checked).
inline const char* slotted_dir_word(const char* p, int s) { return p + kSlotDir + 2 * s; }
inline int slotted_dir_offset(const char* word) { return get16(word) & 0x0fff; }
inline int slotted_count(const char* p) { return get16(p + 2); }
inline int slotted_start(const char* p) { return get16(p + 4); }
inline int slotted_released(const char* p) { return get16(p + 6); }
inline int body_bytes(int state, int len) {
  switch (state) {
    case kSlotRecord: return len + 1 < 4 ? 4 : len + 1;
    case kSlotForward: return 4;
    case kSlotMovedIn: return len + 5;
    default: return 0;
  }
}

// Slot s's characters when it holds its own record and passes every check
// slotted_slot makes (nullptr otherwise: a free, forwarded or moved-in slot,
// or damage, which the careful reading sorts out). For walks, which read
// many records and almost all of them plain.
inline const char* slotted_plain_record(const char* p, int s, int* len) {
  constexpr int kEnd = static_cast<int>(kPageLsnOffset);
  int n = slotted_count(p), start = slotted_start(p);
  if (static_cast<uint8_t>(p[0]) != kPageSlotted || s >= n || n > kSlottedPerPage ||
      static_cast<int>(kSlotDir) + 2 * n > start || start > kEnd || slotted_released(p) > kEnd - start)
    return nullptr;
  int w = get16(slotted_dir_word(p, s));
  int off = w & 0x0fff;
  if ((w & 0xf000) != 0 || off < start || off + 4 > kEnd) return nullptr;
  int l = static_cast<uint8_t>(p[off]);
  if (off + (l + 1 < 4 ? 4 : l + 1) > kEnd) return nullptr;
  *len = l;
  return p + off + 1;
}

// A fresh empty slotted page.
void slotted_init(char* p);
// Slot s (< count) when the head and the slot's body lie inside the page;
// false (damage) otherwise.
bool slotted_slot(const char* p, int s, Slot* out);
// The slot a new body would use: the first free slot, else a new one at
// the end of the directory; -1 when the directory has all K slots.
int slotted_pick(const char* p);
// Bytes a body for slot s could take (s == count: a new slot, whose
// directory entry is paid for first).
int slotted_room(const char* p, int s);
// Gives slot s (free, or s == count) a body of `size` bytes in state
// `state`, compacting the page when the free gap is too small. The body's
// first byte, or nullptr: no room (the page is unchanged) or, with
// *damaged set, the page's bodies do not fit the page.
char* slotted_put(char* p, int s, int state, int size, bool* damaged);
// Adds rec (up to 255 characters) as a record of its own in the slot an
// add takes (slotted_pick) when the page has that slot and room for its
// body: the slot, else -1 (the page is unchanged).
int slotted_add_record(char* p, std::string_view rec);
// Releases slot s's body; the slot becomes free.
void slotted_release(char* p, int s);
// Full structural check of a slotted page: "" or the first fault found.
std::string slotted_verify(const char* p);

// Format 1 record pages (kind 4, 15 fixed slots, see disk_format.h): a
// fresh empty page, and rec added in its next slot: the slot, or -1 when
// every slot is used.
void fixed_init(char* p);
int fixed_add_record(char* p, std::string_view rec);

}  // namespace desk::recfile
