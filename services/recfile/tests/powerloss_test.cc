// Power loss at every write and sync point of a workload of single and
// grouped operations: the test Env stops there, throws away what was not
// synced, and the reopened files must pass the check and hold exactly the
// operations that reported success.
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

// The content after running exactly the operations in `ok` on clean files.
std::string expected_dump(const std::vector<int>& ok, std::map<std::vector<int>, std::string>& cache) {
  auto it = cache.find(ok);
  if (it != cache.end()) return it->second;
  dos::MemEnv env;
  make_work_files(env);
  std::set<int> pick(ok.begin(), ok.end());
  std::vector<int> got = run_work(env, [&](int i) { return pick.count(i) > 0; });
  EXPECT_EQ(got, ok) << "reference run failed";
  return cache[ok] = dump_work(env);
}

void expect_clean(dos::Env& env, RecordFileService& rf, const std::string& where) {
  for (int f = 0; f < 2; ++f) {
    CheckReport r = rf.check_file(kWorkFiles[f]);
    EXPECT_EQ(r.status, 0) << where << " " << kWorkFiles[f] << ": " << (r.faults.empty() ? "" : r.faults[0]);
  }
  for (int f = 0; f < 3; ++f) EXPECT_FALSE(env.exists(kWorkFiles[f] + "-wal")) << where;
}

TEST(PowerLossTest, EveryWriteAndSyncPoint) {
  uint64_t total;
  {
    dos::MemEnv base;
    make_work_files(base);
    FaultEnv fe(&base);
    std::vector<int> ok = run_work(fe, [](int) { return true; });
    ASSERT_EQ(ok.size(), work_ops().size());
    total = fe.counts().writes + fe.counts().syncs;
  }
  ASSERT_GT(total, 20u);
  std::map<std::vector<int>, std::string> cache;
  const FaultEnv::Lost modes[] = {FaultEnv::Lost::kDropAll, FaultEnv::Lost::kKeepSome,
                                  FaultEnv::Lost::kGarbleSome};
  int mixed = 0;
  for (uint64_t n = 1; n <= total; ++n) {
    for (FaultEnv::Lost mode : modes) {
      dos::MemEnv base;
      make_work_files(base);
      FaultEnv fe(&base);
      fe.stop_at(FaultEnv::Call::kAny, n, FaultEnv::StopMode::kFail);
      std::vector<int> ok = run_work(fe, [](int) { return true; });
      if (ok == std::vector<int>{-1}) ok.clear();
      ASSERT_TRUE(fe.drop_unsynced(mode, static_cast<uint32_t>(n)).ok());
      std::string where = "stop at call " + std::to_string(n) + " mode " + std::to_string(static_cast<int>(mode));
      std::string err;
      if (n % 2 == 0) {
        // A participant of a group recovered before its coordinator.
        RecordFileService first(fe);
        first.check_file(kWorkFiles[2]);
        first.check_file(kWorkFiles[1]);
      }
      std::string got = dump_work(fe, &err);
      std::string want = expected_dump(ok, cache);
      if (mode == FaultEnv::Lost::kDropAll) {
        EXPECT_EQ(got, want) << where << " " << err;
      } else if (got != want) {
        // Writes that were not synced may still have landed: the one
        // operation the stop interrupted may then be there, but whole.
        std::vector<int> more = ok;
        int first_failed = 0;
        while (std::find(ok.begin(), ok.end(), first_failed) != ok.end()) ++first_failed;
        more.push_back(first_failed);
        std::sort(more.begin(), more.end());
        EXPECT_EQ(got, expected_dump(more, cache)) << where << " " << err;
        ++mixed;
      }
      RecordFileService rf(fe);
      expect_clean(fe, rf, where);
    }
  }
  std::printf("%llu stop points x 3 loss modes; %d runs kept the interrupted operation\n",
              static_cast<unsigned long long>(total), mixed);
}

}  // namespace
}  // namespace desk::recfile
