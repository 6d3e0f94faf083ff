// The record layer over a real record-file service on an in-memory disk:
// key fill and cut-back, the 103 and 121 outcomes, close all, the buffers,
// direct files, groups, the error trap hand-off and the company file.
#include <gtest/gtest.h>

#include "lib/records/company_file.h"
#include "lib/records/errors.h"
#include "lib/records/layout.h"
#include "lib/records/record_layer.h"
#include "services/dos/drives.h"
#include "services/dos/mem_env.h"
#include "lib/records/tests/layer_fixture.h"

namespace desk::records {
namespace {

// Tests normally call create, describe, open_keyed and then add, in that order. The layer works on
// whichever slot file_slot names, and key_length and find_mode keep their values between calls, so
// a helper's settings carry over into the test's next call.
class RecordLayerTest : public testing::LayerFixture {
 protected:
  RecordLayerTest() { ctx_.msg_files_missing = "COMPANY FILES NOT FOUND"; }

  // An ASSERT in a helper leaves only the helper; the test itself goes on, so a failed create also
  // shows up in later checks.
  void create(const std::string& name, int blocks) {
    int16_t st = 0;
    rf_.rf_create(name, name, 128, blocks, "TITLE OF " + name, st);
    ASSERT_EQ(st, 0);
  }
  // Leaves file_slot on the slot described, so after describing several files the last one is
  // current.
  void describe(int slot, const std::string& name, int length = 252) {
    layer_.file_slot = slot;
    layer_.describe_file(name, "FILE " + name, length);
  }
  // Opens slots 1..n as described, each for keyed access on index 1.
  void open_keyed(int slots) {
    // One call opens all described slots; the keyed open then works on one slot at a time, the one
    // in file_slot, and needs its index number set beforehand.
    ASSERT_EQ(layer_.open_files(), OpenOutcome::kOpened);
    for (int f = 1; f <= slots; ++f) {
      layer_.file_slot = f;
      ctx_.index_numbers[f] = 1;
      ASSERT_EQ(layer_.open_keyed_file(), OpenOutcome::kOpened);
    }
    layer_.file_slot = 1;
  }
  // Adds to the current slot. The key length given here stays in force, and later finds in the
  // tests rely on it.
  void add(const std::string& key, const std::string& record, int key_length) {
    layer_.key_length = key_length;
    ctx_.key_texts[layer_.file_slot] = key;
    ctx_.record_texts[layer_.file_slot] = record;
    layer_.add_record();
  }
  // Keys of index 1 of slot 1, in order, by find mode 2 from the start.
  int count_keys() {
    layer_.file_slot = 1;
    ctx_.index_numbers[1] = 1;
    // Mode 1 with an empty key, filled with blanks, lands on the first key of the index. It
    // reports 105 because the key found is not the one asked for, which is why the loop accepts
    // 105 as well as 0.
    layer_.find_mode = 1;
    layer_.key_length = 26;
    ctx_.key_texts[1] = "";
    layer_.find();
    int n = 0;
    while (layer_.status == 0 || layer_.status == 105) {
      ++n;
      // Mode 2 goes on from the position of the previous find. Any status other than 0 or 105 ends
      // the count, normally 102 after the last key. Slot 1, key length 26 and mode 2 are left set
      // for the caller.
      layer_.find_mode = 2;
      layer_.find();
    }
    return n;
  }

};

TEST_F(RecordLayerTest, EmptyKeyedFileOpensWith103AndIsUsable) {
  create("EMPTY.D01", 40);
  describe(1, "EMPTY.D01");
  ASSERT_EQ(layer_.open_files(), OpenOutcome::kOpened);
  ctx_.index_numbers[1] = 1;
  EXPECT_EQ(layer_.open_keyed_file(), OpenOutcome::kOpened);
  // 103 reports an empty index, yet the outcome is kOpened and the slot is marked ready; a caller
  // that took every nonzero status for failure could never add the first record.
  EXPECT_EQ(layer_.status, 103);
  // The flags use -1 for yes and 0 for no.
  EXPECT_EQ(ctx_.file_ready[1], -1);
  EXPECT_EQ(ctx_.file_full[1], 0);
  EXPECT_EQ(ctx_.record_texts[1], std::string(255, ' ')) << "record buffer after opening";
  add("K1", "FIRST RECORD", 2);
  EXPECT_EQ(layer_.status, 0);
  EXPECT_GT(layer_.record_numbers[1], 0);
  EXPECT_EQ(count_keys(), 1);
}

TEST_F(RecordLayerTest, FindBlankFillsTheKeyAndCutsItBack) {
  create("KEYS.D01", 40);
  describe(1, "KEYS.D01");
  open_keyed(1);
  add("AB", "RECORD AB", 6);   // stored as "AB" + 24 blanks
  int32_t ab = layer_.record_numbers[1];
  add("ABCDEF", "RECORD ABCDEF", 6);
  add("XY", "RECORD XY", 6);
  EXPECT_EQ(ctx_.key_texts[1], "XY    ") << "cut back to key_length after an add";

  struct Case { int mode; std::string key; int status; std::string found; const char* why; };
  // The order of the rows matters, since the mode 2 rows go on from where the row before stopped:
  // ABCDEF, then XY, then nothing. In the third row, ABC filled with blanks sorts after AB and
  // before ABCDEF, because a blank is lower than any letter.
  const Case cases[] = {
      {0, "AB", 0, "AB    ", "short key blank-filled matches the stored blanks"},
      {0, "ABC", 101, "", "no such key"},
      {1, "ABC", 105, "ABCDEF", "positioned on the next key"},
      {1, "ABCDEF", 0, "ABCDEF", "exact at-or-after"},
      {2, "", 0, "XY    ", "next after ABCDEF"},
      {2, "", 102, "", "no key after XY"},
  };
  for (const Case& c : cases) {
    layer_.find_mode = c.mode;
    layer_.key_length = 6;
    ctx_.key_texts[1] = c.key;
    layer_.find();
    EXPECT_EQ(layer_.status, c.status) << c.why;
    // Rows that find nothing leave this empty, and the key text is then not checked.
    if (!c.found.empty()) {
      EXPECT_EQ(ctx_.key_texts[1], c.found) << c.why;
      EXPECT_EQ(ctx_.key_texts[1].size(), 6u) << "the 26-character key is cut to key_length";
    }
  }
  layer_.find_mode = 0;
  ctx_.key_texts[1] = "AB";
  layer_.find();
  EXPECT_EQ(layer_.record_numbers[1], ab);
}

TEST_F(RecordLayerTest, AddReporting121LeavesStatusZeroAndFileFull) {
  // 10 blocks: header and control block use 2; a 252-character record with
  // its key about 2.2 more, so the fourth add does not fit.
  create("SMALL.D01", 10);
  describe(1, "SMALL.D01");
  open_keyed(1);
  EXPECT_EQ(ctx_.file_full[1], 0) << "2 blocks in use + 8 is not above 10";
  const std::string rec(252, 'R');
  for (const char* k : {"K1", "K2", "K3"}) {
    add(k, rec, 2);
    ASSERT_EQ(layer_.status, 0);
    // Status 0 alone does not prove that the record was stored, because a full file also leaves 0;
    // the nonzero record number does.
    ASSERT_NE(layer_.record_numbers[1], 0);
  }
  // Cleared so that the -1 expected below can come only from the K4 add, not from an earlier one.
  ctx_.file_full[1] = 0;
  add("K4", rec, 2);
  EXPECT_EQ(layer_.status, 0) << "121 becomes the file_full flag";
  EXPECT_EQ(ctx_.file_full[1], -1);
  EXPECT_EQ(ctx_.file_ready[1], 0);
  EXPECT_EQ(layer_.record_numbers[1], 0) << "nothing was stored";
  EXPECT_EQ(ctx_.key_texts[1], "K4");
  // The refused key must not stay in the index, or it would point to a record that was never
  // stored. The count also shows that a file flagged full and not ready can still be searched.
  EXPECT_EQ(count_keys(), 3);
}

TEST_F(RecordLayerTest, FullTestOnOpenReadsTheHeaderWords) {
  create("TIGHT.D01", 9);  // 2 in use + 8 > 9
  describe(1, "TIGHT.D01");
  open_keyed(1);
  EXPECT_EQ(ctx_.file_full[1], -1);
  // Opening succeeds, but a file without the spare 8 blocks is marked full and not ready, so
  // callers must look at the flags as well as the outcome.
  EXPECT_EQ(ctx_.file_ready[1], 0);
  std::string header = layer_.read_file_header();
  ASSERT_EQ(header.size(), 128u);
  EXPECT_EQ(header.substr(0, 6), "IDXFIL");
  // The size in blocks is a two-character integer at offset 20, here the 9 given to create.
  EXPECT_EQ(unpack_integer(header.substr(20, 2)), 9);
}

TEST_F(RecordLayerTest, CloseAllStopsAtFirstEmptyNameOrZeroHandle) {
  struct Case { const char* why; bool clear_name; };
  for (const Case c : {Case{"empty name in slot 2", true}, Case{"zero handle in slot 2", false}}) {
    SCOPED_TRACE(c.why);
    for (int f = 1; f <= 3; ++f) {
      std::string name = "F" + std::to_string(f) + ".D01";
      create(name, 40);
      describe(f, name);
    }
    open_keyed(3);
    // Saved before the case below zeroes a handle, as the cleanup could not otherwise close that
    // file.
    const std::array<int16_t, 3> opened{ctx_.file_handles[1], ctx_.file_handles[2],
                                        ctx_.file_handles[3]};
    if (c.clear_name) ctx_.file_names[2].clear(); else ctx_.file_handles[2] = 0;
    layer_.file_slot = 3;
    layer_.close_all_files();
    EXPECT_EQ(layer_.file_slot, 3) << "file_slot is kept";
    EXPECT_EQ(ctx_.file_ready[1], 0) << "slot 1 closed";
    EXPECT_EQ(ctx_.file_ready[2], -1) << "the scan stopped at slot 2";
    EXPECT_EQ(ctx_.file_ready[3], -1) << "slot 3 not reached";
    if (!c.clear_name) {
      // The handle of slot 3 is still the one it was opened with, so its file is still open and
      // the cleanup has to close it.
      EXPECT_EQ(ctx_.file_handles[3], opened[2]) << "rf_close_all stops at the zero handle too";
    }
    // Closed one at a time because a single call would stop at a zero handle. Slot 1 is closed
    // already, so the status is not checked.
    for (int16_t h : opened) {  // close whatever the case left open
      std::array<int16_t, 1> one{h};
      int16_t failed = 0, st = 0;
      rf_.rf_close_all(one, failed, st);
    }
    // Both cases share one context, so handles and ready flags are reset to keep the first from
    // affecting the second. Slots count from 1.
    for (int f = 1; f < chain::kFileSlots; ++f) {
      ctx_.file_handles[f] = 0;
      ctx_.file_ready[f] = 0;
    }
  }
}

TEST_F(RecordLayerTest, OpenFilesReportsMissingFilesAndTheFailingSlot) {
  create("THERE.D01", 40);
  describe(1, "THERE.D01");
  describe(2, "MISSING.D01");
  EXPECT_EQ(layer_.open_files(), OpenOutcome::kFilesMissing);
  EXPECT_EQ(layer_.status, 5);
  // file_slot is left on the slot that failed, so the caller can tell which file is missing.
  EXPECT_EQ(layer_.file_slot, 2);
  EXPECT_EQ(layer_.files_missing_message(), "COMPANY FILES NOT FOUND");
}

TEST_F(RecordLayerTest, OpenKeyedFileOfADirectFileFailsWithErrorIn) {
  int16_t st = 0;
  rf_.rf_create_direct("PLAIN.D", st);
  ASSERT_EQ(st, 0);
  describe(1, "PLAIN.D", 20);
  // The plain open accepts a direct file; only the keyed open that follows finds that it cannot be
  // used by key.
  ASSERT_EQ(layer_.open_files(), OpenOutcome::kOpened);
  ctx_.index_numbers[1] = 1;
  EXPECT_EQ(layer_.open_keyed_file(), OpenOutcome::kFailed) << "an ordinary outcome, not the trap";
  EXPECT_GT(layer_.status, 105);
  EXPECT_EQ(layer_.error_in_message(), "ERROR IN FILE PLAIN.D");
  EXPECT_EQ(ctx_.file_ready[1], 0);
}

TEST_F(RecordLayerTest, ReadWriteAndDeleteKey) {
  create("RW.D01", 40);
  describe(1, "RW.D01");
  open_keyed(1);
  add("R1", "R1" + std::string(38, '.'), 2);
  int32_t rn = layer_.record_numbers[1];
  // Overwritten so that the check below can pass only if the read really fills the buffer.
  ctx_.record_texts[1] = "garbage";
  layer_.read_record();
  EXPECT_EQ(layer_.status, 0);
  EXPECT_EQ(ctx_.record_texts[1], "R1" + std::string(38, '.')) << "first rl characters of the 252";
  ctx_.record_texts[1] = "R1 CHANGED";
  layer_.write_record();
  EXPECT_EQ(layer_.status, 0);
  layer_.read_record();
  EXPECT_EQ(ctx_.record_texts[1], "R1 CHANGED") << "written with its current length";

  ctx_.key_texts[1] = "R1";
  layer_.delete_key();
  EXPECT_EQ(layer_.status, 0);
  layer_.find_mode = 0;
  ctx_.key_texts[1] = "R1";
  layer_.find();
  EXPECT_EQ(layer_.status, 101);
  // Key text and record number are both set again after the failed find, so the delete gets the
  // same pair that worked before, and 115 means that the entry is gone.
  ctx_.key_texts[1] = "R1";
  layer_.record_numbers[1] = rn;
  layer_.delete_key();
  EXPECT_EQ(layer_.status, 115) << "no such key: ordinary, not the trap";
  layer_.record_numbers[1] = 999999;
  layer_.read_record();
  EXPECT_EQ(layer_.status, 115);
}

TEST_F(RecordLayerTest, DirectReadAndWritePadToDirectLength) {
  int16_t st = 0;
  rf_.rf_create_direct("APGLT.D", st);
  describe(1, "APGLT.D", 10);
  ASSERT_EQ(layer_.open_files(), OpenOutcome::kOpened);
  layer_.direct_length = 10;
  // Record 2 is written while the file is still empty. With length 10 it takes offsets 10 to 19,
  // so record 1 becomes a blank gap and record 3 would start at 20, the end of the file.
  layer_.direct_numbers[1] = 2;
  ctx_.record_texts[1] = "ABC";
  layer_.direct_write();
  EXPECT_EQ(layer_.status, 0);
  EXPECT_EQ(ctx_.record_texts[1], "ABC       ");
  layer_.direct_read();
  EXPECT_EQ(ctx_.record_texts[1], "ABC       ");
  layer_.direct_numbers[1] = 1;
  layer_.direct_read();
  EXPECT_EQ(layer_.status, 0);
  EXPECT_EQ(ctx_.record_texts[1], std::string(10, ' ')) << "the gap was blank-filled";
  layer_.direct_numbers[1] = 3;
  layer_.direct_read();
  EXPECT_EQ(layer_.status, 115) << "past the end";
  EXPECT_EQ(ctx_.record_texts[1], std::string(10, ' '));
  // Short records are padded, but one of 11 characters is refused, not cut, when the length is 10.
  ctx_.record_texts[1] = std::string(11, 'X');
  EXPECT_THROW(layer_.direct_write(), FieldError) << "would spill into the next record";
}

TEST_F(RecordLayerTest, UnhandledStatusesGoToTheTrap) {
  create("T.D01", 40);
  describe(1, "T.D01");
  ASSERT_EQ(layer_.open_files(), OpenOutcome::kOpened);
  // Keyed calls before open keyed file: the engine answers 110.
  layer_.find_mode = 0;
  ctx_.key_texts[1] = "X";
  try {
    layer_.find();
    FAIL() << "no trap";
  } catch (const RecordStatusError& e) {
    EXPECT_EQ(e.status(), 110);
    EXPECT_EQ(e.file_title(), "FILE T.D01");
  }
  // The status stays set after the throw, so a handler can read it from the layer as well as from
  // the exception.
  EXPECT_EQ(layer_.status, 110);
  // With the trap off, the same call returns normally and the caller has to check the status
  // itself.
  layer_.trap_errors = false;
  layer_.find();
  EXPECT_EQ(layer_.status, 110) << "left for a caller that handles it";
}

TEST_F(RecordLayerTest, GroupCommitKeepsAndRollbackDrops) {
  create("G.D01", 40);
  describe(1, "G.D01");
  open_keyed(1);
  layer_.begin_group();
  add("A1", "ONE", 2);
  layer_.rollback_group();
  EXPECT_EQ(count_keys(), 0);
  layer_.begin_group();
  // The same key can be added again only because the rollback removed its index entry along with
  // the record.
  add("A1", "ONE", 2);
  add("A2", "TWO", 2);
  layer_.commit_group();
  EXPECT_EQ(count_keys(), 2);
  // The commit above has already ended the group, so a second one finds none open and goes to the
  // trap.
  EXPECT_THROW(layer_.commit_group(), RecordStatusError) << "commit outside a group";
}

TEST_F(RecordLayerTest, CompanyHeaderAndSetupRecords) {
  create("COMPANY.D01", 64);
  layer_.file_slot = 1;
  layer_.describe_company_file();
  EXPECT_EQ(ctx_.file_names[1], "COMPANY.D01");
  EXPECT_EQ(ctx_.file_titles[1], "COMPANY FILE FOR 01");
  EXPECT_EQ(ctx_.record_lengths[1], 252);
  // The slot after the company file gets an empty name, which ends the list of slots, as the
  // close-all test shows.
  EXPECT_EQ(ctx_.file_names[2], "");
  open_keyed(1);

  CompanyRecord header = read_company_header(layer_);
  EXPECT_FALSE(header.found);
  EXPECT_EQ(header.message, "COMPANY FILE HEADER FOR 01 NOT FOUND");

  add("GL", "GL SETUP", 2);
  header = read_company_header(layer_);
  // CO sorts before GL, so the search lands on the wrong record with 105; the reader must not take
  // that for the header.
  EXPECT_FALSE(header.found) << "find mode 1 lands on GL: 105";
  EXPECT_EQ(header.message, "COMPANY FILE HEADER FOR 01 NOT FOUND");

  add("CO", "COACME SERVICES", 2);
  header = read_company_header(layer_);
  ASSERT_TRUE(header.found);
  EXPECT_EQ(header.record, "COACME SERVICES");

  // The message is the text passed in, then the company code, then NOT FOUND. CO and GL exist and
  // sort after AR, so returning the next record instead would show up here.
  CompanyRecord ar = read_setup_record(layer_, "AR", "A/R SYSTEM RECORD FOR ");
  EXPECT_FALSE(ar.found);
  EXPECT_EQ(ar.message, "A/R SYSTEM RECORD FOR 01 NOT FOUND");
  CompanyRecord gl = read_setup_record(layer_, "GL", "G/L SYSTEM RECORD FOR ");
  ASSERT_TRUE(gl.found);
  EXPECT_EQ(gl.record, "GL SETUP");
}

}  // namespace
}  // namespace desk::records
