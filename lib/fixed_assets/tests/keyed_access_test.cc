// The fixed-asset keyed-file access over a real record-file service on an
// in-memory disk: signature and missing-file errors, key lengths, the full
// flag, the search modes, and files shared with the record layer.
#include "lib/fixed_assets/keyed_access.h"

#include <gtest/gtest.h>

#include "lib/records/errors.h"
#include "lib/records/number_fields.h"
#include "lib/records/record_layer.h"
#include "services/dos/mem_env.h"

namespace desk::fixed_assets {
namespace {

// Runs the keyed access against a real record-file service whose disk is held in memory. The
// fixture puts the record layer and the keyed access on the same service, so that records added
// through one can be read, indexed and rewritten through the other. A typical test creates a file,
// fills it through the record layer, which closes it again, and then opens it on a channel.
// Requests take the key and index number from the channel and leave their outcome in one shared
// error field, which the next request replaces.
class KeyedAccessTest : public ::testing::Test {
 protected:
  KeyedAccessTest()
      : drives_(env_, "/data"),
        rf_(env_,
            [this](const std::string& name) {
              dos::DosPath p;
              return drives_.resolve(name, &p).ok() ? p.host : std::string();
            }),
        layer_(ctx_, rf_),
        access_(rf_, drives_) {
    env_.make_directory("/data");
    ctx_.company_code = "01";
    records::set_standard_money_form(ctx_);
    layer_.initialise();
    access_.initialise();
  }

  // The number of blocks becomes the capacity that the header and the channel report later. A
  // failed ASSERT returns from this helper only, and the calling test runs on.
  void create(const std::string& name, int blocks) {
    int16_t st = 0;
    rf_.rf_create(name, name, 128, blocks, "TITLE", st);
    ASSERT_EQ(st, 0);
  }
  // Adds records through the record layer (slot 1, index 1), then closes.
  void add_with_record_layer(const std::string& name,
                             const std::vector<std::pair<std::string, std::string>>& records) {
    layer_.file_slot = 1;
    layer_.describe_file(name, "FILE", 252);
    ASSERT_EQ(layer_.open_files(), records::OpenOutcome::kOpened);
    ctx_.index_numbers[1] = 1;
    ASSERT_EQ(layer_.open_keyed_file(), records::OpenOutcome::kOpened);
    for (const auto& [key, rec] : records) {
      // The key length is a setting of the layer and not part of the add, so it has to follow each
      // key.
      layer_.key_length = static_cast<int>(key.size());
      ctx_.key_texts[1] = key;
      ctx_.record_texts[1] = rec;
      layer_.add_record();
      ASSERT_NE(layer_.record_numbers[1], 0);
    }
    layer_.close_all_files();
  }
  // Reads the start of the file straight from the disk, past both access layers, so the tests see
  // what a close really stored.
  std::string header_of(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(env_.read_all("/data/" + name, &bytes));
    return bytes.substr(0, 128);
  }

  // C++ builds members in the order declared and destroys them in reverse. The disk and the drives
  // must come before the service that works on them, and the service before the two layers above
  // it.
  dos::MemEnv env_;
  dos::Drives drives_;
  recfile::RecordFileService rf_;
  chain::ChainContext ctx_;
  records::RecordLayer layer_;
  KeyedAccess access_;
};

TEST_F(KeyedAccessTest, OpenRefusesMissingFilesAndFilesWithoutTheSignature) {
  access_.open(1, "FAAST.D01");
  EXPECT_EQ(access_.error, kFileNotFound);
  EXPECT_FALSE(access_.channel(1).open);
  EXPECT_FALSE(access_.exists("FAAST.D01"));

  // A text file (the class file) and an empty direct file are not keyed files.
  env_.write_all("/data/FACLS.D01", "\"CARS  \",\"AUTOMOBILES\",\"P\"\r\n");
  access_.open(1, "FACLS.D01");
  EXPECT_EQ(access_.error, kNoSignature);
  EXPECT_FALSE(access_.channel(1).open);
  int16_t st = 0;
  rf_.rf_create_direct("FATAX.D01", st);
  access_.open(2, "FATAX.D01");
  EXPECT_EQ(access_.error, kNoSignature);
  // The refused file still exists: a missing signature and a missing file are separate answers.
  EXPECT_TRUE(access_.exists("FATAX.D01"));

  // Operations on a channel that is not open.
  access_.fetch(1);
  EXPECT_EQ(access_.error, kChannelNotOpen);
  access_.close(2);
  EXPECT_EQ(access_.error, kChannelNotOpen);
}

TEST_F(KeyedAccessTest, SearchModesFetchAndRewrite) {
  create("COMPANY.D01", 40);
  add_with_record_layer("COMPANY.D01",
                        {{"CO", "CO MAPLE RIDGE"}, {"FA", "FA C:\\FA\\"}, {"GL", "GL SETUP"}});
  access_.open(1, "COMPANY.D01");
  ASSERT_EQ(access_.error, 0);
  // The reference is kept for the whole test. Requests read the key from it and write the key and
  // record back, and after the close it must show an empty file name.
  Channel& c = access_.channel(1);

  // Open leaves the channel at the first key.
  access_.fetch(1);
  EXPECT_EQ(access_.error, 0);
  EXPECT_EQ(c.record, "CO MAPLE RIDGE");

  struct Step {
    SearchMode mode;
    std::string key;
    int error;
    std::string found_key;
    std::string record;  // what a fetch then gives ("" = not fetched)
  } steps[] = {
      {SearchMode::kLookUp, "FA", 0, "FA", "FA C:\\FA\\"},
      {SearchMode::kContinue, "FA", 0, "GL", "GL SETUP"},
      {SearchMode::kContinue, "GL", recfile::kEndForward, "GL", ""},
      {SearchMode::kLookUp, "DA", recfile::kNextKey, "FA", "FA C:\\FA\\"},  // positioned on the next
      {SearchMode::kReturnTo, "CO", 0, "CO", "CO MAPLE RIDGE"},
      {SearchMode::kReturnTo, "AR", recfile::kNotFound, "AR", ""},
      {SearchMode::kFromStart, "", 0, "CO" + std::string(24, ' '), "CO MAPLE RIDGE"},
      {SearchMode::kLookUp, "ZZ", recfile::kEndForward, "ZZ", ""},
  };
  // The steps share one channel, so their order matters: each kContinue follows a step that ended
  // on the key it is given. Misses differ by mode: kLookUp of DA reports kNextKey and moves to FA,
  // while kReturnTo of AR reports kNotFound and leaves the key as it was. kFromStart hands back
  // the stored key filled with blanks to 26 characters.
  for (const Step& s : steps) {
    c.key = s.key;
    access_.position(1, s.mode);
    EXPECT_EQ(access_.error, s.error) << "mode " << int(s.mode) << " key " << s.key;
    EXPECT_EQ(c.key, s.found_key) << "mode " << int(s.mode) << " key " << s.key;
    if (!s.record.empty()) {
      access_.fetch(1);
      EXPECT_EQ(c.record, s.record) << "mode " << int(s.mode) << " key " << s.key;
    }
  }

  c.key = "FA";
  access_.position(1, SearchMode::kLookUp);
  access_.fetch(1);
  // Only six characters follow position 3, so the count of 8 stops at the end of the string and
  // the record grows from 9 to 11 characters.
  c.record.replace(3, 8, "D:\\ASSET");
  access_.rewrite(1);
  EXPECT_EQ(access_.error, 0);
  // The rewrite must not move the channel: the key after FA is still GL.
  access_.next(1);
  access_.fetch(1);
  EXPECT_EQ(c.record, "GL SETUP");
  access_.close(1);
  EXPECT_EQ(access_.error, 0);
  EXPECT_TRUE(c.file_name.empty());

  // The record layer reads the rewritten record from the same file.
  layer_.file_slot = 1;
  layer_.describe_file("COMPANY.D01", "FILE", 252);
  ASSERT_EQ(layer_.open_files(), records::OpenOutcome::kOpened);
  ASSERT_EQ(layer_.open_keyed_file(), records::OpenOutcome::kOpened);
  ctx_.key_texts[1] = "FA";
  layer_.key_length = 2;
  layer_.find_mode = 0;
  layer_.find();
  ASSERT_EQ(layer_.status, 0);
  layer_.read_record();
  EXPECT_EQ(ctx_.record_texts[1], "FA D:\\ASSET");
  layer_.close_all_files();
}

TEST_F(KeyedAccessTest, FetchWithoutACurrentRecordAndAnEmptyFile) {
  create("FAAST.D01", 40);
  access_.open(1, "FAAST.D01");
  EXPECT_EQ(access_.error, 0);  // no keys yet: still opened
  EXPECT_TRUE(access_.channel(1).open);
  access_.fetch(1);
  EXPECT_EQ(access_.error, kNoCurrentRecord);
  access_.rewrite(1);
  EXPECT_EQ(access_.error, kNoCurrentRecord);
  // An added key is filed for the current record. With no record there is nothing for it to point
  // to, whatever the key holds.
  access_.channel(1).key = "X";
  access_.add_key(1);
  EXPECT_EQ(access_.error, kNoCurrentRecord);
  access_.next(1);
  EXPECT_EQ(access_.error, recfile::kEndForward);
}

TEST_F(KeyedAccessTest, KeysUpToTwentySixCharacters) {
  create("FAAST.D01", 40);
  add_with_record_layer("FAAST.D01", {{"A00001", "ASSET ONE"}});
  access_.open(1, "FAAST.D01");
  Channel& c = access_.channel(1);
  // Makes A00001 the current record first, because the long key added below is filed for whichever
  // record is current.
  c.key = "A00001";
  access_.position(1, SearchMode::kLookUp);
  ASSERT_EQ(access_.error, 0);

  // 1 + 19 + 6 characters, the longest key taken. One character more is refused alike by the add,
  // the search and the keyed request.
  const std::string key26 = "S" + std::string(19, 'X') + "A00001";  // 26 characters
  ASSERT_EQ(key26.size(), 26u);
  c.key_number = 5;
  c.key = key26;
  access_.add_key(1);
  EXPECT_EQ(access_.error, 0);
  c.key = key26 + "Z";  // 27 characters
  access_.add_key(1);
  EXPECT_EQ(access_.error, kKeyTooLong);
  access_.position(1, SearchMode::kLookUp);
  EXPECT_EQ(access_.error, kKeyTooLong);
  access_.keyed_request(1);
  EXPECT_EQ(access_.error, kKeyTooLong);

  // The refusals must not spoil the channel: the 26-character key, looked up in index 5, still
  // leads to the record first found by A00001 in index 1.
  c.key = key26;
  access_.keyed_request(1);
  EXPECT_EQ(access_.error, 0);
  access_.fetch(1);
  EXPECT_EQ(c.record, "ASSET ONE");
  // The error is set by hand, so the check depends on no earlier request. A key that is too long
  // does not count as an ordinary outcome and has to raise the record error.
  EXPECT_THROW(
      {
        access_.error = kKeyTooLong;
        access_.require_ordinary("ADD KEY");
      },
      records::RecordStatusError);
}

TEST_F(KeyedAccessTest, CloseWritesTheHeaderWordsTheRecordLayerReads) {
  create("FAAST.D01", 40);
  add_with_record_layer("FAAST.D01", {{"A00001", "ASSET ONE"}, {"A00002", "ASSET TWO"}});
  // Taken after the record layer has closed the file and before the channel opens it, as the base
  // for the comparison after the close.
  std::string before = header_of("FAAST.D01");
  EXPECT_EQ(before.substr(0, 6), "IDXFIL");

  access_.open(1, "FAAST.D01");
  Channel& c = access_.channel(1);
  EXPECT_EQ(c.capacity, 40);
  EXPECT_FALSE(c.full);
  // File both assets under work index 5, as the schedules do.
  for (const char* code : {"A00001", "A00002"}) {
    // Finds the record through index 1, then changes both index and key before the add, so the new
    // key points to the record just found. A00001 is filed in index 5 as SA00001.
    c.key_number = 1;
    c.key = code;
    access_.position(1, SearchMode::kLookUp);
    ASSERT_EQ(access_.error, 0);
    c.key_number = 5;
    c.key = std::string("S") + code;
    access_.add_key(1);
    ASSERT_EQ(access_.error, 0);
  }
  access_.close(1);

  std::string after = header_of("FAAST.D01");
  EXPECT_EQ(after.substr(0, 6), "IDXFIL");
  EXPECT_EQ(header_capacity(after), 40);
  // Two keys of 30 bytes each: 60 bytes more in use.
  int used_before = header_blocks_in_use(before);
  int used_after = header_blocks_in_use(after);
  // The 60 bytes may fit into a block already in use or need another one, so the count may stay or
  // rise by one.
  EXPECT_GE(used_after, used_before);
  EXPECT_LE(used_after, used_before + 1);
  // Two keys in index 1 and the two just added to index 5 make 4.
  EXPECT_EQ(records::unpack_integer(after.substr(12, 2)), 4);  // word 4: keys in all indexes

  // The record layer walks index 5 of the same file.
  layer_.file_slot = 1;
  layer_.describe_file("FAAST.D01", "FILE", 215);
  ASSERT_EQ(layer_.open_files(), records::OpenOutcome::kOpened);
  ctx_.index_numbers[1] = 5;
  ASSERT_EQ(layer_.open_keyed_file(), records::OpenOutcome::kOpened);
  EXPECT_EQ(layer_.read_file_header().substr(8, 2), after.substr(8, 2));
  // One character of key with find mode 1 is enough to stop at SA00001, the first key that begins
  // with S, and so at the first asset.
  layer_.key_length = 1;
  ctx_.key_texts[1] = "S";
  layer_.find_mode = 1;
  layer_.find();
  ASSERT_EQ(layer_.status, 0);
  layer_.read_record();
  EXPECT_EQ(ctx_.record_texts[1], "ASSET ONE");
  layer_.close_all_files();
}

TEST_F(KeyedAccessTest, TheFullFlagFromTheHeaderAndFromARefusedAdd) {
  // 4 blocks of capacity: the header and control block take 2, so
  // word 2 + 8 is above the capacity from the start.
  create("FAAST.D01", 4);
  access_.open(1, "FAAST.D01");
  ASSERT_EQ(access_.error, 0);
  EXPECT_TRUE(access_.channel(1).full);
  access_.close(1);

  create("FAAST.D02", 12);
  add_with_record_layer("FAAST.D02", {{"A00001", std::string(200, 'R')}});
  access_.open(1, "FAAST.D02");
  Channel& c = access_.channel(1);
  // By the rule above, blocks in use plus 8 may not exceed the capacity of 12, so at most 4 are
  // taken at this point.
  EXPECT_FALSE(c.full);
  // No search is needed before the adds: the open left the channel at the first key, and its
  // record is the one they are filed for.
  c.key_number = 5;
  int added = 0;
  // Ends at the first error, and starts only because the open left the error at 0. The bound of
  // 100 keeps the test finite if the file never fills.
  for (int i = 0; i < 100 && access_.error == 0; ++i) {
    c.key = "S" + std::to_string(1000 + i);
    access_.add_key(1);
    if (access_.error == 0) ++added;
  }
  EXPECT_EQ(access_.error, recfile::kFull);
  EXPECT_TRUE(c.full);
  EXPECT_GT(added, 0);
  access_.close(1);
}

}  // namespace
}  // namespace desk::fixed_assets

namespace desk::fixed_assets {
namespace {

TEST_F(KeyedAccessTest, DeleteKeyClearsAWorkIndexThatKeepsDuplicates) {
  create("FAAST.D01", 40);
  add_with_record_layer("FAAST.D01", {{"A00001", "ASSET ONE"}, {"A00002", "ASSET TWO"}});
  access_.open(1, "FAAST.D01");
  Channel& c = access_.channel(1);
  // Two runs file the same keys under index 5: the engine keeps both.
  for (int run = 0; run < 2; ++run) {
    for (const char* code : {"A00001", "A00002"}) {
      c.key_number = 1;
      c.key = code;
      access_.position(1, SearchMode::kReturnTo);
      ASSERT_EQ(access_.error, 0);
      c.key_number = 5;
      c.key = std::string("J") + code;
      access_.add_key(1);
      ASSERT_EQ(access_.error, 0);
    }
  }
  // Walks index 5 from its first key until a request reports an error, so duplicates count one by
  // one. It leaves the channel on index 5 with the error set, and a caller has to position again.
  auto count_index_5 = [&] {
    int n = 0;
    c.key_number = 5;
    access_.position(1, SearchMode::kFromStart);
    while (access_.error == 0) {
      ++n;
      access_.next(1);
    }
    return n;
  };
  EXPECT_EQ(count_index_5(), 4);

  // Clearing: the first key of the index, deleted, until none is left.
  c.key_number = 5;
  // Goes back to the start each time because a deletion leaves no current record to continue from.
  // The loop ends when positioning in the emptied index reports an error.
  for (access_.position(1, SearchMode::kFromStart); access_.error == 0;
       access_.position(1, SearchMode::kFromStart)) {
    access_.delete_key(1);
    ASSERT_EQ(access_.error, 0);
    // The error this fetch sets does not end the loop: the position call in the loop step replaces
    // it before the condition is tested.
    access_.fetch(1);
    EXPECT_EQ(access_.error, kNoCurrentRecord) << "the deleted key leaves no current record";
  }
  EXPECT_EQ(count_index_5(), 0);

  // The records and their index 1 keys stay.
  c.key_number = 1;
  c.key = "A00002";
  access_.position(1, SearchMode::kReturnTo);
  EXPECT_EQ(access_.error, 0);
  access_.fetch(1);
  EXPECT_EQ(c.record.substr(0, 9), "ASSET TWO");
  access_.delete_key(1);
  EXPECT_EQ(access_.error, 0);
  // The second delete must fail and not take a neighbouring key, since the first one left no
  // current record.
  access_.delete_key(1);
  EXPECT_EQ(access_.error, kNoCurrentRecord);
}

}  // namespace
}  // namespace desk::fixed_assets
