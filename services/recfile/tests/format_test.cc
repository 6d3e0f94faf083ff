// Page formats of keyed files: slotted record pages (placement, compaction,
// forwards), packed index nodes, format 1 files kept as they are, and the
// check finding damage planted in format 2 pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>

#include "services/dos/mem_env.h"
#include "services/recfile/disk_format.h"
#include "services/recfile/keyed_file.h"
#include "services/recfile/node_format.h"
#include "services/recfile/record_page.h"
#include "services/recfile/recfile.h"
#include "services/recfile/tests/fixture.h"

namespace desk::recfile {
namespace {

using namespace testing;

constexpr int kEnd = static_cast<int>(kPageLsnOffset);

// An index entry: the key blank-filled to 26 bytes, the sequence, the
// reference.
std::string entry_of(const std::string& key, uint64_t seq, uint32_t ref) {
  std::string e(kEntryBytes, '\0');
  std::string k = key;
  k.resize(kKeyWidthBytes, ' ');
  std::memcpy(e.data(), k.data(), kKeyWidthBytes);
  put_be64(e.data() + kKeyWidthBytes, seq);
  put32(e.data() + kCompositeBytes, ref);
  return e;
}

// ---------------------------------------------------------------------------
// One slotted page, operation by operation.

char* put_record(char* p, int s, int len, char fill) {
  bool bad = false;
  char* b = slotted_put(p, s, kSlotRecord, body_bytes(kSlotRecord, len), &bad);
  EXPECT_FALSE(bad);
  if (b) {
    b[0] = static_cast<char>(len);
    std::memset(b + 1, fill, len);
  }
  return b;
}

std::string record_at(const char* p, int s) {
  Slot sl;
  if (!slotted_slot(p, s, &sl) || sl.state != kSlotRecord) return "?";
  return std::string(p + sl.off + 1, static_cast<uint8_t>(p[sl.off]));
}

TEST(SlottedPageTest, BodiesArePackedReleasedAndCompactedUntilThePageIsFull) {
  char page[kPageSize] = {};
  slotted_init(page);
  EXPECT_EQ(slotted_start(page), kEnd);
  EXPECT_EQ(slotted_room(page, 0), kEnd - 18);  // 4064: head and one directory entry
  // Sixteen records of 250 characters (251-byte bodies): 4016 bytes of
  // bodies from 4082 down to 66, directory 16 + 32 = 48.
  for (int s = 0; s < 16; ++s) ASSERT_NE(put_record(page, s, 250, static_cast<char>('a' + s)), nullptr);
  EXPECT_EQ(slotted_count(page), 16);
  EXPECT_EQ(slotted_start(page), 66);
  EXPECT_EQ(slotted_room(page, 16), 66 - 50);  // a 17th slot leaves 16 bytes
  // Releasing bodies in the middle leaves holes, counted as released.
  slotted_release(page, 3);
  slotted_release(page, 7);
  EXPECT_EQ(slotted_released(page), 502);
  EXPECT_EQ(slotted_start(page), 66);
  EXPECT_EQ(slotted_pick(page), 3);  // the first free slot is used again
  EXPECT_EQ(slotted_verify(page), "");

  struct Step {
    int slot, len;
    bool fits;
    int start_after;  // worked out from the sizes above
    const char* why;
  } steps[] = {
      // 16-byte gap, 502 released: a 256-byte body compacts the page (14
      // bodies, 3514 bytes, start 568) and lands below them at 312.
      {16, 255, true, 312, "a new slot after compaction"},
      {3, 255, true, 56, "a freed slot: 312 - 256, the directory ends at 50"},
      {7, 255, false, 56, "6 bytes left: refused, page unchanged"},
      {7, 0, true, 52, "an empty record still takes 4 bytes"},
      {17, 0, false, 52, "no room for a directory entry and a body"},
  };
  for (const Step& st : steps) {
    char before[kPageSize];
    std::memcpy(before, page, kPageSize);
    char* b = put_record(page, st.slot, st.len, 'Z');
    EXPECT_EQ(b != nullptr, st.fits) << st.why;
    EXPECT_EQ(slotted_start(page), st.start_after) << st.why;
    if (!st.fits) {
      EXPECT_EQ(std::memcmp(before, page, kPageSize), 0) << st.why;
    }
    EXPECT_EQ(slotted_verify(page), "") << st.why;
  }
  EXPECT_EQ(slotted_released(page), 0);
  // Every record kept its characters through the compaction.
  for (int s = 0; s < 17; ++s) {
    std::string want = s == 3 || s == 16 ? std::string(255, 'Z')
                       : s == 7          ? std::string()
                                         : std::string(250, static_cast<char>('a' + s));
    EXPECT_EQ(record_at(page, s), want) << "slot " << s;
  }
}

TEST(SlottedPageTest, VerifyNamesPlantedDamageAndAccessStaysInsideThePage) {
  char good[kPageSize] = {};
  slotted_init(good);
  for (int s = 0; s < 4; ++s) put_record(good, s, 40, 'r');  // bodies at 4041, 4000, 3959, 3918
  ASSERT_EQ(slotted_verify(good), "");
  int len = 0;
  const char* chars = slotted_plain_record(good, 2, &len);
  ASSERT_NE(chars, nullptr);
  EXPECT_EQ(std::string(chars, len), std::string(40, 'r'));
  EXPECT_EQ(chars, good + 3960);
  EXPECT_EQ(slotted_plain_record(good, 4, &len), nullptr) << "past the directory";
  {
    char other[kPageSize];
    std::memcpy(other, good, kPageSize);
    other[0] = static_cast<char>(kPageLeafPacked);
    EXPECT_EQ(slotted_plain_record(other, 0, &len), nullptr) << "not a record page";
    put16(other + kSlotDir, static_cast<uint16_t>((kSlotForward << 14) | 4041));
    other[0] = static_cast<char>(kPageSlotted);
    EXPECT_EQ(slotted_plain_record(other, 0, &len), nullptr) << "a forward";
    put16(other + kSlotDir, static_cast<uint16_t>((kSlotMovedIn << 14) | 4041));
    EXPECT_EQ(slotted_plain_record(other, 0, &len), nullptr) << "moved in";
  }
  struct Case {
    const char* why;
    void (*plant)(char* p);
    const char* fault;
  } cases[] = {
      {"two slots share a body", [](char* p) { put16(p + kSlotDir + 2, 4041); }, "overlapping records"},
      {"count past the slots per page", [](char* p) { put16(p + 2, 300); }, "too many slots"},
      {"bodies start inside the directory", [](char* p) { put16(p + 4, 20); }, "overlapping"},
      {"body past the end", [](char* p) { put16(p + kSlotDir + 4, 4080); }, "outside the page"},
      {"length byte runs past the end", [](char* p) { p[4041] = '\x40'; }, "outside the page"},
      {"unknown bits in a slot", [](char* p) { put16(p + kSlotDir, 0x1000 | 4041); }, "outside the page"},
      {"free slot with a body", [](char* p) { put16(p + kSlotDir + 6, 0xC000 | 3918); }, "outside the page"},
      {"released bytes miscounted", [](char* p) { put16(p + 6, 9); }, "miscounts its free space"},
  };
  for (const Case& c : cases) {
    char p[kPageSize];
    std::memcpy(p, good, kPageSize);
    c.plant(p);
    EXPECT_NE(slotted_verify(p).find(c.fault), std::string::npos) << c.why << ": " << slotted_verify(p);
    // Lookups, placement and release on the damaged page never reach
    // outside it (ASan builds watch this); placement says "damaged" or
    // places inside the page.
    Slot sl;
    for (int s = 0; s < 5; ++s) {
      // The walks' quick reading takes a slot exactly when the careful
      // lookup finds a record there, and reads the same characters.
      bool whole = slotted_slot(p, s, &sl) && sl.state == kSlotRecord;
      int len = -1;
      const char* chars = slotted_plain_record(p, s, &len);
      EXPECT_EQ(chars != nullptr, whole) << c.why << ", slot " << s;
      if (chars && whole) {
        EXPECT_EQ(chars, p + sl.off + 1) << c.why;
        EXPECT_EQ(len, static_cast<uint8_t>(p[sl.off])) << c.why;
      }
    }
    bool bad = false;
    char* b = slotted_put(p, slotted_count(p) <= kSlottedPerPage ? slotted_count(p) : 0, kSlotRecord, 200, &bad);
    if (b) {
      EXPECT_TRUE(b >= p + kSlotDir && b + 200 <= p + kEnd) << c.why;
    }
    slotted_release(p, 1);
  }
}

// Records added to a fresh page one after another, as a load fills pages,
// until the page refuses one. Slotted: a record of n characters takes a
// body of max(n + 1, 4) bytes and 2 of directory out of 4082 - 16 = 4066,
// at most 256 slots. Format 1: 15 slots whatever the length.
TEST(SlottedPageTest, AddingRecordsFillsAFreshPageUntilSlotsOrRoomRunOut) {
  struct Case {
    bool slotted;
    int len;
    int fit;
    const char* why;
  } cases[] = {
      {true, 10, 256, "13 bytes each: the slots run out first"},
      {true, 0, 256, "empty records take 4-byte bodies"},
      {true, 60, 64, "63 bytes each: 64 x 63 = 4032, a 65th needs 4095"},
      {true, 255, 15, "258 bytes each: 15 x 258 = 3870, a 16th needs 4128"},
      {false, 255, 15, "format 1: 15 slots"},
      {false, 1, 15, "format 1: 15 slots for short records too"},
  };
  for (const Case& c : cases) {
    char p[kPageSize];
    std::memset(p, 0x5a, kPageSize);
    c.slotted ? slotted_init(p) : fixed_init(p);
    int fitted = 0;
    for (;;) {
      std::string rec(static_cast<size_t>(c.len), static_cast<char>('a' + fitted % 26));
      int s = c.slotted ? slotted_add_record(p, rec) : fixed_add_record(p, rec);
      if (s < 0) break;
      EXPECT_EQ(s, fitted) << c.why;
      ++fitted;
    }
    EXPECT_EQ(fitted, c.fit) << c.why;
    for (int s = 0; s < fitted; ++s) {
      std::string want(static_cast<size_t>(c.len), static_cast<char>('a' + s % 26));
      if (c.slotted) {
        EXPECT_EQ(record_at(p, s), want) << c.why << " slot " << s;
      } else {
        const char* slot = p + kRecHead + s * kSlotBytes;
        EXPECT_EQ(std::string(slot + 1, static_cast<uint8_t>(slot[0])), want) << c.why << " slot " << s;
      }
    }
    if (c.slotted) {
      EXPECT_EQ(slotted_verify(p), "") << c.why;
    }
    EXPECT_EQ(static_cast<uint8_t>(p[0]), c.slotted ? kPageSlotted : kPageRecords) << c.why;
  }
}

// ---------------------------------------------------------------------------
// Records through the service, with the pages looked at on disk.

class FormatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env_.make_directory("/d");
    rf_ = std::make_unique<RecordFileService>(env_);
  }
  int16_t open_file(const std::string& name) {
    int16_t st = -1;
    int16_t h = open_one(*rf_, name, 252, st);
    EXPECT_EQ(st, 0) << rf_->last_message();
    keyed_open(*rf_, h);
    return h;
  }
  void create(const std::string& name) {
    int16_t st = -1;
    rf_->rf_create(name, "FORMAT", 128, 1000000, "FORMAT TEST", st);
    ASSERT_EQ(st, 0);
  }
  std::string raw(const std::string& name) {
    std::string s;
    env_.read_all(name, &s);
    return s;
  }
  std::string read(int16_t h, int32_t rn, int16_t* st_out = nullptr) {
    std::string rec;
    int16_t rl = 0, st = -1;
    rf_->rf_read(h, rn, rl, rec, st);
    if (st_out) *st_out = st;
    return st == 0 ? rec : "<" + std::to_string(st) + ">";
  }
  int16_t write(int16_t h, int32_t rn, const std::string& rec) {
    int16_t st = -1;
    rf_->rf_write(h, rn, static_cast<int16_t>(rec.size()), rec, st);
    return st;
  }
  dos::MemEnv env_;
  std::unique_ptr<RecordFileService> rf_;
};

// The state of record rn's own slot in a closed file: "record",
// "forward <n>", "moved-in", "free" or "none".
std::string slot_state(const std::string& file, int32_t rn) {
  uint32_t pno = 1 + (rn - 3) / kSlottedPerPage;
  int s = (rn - 3) % kSlottedPerPage;
  if ((pno + 1) * kPageSize > file.size()) return "none";
  const char* p = file.data() + pno * kPageSize;
  Slot sl;
  if (static_cast<uint8_t>(p[0]) != kPageSlotted || s >= slotted_count(p) || !slotted_slot(p, s, &sl)) return "none";
  switch (sl.state) {
    case kSlotRecord: return "record";
    case kSlotForward: return "forward " + std::to_string(get32(p + sl.off));
    case kSlotMovedIn: return "moved-in";
    default: return "free";
  }
}

// Records of 200 characters take 203 bytes of a page (body 201, directory
// 2): 20 fill a page, leaving 4082 - 16 - 20 x 203 = 6 bytes. 45 records:
// numbers 3-22 (page 1; page 2 is the index's leaf), 515-534 (page 3),
// 771-775 (page 4, the current one, with 4082 - 16 - 5 x 203 = 3051 bytes
// free). Record 5 is then rewritten longer and shorter, moving out and
// back; the free bytes of page 1 (its home) and page 4 decide each move.
TEST_F(FormatTest, RewritesMoveARecordOutAndBackWithoutChangingItsNumber) {
  create("/d/R.D01");
  int16_t h = open_file("/d/R.D01");
  std::map<int32_t, std::string> model;
  for (int i = 0; i < 45; ++i) {
    int32_t rn = 0;
    std::string rec(200, static_cast<char>('A' + i % 26));
    ASSERT_EQ(add(*rf_, h, 1, "K" + std::to_string(100 + i), rec, &rn), 0);
    model[rn] = rec;
  }
  ASSERT_EQ(model.begin()->first, 3);
  ASSERT_EQ(model.count(22) + model.count(515) + model.count(534) + model.count(775), 4u);
  ASSERT_EQ(model.count(776), 0u);
  struct Step {
    int32_t rn;  // 0: add 15 records of 200 instead
    int len;
    const char* home;  // record 5's slot afterwards
    const char* why;
  } steps[] = {
      {3, 200, "record", "same length, in place (page 1 free: 6)"},
      {4, 205, "record", "6 + 201 >= 206 stays home (free: 1)"},
      {5, 255, "forward 776", "1 + 201 < 256: moves to page 4 slot 5 (free: 198)"},
      {5, 100, "record", "198 + 4 >= 101: home again, slot 776 freed (free: 101)"},
      {5, 250, "forward 776", "101 + 101 < 251: out again, into the freed slot 776 (free: 198)"},
      {4, 255, "forward 776", "198 + 206 >= 256 (free: 148)"},
      {3, 255, "forward 776", "148 + 201 >= 256 (free: 93)"},
      {6, 255, "forward 776", "93 + 201 >= 256 (free: 38)"},
      {7, 238, "forward 776", "38 + 201 = 239 exactly (free: 0)"},
      {5, 10, "forward 776", "0 + 4 < 11: shrinks where it lies (page 4 free: 3034)"},
      {0, 200, "forward 776", "14 records fill page 4 to 192 free bytes, the 15th opens page 5 (1027)"},
      {5, 255, "forward 1028", "4 < 256 at home, 192 + 15 < 260 in page 4: moves on to page 5"},
      {5, 0, "record", "an empty record fits the 4-byte forward's place: home, 1028 freed"},
  };
  for (const Step& s : steps) {
    if (s.rn == 0) {
      std::vector<int32_t> got;
      for (int i = 0; i < 15; ++i) {
        int32_t rn = 0;
        std::string rec(200, 'n');
        ASSERT_EQ(add(*rf_, h, 1, "N" + std::to_string(100 + i), rec, &rn), 0);
        model[rn] = rec;
        got.push_back(rn);
      }
      EXPECT_EQ(got.front(), 777) << s.why;
      EXPECT_EQ(got[13], 790) << s.why;
      EXPECT_EQ(got.back(), 1027) << s.why;
    } else {
      std::string rec(s.len, static_cast<char>('a' + s.len % 26));
      ASSERT_EQ(write(h, s.rn, rec), 0) << s.why;
      model[s.rn] = rec;
    }
    close_one(*rf_, h);
    EXPECT_EQ(slot_state(raw("/d/R.D01"), 5), s.home) << s.why;
    CheckReport rep = rf_->check_file("/d/R.D01");
    EXPECT_EQ(rep.status, 0) << s.why << ": " << (rep.faults.empty() ? "" : rep.faults[0]);
    EXPECT_EQ(rep.records, static_cast<int64_t>(model.size())) << s.why;
    h = open_file("/d/R.D01");
    for (auto& [rn, rec] : model) ASSERT_EQ(read(h, rn), rec) << s.why << ", record " << rn;
  }
  // Slots that only ever held a moved record are no records by number.
  int16_t st = 0;
  for (int32_t rn : {776, 1028}) {
    read(h, rn, &st);
    EXPECT_EQ(st, kNoRecord) << rn;
    std::string k = "X";
    rf_->rf_add_key(h, 2, 1, k, rn, st);
    EXPECT_EQ(st, kNoRecord) << rn;
  }
  // Deleting a key leaves its record where it is.
  std::string k = "K102";
  int32_t rn = 5;
  rf_->rf_delete_key(h, 1, 4, k, rn, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(read(h, 5), "");
  close_one(*rf_, h);
  EXPECT_EQ(rf_->check_file("/d/R.D01").status, 0);
}

// Every length 0..255 mixed on the same pages, then each record rewritten
// at another length twice over: what is read back is what was written.
TEST_F(FormatTest, RecordsOfEveryLengthSurviveRewritesAtEveryOtherLength) {
  create("/d/L.D01");
  int16_t h = open_file("/d/L.D01");
  std::map<int32_t, std::string> model;
  auto text = [](int len, int salt) {
    std::string r(len, ' ');
    for (int i = 0; i < len; ++i) r[i] = static_cast<char>((i * 31 + salt) % 256);  // every byte value
    return r;
  };
  std::vector<int32_t> order;
  for (int i = 0; i < 512; ++i) {
    int len = (i * 167) % 256;  // 167 is odd: each length twice, scrambled
    int32_t rn = 0;
    ASSERT_EQ(add(*rf_, h, 1, "L" + std::to_string(i), text(len, i), &rn), 0);
    model[rn] = text(len, i);
    order.push_back(rn);
  }
  for (int round = 1; round <= 2; ++round) {
    for (size_t i = 0; i < order.size(); ++i) {
      int len = static_cast<int>((i * 167 + round * 101) % 256);
      std::string rec = text(len, static_cast<int>(i) + round);
      ASSERT_EQ(write(h, order[i], rec), 0);
      model[order[i]] = rec;
    }
    for (auto& [rn, rec] : model) ASSERT_EQ(read(h, rn), rec) << "round " << round << " record " << rn;
    close_one(*rf_, h);
    CheckReport rep = rf_->check_file("/d/L.D01");
    ASSERT_EQ(rep.status, 0) << (rep.faults.empty() ? "" : rep.faults[0]);
    EXPECT_EQ(rep.records, 512);
    h = open_file("/d/L.D01");
  }
  // Usage counts length + 2 per record and 30 per key, whatever the pages
  // do: header word 9-10 holds the blocks.
  uint64_t used = 256 + 512 * 30;
  for (auto& [rn, rec] : model) used += rec.size() + 2;
  std::string hdr;
  int16_t st;
  rf_->rf_read_header(h, hdr, st);
  EXPECT_EQ(word(hdr, 9), static_cast<int>((used + 127) / 128));
  close_one(*rf_, h);
}

// ---------------------------------------------------------------------------
// Packed index nodes.

struct Entry {
  std::string key;  // 26
  uint64_t seq;
  int32_t rn;
  bool operator<(const Entry& o) const { return key != o.key ? key < o.key : seq < o.seq; }
};

// Where a composite falls among a node's entries, for the same entries in
// a packed node (prefix "A", one key byte, one sequence byte) and a fixed
// one: keys compare as 26 blank-filled bytes, then the sequence.
TEST(NodeFormatTest, SearchesAgreeInBothLayouts) {
  std::string ents = entry_of("AB", 1, 10) + entry_of("AB", 5, 11) + entry_of("AC", 2, 12);
  struct Probe {
    const char* key;
    uint64_t seq;
    bool after_equal;
    int want;
    const char* why;
  } probes[] = {
      {"AB", 0, false, 0, "before the first AB"},
      {"AB", 5, false, 1, "on the second AB"},
      {"AB", 5, true, 2, "after the second AB"},
      {"AB", 6, false, 2, "between AB and AC by sequence"},
      {"AB\x01", 0, false, 0, "a byte below the blank sorts before AB"},
      {"AB\x01", UINT64_MAX, false, 0, "whatever its sequence"},
      {"AB!", 0, false, 2, "a byte above the blank sorts after AB"},
      {"A", UINT64_MAX, false, 0, "A then blanks is below AB"},
      {"@", 0, false, 0, "below the shared prefix"},
      {"B", 0, false, 3, "above the shared prefix"},
      {"AC", UINT64_MAX, true, 3, "after everything"},
  };
  for (bool packed : {true, false}) {
    char p[kPageSize] = {};
    p[1] = 1;
    node_pack(p, packed, true, ents.data(), 3);
    ASSERT_TRUE(node_shape_ok(p));
    if (packed) {
      NodeShape s = node_shape(p);
      EXPECT_EQ(s.plen, 1);
      EXPECT_EQ(s.width, 3);  // key byte, sequence byte, reference byte
    }
    for (const Probe& pr : probes) {
      std::string c = entry_of(pr.key, pr.seq, 0);
      EXPECT_EQ(node_bound(p, 0, 3, c.data(), pr.after_equal), pr.want) << pr.why << (packed ? " (packed)" : "");
    }
    // A key the widths cannot hold is refused by the quick insert; one
    // they can hold goes in place.
    EXPECT_EQ(node_try_insert(p, 0, entry_of("AB\x01", 9, 13).data()), !packed);
    if (packed) {
      EXPECT_TRUE(node_try_insert(p, 2, entry_of("AB", 9, 13).data()));
      char comp[kCompositeBytes];
      node_comp(p, 2, comp);
      EXPECT_EQ(std::string(comp, kCompositeBytes), entry_of("AB", 9, 0).substr(0, kCompositeBytes));
      EXPECT_EQ(node_ref(p, 2), 13u);
      EXPECT_EQ(node_ref(p, 3), 12u);
    }
  }
}

// A node filled entry by entry takes entries until the next one would not
// fit the page (4082 bytes before the LSN), then lays them out as
// node_pack does, with the index number and leaf chain. Format 1: 16 + 107
// x 38 = 4082. Format 2, keys "AB000", "AB001", ... (prefix "AB", 3 key
// bytes), sequences from 300 (2 bytes): references below 65536 make
// 7-byte entries, 18 + 580 x 7 = 4078; larger ones 8-byte entries, 18 +
// 508 x 8 = 4082; a first key "AA..." leaves the prefix "A" (4 key bytes,
// 8-byte entries after a 17-byte start: 508).
TEST(NodeFormatTest, NodeFillTakesEntriesUntilTheNodeIsFull) {
  auto digits = [](int i) {
    std::string d = std::to_string(i);
    return std::string(3 - d.size(), '0') + d;
  };
  struct Case {
    bool packed;
    uint32_t ref0;
    const char* first;  // a first key before the others, or ""
    int fit;
    const char* why;
  } cases[] = {
      {false, 1000, "", 107, "fixed entries"},
      {true, 1000, "", 580, "two-byte references"},
      {true, 70000, "", 508, "three-byte references"},
      {true, 1000, "AA999", 508, "a shorter shared prefix"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> ents;
    if (*c.first) ents.push_back(entry_of(c.first, 299, c.ref0));
    for (int i = 0; i < 999; ++i) ents.push_back(entry_of("AB" + digits(i), 300 + i, c.ref0 + i));
    NodeFill fill(c.packed);
    size_t n = 0;
    while (n < ents.size() && fill.fits(ents[n].data())) fill.take(ents[n++].data());
    EXPECT_EQ(static_cast<int>(n), c.fit) << c.why;
    EXPECT_EQ(fill.count(), c.fit) << c.why;
    std::string all;
    for (size_t i = 0; i < n; ++i) all += ents[i];
    EXPECT_TRUE(node_fits(c.packed, all.data(), static_cast<int>(n))) << c.why;
    all += ents[n];
    EXPECT_FALSE(node_fits(c.packed, all.data(), static_cast<int>(n + 1))) << c.why;
    for (bool leaf : {true, false}) {
      char p[kPageSize];
      std::memset(p, 0x5a, kPageSize);
      fill.pack(p, 3, leaf, 77, 66);
      ASSERT_TRUE(node_shape_ok(p)) << c.why;
      EXPECT_EQ(node_is_leaf(p), leaf);
      EXPECT_EQ(node_is_packed(p), c.packed);
      EXPECT_EQ(p[1], 3);
      EXPECT_EQ(node_count(p), c.fit);
      EXPECT_EQ(get32(p + 4), leaf ? 77u : 0u) << "next leaf";
      EXPECT_EQ(get32(p + 8), leaf ? 66u : 0u) << "previous leaf";
      std::string back(n * kEntryBytes, '\0');
      node_unpack(p, back.data());
      EXPECT_EQ(back, all.substr(0, n * kEntryBytes)) << c.why;
    }
    // Cleared, the fill starts a node afresh with the widths of its own
    // entries.
    fill.clear();
    EXPECT_EQ(fill.count(), 0);
    EXPECT_TRUE(fill.fits(entry_of(std::string(26, 'Z'), UINT64_MAX, UINT32_MAX).data()));
  }
}

// A leaf read entry by entry in a walk gives back every key as its 26
// characters and every reference, in both layouts and every node shape:
// a shared prefix, none, keys of all 26 characters, all-blank keys, blanks
// inside keys, and a full node of short entries whose last keys lie too
// near the page's end for the word reads (read another way). The page is
// a heap block of exactly one page, so an ASan build sees a read past it.
TEST(NodeFormatTest, LeafReaderGivesEveryKeyAndReference) {
  struct Shape {
    const char* why;
    std::vector<std::string> keys;
    uint32_t ref_base;
  };
  std::vector<std::string> many;
  for (int i = 0; i < 2000; ++i) many.push_back(std::string(1, static_cast<char>('A' + i / 100)) + static_cast<char>('a' + i % 20));
  std::sort(many.begin(), many.end());
  Shape shapes[] = {
      {"a shared prefix", {"CUST0001", "CUST0002", "CUST0010"}, 7},
      {"no prefix", {"A", "M", "Z"}, 70000},
      {"keys of 26 characters", {std::string(26, 'Q'), std::string(25, 'Q') + "R"}, 1u << 30},
      {"blank keys", {"", "", ""}, 3},
      {"blanks inside", {"A B", "A BC", "A C  D"}, 255},
      {"a full node of short keys", many, 250},
  };
  for (const Shape& sh : shapes) {
    for (bool packed : {true, false}) {
      SCOPED_TRACE(std::string(sh.why) + (packed ? " (packed)" : ""));
      std::string ents;
      int n = 0;
      for (const std::string& k : sh.keys) {
        std::string e = entry_of(k, 1 + n % 200, sh.ref_base + n);
        if (!node_fits(packed, (ents + e).data(), n + 1)) break;
        ents += e;
        ++n;
      }
      std::unique_ptr<char[]> page(new char[kPageSize]());
      char* p = page.get();
      node_pack(p, packed, true, ents.data(), n);
      ASSERT_TRUE(node_shape_ok(p));
      LeafReader r(p);
      for (int i = 0; i < n; ++i) {
        char key[kKeyWidthBytes];
        r.key(i, key);
        EXPECT_EQ(std::string(key, kKeyWidthBytes), ents.substr(size_t(i) * kEntryBytes, kKeyWidthBytes)) << "entry " << i;
        EXPECT_EQ(r.ref(i), sh.ref_base + static_cast<uint32_t>(i)) << "entry " << i;
      }
    }
  }
}

// Full scan of index ix both ways, as (key, rn).
std::vector<std::pair<std::string, int32_t>> scan(RecordFileService& rf, int16_t h, int ix, bool backwards) {
  std::vector<std::pair<std::string, int32_t>> out;
  Found f = backwards ? find(rf, h, 3, ix, std::string(26, '\xff')) : find(rf, h, 1, ix, std::string(1, '\0'), 1);
  while (f.st == 0 || f.st == kNextKey) {
    out.emplace_back(f.key, f.rn);
    f = find(rf, h, backwards ? 4 : 2, ix, "");
  }
  if (backwards) std::reverse(out.begin(), out.end());
  return out;
}

// A leaf of 600 one-character keys (5-byte entries) takes a key of 26
// characters in its middle: as 30-byte entries neither half of the leaf
// fits a page, so the leaf becomes three (the old keys before, the new key,
// the old keys after) under a root of three entries.
TEST_F(FormatTest, AWideKeyInALeafOfNarrowOnesSplitsItInThree) {
  create("/d/W.D01");
  int16_t h = open_file("/d/W.D01");
  std::vector<std::pair<std::string, int32_t>> bs, ds;
  for (int i = 0; i < 300; ++i) {
    int32_t rn = 0;
    ASSERT_EQ(add(*rf_, h, 1, "B", "b", &rn), 0);
    bs.emplace_back(pad("B"), rn);
    ASSERT_EQ(add(*rf_, h, 1, "D", "d", &rn), 0);
    ds.emplace_back(pad("D"), rn);
  }
  close_one(*rf_, h);
  std::string before = raw("/d/W.D01");
  int leaves = 0;
  for (size_t p = kPageSize; p < before.size(); p += kPageSize)
    if (static_cast<uint8_t>(before[p]) == kPageLeafPacked) ++leaves;
  ASSERT_EQ(leaves, 1);  // 600 entries of 1 + 2 + 2 bytes: one leaf
  h = open_file("/d/W.D01");
  std::string wide = "C" + std::string(25, 'w');
  int32_t wrn = 0;
  ASSERT_EQ(add(*rf_, h, 1, wide, "c", &wrn), 0);
  std::vector<std::pair<std::string, int32_t>> want = bs;
  want.emplace_back(wide, wrn);
  want.insert(want.end(), ds.begin(), ds.end());
  EXPECT_EQ(scan(*rf_, h, 1, false), want);
  EXPECT_EQ(scan(*rf_, h, 1, true), want);
  Found f = find(*rf_, h, 0, 1, "C", 1);
  EXPECT_EQ(f.st, 0);
  EXPECT_EQ(f.rn, wrn);
  EXPECT_EQ(find(*rf_, h, 2, 1, "").rn, ds.front().second);
  f = find(*rf_, h, 3, 1, "C", 1);
  EXPECT_EQ(f.rn, wrn);
  EXPECT_EQ(find(*rf_, h, 4, 1, "").rn, bs.back().second);
  close_one(*rf_, h);
  std::string after = raw("/d/W.D01");
  int kinds[9] = {};
  for (size_t p = kPageSize; p < after.size(); p += kPageSize) ++kinds[static_cast<uint8_t>(after[p]) % 9];
  EXPECT_EQ(kinds[kPageLeafPacked], 3);
  EXPECT_EQ(kinds[kPageInternalPacked], 1);
  CheckReport rep = rf_->check_file("/d/W.D01");
  EXPECT_EQ(rep.status, 0) << (rep.faults.empty() ? "" : rep.faults[0]);
  EXPECT_EQ(rep.keys[0], 601);
}

// Keys of every length, with long shared prefixes, blanks inside, bytes
// below the blank and 0xFF, many duplicates, added and deleted at random:
// scans both ways and finds in modes 0, 1 and 3 at every key length agree
// with a model ordered as 26 blank-filled bytes then order of adding.
TEST_F(FormatTest, KeysOfEveryShapeKeepTheirOrderInPackedNodes) {
  create("/d/K.D01");
  int16_t h = open_file("/d/K.D01");
  std::mt19937 rng(11);
  auto rnd = [&](int n) { return static_cast<int>(rng() % n); };
  const std::string stems[] = {"", "CUSTOMER-", "CUSTOMER-00", "CUSTOMER-01", "Z", "\xff\xff", "A A"};
  const char alphabet[] = {'0', '1', '9', ' ', '\x01', '\xff', 'A', 'z'};
  auto random_key = [&] {
    std::string k = stems[rnd(7)];
    int extra = rnd(27 - static_cast<int>(k.size()));
    for (int i = 0; i < extra; ++i) k += alphabet[rnd(8)];
    if (k.empty()) k = "0";
    return k;
  };
  std::map<Entry, int32_t> model;
  uint64_t seq = 1;
  for (int step = 0; step < 6000; ++step) {
    if (rnd(10) < 7 || model.empty()) {
      std::string key = random_key();
      int32_t rn = 0;
      ASSERT_EQ(add(*rf_, h, 1, key, "R", &rn), 0);
      model[{pad(key), seq++, rn}] = rn;
    } else {
      auto it = model.begin();
      std::advance(it, rnd(static_cast<int>(model.size())));
      std::string k = it->first.key;
      int32_t rn = it->first.rn;
      // The first key equal in all 26 characters with that record goes.
      auto first = model.lower_bound({k, 0, 0});
      while (first->first.rn != rn) ++first;
      int16_t st = 0;
      rf_->rf_delete_key(h, 1, 26, k, rn, st);
      ASSERT_EQ(st, 0) << "step " << step;
      model.erase(first);
    }
  }
  std::vector<std::pair<std::string, int32_t>> want;
  for (auto& [e, rn] : model) want.emplace_back(e.key, rn);
  ASSERT_EQ(scan(*rf_, h, 1, false), want);
  ASSERT_EQ(scan(*rf_, h, 1, true), want);
  for (int probe = 0; probe < 400; ++probe) {
    std::string key = random_key();
    int kl = 1 + rnd(static_cast<int>(key.size()));
    std::string p26 = pad(key).substr(0, kl);
    auto prefix = [&](const Entry& e) { return e.key.substr(0, kl); };
    // First entry at or after the key's first kl characters; last at or before.
    auto at_or_after = model.end();
    auto at_or_before = model.end();
    for (auto it = model.begin(); it != model.end(); ++it) {
      if (at_or_after == model.end() && prefix(it->first) >= p26) at_or_after = it;
      if (prefix(it->first) <= p26) at_or_before = it;
    }
    Found f0 = find(*rf_, h, 0, 1, key, kl);
    bool equal = at_or_after != model.end() && prefix(at_or_after->first) == p26;
    EXPECT_EQ(f0.st, equal ? kOk : kNotFound) << "probe " << probe;
    if (equal) {
      EXPECT_EQ(f0.rn, at_or_after->second);
    }
    Found f1 = find(*rf_, h, 1, 1, key, kl);
    if (at_or_after == model.end()) {
      EXPECT_EQ(f1.st, kEndForward);
    } else {
      EXPECT_EQ(f1.st, equal ? kOk : kNextKey) << "probe " << probe;
      EXPECT_EQ(f1.rn, at_or_after->second) << "probe " << probe;
    }
    Found f3 = find(*rf_, h, 3, 1, key, kl);
    if (at_or_before == model.end()) {
      EXPECT_EQ(f3.st, kEndBackward);
    } else {
      EXPECT_EQ(f3.st, prefix(at_or_before->first) == p26 ? kOk : kNextKey) << "probe " << probe;
      EXPECT_EQ(f3.rn, at_or_before->second) << "probe " << probe;
    }
  }
  close_one(*rf_, h);
  CheckReport rep = rf_->check_file("/d/K.D01");
  EXPECT_EQ(rep.status, 0) << (rep.faults.empty() ? "" : rep.faults[0]);
  EXPECT_EQ(rep.keys[0], static_cast<int64_t>(model.size()));
}

// ---------------------------------------------------------------------------
// A format 1 file, laid out byte by byte as such files were written: header
// (version 1), a record page of fixed 256-byte slots (length byte then the
// characters) and a leaf of 38-byte entries (key, big-endian sequence,
// record number).

std::string format1_file() {
  std::string f(3 * kPageSize, '\0');
  FileHeader h;
  h.version = kFormatFixed;
  h.capacity = 100000;
  h.page_count = 3;
  h.records = 3;
  h.record_page = 1;
  h.roots[0] = 2;
  h.key_counts[0] = 3;
  h.next_seq = 4;
  h.used_bytes = 256 + (5 + 2) * 3 + 30 * 3;
  h.text = "OLD FILE";
  encode_header(h, f.data());
  std::memset(f.data() + kBlock, ' ', kBlock);
  std::memcpy(f.data() + kBlock, "OLD TITLE", 9);
  char* rp = f.data() + kPageSize;
  rp[0] = static_cast<char>(kPageRecords);
  rp[1] = 3;
  const char* recs[] = {"ALPHA", "BRAVO", "DELTA"};
  for (int s = 0; s < 3; ++s) {
    rp[kRecHead + s * kSlotBytes] = 5;
    std::memcpy(rp + kRecHead + s * kSlotBytes + 1, recs[s], 5);
  }
  char* lp = f.data() + 2 * kPageSize;
  lp[0] = static_cast<char>(kPageLeaf);
  lp[1] = 1;
  put16(lp + 2, 3);
  const char* keys[] = {"A1", "B1", "D1"};
  for (int i = 0; i < 3; ++i) {
    char* e = lp + kNodeHead + i * kEntryBytes;
    std::memset(e, ' ', kKeyWidthBytes);
    std::memcpy(e, keys[i], 2);
    put_be64(e + kKeyWidthBytes, static_cast<uint64_t>(i + 1));
    put32(e + kCompositeBytes, static_cast<uint32_t>(3 + i));
  }
  for (uint32_t p = 0; p < 3; ++p) seal_page(f.data() + p * kPageSize, p);
  return f;
}

TEST_F(FormatTest, AFormat1FileKeepsWorkingInItsOwnLayout) {
  env_.write_all("/d/OLD.D01", format1_file());
  ASSERT_EQ(rf_->check_file("/d/OLD.D01").status, 0);
  int16_t h = open_file("/d/OLD.D01");
  Found f = find(*rf_, h, 0, 1, "B1");
  EXPECT_EQ(f.st, 0);
  EXPECT_EQ(f.rn, 4);
  EXPECT_EQ(read(h, 4), "BRAVO");
  EXPECT_EQ(find(*rf_, h, 2, 1, "").rn, 5);
  std::string block;
  int16_t st;
  rf_->rf_read_control(h, block, st);
  EXPECT_EQ(block.substr(0, 9), "OLD TITLE");
  // Longer and shorter rewrites stay in the fixed slot.
  ASSERT_EQ(write(h, 3, std::string(255, 'L')), 0);
  ASSERT_EQ(write(h, 5, ""), 0);
  // 200 more records: the fixed record page fills at 15 (numbers 3-17),
  // then pages of 15 follow; 200 keys split the 107-entry leaf.
  std::map<int32_t, std::string> model = {{3, std::string(255, 'L')}, {4, "BRAVO"}, {5, ""}};
  for (int i = 0; i < 200; ++i) {
    int32_t rn = 0;
    std::string rec = "NEW" + std::to_string(i);
    ASSERT_EQ(add(*rf_, h, 1, "C" + std::to_string(1000 + i), rec, &rn), 0);
    model[rn] = rec;
  }
  // Page 2 is the leaf, so the next record page is page 3: 33 = 3 + 2 x 15.
  EXPECT_EQ(model.count(17) + model.count(33), 2u);
  EXPECT_EQ(model.count(18), 0u);
  close_one(*rf_, h);
  std::string f2 = raw("/d/OLD.D01");
  EXPECT_EQ(get16(f2.data() + hdr::kVersion), kFormatFixed);
  for (size_t p = kPageSize; p < f2.size(); p += kPageSize) {
    uint8_t k = static_cast<uint8_t>(f2[p]);
    EXPECT_TRUE(k == kPageRecords || k == kPageLeaf || k == kPageInternal || k == kPageFree)
        << "page " << p / kPageSize << " kind " << int{k};
  }
  CheckReport rep = rf_->check_file("/d/OLD.D01");
  EXPECT_EQ(rep.status, 0) << (rep.faults.empty() ? "" : rep.faults[0]);
  EXPECT_EQ(rep.records, 203);
  h = open_file("/d/OLD.D01");
  for (auto& [rn, rec] : model) EXPECT_EQ(read(h, rn), rec) << rn;
  auto all = scan(*rf_, h, 1, false);
  ASSERT_EQ(all.size(), 203u);
  EXPECT_EQ(all[0], std::make_pair(pad("A1"), 3));
  EXPECT_EQ(all[2].first, pad("C1000"));
  EXPECT_EQ(all.back(), std::make_pair(pad("D1"), 5));
  close_one(*rf_, h);
}

// ---------------------------------------------------------------------------
// Damage planted in format 2 pages (hashes resealed, so only the structure
// is wrong): the check names it, and every call on the file returns a
// status without crashing.

class CheckFormatTest : public FormatTest {
 protected:
  // Records 3-22 fill page 1 (200 characters each), page 2 is the leaf,
  // record 515 opens page 3; record 4 then grows to 255 and moves to page
  // 3 slot 1 (516).
  void SetUp() override {
    FormatTest::SetUp();
    create("/d/C.D01");
    int16_t h = open_file("/d/C.D01");
    for (int i = 0; i < 21; ++i) {
      int32_t rn = 0;
      ASSERT_EQ(add(*rf_, h, 1, "K" + std::to_string(100 + i), std::string(200, 'x'), &rn), 0);
    }
    ASSERT_EQ(write(h, 4, std::string(255, 'y')), 0);
    close_one(*rf_, h);
    file_ = raw("/d/C.D01");
    ASSERT_EQ(slot_state(file_, 4), "forward 516");
    ASSERT_EQ(slot_state(file_, 516), "moved-in");
    for (size_t p = kPageSize; p < file_.size(); p += kPageSize)
      if (static_cast<uint8_t>(file_[p]) == kPageLeafPacked) leaf_ = static_cast<uint32_t>(p / kPageSize);
    ASSERT_NE(leaf_, 0u);
  }
  std::string file_;
  uint32_t leaf_ = 0;
};

TEST_F(CheckFormatTest, TheCheckNamesDamageInSlottedPagesAndPackedNodes) {
  struct Case {
    const char* why;
    uint32_t page;  // 0: the leaf
    std::function<void(char*)> plant;
    const char* fault;
  };
  auto dir = [](char* p, int s) { return p + kSlotDir + 2 * s; };
  std::vector<Case> cases = {
      {"two records on one body", 1, [&](char* p) { std::memcpy(dir(p, 2), dir(p, 3), 2); }, "overlapping records"},
      {"directory past its slots", 1, [](char* p) { put16(p + 2, 400); }, "too many slots"},
      {"free space miscounted", 1, [](char* p) { put16(p + 6, 77); }, "miscounts its free space"},
      {"forward to a plain record", 1,
       [&](char* p) {
         Slot sl;
         slotted_slot(p, 1, &sl);
         put32(p + sl.off, 515);
       },
       "forwards to 515"},
      {"moved body claiming another home", 3,
       [&](char* p) {
         Slot sl;
         slotted_slot(p, 1, &sl);
         put32(p + sl.off, 7);
       },
       "holds record 7"},
      {"moved body lost (slot freed)", 3, [&](char* p) { put16(dir(p, 1), 0xC000); }, "miscounts"},
      {"node widths past the page", 0, [](char* p) { p[13] = 26; }, "not a valid node"},
      {"node of the other format", 0, [](char* p) { p[0] = static_cast<char>(kPageLeaf); }, "not a valid node"},
      {"keys out of order", 0,
       [](char* p) {
         NodeShape s = node_shape(p);
         std::swap_ranges(p + s.base, p + s.base + s.width, p + s.base + 5 * s.width);
       },
       "out of order"},
  };
  for (const Case& c : cases) {
    std::string f = file_;
    uint32_t pno = c.page ? c.page : leaf_;
    char* p = f.data() + pno * kPageSize;
    c.plant(p);
    seal_page(p, pno);
    env_.write_all("/d/C.D01", f);
    CheckReport rep = rf_->check_file("/d/C.D01");
    EXPECT_EQ(rep.status, kDamaged) << c.why;
    std::string all;
    for (auto& s : rep.faults) all += s + "\n";
    EXPECT_NE(all.find(c.fault), std::string::npos) << c.why << ":\n" << all;
    // Calls on the damaged file give statuses, never a crash.
    int16_t st = -1;
    int16_t h = open_one(*rf_, "/d/C.D01", 252, st);
    if (st != 0) continue;
    keyed_open(*rf_, h);
    scan(*rf_, h, 1, false);
    for (int32_t rn : {3, 4, 5, 515, 516}) {
      read(h, rn);
      write(h, rn, std::string(rn % 2 ? 10 : 255, 'w'));
    }
    add(*rf_, h, 1, "NEW", std::string(250, 'n'));
    close_one(*rf_, h);
  }
}

}  // namespace
}  // namespace desk::recfile
