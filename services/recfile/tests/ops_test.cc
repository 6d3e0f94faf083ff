// Every operation and status of the record-file service on small,
// hand-worked fixtures (in-memory Env).
#include <gtest/gtest.h>

#include "services/dos/mem_env.h"
#include "services/recfile/disk_format.h"
#include "services/recfile/node_format.h"
#include "services/recfile/packed.h"
#include "services/recfile/recfile.h"
#include "services/recfile/tests/fixture.h"

namespace desk::recfile {
namespace {

using namespace testing;

// Each test gets its own empty in-memory file system and service, so tests can reuse file names
// and run in any order.
class OpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env_.make_directory("/d");
    rf_ = std::make_unique<RecordFileService>(env_);
  }
  // The status starts at -1, so a call that failed to set it would not pass for success. The size
  // is counted in units of 128 bytes.
  int16_t create(const std::string& name, int32_t units, const std::string& title = "TEST FILE") {
    int16_t st = -1;
    rf_->rf_create(name, "DESCRIPTION", 128, units, title, st);
    return st;
  }
  // Only the plain open is required to give 0. The status of the keyed open is handed back without
  // a check, because a new, empty file reports kEndBackward there and is still usable.
  int16_t open_keyed(const std::string& name, int16_t* open_status = nullptr) {
    int16_t st = -1;
    int16_t h = open_one(*rf_, name, 252, st);
    EXPECT_EQ(st, 0) << rf_->last_message();
    int16_t ost = keyed_open(*rf_, h);
    if (open_status) *open_status = ost;
    return h;
  }
  dos::MemEnv env_;
  // Declared after env_ so that it is destroyed first, while the environment it was built on still
  // exists.
  std::unique_ptr<RecordFileService> rf_;
};

TEST_F(OpsTest, NewFileOpensWith103AndHeaderWords) {
  ASSERT_EQ(create("/d/A.D01", 100), 0);
  int16_t st = -1;
  int16_t h = open_one(*rf_, "/d/A.D01", 252, st);
  ASSERT_EQ(st, 0);
  std::string hdr;
  // An empty file opens with the status for reaching the beginning, and the header is filled in
  // all the same.
  EXPECT_EQ(keyed_open(*rf_, h, &hdr), kEndBackward);
  ASSERT_EQ(hdr.size(), 128u);
  EXPECT_EQ(hdr.substr(0, 6), "IDXFIL");
  EXPECT_EQ(word(hdr, 9), 2);     // header + control block
  EXPECT_EQ(word(hdr, 21), 100);  // 100 units of 128 bytes
  // The file is usable at once.
  int32_t rn = 0;
  ASSERT_EQ(add(*rf_, h, 1, "K1", std::string(100, 'x'), &rn), 0);
  // Numbers 1 and 2 belong to the header and the control block, so data records start at 3.
  EXPECT_EQ(rn, 3);  // first data record
  rf_->rf_read_header(h, hdr, st);
  // 256 + (100 + 2) + 30 = 388 bytes -> 4 blocks.
  EXPECT_EQ(word(hdr, 9), 4);
  EXPECT_EQ(word(hdr, 11), 1);  // records
  close_one(*rf_, h);
  // After the close everything is in the main file and the log beside it is gone.
  EXPECT_FALSE(env_.exists("/d/A.D01-wal"));
  EXPECT_EQ(rf_->check_file("/d/A.D01").status, 0);
}

TEST_F(OpsTest, ControlBlockHoldsTitleAndIsRecordTwo) {
  ASSERT_EQ(create("/d/B.D01", 50, "PAYROLL EMPLOYEE FILE"), 0);
  int16_t h = open_keyed("/d/B.D01");
  std::string block;
  int16_t st = -1, rl = 0;
  rf_->rf_read(h, kControlRecord, rl, block, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(rl, 128);
  EXPECT_EQ(block, pad("PAYROLL EMPLOYEE FILE", 128));
  // The explicit length 2 keeps the NUL, which would otherwise end the literal. The control block
  // must hold arbitrary bytes, and the rest of its 128 bytes is filled up with blanks.
  rf_->rf_write_direct(h, kControlRecord, 128, std::string("\x05\x00", 2) + "REST", st);
  ASSERT_EQ(st, 0);
  rf_->rf_read_control(h, block, st);
  EXPECT_EQ(block, pad(std::string("\x05\x00", 2) + "REST", 128));
  // Record 1 is the header, read only.
  rf_->rf_read(h, kHeaderRecord, rl, block, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(block.substr(0, 6), "IDXFIL");
  rf_->rf_write(h, kHeaderRecord, 10, "XXXXXXXXXX", st);
  EXPECT_EQ(st, kBadArgument);
  close_one(*rf_, h);
  // It survives reopening.
  h = open_keyed("/d/B.D01");
  // The direct read sees the same control block as rf_read and rf_read_control, here from the file
  // after a close and reopen.
  rf_->rf_read_direct(h, kControlRecord, 128, block, st);
  EXPECT_EQ(block.substr(0, 6), std::string("\x05\x00", 2) + "REST");
  close_one(*rf_, h);
}

TEST_F(OpsTest, FindModesDuplicatesAndPositions) {
  ASSERT_EQ(create("/d/C.D01", 1000), 0);
  int16_t h = open_keyed("/d/C.D01");
  // Keys with duplicates, added out of order.
  struct {
    const char* key;
    const char* rec;
  } adds[] = {{"BB", "b1"}, {"AA", "a1"}, {"CC", "c1"}, {"BB", "b2"}, {"BB", "b3"}, {"BC", "bc"}};
  // rn[i] is the record number of adds[i]: 0, 3 and 4 are the three BB records, 1 is AA, 2 is CC
  // and 5 is BC. The expectations below refer to records by these indexes.
  std::vector<int32_t> rn;
  for (auto& a : adds) {
    int32_t r;
    ASSERT_EQ(add(*rf_, h, 1, a.key, a.rec, &r), 0);
    rn.push_back(r);
  }
  // Forward scan: AA, BB b1 b2 b3 (insertion order), BC, CC, then 102.
  std::vector<int32_t> want = {rn[1], rn[0], rn[3], rn[4], rn[5], rn[2]};
  Found f = find(*rf_, h, 1, 1, " ", 1);
  EXPECT_EQ(f.st, kNextKey);  // " " is before every key
  std::vector<int32_t> got{f.rn};
  for (;;) {
    f = find(*rf_, h, 2, 1, "");
    if (f.st != 0) break;
    got.push_back(f.rn);
  }
  EXPECT_EQ(f.st, kEndForward);
  EXPECT_EQ(got, want);

  struct Case {
    int mode;
    const char* key;
    int kl;
    int16_t st;
    const char* found;
    int which;  // index into rn, -1 none
  } cases[] = {
      {0, "BB", 2, 0, "BB", 0},         // exact: the first of the duplicates
      {0, "BA", 2, kNotFound, "", -1},  // missing
      {0, "B", 1, 0, "BB", 0},          // short key: prefix
      {1, "BA", 2, kNextKey, "BB", 0},  // at or after
      {1, "BC", 2, 0, "BC", 5},
      {1, "D", 1, kEndForward, "", -1},
      {3, "BB", 2, 0, "BB", 4},         // backward start: last of the duplicates
      {3, "BA", 2, kNextKey, "AA", 1},  // the key before
      {3, "A", 1, 0, "AA", 1},
      {3, "0", 1, kEndBackward, "", -1},
      {3, "\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff",
       26, kNextKey, "CC", 2},
  };
  // Modes 0, 1 and 3 search from the key given and not from the current position, so the order of
  // the cases doesn't matter.
  for (const Case& c : cases) {
    Found r = find(*rf_, h, c.mode, 1, c.key, c.kl);
    EXPECT_EQ(r.st, c.st) << "mode " << c.mode << " key " << c.key;
    // A miss returns no entry, so key, record number and position are compared only for cases that
    // name one.
    if (c.which >= 0) {
      EXPECT_EQ(r.key, pad(c.found)) << "mode " << c.mode << " key " << c.key;
      EXPECT_EQ(r.rn, rn[c.which]) << "mode " << c.mode << " key " << c.key;
      // The service also keeps the record number of the entry found last, and it must agree with
      // the one the find returned.
      int32_t pos = 0;
      rf_->rf_position(h, pos);
      EXPECT_EQ(pos, rn[c.which]);
    }
  }
  // Paging backwards: mode 3 on CC, then mode 4 to the beginning.
  f = find(*rf_, h, 3, 1, "CC", 2);
  got = {f.rn};
  for (;;) {
    f = find(*rf_, h, 4, 1, "");
    if (f.st != 0) break;
    got.push_back(f.rn);
  }
  EXPECT_EQ(f.st, kEndBackward);
  std::vector<int32_t> back(want.rbegin(), want.rend());
  EXPECT_EQ(got, back);
  // After a 101 the position lies where the key would be.
  EXPECT_EQ(find(*rf_, h, 0, 1, "BA", 2).st, kNotFound);
  // BA falls between AA and BB, so a step forward gives the first BB. That step moves the
  // position, so the miss is repeated before the step backward, which gives AA.
  EXPECT_EQ(find(*rf_, h, 2, 1, "").rn, rn[0]);
  EXPECT_EQ(find(*rf_, h, 0, 1, "BA", 2).st, kNotFound);
  EXPECT_EQ(find(*rf_, h, 4, 1, "").rn, rn[1]);
  close_one(*rf_, h);
}

TEST_F(OpsTest, AddKeyDeleteKeyAndSeveralIndexes) {
  ASSERT_EQ(create("/d/D.D01", 1000), 0);
  int16_t h = open_keyed("/d/D.D01");
  int32_t r1, r2;
  ASSERT_EQ(add(*rf_, h, 1, "CUST01", "ONE", &r1), 0);
  ASSERT_EQ(add(*rf_, h, 1, "CUST02", "TWO", &r2), 0);
  int16_t st = -1;
  std::string k = "SMITH";
  // r2 is added before r1 on purpose: duplicates must come back in the order they were added, not
  // by record number.
  rf_->rf_add_key(h, 2, 5, k, r2, st);
  ASSERT_EQ(st, 0);
  k = "SMITH";
  rf_->rf_add_key(h, 2, 5, k, r1, st);
  ASSERT_EQ(st, 0);
  // A key can only be added for a record that exists; otherwise the call gives kNoRecord.
  int32_t bad = 999999;
  k = "X";
  rf_->rf_add_key(h, 2, 1, k, bad, st);
  EXPECT_EQ(st, kNoRecord);
  // Index 2 holds SMITH -> r2, r1 in that order; index 1 is untouched.
  Found f = find(*rf_, h, 0, 2, "SMITH", 5);
  EXPECT_EQ(f.rn, r2);
  EXPECT_EQ(find(*rf_, h, 2, 2, "").rn, r1);
  EXPECT_EQ(find(*rf_, h, 0, 1, "SMITH", 5).st, kNotFound);
  // Delete the key pointing to r2 only.
  k = "SMITH";
  int32_t which = r2;
  rf_->rf_delete_key(h, 2, 5, k, which, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(find(*rf_, h, 0, 2, "SMITH", 5).rn, r1);
  k = "SMITH";
  // SMITH is still there for r1, but no longer for r2. A delete that names a record must match
  // both key and record, so it fails and does not take r1's key instead.
  rf_->rf_delete_key(h, 2, 5, k, which, st);
  EXPECT_EQ(st, kNoRecord);
  // The record itself stays readable.
  std::string rec;
  int16_t rl = 0;
  // Deleting a key removes only the index entry, so the record can still be read by its number.
  rf_->rf_read(h, r2, rl, rec, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(rec, "TWO");
  // Write then read; the length follows the write.
  rf_->rf_write(h, r2, 5, "TWO", st);
  ASSERT_EQ(st, 0);
  rf_->rf_read(h, r2, rl, rec, st);
  EXPECT_EQ(rl, 5);
  // The length passed counts, not the length of the text: three characters written with length 5
  // are stored with two blanks and read back as 5 bytes.
  EXPECT_EQ(rec, "TWO  ");
  rf_->rf_read(h, r2 + 100, rl, rec, st);
  EXPECT_EQ(st, kNoRecord);
  // Bad arguments.
  k = "K";
  // Keys are at most 26 bytes, so 27 is just over the limit. It has its own status, unlike a bad
  // index number or record length.
  rf_->rf_find_equal(h, 1, 27, k, which, st);
  EXPECT_EQ(st, kKeyTooLong);
  rf_->rf_find_equal(h, 6, 1, k, which, st);
  EXPECT_EQ(st, kBadArgument);
  rf_->rf_write(h, r1, 256, "", st);
  EXPECT_EQ(st, kBadArgument);
  close_one(*rf_, h);
  EXPECT_EQ(rf_->check_file("/d/D.D01").status, 0);
}

TEST_F(OpsTest, CapacityGives121AndChangesNothing) {
  // 10 blocks = 1280 bytes: 256 + 7 x (100 + 2 + 30) = 1180 fits, an 8th does not.
  ASSERT_EQ(create("/d/E.D01", 10), 0);
  int16_t h = open_keyed("/d/E.D01");
  for (int i = 0; i < 7; ++i) ASSERT_EQ(add(*rf_, h, 1, "K" + std::to_string(i), std::string(100, 'r')), 0);
  std::string before, after;
  int16_t st;
  rf_->rf_read_header(h, before, st);
  // 1180 bytes take 10 blocks of 128, so 10 + 8 is above the capacity of 10 and a caller using
  // this test already sees the file as full.
  EXPECT_GT(word(before, 9) + 8, word(before, 21));  // the record layer's full test
  EXPECT_EQ(add(*rf_, h, 1, "K7", std::string(100, 'r')), kFull);
  rf_->rf_read_header(h, after, st);
  // A refused add must be all or nothing. The header is unchanged byte for byte, and the find
  // below shows that no key was left behind without a record.
  EXPECT_EQ(before, after);
  EXPECT_EQ(find(*rf_, h, 0, 1, "K7", 2).st, kNotFound);
  close_one(*rf_, h);
  CheckReport r = rf_->check_file("/d/E.D01");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.records, 7);
}

TEST_F(OpsTest, LargeCapacityWordsKeepTheFullTestRight) {
  // 1,000,000 blocks: the words say 32767 and "in use" stays below the limit.
  ASSERT_EQ(create("/d/F.D01", 1000000), 0);
  int16_t ost;
  int16_t h = open_keyed("/d/F.D01", &ost);
  std::string hdr;
  int16_t st;
  ASSERT_EQ(add(*rf_, h, 1, "A", "x"), 0);
  rf_->rf_read_header(h, hdr, st);
  // The header word is a signed 16-bit value, so a larger capacity is shown as its maximum of
  // 32767 and doesn't wrap round to a wrong or negative number.
  EXPECT_EQ(word(hdr, 21), 32767);
  EXPECT_EQ(word(hdr, 9), 3);  // 256 + 3 + 30 = 289 bytes
  // With 3 blocks in use, 3 + 8 stays far below 32767, so a caller's full test does not trip on a
  // large, nearly empty file.
  EXPECT_FALSE(word(hdr, 9) + 8 > word(hdr, 21));
  close_one(*rf_, h);
}

TEST_F(OpsTest, DirectFiles) {
  int16_t st = -1;
  rf_->rf_create_direct("/d/APGLT.D01", st);
  ASSERT_EQ(st, 0);
  int16_t h = open_one(*rf_, "/d/APGLT.D01", 46, st);
  ASSERT_EQ(st, 0);
  std::string rec;
  rf_->rf_read_direct(h, 1, 46, rec, st);
  EXPECT_EQ(st, kNoRecord);
  // A read past the end still fills the buffer with blanks up to the record length.
  EXPECT_EQ(rec, std::string(46, ' '));
  // Writing record 3 into an empty file extends it over records 1 and 2, which then exist and read
  // as blanks.
  rf_->rf_write_direct(h, 3, 46, "THIRD", st);
  ASSERT_EQ(st, 0);
  rf_->rf_read_direct(h, 1, 46, rec, st);  // the gap is blank
  EXPECT_EQ(st, 0);
  EXPECT_EQ(rec, std::string(46, ' '));
  rf_->rf_read_direct(h, 3, 0, rec, st);  // 0 = length given at open
  EXPECT_EQ(rec, pad("THIRD", 46));
  rf_->rf_read_direct(h, 4, 46, rec, st);
  EXPECT_EQ(st, kNoRecord);
  // Keyed calls refuse a direct file.
  EXPECT_EQ(keyed_open(*rf_, h), kNotKeyed);
  close_one(*rf_, h);
  std::string content;
  ASSERT_TRUE(env_.read_all("/d/APGLT.D01", &content));
  // Three records of 46 bytes make 138, with no header in front. Record 3 starts at (3 - 1) x 46 =
  // 92.
  EXPECT_EQ(content.size(), 138u);  // record n at (n - 1) x 46
  EXPECT_EQ(content.substr(92, 5), "THIRD");
  // A partial last record is not returned.
  env_.write_all("/d/APGLT.D01", content + "PART");
  h = open_one(*rf_, "/d/APGLT.D01", 46, st);
  // Record 4 would need 4 x 46 = 184 bytes, but the file now has 142, so the four extra bytes
  // don't count as a record.
  rf_->rf_read_direct(h, 4, 46, rec, st);
  EXPECT_EQ(st, kNoRecord);
  close_one(*rf_, h);
}

TEST_F(OpsTest, OpenAllReportsMissingAndDamagedFiles) {
  ASSERT_EQ(create("/d/G.D01", 100), 0);
  // The empty name with length 0 ends the list. The first file appears twice, before and after the
  // missing one.
  std::vector<std::string> names{"/d/G.D01", "/d/MISSING.D01", "/d/G.D01", ""};
  std::vector<int16_t> lens{252, 252, 252, 0};
  std::vector<int16_t> hs(4, 0);
  int16_t failed = 0, st = 0;
  rf_->rf_open_all(names, lens, hs, failed, st);
  EXPECT_EQ(st, kFilesMissing);
  // The failing file is reported by its position counted from 1, so 2 means names[1]. The first
  // file stays open in spite of the failure, while the missing one gets handle 0.
  EXPECT_EQ(failed, 2);
  EXPECT_NE(hs[0], 0);
  EXPECT_EQ(hs[1], 0);
  rf_->rf_close_all(hs, failed, st);
  EXPECT_EQ(st, 0);
  // Closing also sets the handles to 0, so a closed file can't be mistaken for an open one.
  EXPECT_EQ(hs[0], 0);

  std::string good;
  ASSERT_TRUE(env_.read_all("/d/G.D01", &good));
  struct Case {
    const char* what;
    std::string content;
    int16_t st;
  } cases[] = {
      {"checksum", [&] { std::string s = good; s[40] ^= 1; return s; }(), kDamaged},
      {"truncated", good.substr(0, 100), kDamaged},
      {"empty", "", 0},  // an empty file is an empty direct file
      {"foreign", std::string(4096, 'Z'), 0},
  };
  // Open refuses a keyed file whose header is damaged or cut short, but takes content that isn't a
  // keyed file at all as a direct file. Such a file is turned away only when keyed access or a
  // check is asked for.
  for (const Case& c : cases) {
    env_.write_all("/d/H.D01", c.content);
    int16_t h = open_one(*rf_, "/d/H.D01", 252, st);
    EXPECT_EQ(st, c.st) << c.what;
    if (c.st != 0) {
      // The message names the file, because the status alone would not tell a caller with several
      // files which one is damaged.
      EXPECT_NE(rf_->last_message().find("/d/H.D01"), std::string::npos) << rf_->last_message();
    } else {
      EXPECT_EQ(keyed_open(*rf_, h), kNotKeyed) << c.what;
      close_one(*rf_, h);
      EXPECT_EQ(rf_->check_file("/d/H.D01").status, kNotKeyed) << c.what;
    }
  }
}

TEST_F(OpsTest, HandleAndNameStatuses) {
  ASSERT_EQ(create("/d/Q.D01", 100), 0);
  int16_t st = -1;
  int16_t h = open_one(*rf_, "/d/Q.D01", 252, st);
  // Opening the file and opening keyed access are separate steps, and the read check passes only
  // after the second.
  rf_->rf_check_read(h, st);
  EXPECT_EQ(st, kNotOpen);  // keyed access not opened yet
  keyed_open(*rf_, h);
  rf_->rf_check_read(h, st);
  EXPECT_EQ(st, 0);
  rf_->rf_check_write(h, st);
  EXPECT_EQ(st, 0);
  rf_->rf_close(h, st);
  // rf_close ends keyed access, so the write check fails again even though close_one has not been
  // called yet.
  rf_->rf_check_write(h, st);
  EXPECT_EQ(st, kNotOpen);
  EXPECT_EQ(find(*rf_, 42, 0, 1, "K").st, kNotOpen);  // no such handle
  close_one(*rf_, h);
  EXPECT_EQ(find(*rf_, h, 0, 1, "K").st, kNotOpen);  // closed
  EXPECT_EQ(rf_->check_file("/d/NONE.D01").status, kFileNotFound);
}

TEST_F(OpsTest, DamagedPagesGive114NeverGarbage) {
  ASSERT_EQ(create("/d/P.D01", 1000), 0);
  int16_t h = open_keyed("/d/P.D01");
  int32_t rn;
  ASSERT_EQ(add(*rf_, h, 1, "KEY", "GOOD RECORD", &rn), 0);
  close_one(*rf_, h);
  std::string content;
  ASSERT_TRUE(env_.read_all("/d/P.D01", &content));
  // At least three pages are needed: the header page, the record's page and the leaf.
  ASSERT_GE(content.size(), 3 * 4096u);
  // Page 1 holds the record (the first page allocated), page 2 the leaf.
  for (int page : {1, 2}) {
    std::string bad = content;
    // Flips one bit inside the page, and the page is not sealed again, so its checksum no longer
    // matches.
    bad[page * 4096 + 40] ^= 0x20;
    env_.write_all("/d/P.D01", bad);
    int16_t st;
    h = open_one(*rf_, "/d/P.D01", 252, st);
    // Damage outside the header page goes unnoticed at open and shows only when the page is read.
    ASSERT_EQ(st, 0);  // the header is sound
    Found f = find(*rf_, h, 0, 1, "KEY", 3);
    // A marker to prove that a failed read leaves the caller's buffer alone and does not hand over
    // bytes from a damaged page.
    std::string rec = "untouched";
    int16_t rl;
    rf_->rf_read(h, rn, rl, rec, st);
    if (page == 2) {
      EXPECT_EQ(f.st, kDamaged);  // the record itself is sound
    }
    if (page == 1) {
      EXPECT_EQ(st, kDamaged);
      EXPECT_EQ(rec, "untouched");
    }
    // This holds for page 2 as well, where the find fails but the read after it succeeds: a later
    // success does not wipe the message.
    EXPECT_NE(rf_->last_message().find("damaged"), std::string::npos) << rf_->last_message();
    close_one(*rf_, h);
    CheckReport r = rf_->check_file("/d/P.D01");
    EXPECT_EQ(r.status, kDamaged);
    ASSERT_FALSE(r.faults.empty());
    EXPECT_NE(r.faults[0].find("page " + std::to_string(page)), std::string::npos) << r.faults[0];
  }
}

// The leaf chain is checked against the order the tree walk finds the
// leaves in: a sealed leaf whose next or previous pointer is wrong is
// reported by page, and only that leaf.
TEST_F(OpsTest, CheckReportsABrokenLeafChain) {
  ASSERT_EQ(create("/d/L.D01", 100000), 0);
  int16_t h = open_keyed("/d/L.D01");
  // Keys of 26 characters, so a packed leaf holds no more than about 150.
  for (int i = 0; i < 400; ++i) {
    char key[8];
    std::snprintf(key, sizeof key, "K%04d", i);
    // Five characters from the format plus 21 make the full 26. At about 150 keys a leaf, 400 keys
    // need at least three leaves.
    ASSERT_EQ(add(*rf_, h, 1, key + std::string(21, 'W'), "R"), 0);
  }
  close_one(*rf_, h);
  std::string content;
  ASSERT_TRUE(env_.read_all("/d/L.D01", &content));
  // The leaves in chain order, from the one without a previous leaf.
  std::vector<uint32_t> leaves;
  // Page 0 is the file header, so the search starts at page 1. A previous pointer of 0 means no
  // leaf comes before, and exactly one leaf may say so.
  for (uint32_t p = 1; p < content.size() / kPageSize; ++p) {
    const char* page = content.data() + p * kPageSize;
    if (node_is_leaf(page) && get32(page + 8) == 0) leaves.push_back(p);
  }
  ASSERT_EQ(leaves.size(), 1u);
  // Follows the next pointers until one is 0. The limit of 10 keeps the walk finite should the
  // pointers form a loop.
  while (leaves.size() < 10) {
    uint32_t next = get32(content.data() + leaves.back() * kPageSize + 4);
    if (next == 0) break;
    leaves.push_back(next);
  }
  // The cases need a first, a middle and a last leaf that are all different.
  ASSERT_GE(leaves.size(), 3u);
  struct Case {
    const char* what;
    uint32_t leaf;
    int offset;  // 4 next, 8 previous
    uint32_t value;
  };
  const Case cases[] = {
      {"middle leaf's next cut off", leaves[1], 4, 0},
      {"first leaf's previous set", leaves[0], 8, leaves[2]},
      {"last leaf's next set", leaves.back(), 4, leaves[0]},
  };
  for (const Case& c : cases) {
    std::string bad = content;
    char* page = bad.data() + c.leaf * kPageSize;
    put32(page + c.offset, c.value);
    // The page is sealed again so that its checksum fits the changed pointer. Otherwise the check
    // would report a damaged page and never get as far as comparing the chain.
    seal_page(page, c.leaf);
    env_.write_all("/d/L.D01", bad);
    CheckReport r = rf_->check_file("/d/L.D01");
    EXPECT_EQ(r.status, kDamaged) << c.what;
    // Comparing the whole list proves that the neighbouring leaves, whose own pointers are still
    // right, are not reported too.
    EXPECT_EQ(r.faults, std::vector<std::string>{"index 1: leaf chain broken at page " + std::to_string(c.leaf)})
        << c.what;
  }
  // With the original bytes back the check passes, so the faults above came from the changed
  // pointers alone.
  env_.write_all("/d/L.D01", content);
  CheckReport r = rf_->check_file("/d/L.D01");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.keys[0], 400);
}

TEST_F(OpsTest, GroupsCommitRollBackAndEndWithClose) {
  ASSERT_EQ(create("/d/X.D01", 1000), 0);
  ASSERT_EQ(create("/d/Y.D01", 1000), 0);
  std::vector<std::string> names{"/d/X.D01", "/d/Y.D01", ""};
  std::vector<int16_t> lens{252, 252, 0};
  std::vector<int16_t> hs(3, 0);
  int16_t failed, st;
  // One call opens both files, so that the groups below can span them.
  rf_->rf_open_all(names, lens, hs, failed, st);
  ASSERT_EQ(st, 0);
  rf_->group_begin(st);
  ASSERT_EQ(st, 0);
  rf_->group_begin(st);
  // Groups don't nest. The second begin is refused, and the first group goes on and takes the adds
  // that follow.
  EXPECT_EQ(st, kGroupState);
  ASSERT_EQ(add(*rf_, hs[0], 1, "X1", "x"), 0);
  ASSERT_EQ(add(*rf_, hs[1], 1, "Y1", "y"), 0);
  EXPECT_EQ(find(*rf_, hs[0], 0, 1, "X1", 2).st, 0);  // seen inside the group
  rf_->group_rollback(st);
  EXPECT_EQ(find(*rf_, hs[0], 0, 1, "X1", 2).st, kNotFound);
  // One rollback undoes the changes in both files, not just in the one touched last.
  EXPECT_EQ(find(*rf_, hs[1], 0, 1, "Y1", 2).st, kNotFound);
  rf_->group_begin(st);
  ASSERT_EQ(add(*rf_, hs[0], 1, "X2", "x"), 0);
  ASSERT_EQ(add(*rf_, hs[1], 1, "Y2", "y"), 0);
  rf_->group_commit(st);
  ASSERT_EQ(st, 0);
  rf_->group_begin(st);
  ASSERT_EQ(add(*rf_, hs[0], 1, "X3", "x"), 0);
  rf_->rf_close_all(hs, failed, st);  // ends the group: X3 is dropped
  EXPECT_FALSE(rf_->in_group());
  rf_->rf_open_all(names, lens, hs, failed, st);
  // The committed keys must have reached both files, since this is read after everything was
  // closed and opened again.
  EXPECT_EQ(find(*rf_, hs[0], 0, 1, "X2", 2).st, 0);
  EXPECT_EQ(find(*rf_, hs[1], 0, 1, "Y2", 2).st, 0);
  EXPECT_EQ(find(*rf_, hs[0], 0, 1, "X3", 2).st, kNotFound);
  rf_->rf_close_all(hs, failed, st);
  // Neither file may keep a log after the last close, even though a group was dropped in between.
  EXPECT_FALSE(env_.exists("/d/X.D01-wal"));
  EXPECT_FALSE(env_.exists("/d/Y.D01-wal"));
}

// A number is rounded to an integer and stored in 5 bytes, that is 40 bits with sign, so the range
// is -549755813888 to 549755813887. Halves round away from zero: 2.5 becomes 3 and -0.5 becomes
// -1.
TEST(PackedTest, RoundTripsLimitsAndRounding) {
  struct Case {
    double in;
    double out;
  } cases[] = {
      {0, 0},           {1, 1},           {-1, -1},          {2.5, 3},
      {-2.5, -3},       {2.4999, 2},      {-0.5, -1},        {123456789.0, 123456789.0},
      {549755813887.0, 549755813887.0},   {-549755813888.0, -549755813888.0},
  };
  for (const Case& c : cases) {
    std::string p = number_to_packed(c.in);
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(packed_to_number(p), c.out) << c.in;
  }
  // Low byte first, two's complement.
  EXPECT_EQ(number_to_packed(258), std::string("\x02\x01\x00\x00\x00", 5));
  EXPECT_EQ(number_to_packed(-1), std::string("\xff\xff\xff\xff\xff", 5));
  // One above the largest value and, on the next line, one below the smallest: both throw and are
  // not cut down to 40 bits.
  EXPECT_THROW(number_to_packed(549755813888.0), std::out_of_range);
  EXPECT_THROW(number_to_packed(-549755813889.0), std::out_of_range);
  EXPECT_THROW(number_to_packed(549755813887.5), std::out_of_range);  // rounds up past the top
  // Anything but 5 bytes is refused, so a short field can't be read as a smaller number.
  EXPECT_THROW(packed_to_number("abc"), std::invalid_argument);
}

}  // namespace
}  // namespace desk::recfile
