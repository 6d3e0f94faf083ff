// A side file left by a crash is replayed only into the data file it was
// written for: files replaced from outside keep their content and the side
// file is set aside; group commits confirm parts only between the files
// they name.
#include <gtest/gtest.h>

#include <set>

#include "services/dos/fault_env.h"
#include "services/dos/mem_env.h"
#include "services/recfile/recfile.h"
#include "services/recfile/tests/fixture.h"
#include "services/recfile/wal.h"

namespace desk::recfile {
namespace {

using namespace testing;

std::string read_all(dos::Env& env, const std::string& path) {
  std::unique_ptr<dos::File> f;
  EXPECT_TRUE(env.open(path, dos::OpenMode::kRead, &f).ok()) << path;
  if (!f) return "";
  uint64_t n = 0;
  EXPECT_TRUE(f->size(&n).ok());
  std::string data(n, '\0');
  size_t got = 0;
  EXPECT_TRUE(f->read(0, n, data.data(), &got).ok());
  data.resize(got);
  return data;
}

// Adds one record per key to a keyed file in one session.
void add_keys(dos::Env& env, const std::string& name, const std::vector<std::string>& keys) {
  RecordFileService rf(env);
  int16_t st = 0;
  int16_t h = open_one(rf, name, 252, st);
  ASSERT_EQ(st, 0) << rf.last_message();
  for (const std::string& k : keys) ASSERT_EQ(add(rf, h, 1, k, "record " + k), 0) << rf.last_message();
  close_one(rf, h);
}

TEST(IdentityTest, StaleSideFileIsSetAsideAndOnlyTheRightFileReplays) {
  const std::string a = "/d/A.D01", wal = a + "-wal", stale = a + "-wal-stale";
  dos::MemEnv env;
  env.make_directory("/d");
  int16_t st = -1;
  {
    RecordFileService rf(env);
    rf.rf_create(a, "FILE A", 128, 1000, "A", st);
    ASSERT_EQ(st, 0);
    rf.rf_create("/d/B.D01", "FILE B", 128, 1000, "B", st);
    ASSERT_EQ(st, 0);
  }
  add_keys(env, "/d/B.D01", {"B1", "B2"});
  add_keys(env, a, {"A1"});
  const std::string backup = read_all(env, a);  // an earlier copy of A itself
  add_keys(env, a, {"A2"});
  const std::string base = read_all(env, a);  // A as the crashed session opened it
  const std::string other = read_all(env, "/d/B.D01");

  // A session that dies (like kill -9) after three commits: the data file
  // and the side file are captured as they stand.
  std::string crashed, side;
  {
    RecordFileService rf(env);
    int16_t h = open_one(rf, a, 252, st);
    ASSERT_EQ(st, 0);
    for (const char* k : {"C1", "C2", "C3"}) ASSERT_EQ(add(rf, h, 1, k, std::string("record ") + k), 0);
    crashed = read_all(env, a);
    side = read_all(env, wal);
    ASSERT_FALSE(side.empty());
  }

  struct Case {
    const char* what;
    const std::string* data;  // the data file found beside the side file
    bool replayed;
    std::set<std::string> present;  // of A1 A2 C1 C3 B1
  };
  const Case cases[] = {
      {"replaced by a copy of another keyed file", &other, false, {"B1"}},
      {"restored from an older copy of itself", &backup, false, {"A1"}},
      {"as the session opened it (no write in place survived)", &base, true, {"A1", "A2", "C1", "C3"}},
      {"as the crash left it", &crashed, true, {"A1", "A2", "C1", "C3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    env.remove(stale);
    put_file(env, a, *c.data);
    put_file(env, wal, side);
    RecordFileService rf(env);
    int16_t h = open_one(rf, a, 252, st);
    ASSERT_EQ(st, 0) << rf.last_message();
    EXPECT_FALSE(env.exists(wal));
    EXPECT_EQ(env.exists(stale), !c.replayed);
    if (!c.replayed) {
      EXPECT_EQ(read_all(env, stale), side);  // kept whole for the operator
      EXPECT_EQ(read_all(env, a), *c.data);   // not a byte changed
    }
    for (const char* k : {"A1", "A2", "C1", "C3", "B1"})
      EXPECT_EQ(find(rf, h, 0, 1, k, 2).st, c.present.count(k) ? kOk : kNotFound) << k;
    close_one(rf, h);
    CheckReport r = rf.check_file(a);
    EXPECT_EQ(r.status, 0) << (r.faults.empty() ? "" : r.faults[0]);
  }
}

// A file that stands at a coordinator's path cannot confirm a group unless
// it is the coordinator that wrote the prepare, and a group commit confirms
// parts only for the participants it names by id.
TEST(IdentityTest, GroupCommitConfirmsOnlyTheNamedFiles) {
  dos::MemEnv env;
  env.make_directory("/d");
  const uint64_t kGroup = 77, kCoordinator = 0x1111, kParticipant = 0x2222;
  WalWriter w(env, "/d/X.D01");
  ASSERT_TRUE(w.attach(WalContents{}, 4096, kCoordinator, 5).ok());
  ASSERT_TRUE(w.append_group_commit(6, kGroup, 4096, {{"/d/Y.D01", kParticipant}}).ok());
  ASSERT_TRUE(w.sync().ok());
  const std::string path = wal_path_for("/d/X.D01");
  struct Case {
    uint64_t group, coordinator, participant;
    bool confirmed;
  } cases[] = {
      {kGroup, kCoordinator, kParticipant, true},
      {kGroup, 0x3333, kParticipant, false},  // another file's side file at that path
      {kGroup, kCoordinator, 0x4444, false},  // a file that replaced the participant
      {kGroup + 2, kCoordinator, kParticipant, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(wal_has_group_commit(env, path, c.group, c.coordinator, c.participant), c.confirmed)
        << c.group << " " << c.coordinator << " " << c.participant;
  WalContents got;
  ASSERT_TRUE(read_wal(env, path, &got).ok());
  EXPECT_EQ(got.file_id, kCoordinator);
  EXPECT_EQ(got.base_lsn, 5u);
  ASSERT_EQ(got.txns.size(), 1u);
  EXPECT_EQ(got.txns[0].participants, std::vector<std::string>{"/d/Y.D01"});
}

// A crash at every write and sync of a group commit, then the coordinator
// is replaced from outside: its side file is set aside, but the group it
// committed still reaches the participant, whole; one it never committed
// never does.
TEST(IdentityTest, ReplacedCoordinatorStillCompletesCommittedGroups) {
  const std::string x = "/d/X.D01", y = "/d/Y.D01", z = "/d/Z.D01";
  auto run = [&](dos::FaultEnv& fe) {
    RecordFileService rf(fe);
    std::vector<std::string> names{x, y, ""};
    std::vector<int16_t> lens{252, 252, 0};
    std::vector<int16_t> hs(3, 0);
    int16_t failed = 0, st = 0;
    rf.rf_open_all(names, lens, hs, failed, st);
    if (st == 0) rf.group_begin(st);
    if (st == 0) st = add(rf, hs[0], 1, "GX", "group part of X");
    if (st == 0) st = add(rf, hs[1], 1, "GY", "group part of Y");
    if (st == 0) rf.group_commit(st);
    return st;
  };
  auto fixture = [&](dos::MemEnv& env) {
    env.make_directory("/d");
    RecordFileService rf(env);
    int16_t st = 0;
    for (const std::string& f : {x, y, z}) {
      rf.rf_create(f, "FILE", 128, 1000, "T", st);
      ASSERT_EQ(st, 0);
    }
    add_keys(env, z, {"Z1"});
  };
  uint64_t total;
  {
    dos::MemEnv base;
    fixture(base);
    dos::FaultEnv fe(&base);
    ASSERT_EQ(run(fe), 0);
    total = fe.counts().writes + fe.counts().syncs;
  }
  int committed_seen = 0;
  for (uint64_t n = 1; n <= total; ++n) {
    SCOPED_TRACE("stop at call " + std::to_string(n));
    dos::MemEnv base;
    fixture(base);
    dos::FaultEnv fe(&base);
    fe.stop_at(dos::FaultEnv::Call::kAny, n, dos::FaultEnv::StopMode::kFail);
    int16_t st = run(fe);
    ASSERT_TRUE(fe.drop_unsynced().ok());
    WalContents xw;
    ASSERT_TRUE(read_wal(base, x + "-wal", &xw).ok());
    bool committed = st == 0;
    for (const WalTxn& t : xw.txns) committed = committed || t.type == FrameType::kGroupCommit;
    committed_seen += committed;
    const std::string zcopy = read_all(base, z);
    put_file(base, x, zcopy);
    RecordFileService rf(base);
    auto open_x = [&] {
      int16_t h = open_one(rf, x, 252, st);
      ASSERT_EQ(st, 0) << rf.last_message();
      EXPECT_EQ(find(rf, h, 0, 1, "GX", 2).st, kNotFound);
      close_one(rf, h);
    };
    if (n % 2) open_x();  // the set-aside coordinator recovers Y first
    int16_t h = open_one(rf, y, 252, st);
    ASSERT_EQ(st, 0) << rf.last_message();
    EXPECT_EQ(find(rf, h, 0, 1, "GY", 2).st, committed ? kOk : kNotFound);
    close_one(rf, h);
    if (n % 2 == 0) open_x();
    EXPECT_EQ(read_all(base, x), zcopy);
    for (const std::string& f : {x, y}) {
      EXPECT_FALSE(base.exists(f + "-wal"));
      CheckReport r = rf.check_file(f);
      EXPECT_EQ(r.status, 0) << f << ": " << (r.faults.empty() ? "" : r.faults[0]);
    }
  }
  EXPECT_GT(committed_seen, 0);
  EXPECT_LT(committed_seen, static_cast<int>(total));
}

}  // namespace
}  // namespace desk::recfile
