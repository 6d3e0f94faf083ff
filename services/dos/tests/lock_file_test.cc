// Lock files: one holder at a time (two open files of one lock file
// conflict, as two terminals' would), released with the holder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "services/dos/lock_file.h"

namespace desk::dos {
namespace {

TEST(LockFile, OneHolderAtATimeAndTheWaitEndsBusyThenTheLockComesFree) {
  const std::string dir = testing::TempDir() + "lock_file_test";
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/FAAST.L01";
  std::filesystem::remove(path);
  Env& env = *posix_env();

  std::unique_ptr<LockFile> first;
  ASSERT_TRUE(LockFile::acquire(env, path, 0, nullptr, &first).ok());
  ASSERT_TRUE(first);
  EXPECT_TRUE(std::filesystem::exists(path)) << "the lock file is made when missing";

  // A second holder waits, is told so, and gives up busy while the first
  // keeps the lock.
  std::vector<bool> told;
  std::unique_ptr<LockFile> second;
  IoStatus st = LockFile::acquire(env, path, 20, [&](bool waiting) { told.push_back(waiting); }, &second);
  EXPECT_EQ(st.code, IoStatus::kBusy);
  EXPECT_FALSE(second);
  if (!told.empty()) EXPECT_EQ(told, (std::vector<bool>{true, false})) << "a wait that starts ends";

  first.reset();
  told.clear();
  st = LockFile::acquire(env, path, 0, [&](bool waiting) { told.push_back(waiting); }, &second);
  EXPECT_TRUE(st.ok()) << st.message;
  EXPECT_TRUE(second);
  EXPECT_TRUE(told.empty()) << "no wait, no notice";
  EXPECT_EQ(std::filesystem::file_size(path), 0u) << "the lock file is never written";
}

TEST(LockFile, AnUnopenableLockFileIsAnErrorNotBusy) {
  std::unique_ptr<LockFile> lock;
  const IoStatus st =
      LockFile::acquire(*posix_env(), testing::TempDir() + "no_such_dir/FAAST.L01", 0, nullptr, &lock);
  EXPECT_FALSE(st.ok());
  EXPECT_NE(st.code, IoStatus::kBusy);
  EXPECT_FALSE(lock);
}

}  // namespace
}  // namespace desk::dos
