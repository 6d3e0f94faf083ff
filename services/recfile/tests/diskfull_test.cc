// A full disk at every write of the workload, and with small space
// budgets: every operation gives 0 or 121, one that gives 121 changes
// nothing, and the files stay valid and usable once space is back.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "services/dos/fault_env.h"
#include "services/dos/mem_env.h"
#include "services/recfile/tests/workload.h"

namespace desk::recfile {
namespace {

using namespace testing;
using dos::FaultEnv;

std::string reference(const std::vector<int>& ok) {
  dos::MemEnv env;
  make_work_files(env);
  std::set<int> pick(ok.begin(), ok.end());
  run_work(env, [&](int i) { return pick.count(i) > 0; });
  return dump_work(env);
}

void check_run(FaultEnv& fe, const std::vector<int>& ok, const std::vector<int16_t>& statuses,
               const std::string& where) {
  // 115: a later operation needs a record an earlier refused one would have made.
  for (int16_t s : statuses) EXPECT_TRUE(s == 0 || s == kFull || s == kNoRecord) << where << ": status " << s;
  fe.clear_faults();
  EXPECT_EQ(dump_work(fe), reference(ok)) << where;
  RecordFileService rf(fe);
  for (int f = 0; f < 2; ++f) {
    CheckReport r = rf.check_file(kWorkFiles[f]);
    EXPECT_EQ(r.status, 0) << where << ": " << (r.faults.empty() ? "" : r.faults[0]);
  }
  // Usable again once there is room.
  int16_t st;
  int16_t h = open_one(rf, kWorkFiles[0], 252, st);
  ASSERT_EQ(st, 0) << where;
  EXPECT_EQ(add(rf, h, 1, "AFTER", "room again"), 0) << where;
  close_one(rf, h);
  EXPECT_FALSE(fe.exists(kWorkFiles[0] + "-wal"));
}

TEST(DiskFullTest, FullFromEveryWrite) {
  uint64_t writes;
  {
    dos::MemEnv base;
    make_work_files(base);
    FaultEnv fe(&base);
    run_work(fe, [](int) { return true; });
    writes = fe.counts().writes;
  }
  int refused = 0;
  for (uint64_t n = 1; n <= writes; ++n) {
    dos::MemEnv base;
    make_work_files(base);
    FaultEnv fe(&base);
    fe.no_space_from_write(n);
    std::vector<int16_t> statuses;
    std::vector<int> ok = run_work(fe, [](int) { return true; }, &statuses);
    ASSERT_NE(ok, std::vector<int>{-1});
    refused += static_cast<int>(std::count(statuses.begin(), statuses.end(), kFull));
    check_run(fe, ok, statuses, "full from write " + std::to_string(n));
  }
  EXPECT_GT(refused, 0);
}

TEST(DiskFullTest, SmallSpaceBudgets) {
  for (uint64_t budget : {0, 100, 5000, 9000, 20000, 40000, 70000}) {
    dos::MemEnv base;
    make_work_files(base);
    FaultEnv fe(&base);
    fe.set_space_budget(budget);
    std::vector<int16_t> statuses;
    std::vector<int> ok = run_work(fe, [](int) { return true; }, &statuses);
    if (ok == std::vector<int>{-1}) ok.clear();
    check_run(fe, ok, statuses, "budget " + std::to_string(budget));
  }
}

TEST(DiskFullTest, CreateWithoutRoomGives121AndLeavesNothing) {
  dos::MemEnv base;
  base.make_directory("/w");
  FaultEnv fe(&base);
  fe.set_space_budget(1000);
  RecordFileService rf(fe);
  int16_t st;
  rf.rf_create("/w/BIG.D01", "BIG", 128, 10, "BIG FILE", st);
  EXPECT_EQ(st, kFull);
  EXPECT_FALSE(fe.exists("/w/BIG.D01"));
  EXPECT_FALSE(fe.exists("/w/BIG.D01-new"));
}

}  // namespace
}  // namespace desk::recfile
