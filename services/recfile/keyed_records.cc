// Records of a keyed file: finding, reading, writing and adding them in
// format 1 record pages (15 fixed slots) or format 2 slotted pages, with
// the forwards that keep a record's number when it outgrows its page, and
// the check of both page formats.
#include <climits>

#include "services/recfile/keyed_file.h"

namespace desk::recfile {
namespace {

inline uint8_t kind_of(const char* p) { return static_cast<uint8_t>(p[0]); }

int32_t slotted_number(uint32_t pno, int slot) {
  return static_cast<int32_t>(kFirstDataRecord + uint64_t{pno - 1} * kSlottedPerPage + slot);
}

// A record body's characters and length (record or moved-in slot).
const char* body_chars(const char* p, const Slot& sl) { return p + sl.off + (sl.state == kSlotMovedIn ? 5 : 1); }
int body_length(const char* p, const Slot& sl) {
  return static_cast<uint8_t>(p[sl.off + (sl.state == kSlotMovedIn ? 4 : 0)]);
}

void fill_record(char* body, const std::string& rec) {
  body[0] = static_cast<char>(rec.size());
  std::memcpy(body + 1, rec.data(), rec.size());
}
void fill_moved_in(char* body, int32_t home, const std::string& rec) {
  put32(body, static_cast<uint32_t>(home));
  fill_record(body + 4, rec);
}

}  // namespace

// ---------------------------------------------------------------------------
// Format 1: record n in page 1 + (n - 3) / 15, slot (n - 3) % 15.

// The page holding record rn when records go per_page to a page, and the
// slot within it: 0, kNoRecord (a number past the file) or the store's
// status.
int16_t KeyedFile::record_page_of(int32_t rn, uint32_t per_page, bool write, char** page, int* slot,
                                  uint64_t* page_no) {
  if (rn < kFirstDataRecord) return kNoRecord;
  uint64_t rel = static_cast<uint64_t>(rn - kFirstDataRecord);
  uint64_t pno = rel / per_page + 1;
  *slot = static_cast<int>(rel % per_page);
  if (pno >= h_.page_count) return kNoRecord;
  int16_t st = 0;
  char* p = write ? store_.page_for_write(static_cast<uint32_t>(pno), &st)
                  : store_.page(static_cast<uint32_t>(pno), &st);
  if (!p) {
    message_ = store_.error();
    return st;
  }
  *page = p;
  *page_no = pno;
  return 0;
}

int16_t KeyedFile::record_slot(int32_t rn, bool write, char** slot) {
  char* p = nullptr;
  int s = 0;
  uint64_t pno = 0;
  if (int16_t st = record_page_of(rn, kSlotsPerPage, write, &p, &s, &pno)) return st;
  if (kind_of(p) != kPageRecords) return kNoRecord;
  if (static_cast<uint8_t>(p[1]) > kSlotsPerPage) return damaged("record page " + std::to_string(pno) + " is wrong");
  if (s >= static_cast<uint8_t>(p[1])) return kNoRecord;
  *slot = p + kRecHead + s * kSlotBytes;
  return 0;
}

// ---------------------------------------------------------------------------
// Format 2: record n in page 1 + (n - 3) / K, slot (n - 3) % K.

int16_t KeyedFile::slot_at(int32_t rn, bool write, char** page, int* slot, Slot* sl) {
  char* p = nullptr;
  int s = 0;
  uint64_t pno = 0;
  if (int16_t st = record_page_of(rn, kSlottedPerPage, write, &p, &s, &pno)) return st;
  if (kind_of(p) != kPageSlotted) return kNoRecord;
  if (s >= slotted_count(p) && slotted_count(p) <= kSlottedPerPage) return kNoRecord;
  if (!slotted_slot(p, s, sl)) return damaged("record page " + std::to_string(pno) + " is wrong");
  *page = p;
  *slot = s;
  return 0;
}

// The slot record `home` forwards to, which must say it holds that record.
int16_t KeyedFile::moved_body(int32_t home, int32_t at, bool write, char** page, int* slot, Slot* sl) {
  int16_t st = slot_at(at, write, page, slot, sl);
  if (st != 0 && st != kNoRecord) return st;
  if (st == kNoRecord || sl->state != kSlotMovedIn || static_cast<int32_t>(get32(*page + sl->off)) != home)
    return damaged("record " + std::to_string(home) + " forwards to a slot that does not hold it");
  return 0;
}

int16_t KeyedFile::record_find(int32_t rn) {
  if (!h_.packed()) {
    char* slot;
    return record_slot(rn, false, &slot);
  }
  char* p;
  int s;
  Slot sl;
  int16_t st = slot_at(rn, false, &p, &s, &sl);
  if (st != 0) return st;
  if (sl.state == kSlotRecord) return 0;
  if (sl.state != kSlotForward) return kNoRecord;
  return moved_body(rn, static_cast<int32_t>(get32(p + sl.off)), false, &p, &s, &sl);
}

int16_t KeyedFile::record_get(int32_t rn, std::string& rec) {
  if (!h_.packed()) {
    char* slot;
    int16_t st = record_slot(rn, false, &slot);
    if (st != 0) return st;
    rec.assign(slot + 1, static_cast<uint8_t>(slot[0]));
    return 0;
  }
  char* p;
  int s;
  Slot sl;
  int16_t st = slot_at(rn, false, &p, &s, &sl);
  if (st != 0) return st;
  if (sl.state == kSlotForward) {
    if ((st = moved_body(rn, static_cast<int32_t>(get32(p + sl.off)), false, &p, &s, &sl)) != 0) return st;
  } else if (sl.state != kSlotRecord) {
    return kNoRecord;
  }
  rec.assign(body_chars(p, sl), body_length(p, sl));
  return 0;
}

// The current record page when it has a slot and `size` bytes for a new
// body, else a fresh record page, which becomes the current one.
int16_t KeyedFile::record_page_for(int size, uint32_t* pno, char** page, int* slot) {
  int16_t st = 0;
  uint32_t cur = h_.record_page;
  if (cur != 0) {
    const char* q = store_.page(cur, &st);
    if (!q) {
      message_ = store_.error();
      return st;
    }
    if (kind_of(q) != kPageSlotted) return damaged("record page " + std::to_string(cur) + " is wrong");
    int s = slotted_pick(q);
    if (s >= 0 && slotted_room(q, s) >= size) {
      char* p = store_.page_for_write(cur, &st);
      if (!p) {
        message_ = store_.error();
        return st;
      }
      *pno = cur;
      *page = p;
      *slot = s;
      return 0;
    }
  }
  uint32_t next = h_.free_head != 0 ? h_.free_head : h_.page_count;
  if (next > kLastSlottedPage) return kFull;
  uint32_t n;
  char* p;
  if ((st = alloc_page(&n, &p)) != 0) return st;
  slotted_init(p);
  h_.record_page = n;
  *pno = n;
  *page = p;
  *slot = 0;
  return 0;
}

int16_t KeyedFile::place_moved_in(int32_t home, const std::string& rec, int32_t* at) {
  int size = body_bytes(kSlotMovedIn, static_cast<int>(rec.size()));
  uint32_t pno;
  char* p;
  int s;
  int16_t st = record_page_for(size, &pno, &p, &s);
  if (st != 0) return st;
  bool bad = false;
  char* body = slotted_put(p, s, kSlotMovedIn, size, &bad);
  if (!body) return damaged("record page " + std::to_string(pno) + " is wrong");
  fill_moved_in(body, home, rec);
  *at = slotted_number(pno, s);
  return 0;
}

int16_t KeyedFile::record_new(const std::string& rec, int32_t* rn) {
  int16_t st = 0;
  if (h_.packed()) {
    int size = body_bytes(kSlotRecord, static_cast<int>(rec.size()));
    uint32_t pno;
    char* p;
    int s;
    if ((st = record_page_for(size, &pno, &p, &s)) != 0) return st;
    if (slotted_add_record(p, rec) != s) return damaged("record page " + std::to_string(pno) + " is wrong");
    *rn = slotted_number(pno, s);
    return 0;
  }
  uint32_t pno = h_.record_page;
  char* p = nullptr;
  if (pno != 0) {
    p = store_.page_for_write(pno, &st);
    if (!p) {
      message_ = store_.error();
      return st;
    }
    if (kind_of(p) != kPageRecords || static_cast<uint8_t>(p[1]) > kSlotsPerPage)
      return damaged("record page " + std::to_string(pno) + " is wrong");
    if (static_cast<uint8_t>(p[1]) == kSlotsPerPage) p = nullptr;
  }
  if (!p) {
    if ((st = alloc_page(&pno, &p)) != 0) return st;
    fixed_init(p);
    h_.record_page = pno;
  }
  int s = fixed_add_record(p, rec);
  if (s < 0) return damaged("record page " + std::to_string(pno) + " is wrong");
  *rn = static_cast<int32_t>(kFirstDataRecord + (pno - 1) * kSlotsPerPage + s);
  return 0;
}

// Rewrites record rn. In format 2 a record that no longer fits its page
// moves to the current record page and its own slot keeps a forward; a
// moved record goes back home as soon as it fits there again, or is
// rewritten where it lies, or moves on (its old place is released). So a
// record is always at most one forward from its number.
int16_t KeyedFile::record_put(int32_t rn, const std::string& rec, int* old_length) {
  if (!h_.packed()) {
    char* slot;
    int16_t st = record_slot(rn, true, &slot);
    if (st != 0) return st;
    *old_length = static_cast<uint8_t>(slot[0]);
    slot[0] = static_cast<char>(rec.size());
    std::memcpy(slot + 1, rec.data(), rec.size());
    return 0;
  }
  char* h;
  int hs;
  Slot hl;
  int16_t st = slot_at(rn, true, &h, &hs, &hl);
  if (st != 0) return st;
  if (hl.state != kSlotRecord && hl.state != kSlotForward) return kNoRecord;
  int need = body_bytes(kSlotRecord, static_cast<int>(rec.size()));
  auto broken = [&] { return damaged("record page of record " + std::to_string(rn) + " is wrong"); };
  bool bad = false;
  if (hl.state == kSlotRecord) {
    *old_length = body_length(h, hl);
    if (need == hl.size) {
      fill_record(h + hl.off, rec);
      return 0;
    }
    if (slotted_room(h, hs) + hl.size >= need) {
      slotted_release(h, hs);
      char* body = slotted_put(h, hs, kSlotRecord, need, &bad);
      if (!body) return broken();
      fill_record(body, rec);
      return 0;
    }
    int32_t at;
    if ((st = place_moved_in(rn, rec, &at)) != 0) return st;
    slotted_release(h, hs);
    char* stub = slotted_put(h, hs, kSlotForward, body_bytes(kSlotForward, 0), &bad);
    if (!stub) return broken();
    put32(stub, static_cast<uint32_t>(at));
    return 0;
  }
  int32_t at = static_cast<int32_t>(get32(h + hl.off));
  char* q;
  int ts;
  Slot tl;
  if ((st = moved_body(rn, at, true, &q, &ts, &tl)) != 0) return st;
  *old_length = body_length(q, tl);
  if (slotted_room(h, hs) + hl.size >= need) {
    // Home again: the moved body and the forward both go.
    slotted_release(q, ts);
    slotted_release(h, hs);
    char* body = slotted_put(h, hs, kSlotRecord, need, &bad);
    if (!body) return broken();
    fill_record(body, rec);
    return 0;
  }
  int moved = body_bytes(kSlotMovedIn, static_cast<int>(rec.size()));
  if (slotted_room(q, ts) + tl.size >= moved) {
    slotted_release(q, ts);
    char* body = slotted_put(q, ts, kSlotMovedIn, moved, &bad);
    if (!body) return broken();
    fill_moved_in(body, rn, rec);
    return 0;
  }
  int32_t next;
  if ((st = place_moved_in(rn, rec, &next)) != 0) return st;
  slotted_release(q, ts);
  if (!slotted_slot(h, hs, &hl) || hl.state != kSlotForward) return broken();
  put32(h + hl.off, static_cast<uint32_t>(next));
  return 0;
}

// ---------------------------------------------------------------------------
// Check of one record page (p is page pno, already read): its layout, and
// in format 2 that every forward and moved record point at each other.

void KeyedFile::check_record_page(uint32_t pno, const char* p, CheckReport& report, uint64_t* records,
                                  uint64_t* used) {
  auto fault = [&](const std::string& s) { report.faults.push_back("record page " + std::to_string(pno) + " " + s); };
  if (kind_of(p) == kPageRecords) {
    if (h_.packed()) return fault("has the record layout of another format");
    int n = static_cast<uint8_t>(p[1]);
    if (n > static_cast<int>(kSlotsPerPage) || n == 0) return fault("has a wrong slot count");
    if (n < static_cast<int>(kSlotsPerPage) && pno != h_.record_page) fault("is partly filled but not current");
    *records += n;
    for (int s = 0; s < n; ++s) *used += static_cast<uint8_t>(p[kRecHead + s * kSlotBytes]) + kRecordOverheadBytes;
    return;
  }
  if (!h_.packed()) return fault("has the record layout of another format");
  std::string why = slotted_verify(p);
  if (!why.empty()) return fault(why);
  int n = slotted_count(p);
  for (int s = 0; s < n; ++s) {
    Slot sl;
    slotted_slot(p, s, &sl);
    int32_t rn = slotted_number(pno, s);
    char* q;
    int qs;
    Slot ql;
    if (sl.state == kSlotRecord) {
      ++*records;
      *used += body_length(p, sl) + kRecordOverheadBytes;
    } else if (sl.state == kSlotForward) {
      ++*records;
      int32_t at = static_cast<int32_t>(get32(p + sl.off));
      if (moved_body(rn, at, false, &q, &qs, &ql) != 0)
        report.faults.push_back("record " + std::to_string(rn) + " forwards to " + std::to_string(at) +
                                ", which does not hold it");
      else
        *used += body_length(q, ql) + kRecordOverheadBytes;
    } else if (sl.state == kSlotMovedIn) {
      int32_t home = static_cast<int32_t>(get32(p + sl.off));
      if (slot_at(home, false, &q, &qs, &ql) != 0 || ql.state != kSlotForward ||
          static_cast<int32_t>(get32(q + ql.off)) != rn)
        report.faults.push_back("slot " + std::to_string(rn) + " holds record " + std::to_string(home) +
                                ", which does not forward to it");
    }
  }
}

}  // namespace desk::recfile
