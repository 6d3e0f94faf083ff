// Slotted record pages: slot lookup, body placement, release and
// compaction, and the page's structural check.
#include "services/recfile/record_page.h"

#include <algorithm>
#include <vector>

namespace desk::recfile {
namespace {

// Bodies are placed downward from the end of the page while the slot directory grows upward from
// the front, so the bytes a page can still give are the gap between the two plus the holes counted
// as released. A new body takes its slot number from slotted_pick and its bytes from slotted_put,
// which compacts only when the gap alone is too small. Release turns bytes back into gap or hole,
// and the directory never gets shorter.
constexpr int kEnd = static_cast<int>(kPageLsnOffset);  // bodies end before the page's LSN

uint16_t dir_word(const char* p, int s) { return get16(p + kSlotDir + 2 * s); }
void set_dir(char* p, int s, int state, int off) {
  put16(p + kSlotDir + 2 * s, static_cast<uint16_t>((state << 14) | off));
}
int dir_end(int count) { return static_cast<int>(kSlotDir) + 2 * count; }

bool head_ok(const char* p) {
  int n = slotted_count(p), start = slotted_start(p);
  return n <= kSlottedPerPage && dir_end(n) <= start && start <= kEnd &&
         slotted_released(p) <= kEnd - start;
}

// Moves every body to the end of the page, in slot order, so the free
// bytes form one gap. False when the bodies cannot all fit (damage); the
// page is then unchanged.
bool compact(char* p, int count_after) {
  int n = slotted_count(p);
  int total = 0;
  for (int s = 0; s < n; ++s) {
    Slot sl;
    // This checks each body against the page bounds but not against other bodies, so overlapping
    // ones can still add up to more than the page holds.
    if (!slotted_slot(p, s, &sl)) return false;
    total += sl.size;
  }
  // Counting the directory entry about to be added keeps a body from landing where that entry will
  // be written.
  if (dir_end(count_after) + total > kEnd) return false;
  // Bodies move in slot order, not offset order, so one may land on another that has yet to move;
  // reading from a copy keeps both intact.
  char copy[kPageSize];
  std::memcpy(copy, p, kPageSize);
  int top = kEnd;
  for (int s = 0; s < n; ++s) {
    Slot sl;
    slotted_slot(copy, s, &sl);
    if (sl.state == kSlotFree) continue;
    top -= sl.size;
    std::memcpy(p + top, copy + sl.off, sl.size);
    set_dir(p, s, sl.state, top);
  }
  std::memset(p + dir_end(n), 0, top - dir_end(n));
  put16(p + 4, static_cast<uint16_t>(top));
  put16(p + 6, 0);
  return true;
}

}  // namespace

void slotted_init(char* p) {
  std::memset(p, 0, kEnd);
  p[0] = static_cast<char>(kPageSlotted);
  put16(p + 4, static_cast<uint16_t>(kEnd));
}

bool slotted_slot(const char* p, int s, Slot* out) {
  if (!head_ok(p) || s < 0 || s >= slotted_count(p)) return false;
  uint16_t w = dir_word(p, s);
  out->state = w >> 14;
  out->off = w & 0x0fff;
  out->size = 0;
  if ((w & 0x3000) != 0) return false;
  if (out->state == kSlotFree) return out->off == 0;
  int start = slotted_start(p);
  // Four bytes is the smallest body. A moved-in body starting exactly there has its length byte at
  // kEnd, still inside the page, and the last check then refuses it.
  if (out->off < start || out->off + 4 > kEnd) return false;
  const char* b = p + out->off;
  int len = out->state == kSlotRecord ? static_cast<uint8_t>(b[0]) : out->state == kSlotMovedIn ? static_cast<uint8_t>(b[4]) : 0;
  out->size = body_bytes(out->state, len);
  return out->off + out->size <= kEnd;
}

int slotted_pick(const char* p) {
  int n = slotted_count(p);
  for (int s = 0; s < n; ++s)
    if ((dir_word(p, s) >> 14) == kSlotFree) return s;
  return n < kSlottedPerPage ? n : -1;
}

int slotted_room(const char* p, int s) {
  if (!head_ok(p)) return 0;
  int n = slotted_count(p);
  int dir = dir_end(s >= n ? n + 1 : n);
  int gap = slotted_start(p) - dir;
  // With 10 slots, start 600 and 40 released, a new slot gives 600 - 38 + 40 = 602. The gap is -2
  // when the directory already touches the bodies.
  return std::max(0, gap + slotted_released(p));
}

char* slotted_put(char* p, int s, int state, int size, bool* damaged) {
  *damaged = false;
  if (!head_ok(p)) {
    *damaged = true;
    return nullptr;
  }
  int n = slotted_count(p);
  if (s > n || s >= kSlottedPerPage || (s < n && (dir_word(p, s) >> 14) != kSlotFree)) {
    *damaged = true;
    return nullptr;
  }
  int count_after = s == n ? n + 1 : n;
  // A full page is no damage: the flag stays false.
  if (slotted_room(p, s) < size) return nullptr;
  if (slotted_start(p) - dir_end(count_after) < size && !compact(p, count_after)) {
    *damaged = true;
    return nullptr;
  }
  if (slotted_start(p) - dir_end(count_after) < size) return nullptr;  // released bytes miscounted
  int off = slotted_start(p) - size;
  put16(p + 4, static_cast<uint16_t>(off));
  if (s == n) put16(p + 2, static_cast<uint16_t>(n + 1));
  set_dir(p, s, state, off);
  std::memset(p + off, 0, size);
  return p + off;
}

// A slot already free is left alone, so releasing twice does not count its bytes twice.
void slotted_release(char* p, int s) {
  Slot sl;
  if (!slotted_slot(p, s, &sl) || sl.state == kSlotFree) return;
  set_dir(p, s, kSlotFree, 0);
  std::memset(p + sl.off, 0, sl.size);
  // The lowest body borders the gap, so start just moves up: 3000 becomes 3020 for 20 bytes. Any
  // other leaves a hole that only compaction recovers.
  if (sl.off == slotted_start(p))
    put16(p + 4, static_cast<uint16_t>(sl.off + sl.size));
  else
    put16(p + 6, static_cast<uint16_t>(slotted_released(p) + sl.size));
}

std::string slotted_verify(const char* p) {
  int n = slotted_count(p), start = slotted_start(p);
  if (n > kSlottedPerPage) return "has too many slots";
  if (dir_end(n) > start || start > kEnd) return "has its slot directory and bodies overlapping";
  std::vector<std::pair<int, int>> bodies;  // offset, size
  for (int s = 0; s < n; ++s) {
    Slot sl;
    if (!slotted_slot(p, s, &sl)) return "has slot " + std::to_string(s) + " outside the page";
    if (sl.state != kSlotFree) bodies.emplace_back(sl.off, sl.size);
  }
  // Sorted by offset, an overlap shows between neighbours.
  std::sort(bodies.begin(), bodies.end());
  int used = 0;
  for (size_t i = 0; i < bodies.size(); ++i) {
    if (i > 0 && bodies[i - 1].first + bodies[i - 1].second > bodies[i].first) return "has overlapping records";
    used += bodies[i].second;
  }
  if (used + slotted_released(p) != kEnd - start) return "miscounts its free space";
  for (int i = 8; i < static_cast<int>(kSlotDir); ++i)
    if (p[i] != 0 || p[1] != 0) return "has a wrong head";
  return "";
}

}  // namespace desk::recfile
