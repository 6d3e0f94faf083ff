// File handles, cursors and posting groups over a real record-file service
// on an in-memory disk: the named outcomes of every find mode and of adds,
// walks that re-key the record they stand on, and a posting group rolled
// back on every way out of its scope.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

#include "lib/records/cursor.h"
#include "lib/records/errors.h"
#include "lib/records/file_handle.h"
#include "lib/records/number_fields.h"
#include "lib/records/posting_group.h"
#include "lib/records/record_layer.h"
#include "services/dos/drives.h"
#include "services/dos/mem_env.h"
#include "lib/records/tests/layer_fixture.h"

namespace desk::records {
namespace {

constexpr int kKey = 3;

class FileHandleTest : public testing::LayerFixture {
 protected:
  // Creates and opens files as slots 1.. for keyed access.
  void open(const std::vector<std::pair<std::string, int>>& files) {
    int slot = 1;
    for (const auto& [name, blocks] : files) {
      int16_t st = 0;
      rf_.rf_create(name, name, 128, blocks, "CONTROL OF " + name, st);
      ASSERT_EQ(st, 0);
      layer_.file_slot = slot++;
      layer_.describe_file(name, "FILE " + name, 40);
    }
    ASSERT_EQ(layer_.open_files(), OpenOutcome::kOpened);
    for (int f = 1; f < slot; ++f) {
      layer_.file_slot = f;
      ASSERT_EQ(layer_.open_keyed_file(), OpenOutcome::kOpened);
    }
  }

  // Every key of the handle's index in order, by the handle's own finds.
  std::vector<std::string> keys(FileHandle& h) {
    std::vector<std::string> out;
    for (Found f = h.seek(""); f == Found::kFound || f == Found::kNearKey; f = h.next())
      out.push_back(h.key());
    return out;
  }

};

TEST_F(FileHandleTest, EveryFindModeAnswersWithANamedOutcome) {
  open({{"A.D01", 40}});
  FileHandle h(layer_, 1, nullptr, 1, kKey);
  for (const char* k : {"B01", "B03", "D01"}) ASSERT_EQ(h.add(k, std::string("REC ") + k), Found::kFound);

  struct Case {
    FindMode mode;
    const char* key;
    Found outcome;
    const char* found;  // the key it stands on afterwards ("" = none asked)
    const char* why;
  } cases[] = {
      {FindMode::kExact, "B03", Found::kFound, "B03", "exact"},
      {FindMode::kExact, "B02", Found::kNotFound, "", "exact, no such key"},
      {FindMode::kAtOrAfter, "B02", Found::kNearKey, "B03", "seek lands on the later key"},
      {FindMode::kAtOrAfter, "B01", Found::kFound, "B01", "seek on the key itself"},
      {FindMode::kAtOrAfter, "E", Found::kEndOfFile, "", "nothing at or after"},
      {FindMode::kAtOrBefore, "C", Found::kNearKey, "B03", "backward seek lands on the earlier key"},
      {FindMode::kAtOrBefore, "A", Found::kEndOfFile, "", "nothing at or before"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(h.find(c.mode, c.key), c.outcome);
    if (*c.found) {
      EXPECT_EQ(h.key(), c.found);
      EXPECT_EQ(h.read().substr(0, 7), std::string("REC ") + c.found);
    }
  }
  ASSERT_EQ(h.find_exact("D01"), Found::kFound);
  EXPECT_EQ(h.next(), Found::kEndOfFile);
  ASSERT_EQ(h.find_exact("B01"), Found::kFound);
  EXPECT_EQ(h.previous(), Found::kEndOfFile);
  ASSERT_EQ(h.find_exact("B01"), Found::kFound);
  EXPECT_EQ(h.next(), Found::kFound);
  EXPECT_EQ(h.key(), "B03");
  // A prefix find compares only its own length.
  EXPECT_EQ(h.find_exact("D", 1), Found::kFound);
  EXPECT_EQ(h.key(), "D");
  EXPECT_EQ(h.read().substr(0, 7), "REC D01");
}

TEST_F(FileHandleTest, RecordsKeysControlBlockAndAFullFile) {
  open({{"A.D01", 4}});  // 512 bytes: the header block and a few records
  FileHandle h(layer_, 1, nullptr, 1, kKey);
  ASSERT_EQ(h.add("K01", "FIRST"), Found::kFound);
  const int32_t first = h.record_number();
  EXPECT_GT(first, 2);
  // read() blank-fills to the record length (40, as described).
  EXPECT_EQ(h.read_at(first), "FIRST" + std::string(35, ' '));
  h.write_at(first, "CHANGED");
  EXPECT_EQ(h.read_at(first).substr(0, 8), "CHANGED ");
  // Another key for the same record, in index 2.
  h.set_record_number(first);
  EXPECT_EQ(h.add_key("X99", 2), Found::kFound);
  h.use_index(2, kKey);
  ASSERT_EQ(h.find_exact("X99"), Found::kFound);
  EXPECT_EQ(h.record_number(), first);
  EXPECT_TRUE(h.delete_key("X99", first));
  EXPECT_FALSE(h.delete_key("X99", first)) << "no such key any more";
  h.use_index(1, kKey);

  // The control block holds the title given at creation until rewritten.
  EXPECT_EQ(h.read_control().substr(0, 16), "CONTROL OF A.D01");
  h.write_control("1");
  EXPECT_EQ(h.read_control(), "1" + std::string(127, ' '));

  // Fill the file: the add that does not fit stores nothing.
  Found last = Found::kFound;
  int added = 0;
  for (int i = 0; i < 40 && last == Found::kFound; ++i) {
    last = h.add("N" + std::to_string(10 + i), std::string(40, 'R'));
    if (last == Found::kFound) ++added;
  }
  EXPECT_EQ(last, Found::kFileFull);
  EXPECT_TRUE(h.full());
  EXPECT_EQ(h.record_number(), 0);
  EXPECT_EQ(keys(h).size(), static_cast<size_t>(added + 1));
  EXPECT_TRUE(h.header().full());
}

TEST_F(FileHandleTest, UnboundHandleAndOtherStatusesGoToTheTrap) {
  FileHandle unbound(nullptr, 1, kKey);
  EXPECT_FALSE(unbound.is_open());
  EXPECT_THROW(unbound.find_exact("K"), RecordStatusError);
  open({{"A.D01", 40}});
  FileHandle h(layer_, 1, nullptr, 1, kKey);
  EXPECT_THROW(h.read_at(999), RecordStatusError) << "no record 999";
  EXPECT_THROW(FileHandle(layer_, 10, nullptr), RecordStatusError) << "no slot 10";
}

// ---- cursors ------------------------------------------------------------------

std::vector<std::string> walk_all(Cursor& c) {
  std::vector<std::string> out;
  while (c.next()) out.push_back(c.key());
  return out;
}

TEST_F(FileHandleTest, CursorWalksARangeOrAPrefix) {
  open({{"A.D01", 40}});
  FileHandle h(layer_, 1, nullptr, 1, kKey);
  for (const char* k : {"A10", "B01", "B02", "B02", "B09", "C01"}) h.add(k, k);
  struct Case {
    KeyRange range;
    std::vector<std::string> keys;
    const char* why;
  } cases[] = {
      {KeyRange::all(), {"A10", "B01", "B02", "B02", "B09", "C01"}, "every key, equal keys both"},
      {KeyRange::prefix("B"), {"B01", "B02", "B02", "B09"}, "keys beginning with B"},
      {KeyRange::between("B02", "B09"), {"B02", "B02", "B09"}, "both ends included"},
      {KeyRange::between("A5", "B015"), {"B01"}, "ends between keys"},
      {KeyRange::from_key("B05"), {"B09", "C01"}, "to the end of the index"},
      {KeyRange::prefix("D"), {}, "nothing in range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Cursor walk(h, c.range);
    EXPECT_EQ(walk_all(walk), c.keys);
    EXPECT_FALSE(walk.next()) << "stays at the end";
  }
}

// The payroll register re-indexes the employee it is printing: the record
// the cursor stands on gets a new key, later or earlier in the same index.
// Every record is still returned once, none is skipped, none comes twice.
TEST_F(FileHandleTest, CursorSurvivesReKeyingTheRecordItStandsOn) {
  open({{"A.D01", 80}});
  FileHandle h(layer_, 1, nullptr, 1, kKey);
  for (const char* k : {"E01", "E02", "E03", "E04", "E05"}) h.add(k, k);

  struct Case {
    const char* why;
    std::string (*new_key)(const std::string& old);
  } cases[] = {
      {"moved past the end of the range", [](const std::string& k) { return "Z" + k.substr(1); }},
      {"moved before the start", [](const std::string& k) { return "A" + k.substr(1); }},
      {"moved onto the next record's key", [](const std::string& k) {
         return "E0" + std::string(1, static_cast<char>(k[2] + 1));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> seen;
    Cursor walk(h, KeyRange::all());
    while (walk.next()) {
      const std::string record = walk.record();
      seen.push_back(record.substr(0, 3));
      const std::string old_key = walk.key();
      ASSERT_TRUE(h.delete_key(old_key, walk.record_number()));
      h.set_record_number(walk.record_number());
      ASSERT_EQ(h.add_key(c.new_key(old_key)), Found::kFound);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"E01", "E02", "E03", "E04", "E05"}));
    // Put the keys back for the next case.
    Cursor back(h, KeyRange::all());
    std::vector<std::pair<std::string, int32_t>> now;
    while (back.next()) now.push_back({back.key(), back.record_number()});
    for (const auto& [key, rn] : now) {
      h.delete_key(key, rn);
      h.set_record_number(rn);
      h.add_key(h.read_at(rn).substr(0, 3));
    }
  }
}

TEST_F(FileHandleTest, CursorSurvivesDeletingAndAddingAroundIt) {
  open({{"A.D01", 80}});
  FileHandle h(layer_, 1, nullptr, 1, kKey);
  for (const char* k : {"K1 ", "K2 ", "K3 ", "K4 "}) h.add(k, k);
  std::vector<std::string> seen;
  Cursor walk(h, KeyRange::prefix("K"));
  while (walk.next()) {
    seen.push_back(walk.key());
    if (walk.key() == "K2 ") {
      h.delete_current();            // the key the cursor stands on
      h.add("K25", "NEW AHEAD");     // a new record ahead of the cursor
      h.add("K0 ", "NEW BEHIND");    // one behind it
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"K1 ", "K2 ", "K25", "K3 ", "K4 "}));
}

// The cursor reads the keys ahead with their records in batches: what this
// program or another terminal changes meanwhile, even in rows already read
// ahead and even after finds that move the handle, shows in the walk.
TEST_F(FileHandleTest, CursorShowsChangesMadeAfterItReadAhead) {
  open({{"A.D01", 200}});
  FileHandle h(layer_, 1, nullptr, 1, kKey);
  auto key = [](int i) {
    char b[4];
    std::snprintf(b, sizeof b, "%03d", i);
    return std::string(b);
  };
  for (int i = 0; i < 60; ++i) h.add(key(i), "OLD " + key(i));
  recfile::RecordFileService other(env_, [this](const std::string& name) {
    dos::DosPath p;
    return drives_.resolve(name, &p).ok() ? p.host : std::string();
  });
  std::vector<std::string> names{"A.D01", ""};
  std::vector<int16_t> lens{40, 0}, hs{0, 0};
  int16_t failed = 0, st = 0, ix = 1, kl = 3;
  other.rf_open_all(names, lens, hs, failed, st);
  ASSERT_EQ(st, 0) << other.last_message();
  std::string k(26, ' '), hdr;
  int32_t rn = 0;
  other.rf_open(hs[0], ix, kl, k, rn, hdr, st);

  std::vector<std::string> seen;
  Cursor walk(h, KeyRange::all());
  while (walk.next()) {
    seen.push_back(walk.record().substr(0, 7));
    const int i = std::stoi(walk.key());
    if (i == 2) {
      // A find moves the handle; the write lands on a row already read ahead.
      ASSERT_EQ(h.find_exact(key(4)), Found::kFound);
      h.write("NEW 004");
    } else if (i == 10) {
      // Another terminal rewrites one record ahead and deletes the key of the next.
      std::string k12 = "012";
      other.rf_find_equal(hs[0], 1, 3, k12, rn, st);
      ASSERT_EQ(st, 0);
      other.rf_write(hs[0], rn, 7, "OTH 012", st);
      ASSERT_EQ(st, 0);
      std::string k13 = "013";
      int32_t any = 0;
      other.rf_delete_key(hs[0], 1, 3, k13, any, st);
      ASSERT_EQ(st, 0);
    } else if (i == 20) {
      // The record the cursor stands on, rewritten through the handle.
      h.write("MINE 020");
      EXPECT_EQ(walk.record().substr(0, 8), "MINE 020");
    }
  }
  std::vector<std::string> want;
  for (int i = 0; i < 60; ++i) {
    if (i == 13) continue;
    want.push_back(i == 4 ? "NEW 004" : i == 12 ? "OTH 012" : "OLD " + key(i));
  }
  EXPECT_EQ(seen, want);
  other.rf_close_all(hs, failed, st);
}

// ---- posting groups -----------------------------------------------------------

class PostingGroupTest : public FileHandleTest {
 protected:
  void SetUp() override {
    open({{"A.D01", 40}, {"B.D01", 40}});
    ASSERT_EQ(a_.add("AAA", "BALANCE 100"), Found::kFound);
    ASSERT_EQ(b_.add("BBB", "TRANSACTIONS 0"), Found::kFound);
  }
  // A posting that changes both files, then leaves by `leave`.
  void post(const std::function<void(PostingGroup&)>& leave) {
    PostingGroup group(layer_, {&a_, &b_});
    ASSERT_EQ(a_.find_exact("AAA"), Found::kFound);
    a_.write("BALANCE 150");
    ASSERT_EQ(b_.add("BB2", "TRANSACTION 50"), Found::kFound);
    leave(group);
  }
  bool posted() {
    EXPECT_FALSE(rf_.in_group()) << "no group left open";
    const bool a = a_.find_exact("AAA") == Found::kFound && a_.read().substr(0, 11) == "BALANCE 150";
    const bool b = b_.find_exact("BB2") == Found::kFound;
    EXPECT_EQ(a, b) << "all of the posting or none";
    return a && b;
  }

  FileHandle a_{layer_, 1, nullptr, 1, kKey};
  FileHandle b_{layer_, 2, nullptr, 1, kKey};
};

TEST_F(PostingGroupTest, CommittedPostingIsKept) {
  post([](PostingGroup& g) { g.commit(); });
  EXPECT_TRUE(posted());
}

TEST_F(PostingGroupTest, EveryOtherWayOutRollsBack) {
  struct EndOfProgramLike {};
  struct Case {
    const char* why;
    std::function<void(PostingGroup&)> leave;
  } cases[] = {
      {"the scope ends without a commit", [](PostingGroup&) {}},
      {"an explicit rollback", [](PostingGroup& g) { g.rollback(); }},
      {"an error thrown for the trap", [](PostingGroup&) { throw RecordStatusError(122, "WRITE", "A"); }},
      {"leaving for end of program", [](PostingGroup&) { throw EndOfProgramLike{}; }},
      {"a standard exception", [](PostingGroup&) { throw std::runtime_error("x"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    try {
      post(c.leave);
    } catch (...) {
    }
    EXPECT_FALSE(posted());
  }
}

TEST_F(PostingGroupTest, GroupDroppedByClosingTheFilesFirst) {
  // Closing every file drops the group (the skeleton does so after an
  // error); the group's own end then has nothing left to do and no error.
  EXPECT_NO_THROW(post([this](PostingGroup&) {
    layer_.trap_errors = false;
    layer_.close_all_files();
    layer_.trap_errors = true;
  }));
  EXPECT_FALSE(rf_.in_group());
}

}  // namespace
}  // namespace desk::records
