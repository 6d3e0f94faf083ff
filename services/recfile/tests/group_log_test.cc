// Postings over several keyed files whose parts the coordinator's side file
// carries: one sync per group, every group whole or absent after a stop at
// any write or sync (a killed process, or a power loss dropping, keeping or
// garbling what was not synced), a damaged carried part reported as 114
// with nothing replayed, and an earlier side-file layout still replayed.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "services/dos/fault_env.h"
#include "services/dos/mem_env.h"
#include "services/recfile/disk_format.h"
#include "services/recfile/recfile.h"
#include "services/recfile/tests/fixture.h"

namespace desk::recfile {
namespace {

using namespace testing;
using dos::FaultEnv;

// The posting shape: a customer record and a tax record rewritten, two
// transactions added; a fourth file is open and left alone.
const std::vector<std::string> kFiles{"/p/CUST.D01", "/p/TRN.D01", "/p/TAX.D01", "/p/INV.D01", ""};

void make_files(dos::Env& env) {
  env.make_directory("/p");
  RecordFileService rf(env);
  int16_t st = 0;
  for (size_t i = 0; i + 1 < kFiles.size(); ++i) {
    rf.rf_create(kFiles[i], "POST", 128, 100000, "T", st);
    ASSERT_EQ(st, 0);
  }
}

struct Session {
  explicit Session(dos::Env& env) : rf(env) {
    std::vector<int16_t> lens{184, 37, 60, 252, 0};
    int16_t failed = 0;
    rf.rf_open_all(kFiles, lens, hs, failed, st);
  }
  RecordFileService rf;
  std::vector<int16_t> hs = std::vector<int16_t>(5, 0);
  int16_t st = 0;
};

std::string text(int group) { return "G" + std::to_string(group); }

// Group g (1, 2, ...): the customer and tax records "C"/"X" rewritten to
// "G<g>", transactions "T<g>A" and "T<g>B" added. Group 0 adds the two
// records. big: the customer file also gets 2000 more records, which fills
// the coordinator's side file past its budget (a checkpoint follows).
int16_t post(Session& s, int g, bool big = false) {
  RecordFileService& rf = s.rf;
  int16_t st = 0;
  rf.group_begin(st);
  if (st != 0) return st;
  if (g == 0) {
    st = add(rf, s.hs[0], 1, "C", text(0));
    if (st == 0) st = add(rf, s.hs[2], 1, "X", text(0));
  } else {
    for (int f : {0, 2}) {
      Found r = find(rf, s.hs[f], 0, 1, f == 0 ? "C" : "X", 1);
      st = r.st;
      if (st == 0) rf.rf_write(s.hs[f], r.rn, 20, text(g), st);
      if (st != 0) break;
    }
    for (const char* part : {"A", "B"})
      if (st == 0) st = add(rf, s.hs[1], 1, "T" + std::to_string(g) + part, text(g));
    for (int i = 0; big && st == 0 && i < 2000; ++i) st = add(rf, s.hs[0], 1, "BIG" + std::to_string(10000 + i), std::string(150, 'b'));
  }
  int16_t s2 = 0;
  if (st == 0)
    rf.group_commit(st);
  else
    rf.group_rollback(s2);
  return st;
}

// Which groups the files hold: the customer and tax records' text and the
// transaction keys, each as the number of the last group it shows (-1: the
// first group is not there; "mixed" when the files disagree).
std::string groups_held(dos::Env& env) {
  Session s(env);
  if (s.st != 0) return "open failed " + std::to_string(s.st) + " " + s.rf.last_message();
  std::string shown[2];
  for (int f : {0, 2}) {
    Found r = find(s.rf, s.hs[f], 0, 1, f == 0 ? "C" : "X", 1);
    std::string rec;
    int16_t rl = 0, st = 0;
    if (r.st == 0) s.rf.rf_read(s.hs[f], r.rn, rl, rec, st);
    shown[f / 2] = r.st == 0 ? rec.substr(1, rec.find(' ') - 1) : "-1";
  }
  int pairs = 0;
  for (int g = 1;; ++g) {
    std::string k = "T" + std::to_string(g);
    bool a = find(s.rf, s.hs[1], 0, 1, k + "A", static_cast<int>(k.size() + 1)).st == 0;
    bool b = find(s.rf, s.hs[1], 0, 1, k + "B", static_cast<int>(k.size() + 1)).st == 0;
    if (a != b) return "mixed: half of group " + std::to_string(g);
    if (!a) break;
    pairs = g;
  }
  int16_t failed = 0, st = 0;
  s.rf.rf_close_all(s.hs, failed, st);
  std::string n = shown[0] == "-1" ? "-1" : std::to_string(pairs);
  if (shown[0] != shown[1] || shown[0] != n) return "mixed: " + shown[0] + " " + n + " " + shown[1];
  return n;
}

TEST(GroupLogTest, APostingOverThreeKeyedFilesSyncsOnce) {
  dos::MemEnv base;
  make_files(base);
  FaultEnv fe(&base);
  Session s(fe);
  ASSERT_EQ(s.st, 0);
  ASSERT_EQ(post(s, 0), 0);
  ASSERT_EQ(post(s, 1), 0);  // the participants link the coordinator once
  fe.reset_counts();
  for (int g = 2; g <= 6; ++g) ASSERT_EQ(post(s, g), 0);
  EXPECT_EQ(fe.counts().syncs, 5u);
  int16_t failed = 0, st = 0;
  s.rf.rf_close_all(s.hs, failed, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(groups_held(base), "6");
  for (size_t i = 0; i + 1 < kFiles.size(); ++i) EXPECT_FALSE(base.exists(kFiles[i] + "-wal")) << kFiles[i];
}

// Runs the postings; returns how many groups after group 0 reported done.
int run_postings(dos::Env& env) {
  Session s(env);
  if (s.st != 0) return -1;
  int done = 0;
  if (post(s, 0) != 0) return -1;
  for (int g = 1; g <= 6; ++g) {
    if (post(s, g, g == 3) != 0) break;
    done = g;
  }
  int16_t failed = 0, st = 0;
  s.rf.rf_close_all(s.hs, failed, st);
  return done;
}

// Stopped at every write and sync: killed (every write made stays), or a
// power loss (unsynced writes dropped, kept at random or garbled). The
// files are then opened participant first or coordinator first; each
// group is in all three files or in none, and every group reported done is
// there.
TEST(GroupLogTest, EveryGroupWholeAfterAStopAtEveryWriteAndSync) {
  uint64_t total;
  {
    dos::MemEnv base;
    make_files(base);
    FaultEnv fe(&base);
    ASSERT_EQ(run_postings(fe), 6);
    total = fe.counts().writes + fe.counts().syncs;
  }
  struct Mode {
    const char* name;
    bool power_loss;
    FaultEnv::Lost lost;
  } modes[] = {{"killed", false, FaultEnv::Lost::kDropAll},
               {"power loss, unsynced dropped", true, FaultEnv::Lost::kDropAll},
               {"power loss, unsynced kept at random", true, FaultEnv::Lost::kKeepSome},
               {"power loss, unsynced garbled", true, FaultEnv::Lost::kGarbleSome}};
  int later = 0;
  for (uint64_t n = 1; n <= total; ++n) {
    for (const Mode& m : modes) {
      SCOPED_TRACE(std::string(m.name) + ", stop at call " + std::to_string(n));
      dos::MemEnv base;
      make_files(base);
      int done;
      {
        FaultEnv fe(&base);
        fe.stop_at(FaultEnv::Call::kAny, n, FaultEnv::StopMode::kFail);
        done = run_postings(fe);
        if (m.power_loss) {
          ASSERT_TRUE(fe.drop_unsynced(m.lost, static_cast<uint32_t>(n)).ok());
        }
      }
      if (n % 2 == 0) {
        // A participant recovers before its coordinator.
        RecordFileService first(base);
        EXPECT_EQ(first.check_file(kFiles[2]).status, 0);
      }
      std::string got = groups_held(base);
      if (done < 0) {
        // Stopped before group 0 was done: it is whole or absent.
        EXPECT_TRUE(got == "-1" || got == "0") << got;
      } else if (got != std::to_string(done)) {
        // The group the stop interrupted may be there, but whole.
        EXPECT_EQ(got, std::to_string(done + 1));
        ++later;
      }
      RecordFileService rf(base);
      for (size_t i = 0; i + 1 < kFiles.size(); ++i) {
        CheckReport r = rf.check_file(kFiles[i]);
        EXPECT_EQ(r.status, 0) << kFiles[i] << ": " << (r.faults.empty() ? "" : r.faults[0]);
      }
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(later, 0);  // some stops came after a commit point
}

// One terminal stops at each write and sync of a group over three keyed
// files and is gone (what it wrote stays); the other terminal, which has
// been posting groups over two of the files, then posts another. It must
// first bring in whatever part of the first terminal's group committed but
// was never written in place: that group is in all three files or in none,
// the second terminal's in both of its files.
TEST(GroupLogTest, AnotherTerminalTakesUpAGroupLeftHalfWritten) {
  auto group = [](Session& s, int first, const std::string& key) {
    int16_t st = 0;
    s.rf.group_begin(st);
    for (int f = first; f < 3 && st == 0; ++f) st = add(s.rf, s.hs[f], 1, key, key + " record");
    if (st == 0) s.rf.group_commit(st);
    return st;
  };
  auto run = [&](dos::MemEnv& base, uint64_t stop, uint64_t* from, uint64_t* to) {
    Session two(base);
    EXPECT_EQ(two.st, 0);
    FaultEnv fe(&base);
    {
      Session one(fe);
      EXPECT_EQ(one.st, 0);
      EXPECT_EQ(group(one, 0, "EARLIER"), 0);  // the participants link the coordinator
      // Not the first terminal's coordinator: only the participants' side
      // files can tell the second terminal that a group committed for them.
      EXPECT_EQ(group(two, 1, "PRE"), 0);
      *from = fe.counts().writes + fe.counts().syncs;
      if (stop) fe.stop_at(FaultEnv::Call::kAny, stop, FaultEnv::StopMode::kFail);
      group(one, 0, "ONE");
      *to = fe.counts().writes + fe.counts().syncs;
    }
    EXPECT_EQ(group(two, 1, "TWO"), 0) << two.rf.last_message();
    int16_t failed = 0, st = 0;
    two.rf.rf_close_all(two.hs, failed, st);
  };
  uint64_t from = 0, to = 0;
  {
    dos::MemEnv base;
    make_files(base);
    run(base, 0, &from, &to);
  }
  ASSERT_GT(to, from + 3);
  int taken_up = 0;
  for (uint64_t n = from + 1; n <= to; ++n) {
    SCOPED_TRACE("first terminal stopped at call " + std::to_string(n));
    dos::MemEnv base;
    make_files(base);
    uint64_t a, b;
    run(base, n, &a, &b);
    Session s(base);
    ASSERT_EQ(s.st, 0) << s.rf.last_message();
    int ones = 0;
    for (int f = 0; f < 3; ++f) {
      ones += find(s.rf, s.hs[f], 0, 1, "ONE", 3).st == 0;
      if (f > 0) {
        EXPECT_EQ(find(s.rf, s.hs[f], 0, 1, "TWO", 3).st, 0) << kFiles[f];
      }
    }
    EXPECT_TRUE(ones == 0 || ones == 3) << ones << " of three files hold the first group";
    taken_up += ones == 3;
    int16_t failed = 0, st = 0;
    s.rf.rf_close_all(s.hs, failed, st);
    for (size_t i = 0; i + 1 < kFiles.size(); ++i) {
      CheckReport r = s.rf.check_file(kFiles[i]);
      EXPECT_EQ(r.status, 0) << kFiles[i] << ": " << (r.faults.empty() ? "" : r.faults[0]);
    }
    if (HasFailure()) return;
  }
  EXPECT_GT(taken_up, 0);  // some stops came after the commit point
}

// Two terminals open the same two files in opposite orders and post groups
// over both in turn: whichever file coordinates, the side files are still
// trimmed at their budget (a coordinator waits only for participants it
// carries, and no two files carry each other's parts).
TEST(GroupLogTest, SideFilesStayBoundedWhateverOrderTheFilesAreOpenedIn) {
  dos::MemEnv env;
  make_files(env);
  RecordFileService one(env), two(env);
  std::vector<int16_t> h1(3, 0), h2(3, 0);
  int16_t failed = 0, st = 0;
  const std::vector<std::string> order1{kFiles[0], kFiles[1], ""}, order2{kFiles[1], kFiles[0], ""};
  const std::vector<int16_t> lens{252, 252, 0};
  one.rf_open_all(order1, lens, h1, failed, st);
  ASSERT_EQ(st, 0);
  two.rf_open_all(order2, lens, h2, failed, st);
  ASSERT_EQ(st, 0);
  uint64_t largest = 0;
  for (int g = 0; g < 1600; ++g) {
    RecordFileService& rf = g % 2 ? two : one;
    std::vector<int16_t>& h = g % 2 ? h2 : h1;
    rf.group_begin(st);
    std::string key = "K" + std::to_string(100000 + g);
    for (int f = 0; f < 2 && st == 0; ++f) st = add(rf, h[f], 1, key, std::string(240, 'a' + g % 26));
    ASSERT_EQ(st, 0) << rf.last_message();
    rf.group_commit(st);
    ASSERT_EQ(st, 0) << rf.last_message();
    for (int f = 0; f < 2 && g % 50 == 49; ++f)
      largest = std::max<uint64_t>(largest, file_text(env, kFiles[f] + "-wal").size());
  }
  EXPECT_GT(largest, 256u << 10);   // a budget's worth was written
  EXPECT_LT(largest, 1200u << 10);  // the budget is 512 KB
  one.rf_close_all(h1, failed, st);
  two.rf_close_all(h2, failed, st);
}

// A crashed session's side files put back over the data files as they were
// before it (none of its writes in place): with one byte of an earlier
// group's carried part flipped, opening any member gives 114 and leaves
// every file as it was; intact, every group comes back.
TEST(GroupLogTest, ADamagedCarriedPartGives114AndReplaysNothing) {
  dos::MemEnv env;
  make_files(env);
  std::map<std::string, std::string> before, wals;
  for (size_t i = 0; i + 1 < kFiles.size(); ++i) before[kFiles[i]] = file_text(env, kFiles[i]);
  {
    Session s(env);
    ASSERT_EQ(s.st, 0);
    for (int g = 0; g <= 4; ++g) ASSERT_EQ(post(s, g), 0);
    for (size_t i = 0; i + 1 < kFiles.size(); ++i)
      if (env.exists(kFiles[i] + "-wal")) wals[kFiles[i] + "-wal"] = file_text(env, kFiles[i] + "-wal");
  }
  // The third carried part frame (kind 6) in the coordinator's side file
  // (the one holding parts): a part of group 1 or 2, with groups after it;
  // frames follow the 64-byte head.
  std::string coordinator;
  size_t part = 0;
  for (const auto& [f, w] : wals) {
    int seen = 0;
    for (size_t pos = 64; pos + 40 <= w.size() && part == 0;) {
      uint32_t type = 0, len = 0;
      std::memcpy(&type, w.data() + pos + 8, 4);
      std::memcpy(&len, w.data() + pos + 16, 4);
      if (type == 0) break;
      if (type == 6 && ++seen == 3) {
        part = pos + 40 + len + 40 + 8;  // into the first page frame after it
        coordinator = f;
      }
      pos += 40 + len;
    }
  }
  ASSERT_GT(part, 0u);
  auto restore = [&](bool damage) {
    for (const auto& [f, data] : before) put_file(env, f, data);
    for (const auto& [f, data] : wals) {
      std::string d = data;
      if (damage && f == coordinator) d[part] = static_cast<char>(d[part] ^ 0x20);
      put_file(env, f, d);
    }
  };
  for (size_t first = 0; first < 3; ++first) {
    SCOPED_TRACE("opened first: " + kFiles[first]);
    restore(true);
    RecordFileService rf(env);
    int16_t st = 0;
    int16_t h = open_one(rf, kFiles[first], 252, st);
    EXPECT_EQ(st, 114) << rf.last_message();
    if (h) close_one(rf, h);
    for (const auto& [f, data] : before) EXPECT_EQ(file_text(env, f), data) << f << " changed";
  }
  restore(false);
  EXPECT_EQ(groups_held(env), "4");
}

// A side file of the layout before carried parts (DKWAL003: a 48-byte head,
// no stamp) left by a crash is replayed, not set aside.
TEST(GroupLogTest, AnEarlierLayoutSideFileIsReplayed) {
  dos::MemEnv env;
  make_files(env);
  const std::string tax = kFiles[2];
  std::string before = file_text(env, tax), wal;
  {
    RecordFileService rf(env);
    int16_t st = 0;
    int16_t h = open_one(rf, tax, 60, st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(add(rf, h, 1, "X", "IN THE SIDE FILE"), 0);
    wal = file_text(env, tax + "-wal");
  }
  ASSERT_GT(wal.size(), 64u);
  ASSERT_EQ(wal.compare(0, 8, "DKWAL004"), 0);
  wal[7] = '3';
  put64(wal.data() + 40, hash64(wal.data(), 40, 0x77616cULL));  // the head's hash
  wal.erase(48, 16);  // the stamp
  put_file(env, tax, before);
  put_file(env, tax + "-wal", wal);
  RecordFileService rf(env);
  int16_t st = 0;
  int16_t h = open_one(rf, tax, 60, st);
  ASSERT_EQ(st, 0) << rf.last_message();
  Found r = find(rf, h, 0, 1, "X", 1);
  ASSERT_EQ(r.st, 0);
  std::string rec;
  int16_t rl = 0;
  rf.rf_read(h, r.rn, rl, rec, st);
  EXPECT_EQ(rec.substr(0, 16), "IN THE SIDE FILE");
  close_one(rf, h);
  EXPECT_FALSE(env.exists(tax + "-wal-stale"));
}

}  // namespace
}  // namespace desk::recfile
