// Row batches over a real record-file service on an in-memory disk: every
// key of a range once, in order, for any batch size; another terminal's
// commits between batches show (new keys ahead, deleted and rewritten
// records) without a record skipped or coming twice; other terminals write
// while the caller works on a batch.
#include "lib/records/row_batches.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "lib/records/number_fields.h"
#include "lib/records/record_layer.h"
#include "services/dos/drives.h"
#include "services/dos/mem_env.h"
#include "lib/records/tests/layer_fixture.h"

namespace desk::records {
namespace {

constexpr int kKey = 3;

class RowBatchesTest : public testing::LayerFixture {
 protected:
  RowBatchesTest() : other_(env_, resolver()) {}
  ~RowBatchesTest() override {
    if (other_open_) {
      int16_t failed = 0, st = 0;
      other_.rf_close_all(other_handles_, failed, st);
    }
  }

  // A.D01 with the keys, each record "R" + key; opened here and by the
  // other terminal.
  FileHandle& file_with(const std::vector<std::string>& keys) {
    int16_t st = 0;
    rf_.rf_create("A.D01", "A.D01", 128, 400, "CONTROL", st);
    EXPECT_EQ(st, 0);
    layer_.file_slot = 1;
    layer_.describe_file("A.D01", "FILE A.D01", 40);
    EXPECT_EQ(layer_.open_files(), OpenOutcome::kOpened);
    EXPECT_EQ(layer_.open_keyed_file(), OpenOutcome::kOpened);
    handle_ = std::make_unique<FileHandle>(layer_, 1, nullptr, 1, kKey);
    for (const std::string& k : keys) handle_->add(k, "R" + k);
    std::vector<std::string> names{"A.D01", ""};
    std::vector<int16_t> lens{40, 0};
    other_handles_ = {0, 0};
    int16_t failed = 0;
    other_.rf_open_all(names, lens, other_handles_, failed, st);
    EXPECT_EQ(st, 0) << other_.last_message();
    other_open_ = st == 0;
    other_.set_lock_wait(1, nullptr);
    return *handle_;
  }

  // The other terminal's changes (their statuses).
  int16_t other_adds(const std::string& key) {
    std::string k = key;
    k.resize(recfile::kKeyWidth, ' ');
    int32_t rn = 0;
    int16_t st = 0;
    other_.rf_add_record(other_handles_[0], 1, kKey, k, rn, "R" + key, st);
    return st;
  }
  int16_t other_deletes_key(const std::string& key) {
    std::string k = key;
    int32_t rn = 0;
    int16_t st = 0;
    other_.rf_delete_key(other_handles_[0], 1, kKey, k, rn, st);
    return st;
  }
  int16_t other_rewrites(const std::string& key, const std::string& record) {
    std::string k = key;
    int32_t rn = 0;
    int16_t st = 0;
    other_.rf_find_equal(other_handles_[0], 1, kKey, k, rn, st);
    if (st != 0) return st;
    other_.rf_write(other_handles_[0], rn, static_cast<int16_t>(record.size()), record, st);
    return st;
  }
  // Gives record `key` the key `to` (a record moved on in the index).
  int16_t other_rekeys(const std::string& key, const std::string& to) {
    std::string k = key;
    int32_t rn = 0;
    int16_t st = 0;
    other_.rf_find_equal(other_handles_[0], 1, kKey, k, rn, st);
    if (st != 0) return st;
    other_.rf_delete_key(other_handles_[0], 1, kKey, k, rn, st);
    if (st != 0) return st;
    std::string t = to;
    t.resize(recfile::kKeyWidth, ' ');
    other_.rf_add_key(other_handles_[0], 1, kKey, t, rn, st);
    return st;
  }

  recfile::RecordFileService other_;
  std::unique_ptr<FileHandle> handle_;
  std::vector<int16_t> other_handles_;
  bool other_open_ = false;
};

std::string key3(int i) {
  char b[8];
  std::snprintf(b, sizeof b, "%03d", i);
  return b;
}

// The record texts of every batch, and the number of batches.
std::vector<std::string> records_of(RowBatches& reading, int* batches = nullptr) {
  std::vector<std::string> out;
  recfile::KeyRecords rows;
  int n = 0;
  while (reading.next(rows)) {
    ++n;
    for (int i = 0; i < rows.count; ++i) {
      EXPECT_EQ(rows.key(i).substr(0, kKey), rows.record(i).substr(1, kKey)) << "a row's key and record";
      out.emplace_back(rows.record(i).substr(0, 1 + kKey));
    }
  }
  EXPECT_FALSE(reading.next(rows)) << "stays at the end";
  EXPECT_EQ(rows.count, 0);
  if (batches != nullptr) *batches = n;
  return out;
}

TEST_F(RowBatchesTest, EveryKeyOfTheRangeOnceInOrderForAnyBatchSize) {
  FileHandle& h = file_with({"A10", "B01", "B02", "B02", "B09", "C01", "C02"});
  struct Case {
    KeyRange range;
    std::vector<std::string> records;
    const char* why;
  } cases[] = {
      {KeyRange::all(), {"RA10", "RB01", "RB02", "RB02", "RB09", "RC01", "RC02"}, "every key, equal keys both"},
      {KeyRange::prefix("B"), {"RB01", "RB02", "RB02", "RB09"}, "keys beginning with B"},
      {KeyRange::between("B02", "B09"), {"RB02", "RB02", "RB09"}, "both ends included"},
      {KeyRange::between("A5", "B015"), {"RB01"}, "ends between keys"},
      {KeyRange::from_key("B05"), {"RB09", "RC01", "RC02"}, "to the end of the index"},
      {KeyRange::prefix("D"), {}, "nothing in range"},
  };
  for (int per_batch : {2, 3, 7, 2048}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.why) + ", batches of " + std::to_string(per_batch));
      RowBatches reading(h, c.range, per_batch);
      EXPECT_EQ(records_of(reading), c.records);
    }
  }
  // Batches of at most the size asked for: 7 keys in threes are 3 batches.
  RowBatches in_threes(h, KeyRange::all(), 3);
  int batches = 0;
  EXPECT_EQ(records_of(in_threes, &batches).size(), 7u);
  EXPECT_EQ(batches, 3);
}

TEST_F(RowBatchesTest, AnotherTerminalsCommitsBetweenBatchesShow) {
  std::vector<std::string> keys;
  for (int i = 0; i < 30; ++i) keys.push_back(key3(i * 2));  // 000, 002, ... 058
  FileHandle& h = file_with(keys);
  RowBatches reading(h, KeyRange::all(), 5);
  recfile::KeyRecords rows;
  std::vector<std::string> seen;
  int batch = 0;
  while (reading.next(rows)) {
    for (int i = 0; i < rows.count; ++i) seen.emplace_back(rows.record(i).substr(0, 4));
    // Between batches the reading holds no lock: the other terminal writes.
    switch (batch++) {
      case 0:  // after 000-008
        ASSERT_EQ(other_adds("011"), 0);  // ahead: comes in its place
        ASSERT_EQ(other_adds("001"), 0);  // behind: not reached again
        ASSERT_EQ(other_deletes_key("012"), 0);  // ahead: gone
        ASSERT_EQ(other_rewrites("014", "X014"), 0);  // ahead: new text
        break;
      case 1:  // after 010-018
        ASSERT_EQ(other_rekeys("016", "031"), 0);  // returned already: not again
        ASSERT_EQ(other_rekeys("030", "017"), 0);  // ahead, moved back past the reading: missed
        break;
      default:
        break;
    }
  }
  std::vector<std::string> want = {"R000", "R002", "R004", "R006", "R008", "R010", "R011", "X014",
                                   "R016", "R018"};
  for (int i = 20; i < 60; i += 2) {
    if (i != 30) want.push_back("R" + key3(i));
  }
  EXPECT_EQ(seen, want);
}

TEST_F(RowBatchesTest, OtherTerminalsWriteWhileTheCallerWorksOnABatch) {
  FileHandle& h = file_with({"A01", "A02", "A03"});
  RowBatches reading(h, KeyRange::all(), 2);
  recfile::KeyRecords rows;
  ASSERT_TRUE(reading.next(rows));
  EXPECT_EQ(other_adds("A04"), 0) << "no lock held between batches";
  EXPECT_EQ(records_of(reading), (std::vector<std::string>{"RA03", "RA04"}));
}

}  // namespace
}  // namespace desk::records
