// Filling a new keyed file in one pass: the file reads back, checks clean
// and takes ordinary changes afterwards, at the sizes where record pages,
// leaves, tree levels and key runs begin; capacity and repeated keys are
// refused as the record-by-record calls refuse them.
#include "services/recfile/bulk_load.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "services/dos/fault_env.h"
#include "services/dos/mem_env.h"
#include "services/recfile/node_format.h"
#include "services/recfile/recfile.h"
#include "services/recfile/tests/fixture.h"

namespace desk::recfile {
namespace {

using namespace testing;

class BulkLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env_.make_directory("/d");
    rf_ = std::make_unique<RecordFileService>(env_);
  }
  void make(const std::string& name, int32_t blocks) {
    int16_t st = -1;
    rf_->rf_create(name, "BULK", 128, blocks, "BULK TITLE", st);
    ASSERT_EQ(st, 0);
  }
  dos::MemEnv env_;
  std::unique_ptr<RecordFileService> rf_;
};

std::string key_of(int v, int width = 6) {
  std::string k = std::to_string(v);
  k.insert(0, static_cast<size_t>(std::max(0, width - static_cast<int>(k.size()))), '0');
  return pad(k);
}

// Depth of index ix's tree in a closed file (0: empty).
int tree_depth(dos::MemEnv& env, const std::string& name, int ix) {
  std::string f;
  if (!env.read_all(name, &f)) return -1;
  FileHeader h;
  if (!decode_header(f.data(), f.size(), &h).empty()) return -1;
  int depth = 0;
  for (uint32_t pno = h.roots[ix - 1]; pno != 0 && (uint64_t{pno} + 1) * kPageSize <= f.size();) {
    const char* p = f.data() + uint64_t{pno} * kPageSize;
    ++depth;
    if (node_is_leaf(p)) break;
    pno = node_ref(p, 0);
  }
  return depth;
}

FileHeader header_of(dos::MemEnv& env, const std::string& name) {
  std::string f;
  FileHeader h;
  EXPECT_TRUE(env.read_all(name, &f));
  EXPECT_EQ(decode_header(f.data(), f.size(), &h), "");
  return h;
}

// Records of 20 characters in a shuffled key order, every fifth key given
// twice, in two indexes (the second key in the reverse order of the
// first), in both page formats: a scan of each index gives the keys in
// order, equal keys in the order added, each with its own record; the
// check finds every record and key; ordinary adds, deletes and rewrites
// go on from the filled file.
// Record pages: format 1 has 15 slots; format 2 gives a 20-character
// record 21 bytes of body and 2 of directory, 176 x 23 = 4048 of 4066.
// Leaves: format 1 holds 107 entries; format 2 with 6-digit keys (3 key
// bytes after a 3-digit prefix, 2-byte sequence and record number) about
// 580, and keys of 26 characters (23 bytes after the prefix) about 150,
// so 30000 of them take three levels.
TEST_F(BulkLoadTest, FilledFileReadsBackInKeyOrderAndChecksClean) {
  struct Case {
    uint16_t format;
    int records;
    size_t key_memory;
    bool wide;  // keys of 26 significant characters
    int depth;
    const char* what;
  };
  const Case cases[] = {
      {kFormatFixed, 1, 1 << 20, false, 1, "one record"},
      {kFormatFixed, 15, 1 << 20, false, 1, "one full record page"},
      {kFormatFixed, 16, 1 << 20, false, 1, "a second record page"},
      {kFormatFixed, 107, 1 << 20, false, 1, "one full leaf"},
      {kFormatFixed, 108, 1 << 20, false, 2, "two leaves under a root"},
      {kFormatFixed, 107 * 107 + 1, 1 << 20, false, 3, "three levels"},
      {kFormatFixed, 5000, 1024 * kEntryBytes * 2, false, 2, "keys sorted in runs"},
      {kFormatPacked, 1, 1 << 20, false, 1, "one record (format 2)"},
      {kFormatPacked, 176, 1 << 20, false, 1, "one full record page (format 2)"},
      {kFormatPacked, 177, 1 << 20, false, 1, "a second record page (format 2)"},
      {kFormatPacked, 5000, 1024 * kEntryBytes * 2, false, 2, "leaves under a root, keys in runs (format 2)"},
      {kFormatPacked, 30000, 1 << 20, true, 3, "three levels of wide keys (format 2)"},
      // 667 leaves an index: node pages fill more than one 512-page batch of
      // writes, and upper nodes finish after their batch went.
      {kFormatPacked, 100000, 1 << 20, true, 3, "more nodes than a batch of writes (format 2)"},
  };
  for (const Case& c : cases) {
    const std::string name = "/d/B" + std::to_string(c.format) + "-" + std::to_string(c.records) + ".D01";
    make(name, 1 << 22);
    if (c.format != kFormatVersion)
      env_.write_all(name, new_keyed_file_page("BULK", 1 << 22, "BULK TITLE", c.format));
    std::vector<int> order(static_cast<size_t>(c.records));
    for (int i = 0; i < c.records; ++i) order[static_cast<size_t>(i)] = i % 5 == 4 ? i - 1 : i;
    std::shuffle(order.begin(), order.end(), std::mt19937(c.records));
    auto key = [&](int v) {
      std::string k = key_of(v);
      if (c.wide) k.replace(6, 20, 20, 'W');
      return k;
    };
    // (key, index) -> records in the order added
    std::map<std::pair<std::string, int>, std::vector<std::string>> want;
    std::vector<std::string> recs;
    {
      BulkLoad bulk(env_, name, 2, c.key_memory);
      ASSERT_EQ(bulk.open(60), 0) << bulk.message();
      for (int i = 0; i < c.records; ++i) {
        std::string keys[2] = {key(order[static_cast<size_t>(i)]), key(999999 - order[static_cast<size_t>(i)])};
        std::string rec = pad("REC " + std::to_string(i), 20);
        ASSERT_EQ(bulk.add(rec, keys), 0) << c.what;
        want[{keys[0], 1}].push_back(rec);
        want[{keys[1], 2}].push_back(rec);
        recs.push_back(rec);
      }
      ASSERT_EQ(bulk.finish(), 0) << bulk.message();
    }
    CheckReport r = rf_->check_file(name);
    ASSERT_EQ(r.status, 0) << c.what << ": " << (r.faults.empty() ? "" : r.faults[0]);
    EXPECT_EQ(r.records, c.records) << c.what;
    EXPECT_EQ(r.keys[0], c.records) << c.what;
    EXPECT_EQ(r.keys[1], c.records) << c.what;
    EXPECT_EQ(header_of(env_, name).version, c.format) << c.what;
    EXPECT_EQ(tree_depth(env_, name, 1), c.depth) << c.what;

    int16_t st = -1;
    int16_t h = open_one(*rf_, name, 60, st);
    ASSERT_EQ(st, 0);
    keyed_open(*rf_, h);
    std::map<std::string, int32_t> number_of;  // record -> its number
    for (int ix = 1; ix <= 2; ++ix) {
      std::vector<std::pair<std::string, std::string>> got, expect;
      for (const auto& [k, rs] : want)
        if (k.second == ix)
          for (const std::string& rec : rs) expect.emplace_back(k.first, rec);
      for (;;) {
        Found f = find(*rf_, h, 2, ix, "");
        if (f.st == kEndForward) break;
        ASSERT_EQ(f.st, 0);
        std::string rec;
        int16_t rl = 0;
        rf_->rf_read(h, f.rn, rl, rec, st);
        ASSERT_EQ(st, 0);
        got.emplace_back(f.key, rec);
        number_of[rec] = f.rn;
      }
      EXPECT_EQ(got, expect) << c.what << " index " << ix;
    }
    // Ordinary changes go on from the filled file: adds into full leaves
    // split them; records rewritten longer outgrow their full pages and
    // move (keeping their numbers), then shorter again; deletes empty
    // leaves.
    for (int i = 0; i < 300; ++i) ASSERT_EQ(add(*rf_, h, 1, key_of(i * 7 + 3, 7).substr(0, 7), "LATER"), 0);
    for (int round : {0, 1}) {
      for (int i = 0; i < c.records; i += 3) {
        std::string rec = recs[static_cast<size_t>(i)];
        rec.resize(round == 0 ? 200 : 10, round == 0 ? '+' : ' ');
        rf_->rf_write(h, number_of[recs[static_cast<size_t>(i)]], static_cast<int16_t>(rec.size()), rec, st);
        ASSERT_EQ(st, 0) << c.what << " record " << i;
      }
      for (int i = 0; i < c.records; ++i) {
        std::string rec = recs[static_cast<size_t>(i)], back;
        if (i % 3 == 0) rec.resize(round == 0 ? 200 : 10, round == 0 ? '+' : ' ');
        int16_t rl = 0;
        rf_->rf_read(h, number_of[recs[static_cast<size_t>(i)]], rl, back, st);
        ASSERT_EQ(st, 0);
        ASSERT_EQ(back.substr(0, rec.size()), rec) << c.what << " record " << i << " round " << round;
      }
    }
    for (int i = 0; i < c.records / 2; ++i) {
      std::string k = key(order[static_cast<size_t>(i)]);
      int32_t rn = 0;
      rf_->rf_delete_key(h, 1, 26, k, rn, st);
      ASSERT_EQ(st, 0) << c.what;
    }
    close_one(*rf_, h);
    r = rf_->check_file(name);
    EXPECT_EQ(r.status, 0) << c.what << ": " << (r.faults.empty() ? "" : r.faults[0]);
    EXPECT_EQ(r.keys[0], c.records - c.records / 2 + 300) << c.what;
    EXPECT_EQ(r.records, c.records + 300) << c.what;
    EXPECT_FALSE(env_.exists(name + "-keys")) << c.what;
  }
}

// The same rows added record by record (rf_add_record, rf_add_key) and
// loaded in one pass, in both formats, with records of every length:
// each record lands in the same slot of the same record page (counted
// among the record pages: the ordinary adds put index pages between
// them), and the header's counts, usage and key sequence agree.
TEST_F(BulkLoadTest, SameSlotsCountsAndUsageAsRecordByRecordAdds) {
  for (uint16_t format : {kFormatPacked, kFormatFixed}) {
    const std::string tag = std::to_string(format);
    const std::string bulk_name = "/d/S" + tag + ".D01", plain_name = "/d/P" + tag + ".D01";
    for (const std::string& name : {bulk_name, plain_name}) {
      make(name, 1 << 20);
      if (format != kFormatVersion) env_.write_all(name, new_keyed_file_page("BULK", 1 << 20, "BULK TITLE", format));
    }
    const int n = 3000;
    std::vector<std::string> recs, keys1, keys2;
    for (int i = 0; i < n; ++i) {
      std::string rec = "R" + std::to_string(i) + ".";
      rec.resize(static_cast<size_t>(std::max<int>(rec.size(), (i * 37) % 256)), 'x');
      recs.push_back(rec);
      keys1.push_back(key_of((i * 7919) % 1000));  // three records per key
      keys2.push_back(key_of(n - i));
    }
    {
      BulkLoad bulk(env_, bulk_name, 2, 1024 * kEntryBytes);
      ASSERT_EQ(bulk.open(255), 0);
      for (int i = 0; i < n; ++i) {
        std::string keys[2] = {keys1[static_cast<size_t>(i)], keys2[static_cast<size_t>(i)]};
        ASSERT_EQ(bulk.add(recs[static_cast<size_t>(i)], keys), 0);
      }
      ASSERT_EQ(bulk.finish(), 0) << bulk.message();
    }
    int16_t st = -1;
    {
      int16_t h = open_one(*rf_, plain_name, 255, st);
      ASSERT_EQ(st, 0);
      keyed_open(*rf_, h);
      for (int i = 0; i < n; ++i) {
        int32_t rn = 0;
        ASSERT_EQ(add(*rf_, h, 1, keys1[static_cast<size_t>(i)], recs[static_cast<size_t>(i)], &rn), 0);
        std::string k = keys2[static_cast<size_t>(i)];
        rf_->rf_add_key(h, 2, 26, k, rn, st);
        ASSERT_EQ(st, 0);
      }
      close_one(*rf_, h);
    }
    // (record page among the record pages, slot) of each record, in the
    // order added.
    auto places = [&](const std::string& name) {
      FileHeader hd = header_of(env_, name);
      std::map<std::string, int32_t> number_of;
      int16_t h = open_one(*rf_, name, 255, st);
      keyed_open(*rf_, h);
      for (;;) {
        Found f = find(*rf_, h, 2, 2, "");
        if (f.st != 0) break;
        std::string rec;
        int16_t rl = 0;
        rf_->rf_read(h, f.rn, rl, rec, st);
        number_of[rec.substr(0, rec.find('.'))] = f.rn;
      }
      close_one(*rf_, h);
      std::map<uint32_t, int> rank;
      std::vector<std::pair<int, int>> out;
      for (const std::string& rec : recs) {
        uint32_t rel = static_cast<uint32_t>(number_of[rec.substr(0, rec.find('.'))] - kFirstDataRecord);
        uint32_t page = rel / hd.per_page() + 1;
        rank.emplace(page, static_cast<int>(rank.size()));
        out.emplace_back(rank[page], static_cast<int>(rel % hd.per_page()));
      }
      out.emplace_back(rank.count(hd.record_page) ? rank[hd.record_page] : -1, -1);  // the current page
      return out;
    };
    std::vector<std::pair<int, int>> bulk_places = places(bulk_name), plain_places = places(plain_name);
    EXPECT_EQ(bulk_places, plain_places) << "format " << format;
    // Format 2 packs short records many to a page: at least the first
    // records (lengths 0-36 and 37, 74, ...) share page 0.
    if (format == kFormatPacked) {
      EXPECT_GT(bulk_places[20].second, 15);
    }
    FileHeader b = header_of(env_, bulk_name), p = header_of(env_, plain_name);
    EXPECT_EQ(b.records, p.records);
    EXPECT_EQ(b.used_bytes, p.used_bytes);
    EXPECT_EQ(b.next_seq, p.next_seq);
    EXPECT_EQ(b.key_counts[0], p.key_counts[0]);
    EXPECT_EQ(b.key_counts[1], p.key_counts[1]);
    EXPECT_EQ(b.record_length, p.record_length);
    // 256 header and control + per record its length + 2 + 2 x 30 for keys.
    uint64_t used = 256;
    for (const std::string& rec : recs) used += rec.size() + 2 + 60;
    EXPECT_EQ(b.used_bytes, used);
    EXPECT_EQ(b.next_seq, 2u * n + 1);
    EXPECT_LT(b.page_count, p.page_count) << "full nodes take fewer pages";
    EXPECT_EQ(rf_->check_file(bulk_name).status, 0);
  }
}

// The key runs' side file is made new beside the file: a leftover from a
// crashed load, or a link planted at its name, is removed rather than
// written into or through, and nothing of it stays after the load.
TEST_F(BulkLoadTest, KeyRunFileIsMadeNewAndRemoved) {
  env_.write_all("/d/victim", "KEEP");
  for (bool link : {false, true}) {
    const std::string name = link ? "/d/L.D01" : "/d/O.D01";
    make(name, 1 << 20);
    if (link)
      ASSERT_TRUE(env_.add_link(name + "-keys", "/d/victim").ok());
    else
      env_.write_all(name + "-keys", "LEFT BY A CRASH");
    {
      BulkLoad bulk(env_, name, 1, 1024 * kEntryBytes);
      ASSERT_EQ(bulk.open(10), 0);
      for (int i = 3000; i > 0; --i) {
        std::string key = key_of(i);
        ASSERT_EQ(bulk.add("R", &key), 0);
      }
      ASSERT_EQ(bulk.finish(), 0) << bulk.message();
    }
    EXPECT_FALSE(env_.exists(name + "-keys") || env_.is_link(name + "-keys"));
    std::string victim;
    ASSERT_TRUE(env_.read_all("/d/victim", &victim));
    EXPECT_EQ(victim, "KEEP");
    CheckReport r = rf_->check_file(name);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.keys[0], 3000);
  }
}

// The disk filling while record pages are written (beside the reading of
// more records) is reported as 121 naming the file, by the add or the
// finish that comes next.
TEST_F(BulkLoadTest, DiskFullWhileWritingIsReported) {
  dos::FaultEnv faults(&env_);
  RecordFileService rf(faults);
  int16_t st = -1;
  rf.rf_create("/d/D.D01", "BULK", 128, 1 << 20, "BULK TITLE", st);
  ASSERT_EQ(st, 0);
  faults.set_space_budget(64 * kPageSize);
  BulkLoad bulk(faults, "/d/D.D01", 1);
  ASSERT_EQ(bulk.open(200), 0);
  int16_t got = 0;
  for (int i = 0; i < 20000 && got == 0; ++i) {
    std::string key = key_of(i);
    got = bulk.add(std::string(200, 'r'), &key);
  }
  if (got == 0) got = bulk.finish();
  EXPECT_EQ(got, kFull);
  EXPECT_NE(bulk.message().find("/d/D.D01"), std::string::npos) << bulk.message();
}

// The disk filling at any write of a load of many key runs (record pages
// and runs written beside the filling, the runs merged beside the building
// of the index, which stops at the failed write) is reported as 121 by the
// add or the finish that comes next; with room the load finishes and checks
// clean.
TEST_F(BulkLoadTest, DiskFullAtAnyWriteOfALoadOfManyKeyRunsIsReported) {
  // The writes of rf_create, then the load's own.
  auto load = [&](const std::string& name, dos::FaultEnv& faults, uint64_t fail_from, uint64_t* made_writes) {
    RecordFileService rf(faults);
    int16_t st = -1;
    rf.rf_create(name, "BULK", 128, 1 << 20, "BULK TITLE", st);
    EXPECT_EQ(st, 0);
    *made_writes = faults.counts().writes;
    if (fail_from > 0) faults.no_space_from_write(fail_from);
    BulkLoad bulk(faults, name, 1, 1024 * kEntryBytes);
    EXPECT_EQ(bulk.open(200), 0);
    int16_t got = 0;
    for (int i = 0; i < 20000 && got == 0; ++i) {
      std::string key = key_of((i * 7919) % 20000);  // shuffled: every run spans the keys
      got = bulk.add(std::string(200, 'r'), &key);
    }
    if (got == 0) got = bulk.finish();
    if (got != 0) {
      EXPECT_NE(bulk.message().find(name), std::string::npos) << bulk.message();
    }
    return got;
  };
  uint64_t made = 0;
  dos::FaultEnv whole(&env_);
  ASSERT_EQ(load("/d/W.D01", whole, 0, &made), 0);
  const uint64_t writes = whole.counts().writes;
  // Twenty key runs, two batches of record pages, a batch of nodes and the
  // nodes of the upper level written on their own.
  ASSERT_GT(writes, made + 22) << "pages, runs and nodes";
  EXPECT_TRUE(rf_->check_file("/d/W.D01").faults.empty());
  for (uint64_t at = made + 1; at <= writes; at += std::max<uint64_t>(1, (writes - made) / 9)) {
    dos::FaultEnv faults(&env_);
    const std::string name = "/d/F" + std::to_string(at) + ".D01";
    uint64_t start = 0;
    EXPECT_EQ(load(name, faults, at, &start), kFull) << "failing from write " << at << " of " << writes;
  }
}

// 10 blocks = 1280 bytes: 256 + 7 x (100 + 2 + 30) = 1180 fit, an 8th
// record does not; with two indexes (30 more each) 6 fit: 256 + 6 x 162 =
// 1228, a 7th would need 1390.
TEST_F(BulkLoadTest, CapacityRefusesTheRecordThatWouldNotFit) {
  for (int indexes : {1, 2}) {
    const std::string name = "/d/F" + std::to_string(indexes) + ".D01";
    make(name, 10);
    BulkLoad bulk(env_, name, indexes);
    ASSERT_EQ(bulk.open(100), 0);
    std::string keys[2] = {pad("A"), pad("B")};
    int fitted = 0;
    while (bulk.add(std::string(100, 'r'), keys) == 0) ++fitted;
    EXPECT_EQ(fitted, indexes == 1 ? 7 : 6);
    EXPECT_EQ(bulk.add(std::string(100, 'r'), keys), kFull);
    EXPECT_EQ(bulk.records(), fitted);
    ASSERT_EQ(bulk.finish(), 0);
    CheckReport r = rf_->check_file(name);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.records, fitted);
  }
}

// The first record whose first key an earlier record has, wherever the
// repeat falls among the key runs, or the refused record given as a probe.
TEST_F(BulkLoadTest, FirstRepeatedKeyIsTheEarliestLaterRecord) {
  struct Case {
    std::vector<int> keys;
    int probe;  // -1: none
    int64_t repeat;
    int repeated_key;
    const char* what;
  };
  std::vector<int> long_run(3000);
  for (int i = 0; i < 3000; ++i) long_run[static_cast<size_t>(i)] = 3000 - i;
  std::vector<int> late = long_run, two = long_run;
  late.push_back(1500);                        // record 3000 repeats record 1500's key
  two[2500] = 2999, two[2900] = 2000;          // record 2500 repeats record 1's key
  const Case cases[] = {
      {{5, 3, 5, 3}, -1, 2, 5, "the second of two repeats"},
      {{5, 3, 3, 5}, -1, 2, 3, "adjacent"},
      {{1, 2, 3}, -1, -1, 0, "none"},
      {{1, 2, 3}, 2, 3, 2, "the probe"},
      {{1, 2, 2}, 1, 2, 2, "a repeat before the probe"},
      {long_run, -1, -1, 0, "none across runs"},
      {late, -1, 3000, 1500, "across runs"},
      {two, -1, 2500, 2999, "the earlier of two across runs"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "/d/R" + std::to_string(n++) + ".D01";
    make(name, 1 << 20);
    for (bool via_finish : {false, true}) {
      if (via_finish && c.probe >= 0) continue;
      BulkLoad bulk(env_, name, 1, 1024 * kEntryBytes);
      ASSERT_EQ(bulk.open(10), 0);
      for (int k : c.keys) {
        std::string key = key_of(k);
        ASSERT_EQ(bulk.add("R", &key), 0);
      }
      std::string probe = key_of(c.probe), key;
      int16_t st = -1;
      int64_t repeat = -2;
      if (via_finish)
        st = bulk.finish(&repeat, &key);
      else
        repeat = bulk.first_repeat(c.probe >= 0 ? &probe : nullptr, &key, &st);
      ASSERT_EQ(st, 0) << c.what;
      EXPECT_EQ(repeat, c.repeat) << c.what << (via_finish ? " (finish)" : "");
      if (c.repeat >= 0) {
        EXPECT_EQ(key, key_of(c.repeated_key)) << c.what;
      }
    }
  }
}

}  // namespace
}  // namespace desk::recfile
