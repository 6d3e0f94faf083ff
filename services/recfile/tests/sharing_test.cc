// Two services on one file system stand for two terminals on one data
// root: each sees the other's commits, a writer waits for another's group
// and says so, and neither removes the other's side file.
#include <gtest/gtest.h>

#include "services/dos/mem_env.h"
#include "services/recfile/recfile.h"
#include "services/recfile/tests/fixture.h"

namespace desk::recfile {
namespace {

using namespace testing;

class SharingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env_.make_directory("/d");
    RecordFileService maker(env_);
    int16_t st = 0;
    maker.rf_create(kFile, "SHARED", 128, 10000, "T", st);
    ASSERT_EQ(st, 0);
    maker.rf_create(kOther, "OTHER", 128, 10000, "T", st);
    ASSERT_EQ(st, 0);
    for (auto* rf : {&one_, &two_}) {
      std::vector<std::string> names{kFile, kOther, ""};
      std::vector<int16_t> lens{252, 252, 0};
      std::vector<int16_t> hs(3, 0);
      int16_t failed = 0;
      rf->rf_open_all(names, lens, hs, failed, st);
      ASSERT_EQ(st, 0) << rf->last_message();
      (rf == &one_ ? h1_ : h2_) = hs;
    }
  }
  void TearDown() override {
    int16_t failed = 0, st = 0;
    one_.rf_close_all(h1_, failed, st);
    two_.rf_close_all(h2_, failed, st);
  }
  // The counter record "N" read, raised by one and written back.
  static int16_t bump(RecordFileService& rf, int16_t h) {
    Found f = find(rf, h, 0, 1, "N", 1);
    if (f.st != 0) return f.st;
    std::string rec;
    int16_t rl = 0, st = 0;
    rf.rf_read(h, f.rn, rl, rec, st);
    if (st != 0) return st;
    rf.rf_write(h, f.rn, 10, std::to_string(std::stoi(rec) + 1), st);
    return st;
  }
  static std::string counter(RecordFileService& rf, int16_t h) {
    Found f = find(rf, h, 0, 1, "N", 1);
    std::string rec;
    int16_t rl = 0, st = 0;
    rf.rf_read(h, f.rn, rl, rec, st);
    return rec.substr(0, rec.find(' '));
  }

  static constexpr const char* kFile = "/d/S.D01";
  static constexpr const char* kOther = "/d/T.D01";
  dos::MemEnv env_;
  RecordFileService one_{env_}, two_{env_};
  std::vector<int16_t> h1_, h2_;
};

TEST_F(SharingTest, EachSeesTheOthersCommitsThroughItsCache) {
  ASSERT_EQ(add(one_, h1_[0], 1, "N", "0"), 0);
  ASSERT_EQ(counter(two_, h2_[0]), "0");  // two now has the page cached
  // Read-modify-write turn about: nothing is lost to a stale cache.
  for (int i = 0; i < 10; ++i) {
    ASSERT_EQ(bump(i % 2 ? one_ : two_, (i % 2 ? h1_ : h2_)[0]), 0);
  }
  EXPECT_EQ(counter(one_, h1_[0]), "10");
  EXPECT_EQ(counter(two_, h2_[0]), "10");
  // Keys added by one are found by two (a new leaf, a new root).
  for (int i = 0; i < 300; ++i) ASSERT_EQ(add(one_, h1_[0], 1, "K" + std::to_string(1000 + i), "x"), 0);
  EXPECT_EQ(find(two_, h2_[0], 0, 1, "K1299", 5).st, kOk);
  EXPECT_EQ(find(two_, h2_[0], 0, 1, "K1000", 5).st, kOk);
  // The header two hands out counts them.
  std::string hdr;
  EXPECT_EQ(keyed_open(two_, h2_[0], &hdr), kOk);
  EXPECT_EQ(word(hdr, 11), 301);
}

TEST_F(SharingTest, AWriterWaitsForAnotherGroupSaysSoAndFailsAfterTheWait) {
  ASSERT_EQ(add(one_, h1_[0], 1, "N", "0"), 0);
  int16_t st = 0;
  one_.group_begin(st);
  ASSERT_EQ(st, 0);
  ASSERT_EQ(bump(one_, h1_[0]), 0);
  std::vector<bool> told;
  two_.set_lock_wait(1, [&](bool waiting) { told.push_back(waiting); });
  // Readers are not held up by the group and see the last commit.
  EXPECT_EQ(counter(two_, h2_[0]), "0");
  // A change or a group of two's waits, tells the screen, and gives up.
  EXPECT_EQ(bump(two_, h2_[0]), kBusy);
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
  two_.group_begin(st);
  EXPECT_EQ(st, kBusy);
  EXPECT_FALSE(two_.in_group());
  EXPECT_NE(two_.last_message().find("in use"), std::string::npos) << two_.last_message();
  one_.group_commit(st);
  ASSERT_EQ(st, 0);
  // Free again: two's group re-reads what it changes and keeps one's work.
  two_.group_begin(st);
  ASSERT_EQ(st, 0);
  ASSERT_EQ(bump(two_, h2_[0]), 0);
  two_.group_commit(st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(counter(one_, h1_[0]), "2");
}

TEST_F(SharingTest, NobodyRemovesASideFileAnotherProcessUses) {
  ASSERT_EQ(add(one_, h1_[0], 1, "A", "one"), 0);
  ASSERT_TRUE(env_.exists(std::string(kFile) + "-wal"));
  // A third terminal opens, checks and closes the file meanwhile.
  {
    RecordFileService three(env_);
    int16_t st = 0;
    int16_t h = open_one(three, kFile, 252, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(find(three, h, 0, 1, "A", 1).st, kOk);
    close_one(three, h);
    EXPECT_EQ(three.check_file(kFile).status, 0);
  }
  EXPECT_TRUE(env_.exists(std::string(kFile) + "-wal"));
  // Both go on writing into the one shared side file.
  ASSERT_EQ(add(two_, h2_[0], 1, "B", "two"), 0);
  ASSERT_EQ(add(one_, h1_[0], 1, "C", "one"), 0);
  int16_t failed = 0, st = 0;
  one_.rf_close_all(h1_, failed, st);
  ASSERT_EQ(st, 0);
  EXPECT_TRUE(env_.exists(std::string(kFile) + "-wal"));  // two still has it open
  for (const char* k : {"A", "B", "C"}) EXPECT_EQ(find(two_, h2_[0], 0, 1, k, 1).st, kOk) << k;
  two_.rf_close_all(h2_, failed, st);
  ASSERT_EQ(st, 0);
  EXPECT_FALSE(env_.exists(std::string(kFile) + "-wal"));  // the last one out removes it
}

TEST_F(SharingTest, AReadTransactionSeesOneStateAndHoldsWritersBack) {
  ASSERT_EQ(add(one_, h1_[0], 1, "N", "0"), 0);
  int16_t st = 0;
  two_.read_begin(st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(counter(two_, h2_[0]), "0");
  one_.set_lock_wait(1, nullptr);
  EXPECT_EQ(bump(one_, h1_[0]), kBusy);  // it cannot write its pages in place
  EXPECT_EQ(counter(two_, h2_[0]), "0");
  two_.read_end(st);
  ASSERT_EQ(st, 0);
  // The refused change left nothing behind; the next one goes through.
  EXPECT_EQ(counter(one_, h1_[0]), "0");
  ASSERT_EQ(bump(one_, h1_[0]), 0);
  EXPECT_EQ(counter(two_, h2_[0]), "1");
}

}  // namespace
}  // namespace desk::recfile
