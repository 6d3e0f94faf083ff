// Recovery that can never touch the wrong file or bring back an older
// image: a damaged side file gives exactly the committed state or 114; a
// copied data root recovers itself and leaves the original alone; an older
// page put back is caught by the check; links at the derived names are
// never followed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <fstream>

#include "services/dos/fault_env.h"
#include "services/dos/mem_env.h"
#include "services/recfile/recfile.h"
#include "services/recfile/tests/fixture.h"

namespace desk::recfile {
namespace {

using namespace testing;

// Every key and record of index 1 of each file, and the control blocks;
// "open failed 114 <message>" when a file does not open.
std::string dump(dos::Env& env, const std::vector<std::string>& files) {
  RecordFileService rf(env);
  std::string out;
  for (const std::string& name : files) {
    int16_t st = 0;
    int16_t h = open_one(rf, name, 252, st);
    if (st != 0) return "open failed " + std::to_string(st) + " " + rf.last_message();
    Found k = find(rf, h, 1, 1, std::string(1, '\0'), 1);
    while (k.st == 0 || k.st == kNextKey) {
      std::string rec;
      int16_t rl = 0, s = 0;
      rf.rf_read(h, k.rn, rl, rec, s);
      out += name + " " + k.key + " " + rec + "\n";
      k = find(rf, h, 2, 1, "");
    }
    std::string block;
    rf.rf_read_control(h, block, st);
    out += "control " + block + "\n";
    close_one(rf, h);
  }
  return out;
}

class RecoveryTest : public ::testing::Test {
 protected:
  void make(dos::Env& env, const std::string& dir) {
    env.make_directory(dir);
    RecordFileService rf(env);
    int16_t st = 0;
    for (const char* f : {"/A.D01", "/B.D01"}) {
      rf.rf_create(dir + f, "FILE", 128, 10000, "T", st);
      ASSERT_EQ(st, 0);
    }
  }
  // Three commits on A, then a group over A and B; returns the status.
  static int16_t session(RecordFileService& rf, const std::string& dir, bool close, int ops = 4) {
    std::vector<std::string> names{dir + "/A.D01", dir + "/B.D01", ""};
    std::vector<int16_t> lens{252, 252, 0}, hs(3, 0);
    int16_t failed = 0, st = 0;
    rf.rf_open_all(names, lens, hs, failed, st);
    for (int i = 1; i <= 3 && st == 0; ++i) {
      // The same record rewritten each time: an older image is a wrong one.
      if (i == 1)
        st = add(rf, hs[0], 1, "TAX", "26.00 1.63");
      else
        rf.rf_write(hs[0], find(rf, hs[0], 0, 1, "TAX", 3).rn, 20, std::to_string(26 * i) + ".00 " + std::to_string(i) + ".63", st);
    }
    if (st == 0 && ops == 3) {
      if (close) rf.rf_close_all(hs, failed, st);
      return st;
    }
    if (st == 0) rf.group_begin(st);
    if (st == 0) st = add(rf, hs[0], 1, "G", "group in A");
    if (st == 0) st = add(rf, hs[1], 1, "G", "group in B");
    if (st == 0) rf.group_commit(st);
    if (close) rf.rf_close_all(hs, failed, st);
    return st;
  }
};

// One flipped byte anywhere in the side files of a crashed session: the
// files then hold exactly what was committed, or opening says 114 and names
// the file. Both with the pages written in place (the crash came later) and
// without (none of the writes in place survived).
TEST_F(RecoveryTest, FlippedByteInSideFileGivesTheCommittedStateOr114) {
  dos::MemEnv env;
  make(env, "/d");
  const std::vector<std::string> files{"/d/A.D01", "/d/B.D01"};
  const std::string opened_a = file_text(env, "/d/A.D01"), opened_b = file_text(env, "/d/B.D01");
  std::string crashed_a, crashed_b, wal_a, wal_b;
  {
    RecordFileService rf(env);
    ASSERT_EQ(session(rf, "/d", false), 0);
    crashed_a = file_text(env, "/d/A.D01");
    crashed_b = file_text(env, "/d/B.D01");
    wal_a = file_text(env, "/d/A.D01-wal");
    wal_b = file_text(env, "/d/B.D01-wal");
  }
  ASSERT_FALSE(wal_a.empty());
  std::string committed, before_group;
  {
    dos::MemEnv ref;
    make(ref, "/d");
    RecordFileService rf(ref);
    ASSERT_EQ(session(rf, "/d", true), 0);
    committed = dump(ref, files);
  }
  {
    dos::MemEnv ref;
    make(ref, "/d");
    RecordFileService rf(ref);
    ASSERT_EQ(session(rf, "/d", true, 3), 0);
    before_group = dump(ref, files);
  }
  // Where each side file's last transaction starts, and which one holds
  // the group commit (the coordinator's, carrying the other's part):
  // frames follow the 64-byte head and are a 40-byte frame head (type at
  // 8, payload length at 16) and the payload.
  size_t last_txn[2] = {64, 64};
  int coordinator = -1;
  for (int side = 0; side < 2; ++side) {
    const std::string& w = side == 0 ? wal_a : wal_b;
    for (size_t pos = 64; pos + 40 <= w.size();) {
      uint32_t type = 0, len = 0;
      std::memcpy(&type, w.data() + pos + 8, 4);
      std::memcpy(&len, w.data() + pos + 16, 4);
      if (type == 0) break;
      if (type == 4) coordinator = side;
      pos += 40 + len;
      // Markers (commit 2, prepare 3, group commit 4, link 7) close a
      // transaction; page images (1), deltas (5) and carried parts (6) do not.
      bool marker = type == 2 || type == 3 || type == 4 || type == 7;
      if (marker && pos + 40 <= w.size() && w[pos] != '\0') last_txn[side] = pos;
    }
  }
  ASSERT_GE(coordinator, 0);
  struct Variant {
    const char* what;
    const std::string *a, *b;
  } variants[] = {{"pages in place", &crashed_a, &crashed_b}, {"nothing in place", &opened_a, &opened_b}};
  // A's frames (three commits and its group part) are all tried, byte by
  // byte; B's every 7th byte.
  size_t frames_end = wal_a.find_last_not_of('\0') + 1;
  int damaged = 0, exact = 0, torn = 0;
  for (const Variant& v : variants) {
    for (int side = 0; side < 2; ++side) {
      const std::string& wal = side == 0 ? wal_a : wal_b;
      size_t end = side == 0 ? frames_end : wal_b.find_last_not_of('\0') + 1;
      for (size_t pos = 0; pos < end; pos += side == 0 ? 1 : 7) {
        std::string bad = wal;
        bad[pos] = static_cast<char>(bad[pos] ^ 0x20);
        put_file(env, "/d/A.D01", *v.a);
        put_file(env, "/d/B.D01", *v.b);
        put_file(env, "/d/A.D01-wal", side == 0 ? bad : wal_a);
        put_file(env, "/d/B.D01-wal", side == 1 ? bad : wal_b);
        std::string got = dump(env, files);
        if (got == committed) {
          ++exact;
          continue;
        }
        // A bad frame in the group's transaction cannot be told from a crash
        // while that transaction was being synced: with none of it in
        // place, the files hold everything before it.
        if (side == coordinator && pos >= last_txn[side] && v.a == &opened_a && got == before_group) {
          ++torn;
          continue;
        }
        ASSERT_EQ(got.compare(0, 16, "open failed 114 "), 0)
            << v.what << ", side " << side << ", byte " << pos << ":\n" << got;
        EXPECT_NE(got.find(".D01"), std::string::npos) << got;
        ++damaged;
        if (HasFatalFailure()) return;
      }
    }
  }
  EXPECT_GT(damaged, 0);
  EXPECT_GT(exact, 0);
}

// A crash at every write and sync of a session, then the data root is
// copied elsewhere and the copy opened: the copy recovers itself, wholly
// or not at all, and not one byte of the original changes.
TEST_F(RecoveryTest, CopiedRootRecoversItselfAndLeavesTheOriginalAlone) {
  auto fixture = [&](dos::MemEnv& env) { make(env, "/r1"); };
  uint64_t total;
  {
    dos::MemEnv base;
    fixture(base);
    dos::FaultEnv fe(&base);
    RecordFileService rf(fe);
    ASSERT_EQ(session(rf, "/r1", true), 0);
    total = fe.counts().writes + fe.counts().syncs;
  }
  int wholes = 0;
  for (uint64_t n = 1; n <= total; ++n) {
    SCOPED_TRACE("stop at call " + std::to_string(n));
    dos::MemEnv base;
    fixture(base);
    {
      dos::FaultEnv fe(&base);
      fe.stop_at(dos::FaultEnv::Call::kAny, n, dos::FaultEnv::StopMode::kFail);
      {
        RecordFileService rf(fe);
        session(rf, "/r1", false);
      }
      ASSERT_TRUE(fe.drop_unsynced().ok());
    }
    base.make_directory("/r2");
    std::vector<std::string> names;
    ASSERT_TRUE(base.list_directory("/r1", &names).ok());
    std::map<std::string, std::string> original;
    for (const std::string& f : names) {
      original[f] = file_text(base, "/r1/" + f);
      put_file(base, "/r2/" + f, original[f]);
    }
    // The copy opened, checked, and its group whole or absent.
    std::string got = dump(base, {"/r2/A.D01", "/r2/B.D01"});
    ASSERT_EQ(got.find("open failed"), std::string::npos) << got;
    bool in_a = got.find("/r2/A.D01 G ") != std::string::npos, in_b = got.find("/r2/B.D01 G ") != std::string::npos;
    EXPECT_EQ(in_a, in_b) << got;
    wholes += in_a;
    RecordFileService rf(base);
    for (const char* f : {"/r2/A.D01", "/r2/B.D01"}) {
      CheckReport r = rf.check_file(f);
      EXPECT_EQ(r.status, 0) << f << ": " << (r.faults.empty() ? "" : r.faults[0]);
    }
    std::vector<std::string> after;
    ASSERT_TRUE(base.list_directory("/r1", &after).ok());
    std::sort(after.begin(), after.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(after, names);
    for (const std::string& f : names) EXPECT_EQ(file_text(base, "/r1/" + f), original[f]) << "original " << f << " changed";
  }
  EXPECT_GT(wholes, 0);
}

TEST_F(RecoveryTest, CheckCatchesAnOlderIntactPage) {
  dos::MemEnv env;
  make(env, "/d");
  RecordFileService rf(env);
  int16_t st = 0;
  int16_t h = open_one(rf, "/d/A.D01", 252, st);
  ASSERT_EQ(add(rf, h, 1, "TAX", "26.00 1.63"), 0);
  close_one(rf, h);
  const std::string before = file_text(env, "/d/A.D01");
  h = open_one(rf, "/d/A.D01", 252, st);
  rf.rf_write(h, find(rf, h, 0, 1, "TAX", 3).rn, 20, "52.00 3.26", st);
  ASSERT_EQ(st, 0);
  close_one(rf, h);
  EXPECT_EQ(rf.check_file("/d/A.D01").status, 0);
  // The record page (page 1) put back as it was: its hash holds.
  std::string now = file_text(env, "/d/A.D01");
  ASSERT_NE(now.substr(4096, 4096), before.substr(4096, 4096));
  now.replace(4096, 4096, before.substr(4096, 4096));
  put_file(env, "/d/A.D01", now);
  CheckReport r = rf.check_file("/d/A.D01");
  EXPECT_EQ(r.status, kDamaged);
  ASSERT_FALSE(r.faults.empty());
  EXPECT_NE(r.faults[0].find("older"), std::string::npos) << r.faults[0];
}

// Internal nodes' first keys lag behind keys added below them; the check
// must not call that disorder.
TEST_F(RecoveryTest, CheckAcceptsSmallerKeysAddedBelowTheFirstSeparator) {
  dos::MemEnv env;
  make(env, "/d");
  RecordFileService rf(env);
  int16_t st = 0;
  int16_t h = open_one(rf, "/d/A.D01", 252, st);
  char key[16];
  for (int i = 1; i <= 120; ++i) {
    std::snprintf(key, sizeof key, "M%05d", i);
    ASSERT_EQ(add(rf, h, 1, key, "m"), 0);
  }
  for (int i = 1; i <= 60; ++i) {
    std::snprintf(key, sizeof key, "A%05d", i);
    ASSERT_EQ(add(rf, h, 1, key, "a"), 0);
  }
  close_one(rf, h);
  CheckReport r = rf.check_file("/d/A.D01");
  EXPECT_EQ(r.status, 0) << (r.faults.empty() ? "" : r.faults[0]);
  EXPECT_EQ(r.keys[0], 180);
}

// Links planted at every name the engine derives from a data file's name
// point outside the root; creating, writing, crashing and recovering never
// write through them.
TEST(DerivedNamesTest, LinksAtDerivedNamesAreNeverFollowed) {
  namespace fs = std::filesystem;
  std::string tmpl = fs::temp_directory_path().string() + "/desk-links-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
  const std::string root = tmpl + "/data", outside = tmpl + "/outside";
  fs::create_directories(root);
  fs::create_directories(outside);
  const std::string file = root + "/KTEN8.$$$";
  auto victim = [&](const std::string& suffix) {
    std::string v = outside + "/victim" + suffix;
    std::ofstream(v) << "precious " << suffix;
    fs::create_symlink(v, file + suffix);
    return v;
  };
  dos::Env& env = *dos::posix_env();
  RecordFileService rf(env);
  int16_t st = 0;
  std::vector<std::string> victims{victim("-new"), victim("-wal")};
  rf.rf_create_direct(file, st);
  ASSERT_EQ(st, 0) << rf.last_message();
  int16_t h = open_one(rf, file, 40, st);
  ASSERT_EQ(st, 0) << rf.last_message();
  rf.rf_write_direct(h, 1, 40, "MESSAGE ONE", st);
  ASSERT_EQ(st, 0) << rf.last_message();
  close_one(rf, h);
  // A side file set aside lands beside the file, not through a link.
  victims.push_back(victim("-wal-stale"));
  {
    RecordFileService keyed(env);
    keyed.rf_create(root + "/K.D01", "K", 128, 100, "T", st);
    ASSERT_EQ(st, 0);
    std::ofstream(root + "/K.D01-wal") << "DKWAL001 an earlier layout";
    fs::create_symlink(victims.back(), root + "/K.D01-wal-stale");
    h = open_one(keyed, root + "/K.D01", 252, st);
    ASSERT_EQ(st, 0) << keyed.last_message();
    close_one(keyed, h);
  }
  for (const std::string& v : victims) {
    std::ifstream in(v);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.compare(0, 8, "precious"), 0) << v << " was written: " << text;
  }
  EXPECT_FALSE(fs::is_symlink(file + "-new"));
  fs::remove_all(tmpl);
}

}  // namespace
}  // namespace desk::recfile
