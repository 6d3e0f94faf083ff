// KTEN's message file: written whole under a temporary name with no sync,
// as a direct file the records of which are the message table, replacing
// an older one; a full disk is status 121 and leaves no temporary file.
#include "lib/records/kten_message_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/dos/drives.h"
#include "services/dos/fault_env.h"
#include "services/dos/mem_env.h"

namespace desk::records {
namespace {

class KtenMessageFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(mem_.make_directory("/c").ok()); }
  std::string content(const std::string& host) {
    std::string s;
    return mem_.read_all(host, &s) ? s : "<none>";
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    EXPECT_TRUE(mem_.list_directory("/c", &out).ok());
    return out;
  }

  dos::MemEnv mem_;
  dos::FaultEnv env_{&mem_};
  dos::Drives drives_{env_, "/c"};
};

TEST_F(KtenMessageFileTest, WritesTheTableAsOneDirectFileWithoutASync) {
  // An older file of the same name (a crashed run of this process id).
  {
    std::unique_ptr<dos::File> f;
    ASSERT_TRUE(mem_.open("/c/KTEN8-7.$$$", dos::OpenMode::kCreate, &f).ok());
    ASSERT_TRUE(f->write(0, std::string(5000, 'x').data(), 5000).ok());
  }
  env_.reset_counts();
  ASSERT_EQ(write_kten_message_file(drives_, "KTEN8-7.$$$"), 0);
  EXPECT_EQ(env_.counts().syncs, 0u);

  const std::string file = content("/c/KTEN8-7.$$$");
  ASSERT_EQ(file.size(), 21u * 140u);  // 21 records of 140: the old 5000 bytes are gone
  std::string first = "[M0301ZL]CUSTOMER ID:[H]<A031406>";
  first.resize(140, ' ');
  EXPECT_EQ(file.substr(0, 140), first);
  EXPECT_EQ(file.substr(2 * 140, 140), std::string(140, ' '));  // record 3 has no role
  EXPECT_EQ(file.substr(20 * 140, 14), "[M2201KL]CLOSI");
  EXPECT_EQ(names(), std::vector<std::string>{"KTEN8-7.$$$"});  // no temporary file left
}

TEST_F(KtenMessageFileTest, FullDiskIsStatus121AndLeavesNothing) {
  env_.no_space_from_write(1);
  EXPECT_EQ(write_kten_message_file(drives_, "KTEN8-7.$$$"), 121);
  EXPECT_TRUE(names().empty());
}

}  // namespace
}  // namespace desk::records
