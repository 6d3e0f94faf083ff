// Read batches: while one is open another terminal's write waits (and with
// a 1 ms wait is refused as busy); between batches, after pause() and after
// the end it goes through; inside a posting group the batches do nothing
// and the group commits its own changes.
#include "lib/records/read_batches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/dos/mem_env.h"
#include "services/recfile/recfile.h"

namespace desk::records {
namespace {

using recfile::RecordFileService;

class ReadBatchesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env_.make_directory("/d");
    int16_t st = 0;
    RecordFileService maker(env_);
    maker.rf_create(kFile, "T", 128, 1000, "T", st);
    ASSERT_EQ(st, 0);
    for (RecordFileService* rf : {&reader_, &writer_}) {
      std::vector<std::string> names{kFile, ""};
      std::vector<int16_t> lengths{20, 0};
      std::vector<int16_t> handles(2, 0);
      int16_t failed = 0;
      rf->rf_open_all(names, lengths, handles, failed, st);
      ASSERT_EQ(st, 0) << rf->last_message();
      (rf == &reader_ ? reader_handle_ : writer_handle_) = handles[0];
    }
    writer_.set_lock_wait(1, nullptr);
  }
  void TearDown() override {
    int16_t failed = 0, st = 0;
    std::vector<int16_t> r{reader_handle_}, w{writer_handle_};
    reader_.rf_close_all(r, failed, st);
    writer_.rf_close_all(w, failed, st);
  }
  // A new record under `key` through `rf`: its status.
  static int16_t add(RecordFileService& rf, int16_t h, const std::string& key) {
    std::string k = key;
    k.resize(recfile::kKeyWidth, ' ');
    int32_t rn = 0;
    int16_t st = 0;
    rf.rf_add_record(h, 1, static_cast<int16_t>(key.size()), k, rn, "RECORD " + key, st);
    return st;
  }
  int16_t other_terminal_adds(const std::string& key) { return add(writer_, writer_handle_, key); }

  static constexpr const char* kFile = "/d/R.D01";
  dos::MemEnv env_;
  RecordFileService reader_{env_}, writer_{env_};
  int16_t reader_handle_ = 0, writer_handle_ = 0;
};

TEST_F(ReadBatchesTest, WritersWaitOnlyWhileABatchIsOpen) {
  {
    ReadBatches reads(reader_, 3);
    EXPECT_TRUE(reads.reading());
    EXPECT_EQ(other_terminal_adds("A"), recfile::kBusy);
    reads.step();
    reads.step();
    EXPECT_EQ(other_terminal_adds("A"), recfile::kBusy) << "two steps of three: still the first batch";
    reads.pause();
    EXPECT_FALSE(reads.reading());
    EXPECT_EQ(other_terminal_adds("A"), 0) << "paused";
    reads.step();  // the next batch
    EXPECT_TRUE(reads.reading());
    EXPECT_EQ(other_terminal_adds("B"), recfile::kBusy);
  }
  EXPECT_EQ(other_terminal_adds("B"), 0) << "ended with the object";
  int16_t st = 0;
  reader_.read_begin(st);  // no transaction was left open
  EXPECT_EQ(st, 0);
  reader_.read_end(st);
}

TEST_F(ReadBatchesTest, InsideAGroupTheBatchesStandAside) {
  int16_t st = 0;
  reader_.group_begin(st);
  ASSERT_EQ(st, 0);
  {
    ReadBatches reads(reader_, 1);
    EXPECT_FALSE(reads.reading());
    for (int i = 0; i < 3; ++i) reads.step();
    EXPECT_FALSE(reads.reading());
    EXPECT_EQ(add(reader_, reader_handle_, "G"), 0);
  }
  reader_.group_commit(st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(other_terminal_adds("H"), 0) << "the group's locks are gone";
  std::string key = "G";
  key.resize(recfile::kKeyWidth, ' ');
  int32_t rn = 0;
  writer_.rf_find_equal(writer_handle_, 1, 1, key, rn, st);
  EXPECT_EQ(st, 0) << "the group's record is committed";
}

}  // namespace
}  // namespace desk::records
