// Forward walks in batches (rf_read_next) against walks one key at a
// time, positions after a batch, the change stamp, and a page cache far
// smaller than the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "services/dos/mem_env.h"
#include "services/recfile/page_pool.h"
#include "services/recfile/recfile.h"
#include "services/recfile/tests/fixture.h"

namespace desk::recfile {
namespace {

using namespace testing;

std::string key_of(int i) {
  char b[16];
  std::snprintf(b, sizeof b, "K%04d", i);
  return b;
}
// A record that names its key, so a record read for the wrong key shows.
std::string record_of(const std::string& key, size_t length = 60) {
  std::string r = "REC " + key + " ";
  r.resize(length, '.');
  return r;
}

struct Row {
  std::string key;  // 26 characters
  int32_t rn;
  std::string record;
  bool operator==(const Row&) const = default;
};

class ScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env_.make_directory("/d");
    rf_ = std::make_unique<RecordFileService>(env_);
    int16_t st = 0;
    rf_->rf_create(kFile, "SCAN", 128, 100000, "T", st);
    ASSERT_EQ(st, 0);
    h_ = open_one(*rf_, kFile, 252, st);
    ASSERT_EQ(st, 0);
    keyed_open(*rf_, h_);
  }
  void TearDown() override { close_one(*rf_, h_); }

  // n keys K0000.. added in a scrambled order, so record numbers do not
  // follow key order; 600 keys fill several leaves (107 entries at most).
  void fill(int n, size_t length = 60) {
    for (int j = 0; j < n; ++j) {
      int i = (j * 7919) % n;
      int32_t rn = 0;
      ASSERT_EQ(add(*rf_, h_, 1, key_of(i), record_of(key_of(i), length), &rn), 0);
      model_[pad(key_of(i))] = rn;
    }
  }
  std::vector<Row> batch(int max, int16_t* st, int ix = 1) {
    rows_.count = -1;
    rf_->rf_read_next(h_, static_cast<int16_t>(ix), max, rows_, *st);
    std::vector<Row> out;
    for (int i = 0; i < rows_.count; ++i)
      out.push_back({std::string(rows_.key(i)), rows_.record_number(i), std::string(rows_.record(i))});
    return out;
  }
  // What rf_find_next then rf_read give, from the position as it stands.
  Row step() {
    Found f = find(*rf_, h_, 2, 1, "", 26);
    Row r{f.key, f.rn, ""};
    int16_t rl = 0, st = 0;
    if (f.st == 0) rf_->rf_read(h_, f.rn, rl, r.record, st);
    if (f.st != 0) r.rn = -f.st;
    return r;
  }

  static constexpr const char* kFile = "/d/SCAN.D01";
  dos::MemEnv env_;
  std::unique_ptr<RecordFileService> rf_;
  int16_t h_ = 0;
  KeyRecords rows_;
  std::map<std::string, int32_t> model_;  // key (26) -> record number
};

// Batches of every size give the rows single steps give, across leaves
// and past keys deleted and added between batches; the position after a
// batch is its last row, as after that many single steps.
TEST_F(ScanTest, BatchesWalkAsSingleStepsDoWhileTheIndexChanges) {
  fill(600);
  for (int max : {1, 7, 106, 107, 500, 1000}) {
    SCOPED_TRACE("batch of " + std::to_string(max));
    Found start = find(*rf_, h_, 1, 1, "K0100", 5);
    ASSERT_EQ(start.st, 0);
    std::vector<std::string> seen{start.key};
    int calls = 0;
    int16_t st = 0;
    for (std::vector<Row> got = batch(max, &st); st == 0; got = batch(max, &st)) {
      ASSERT_FALSE(got.empty());
      ASSERT_LE(static_cast<int>(got.size()), max);
      for (const Row& r : got) {
        ASSERT_EQ(model_.count(r.key), 1u) << r.key;
        EXPECT_EQ(r.rn, model_[r.key]) << r.key;
        EXPECT_EQ(r.record, record_of(r.key.substr(0, 5))) << r.key;
        seen.push_back(r.key);
      }
      int32_t position = 0;
      rf_->rf_position(h_, position);
      EXPECT_EQ(position, got.back().rn);
      if (++calls % 2 == 1) {
        // Between two batches: the key after the last row goes, a new one
        // lands just after it, and single steps agree with the next batch.
        auto next = model_.upper_bound(got.back().key);
        if (next != model_.end()) {
          std::string doomed = next->first;
          std::string k = doomed;
          int32_t rn = next->second;
          int16_t dst = 0;
          rf_->rf_delete_key(h_, 1, 26, k, rn, dst);
          ASSERT_EQ(dst, 0);
          model_.erase(doomed);
          std::string fresh = doomed.substr(0, 5) + "A";
          int32_t frn = 0;
          ASSERT_EQ(add(*rf_, h_, 1, fresh, record_of(fresh.substr(0, 5)), &frn), 0);
          model_[pad(fresh)] = frn;
          // The add stands on the new key: back onto the last row.
          ASSERT_EQ(find(*rf_, h_, 0, 1, got.back().key, 26).st, 0);
        }
      }
    }
    EXPECT_EQ(st, kEndForward);
    EXPECT_EQ(rows_.count, 0);
    std::vector<std::string> want;
    for (auto it = model_.lower_bound(pad("K0100")); it != model_.end(); ++it) want.push_back(it->first);
    EXPECT_EQ(seen, want);
    // At the end the position stays on the last key.
    EXPECT_EQ(step().rn, -kEndForward);
    Found back = find(*rf_, h_, 4, 1, "", 26);
    EXPECT_EQ(back.key, std::prev(std::prev(model_.end()))->first);
  }
}

// From a position a batch continues as rf_find_next would: from the first
// key with no position yet, after a key that was deleted, through runs of
// equal keys in the order they were added.
TEST_F(ScanTest, BatchesStartWhereFindNextWould) {
  for (const char* k : {"B", "C", "C", "C", "C", "C", "D"}) ASSERT_EQ(add(*rf_, h_, 1, k, record_of(k)), 0);
  keyed_open(*rf_, h_);  // clears the positions
  int16_t st = 0;
  std::vector<Row> first = batch(3, &st);
  ASSERT_EQ(st, 0);
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].key, pad("B"));
  // The equal keys come in the order they were added: record numbers rise.
  std::vector<Row> rest = batch(2, &st);
  ASSERT_EQ(rest.size(), 2u);
  EXPECT_LT(first[1].rn, first[2].rn);
  EXPECT_LT(first[2].rn, rest[0].rn);
  EXPECT_LT(rest[0].rn, rest[1].rn);
  // A single step then a batch: one more C, then D, and the index ends
  // after it (fewer rows than asked for).
  Row c = step();
  EXPECT_EQ(c.key, pad("C"));
  std::vector<Row> tail = batch(10, &st);
  ASSERT_EQ(st, 0);
  ASSERT_EQ(tail.size(), 1u);
  EXPECT_EQ(tail[0].key, pad("D"));
  // After deleting the key it stands on, the batch starts at the next one.
  ASSERT_EQ(find(*rf_, h_, 0, 1, "B", 1).st, 0);
  std::string k = "B";
  int32_t rn = 0;
  rf_->rf_delete_key(h_, 1, 1, k, rn, st);
  ASSERT_EQ(st, 0);
  std::vector<Row> after = batch(1, &st);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].key, pad("C"));
  EXPECT_EQ(after[0].rn, first[1].rn);
}

TEST_F(ScanTest, BatchStatuses) {
  int16_t st = 0;
  std::vector<Row> none = batch(5, &st);
  EXPECT_EQ(st, kEndForward) << "an empty index";
  EXPECT_TRUE(none.empty());
  ASSERT_EQ(add(*rf_, h_, 1, "A", "X"), 0);
  struct Case {
    int16_t h, ix;
    int32_t max;
    int16_t st;
  } cases[] = {
      {h_, 0, 5, kBadArgument}, {h_, 6, 5, kBadArgument}, {h_, 1, 0, kBadArgument},
      {h_, 1, -1, kBadArgument}, {99, 1, 5, kNotOpen},
  };
  for (const Case& c : cases) {
    rf_->rf_read_next(c.h, c.ix, c.max, rows_, st);
    EXPECT_EQ(st, c.st) << "ix " << c.ix << " max " << c.max;
    EXPECT_EQ(rows_.count, 0);
  }
  rf_->rf_create_direct("/d/DIRECT", st);
  int16_t d = open_one(*rf_, "/d/DIRECT", 10, st);
  rf_->rf_read_next(d, 1, 5, rows_, st);
  EXPECT_EQ(st, kNotKeyed);
  close_one(*rf_, d);
}

// Inside a group a batch reads the group's own changes; the change stamp
// moves with every change (records too) and with the rollback.
TEST_F(ScanTest, GroupChangesAreReadAndMoveTheStamp) {
  fill(20);
  int16_t st = 0;
  uint64_t s0 = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0;
  rf_->rf_change_stamp(h_, s0, st);
  ASSERT_EQ(st, 0);
  rf_->group_begin(st);
  ASSERT_EQ(st, 0);
  int32_t rn5 = model_[pad(key_of(5))];
  rf_->rf_write(h_, rn5, 9, "REWRITTEN", st);
  ASSERT_EQ(st, 0);
  rf_->rf_change_stamp(h_, s1, st);
  ASSERT_EQ(find(*rf_, h_, 1, 1, key_of(4), 5).st, 0);
  std::vector<Row> got = batch(1, &st);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].record, "REWRITTEN");
  rf_->rf_change_stamp(h_, s2, st);
  rf_->group_rollback(st);
  rf_->rf_change_stamp(h_, s3, st);
  ASSERT_EQ(find(*rf_, h_, 1, 1, key_of(4), 5).st, 0);
  got = batch(1, &st);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].record, record_of(key_of(5)));
  rf_->rf_change_stamp(h_, s4, st);
  EXPECT_NE(s1, s0) << "a record write";
  EXPECT_EQ(s2, s1) << "reads change nothing";
  EXPECT_NE(s3, s2) << "the rollback";
  EXPECT_EQ(s4, s3);
}

// Another terminal's commit moves the stamp, and the rows read after it
// carry its change.
TEST_F(ScanTest, AnotherServicesCommitIsSeen) {
  fill(30);
  RecordFileService other(env_);
  int16_t st = 0;
  int16_t h2 = open_one(other, kFile, 252, st);
  ASSERT_EQ(st, 0);
  keyed_open(other, h2);
  uint64_t before = 0, after = 0;
  ASSERT_EQ(find(*rf_, h_, 1, 1, key_of(0), 5).st, 0);
  std::vector<Row> got = batch(10, &st);
  ASSERT_EQ(got.size(), 10u);
  rf_->rf_change_stamp(h_, before, st);
  other.rf_write(h2, got[5].rn, 5, "OTHER", st);
  ASSERT_EQ(st, 0);
  // The local stamp does not look at the file; the full one does.
  uint64_t local = 0;
  rf_->rf_local_change_stamp(h_, local, st);
  EXPECT_EQ(local, before);
  rf_->rf_change_stamp(h_, after, st);
  EXPECT_NE(after, before);
  rf_->rf_local_change_stamp(h_, local, st);
  EXPECT_EQ(local, after);
  ASSERT_EQ(find(*rf_, h_, 0, 1, got[4].key, 26).st, 0);
  std::vector<Row> again = batch(1, &st);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].record, "OTHER");
  close_one(other, h2);
}

// A cache of a few pages for a file of hundreds: batches, single steps,
// finds and a group of rewrites over every record page all read right.
TEST_F(ScanTest, ATinyCacheReadsEverythingRight) {
  fill(2000, 200);  // 134 record pages and about 30 leaves
  rf_->set_cache_bytes(16 * 4096);
  std::vector<std::string> want;
  for (const auto& [k, rn] : model_) want.push_back(k);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "as written" : "after rewriting every record");
    std::string suffix = round == 0 ? "" : "*";
    Found first = find(*rf_, h_, 1, 1, "", 1);
    ASSERT_EQ(first.st, kNextKey);
    std::vector<std::string> seen{first.key};
    int16_t st = 0;
    for (std::vector<Row> got = batch(37, &st); st == 0; got = batch(37, &st))
      for (const Row& r : got) {
        EXPECT_EQ(r.record, record_of(r.key.substr(0, 5), 200) + suffix) << r.key;
        seen.push_back(r.key);
      }
    EXPECT_EQ(seen, want);
    ASSERT_EQ(find(*rf_, h_, 1, 1, "", 1).st, kNextKey);
    for (int i = 1; i < 2000; ++i) {
      Row r = step();
      ASSERT_EQ(r.key, want[static_cast<size_t>(i)]);
      ASSERT_EQ(r.record, record_of(r.key.substr(0, 5), 200) + suffix);
    }
    for (int i = 0; i < 2000; i += 97) {
      Found f = find(*rf_, h_, 0, 1, key_of(i), 5);
      ASSERT_EQ(f.st, 0);
      EXPECT_EQ(f.rn, model_[pad(key_of(i))]);
    }
    if (round == 0) {
      // Every record page changes in one group: the changed pages stay
      // in memory whatever the budget until the commit.
      rf_->group_begin(st);
      for (const auto& [k, rn] : model_) {
        rf_->rf_write(h_, rn, 201, record_of(k.substr(0, 5), 200) + "*", st);
        ASSERT_EQ(st, 0);
      }
      rf_->group_commit(st);
      ASSERT_EQ(st, 0) << rf_->last_message();
    }
  }
  close_one(*rf_, h_);
  CheckReport r = rf_->check_file(kFile);
  EXPECT_EQ(r.status, 0) << (r.faults.empty() ? "" : r.faults[0]);
  int16_t st = 0;
  h_ = open_one(*rf_, kFile, 252, st);
  keyed_open(*rf_, h_);
}

// Pages in memory and pages read from the file so far.
std::pair<size_t, uint64_t> counts(RecordFileService& rf, int16_t h) {
  size_t cached = 0;
  uint64_t read = 0;
  rf.cache_counts(h, cached, read);
  return {cached, read};
}

// A file in key order (each record page is walked through once), opened
// afresh with a 64-page budget (a ring of 8): a few finds, then a whole
// walk in each of the ways programs walk. Past its first 256 rows (read
// as finds are) the walk keeps no more than its ring, and the finds'
// pages stay: finding them again reads nothing.
TEST_F(ScanTest, AWalkUnderASmallBudgetLeavesTheFindsPages) {
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(add(*rf_, h_, 1, key_of(i), record_of(key_of(i), 200)), 0);
  enum Way { kBatches, kSteps, kCursor, kPages };
  for (Way way : {kBatches, kSteps, kCursor, kPages}) {
    SCOPED_TRACE(way == kBatches ? "batches" : way == kSteps ? "single steps" : way == kCursor ? "a cursor's batches" : "a pick list's pages");
    close_one(*rf_, h_);
    int16_t st = 0;
    h_ = open_one(*rf_, kFile, 252, st);
    ASSERT_EQ(keyed_open(*rf_, h_), 0);
    rf_->set_cache_bytes(64 * 4096);
    auto find_all = [&](const std::vector<int>& which) {
      for (int i : which) {
        Found f = find(*rf_, h_, 0, 1, key_of(i), 5);
        ASSERT_EQ(f.st, 0);
        std::string rec;
        int16_t rl = 0, rst = 0;
        rf_->rf_read(h_, f.rn, rl, rec, rst);
        ASSERT_EQ(rec, record_of(key_of(i), 200));
      }
    };
    const std::vector<int> finds = {100, 1000, 1900, 0};  // the last is where the walk starts
    find_all(finds);
    size_t kept = 0;
    int seen = 1;
    std::string last = pad(key_of(0));
    auto check = [&](const Row& r) {
      ASSERT_EQ(r.key, pad(key_of(seen)));
      ASSERT_EQ(r.record, record_of(key_of(seen), 200));
      last = r.key;
      if (++seen == 300) kept = counts(*rf_, h_).first;
    };
    while (seen < 2000) {
      if (way == kSteps) {
        check(step());
        continue;
      }
      if (way == kPages) {
        // A page of a pick list: the last row shown found again, eleven
        // rows shown, and the one after them found.
        ASSERT_EQ(find(*rf_, h_, 1, 1, last, 26).st, 0);
        for (int k = 0; k < 11 && seen < 2000; ++k) check(step());
        find(*rf_, h_, 2, 1, "", 26);
        continue;
      }
      std::vector<Row> got = batch(37, &st);
      ASSERT_EQ(st, 0);
      for (const Row& r : got) check(r);
      if (way == kCursor && seen < 2000) {
        // A library cursor finds its place again after each batch, steps
        // on and reads that record alone.
        ASSERT_EQ(find(*rf_, h_, 1, 1, got.back().key, 26).st, 0);
        check(step());
      }
    }
    EXPECT_LE(counts(*rf_, h_).first, kept + 8);
    uint64_t read = counts(*rf_, h_).second;
    EXPECT_GT(read, 2000u * 200 / 4096) << "every record page is read";
    find_all(finds);
    EXPECT_EQ(counts(*rf_, h_).second, read) << "the finds' pages were dropped";
  }
}

// A walk in page order reads the pages ahead of it in one call; records on
// those pages rewritten before it comes to them, by another terminal or by
// this one, are read as rewritten.
TEST_F(ScanTest, PagesReadAheadOfAWalkShowLaterRewrites) {
  std::vector<int32_t> rns(2000);
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(add(*rf_, h_, 1, key_of(i), record_of(key_of(i), 200), &rns[i]), 0);
  for (bool other_terminal : {true, false}) {
    SCOPED_TRACE(other_terminal ? "another terminal" : "this terminal");
    close_one(*rf_, h_);
    int16_t st = 0;
    h_ = open_one(*rf_, kFile, 252, st);
    ASSERT_EQ(keyed_open(*rf_, h_), 0);
    rf_->set_cache_bytes(64 * 4096);
    ASSERT_EQ(find(*rf_, h_, 1, 1, "", 1).st, kNextKey);
    ASSERT_EQ(batch(260, &st).size(), 260u);
    ASSERT_EQ(batch(40, &st).size(), 40u);  // rows 261-300 as a walk,
    ASSERT_EQ(batch(40, &st).size(), 40u);  // its pages read ahead by now
    // Rows 361-460 lie on record pages the walk read ahead. The cursor
    // stays where it is.
    RecordFileService other(env_);
    int16_t h2 = other_terminal ? open_one(other, kFile, 252, st) : h_;
    RecordFileService& writer = other_terminal ? other : *rf_;
    if (other_terminal) keyed_open(other, h2);
    for (int i = 361; i <= 460; ++i) {
      writer.rf_write(h2, rns[i], 200, record_of("NEW" + key_of(i), 200), st);
      ASSERT_EQ(st, 0);
    }
    if (other_terminal) close_one(other, h2);
    // Records far off push the rewritten pages out of a smaller cache.
    rf_->set_cache_bytes(8 * 4096);
    for (int i = 1000; i < 2000; i += 20) {
      std::string rec;
      int16_t rl = 0;
      rf_->rf_read(h_, rns[i], rl, rec, st);
      ASSERT_EQ(st, 0);
    }
    for (int seen = 341; seen <= 540;) {
      std::vector<Row> rows = batch(50, &st);
      ASSERT_EQ(st, 0);
      for (const Row& r : rows) {
        ASSERT_EQ(r.key, pad(key_of(seen)));
        EXPECT_EQ(r.record, record_of((seen > 360 && seen <= 460 ? "NEW" : "") + key_of(seen), 200)) << r.key;
        ++seen;
      }
    }
  }
}

// A short walk (a prefix of 100 rows, as a range or a list's page reads)
// keeps its pages as finds do: walking it again reads nothing. The same
// rows walked as the far end of a long walk do not stay.
TEST_F(ScanTest, AShortWalkKeepsItsPagesLikeFinds) {
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(add(*rf_, h_, 1, key_of(i), record_of(key_of(i), 200)), 0);
  close_one(*rf_, h_);
  int16_t st = 0;
  h_ = open_one(*rf_, kFile, 252, st);
  ASSERT_EQ(keyed_open(*rf_, h_), 0);
  rf_->set_cache_bytes(64 * 4096);
  auto walk_from = [&](int from, int rows) {
    ASSERT_EQ(find(*rf_, h_, 0, 1, key_of(from), 5).st, 0);
    int seen = 1;
    while (seen < rows) {
      std::vector<Row> got = batch(std::min(50, rows - seen), &st);
      ASSERT_EQ(st, 0);
      for (const Row& r : got) EXPECT_EQ(r.record, record_of(key_of(from + seen++), 200));
    }
  };
  walk_from(1500, 100);
  uint64_t read = counts(*rf_, h_).second;
  walk_from(1500, 100);
  EXPECT_EQ(counts(*rf_, h_).second, read);
  walk_from(0, 1700);  // rows 1000..1099 come long after its first 256
  read = counts(*rf_, h_).second;
  walk_from(1000, 100);
  EXPECT_GT(counts(*rf_, h_).second, read);
}

// Finds over every key with the default budget cache the whole file; a
// walk afterwards reads nothing, and finds afterwards neither.
TEST_F(ScanTest, FindsKeepTheirPagesUpToTheBudget) {
  fill(2000, 200);
  close_one(*rf_, h_);
  int16_t st = 0;
  h_ = open_one(*rf_, kFile, 252, st);
  ASSERT_EQ(keyed_open(*rf_, h_), 0);
  for (int j = 0; j < 2000; ++j) {
    int i = (j * 131) % 2000;
    ASSERT_EQ(find(*rf_, h_, 0, 1, key_of(i), 5).st, 0);
    int16_t rl = 0;
    std::string rec;
    rf_->rf_read(h_, model_[pad(key_of(i))], rl, rec, st);
    ASSERT_EQ(rec, record_of(key_of(i), 200));
  }
  auto [cached, read] = counts(*rf_, h_);
  ASSERT_EQ(find(*rf_, h_, 1, 1, "", 1).st, kNextKey);
  int rows = 1;
  for (std::vector<Row> got = batch(100, &st); st == 0; got = batch(100, &st)) rows += static_cast<int>(got.size());
  EXPECT_EQ(rows, 2000);
  EXPECT_EQ(counts(*rf_, h_), std::make_pair(cached, read));
}

TEST(PagePoolTest, BlocksAreDistinctReusedAndSlabsGoBack) {
  if (pool_from_heap()) GTEST_SKIP() << "sanitizer build: blocks come from the heap";
  size_t base = pool_reserved_bytes();
  std::vector<void*> blocks;
  for (int i = 0; i < 1500; ++i) {  // three slabs' worth
    void* b = pool_allocate(kPoolBlockBytes);
    ASSERT_EQ(reinterpret_cast<uintptr_t>(b) % 64, 0u);
    std::memset(b, i & 0xff, kPoolBlockBytes);
    blocks.push_back(b);
  }
  std::vector<void*> sorted = blocks;
  std::sort(sorted.begin(), sorted.end());
  for (size_t i = 1; i < sorted.size(); ++i)
    ASSERT_GE(static_cast<char*>(sorted[i]) - static_cast<char*>(sorted[i - 1]),
              static_cast<ptrdiff_t>(kPoolBlockBytes));
  for (int i = 0; i < 1500; ++i) ASSERT_EQ(static_cast<unsigned char*>(blocks[i])[kPoolBlockBytes - 1], i & 0xff);
  EXPECT_GE(pool_reserved_bytes(), base + 2 * (size_t{2} << 20));
  void* again = blocks.back();
  pool_release(again);
  EXPECT_EQ(pool_allocate(kPoolBlockBytes), again) << "a freed block is reused";
  for (void* b : blocks) pool_release(b);
  pool_flush_thread_blocks();  // the few this thread kept for itself
  EXPECT_LE(pool_reserved_bytes(), base + (size_t{2} << 20)) << "empty slabs go back but one";
}

}  // namespace
}  // namespace desk::recfile
