// `desk backup DIR` / `desk restore DIR` on the demo company: a round trip
// that brings back the bytes of every file and of the set-up record, a
// damaged set refused with nothing changed, a failed backup that keeps the
// previous set, and the refusals of the command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "testkit/data_files.h"
#include "testkit/testkit.h"
#include "tools/backup/backup_command.h"
#include "tools/data/data_command.h"
#include "services/dos/env.h"
#include "services/recfile/recfile.h"

namespace desk::tools {
namespace {

namespace fs = std::filesystem;

// Receivables files whose bytes the tests compare. The command reports 10 files for AR and this
// list has nine, so it does not stand for the whole set.
const char* const kReceivables[] = {"ARMST001.D01", "ARTRN001.D01", "ARAUTO.D01", "GLAD.D01",
                                    "SITAX.D01",    "SITSF.D01",    "SITIF.D01",  "SISVC.D01",
                                    "TGLT.D01"};

// What one run of a command left behind: its exit status and the two streams, kept apart so that a
// test can tell a report from an error.
struct Outcome {
  int status;
  std::string out, err;
};

// Calls the command's function in this process, with restore choosing which of the two; both take
// the same form of arguments, so one args_ serves a backup and the restore after it.
Outcome command(bool restore, const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int st = restore ? run_restore_command(args, out, err) : run_backup_command(args, out, err);
  return {st, out.str(), err.str()};
}

// The company file's records as the data tool dumps them.
std::string company_dump(const testkit::DataRoot& root) {
  return testkit::dump_csv(root, "COMPANY.D01", "ar_system");
}

class BackupCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sets go beside the data root, not in it: the command refuses a directory inside the
    // root, and a test that empties the root must not lose its backup.
    dir_ = root_.path() + "-sets";
    args_ = {dir_, "--data", root_.path()};
    // Read before any command runs, so these are the bytes a restore has to bring back.
    for (const char* f : kReceivables) original_[f] = testkit::read_file(root_.file(f));
  }
  // remove_all on a directory that does not exist is no error, so a test that made no backup ends
  // the same way.
  void TearDown() override { fs::remove_all(dir_); }

  testkit::DataRoot root_ = testkit::DataRoot::demo();
  std::string dir_;
  std::vector<std::string> args_;
  std::map<std::string, std::string> original_;
};

TEST_F(BackupCommandTest, RoundTripBringsBackEveryFileAndTheSetupRecord) {
  Outcome b = command(false, args_);
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_NE(b.out.find("AR: 10 files backed up to"), std::string::npos) << b.out;
  EXPECT_TRUE(fs::exists(dir_ + "/AR/BACKUP.SET"));
  // Checked after the backup and again after the restore: neither may leave this file in the data
  // root.
  EXPECT_FALSE(fs::exists(root_.file("ARCOMP.D01")));
  const std::string setup = company_dump(root_);

  // Three kinds of loss, one for each file: the first is gone, the second is cut to 100 bytes, and
  // the third keeps its length with a single bit changed in the middle.
  fs::remove(root_.file("ARMST001.D01"));
  testkit::write_file(root_.file("SITAX.D01"), original_["SITAX.D01"].substr(0, 100));
  std::string changed = original_["SITSF.D01"];
  changed[changed.size() / 2] ^= 1;
  testkit::write_file(root_.file("SITSF.D01"), changed);

  Outcome r = command(true, args_);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("AR: 10 files restored from"), std::string::npos) << r.out;
  // Goes over all the receivables files, so those left alone above must also come through the
  // restore unchanged.
  for (const auto& [name, bytes] : original_) EXPECT_EQ(testkit::read_file(root_.file(name)), bytes) << name;
  EXPECT_EQ(company_dump(root_), setup);
  // The passwords in place are never replaced by older ones.
  EXPECT_EQ(r.out.find("PASSWORD:"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(root_.file("ARCOMP.D01")));
}

// Everything lost: the data root is empty again. The company file comes
// back from the first set, then every module with its files.
TEST_F(BackupCommandTest, EmptyDataRootGetsTheCompanyBackToo) {
  // Keys of index 2 of the company file. Their records are read before the loss and compared one
  // by one after the restore.
  const std::vector<std::string> keys = {"CO", "GL", "G2", "AP", "AR", "PR", "P2", "FA"};
  std::map<std::string, std::string> records;
  for (const std::string& k : keys) records[k] = testkit::DataFiles(root_).find("COMPANY.D01", 2, k);
  // Without this check a lookup that found nothing would give an empty text before and after, and
  // the comparison at the end would pass on it.
  ASSERT_FALSE(records["P2"].empty());
  const std::string assets = testkit::read_file(root_.file("FA/FAAST.D01"));
  const std::string passwords = testkit::read_file(root_.file("PASSWORD.DAT"));
  ASSERT_FALSE(passwords.empty());
  ASSERT_EQ(command(false, args_).status, 0);
  // Removes what is in the root, subdirectories such as FA included, but leaves the root itself
  // for the restore to fill.
  for (const auto& entry : fs::directory_iterator(root_.path())) fs::remove_all(entry.path());

  Outcome r = command(true, args_);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("COMPANY.D01: taken from"), std::string::npos) << r.out;
  for (const auto& [name, bytes] : original_) EXPECT_EQ(testkit::read_file(root_.file(name)), bytes) << name;
  EXPECT_EQ(testkit::read_file(root_.file("FA/FAAST.D01")), assets);
  EXPECT_EQ(testkit::read_file(root_.file("PASSWORD.DAT")), passwords);
  for (const std::string& k : keys)
    EXPECT_EQ(testkit::DataFiles(root_).find("COMPANY.D01", 2, k), records[k]) << k;
}

TEST_F(BackupCommandTest, DamagedSetIsRefusedAndNothingChanges) {
  ASSERT_EQ(command(false, args_).status, 0);
  // Changed after the backup, so the set and the data root differ in this file. A restore that
  // copied anything here before refusing the set would bring the old bytes back and be noticed.
  testkit::write_file(root_.file("GLAD.D01"), "later");
  std::string set_file = testkit::read_file(dir_ + "/AR/ARMST001.D01");
  // One bit flipped and the length kept, so a comparison of sizes would miss it and the checksum
  // has to find it.
  set_file[7] ^= 1;
  testkit::write_file(dir_ + "/AR/ARMST001.D01", set_file);

  Outcome r = command(true, args_);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("ARMST001.D01: CHECKSUM DOES NOT MATCH"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("nothing restored"), std::string::npos);
  EXPECT_EQ(testkit::read_file(root_.file("GLAD.D01")), "later");
}

TEST_F(BackupCommandTest, FailedBackupKeepsThePreviousSet) {
  ASSERT_EQ(command(false, args_).status, 0);
  const std::string control = testkit::read_file(dir_ + "/AR/BACKUP.SET");
  // One required file missing makes the second backup fail while a good set from the first is in
  // place.
  fs::remove(root_.file("TGLT.D01"));
  Outcome b = command(false, args_);
  EXPECT_EQ(b.status, 1);
  EXPECT_NE(b.err.find("TEMPORARY G/L TRANSACTION FILE NOT FOUND IN"), std::string::npos) << b.err;
  EXPECT_EQ(testkit::read_file(dir_ + "/AR/BACKUP.SET"), control);
  // The failed run must also clear away its unfinished directory, besides keeping the old control
  // file.
  EXPECT_FALSE(fs::exists(dir_ + "/.AR.new"));
}

// A file another program holds open with changes not yet closed (its side
// file beside it) is neither backed up nor replaced by a restore.
TEST_F(BackupCommandTest, FileOpenForWritingElsewhereIsRefused) {
  // Made while the files are still closed. The restore below needs a set to work from, or it would
  // stop at the missing set before it came to the open file.
  ASSERT_EQ(command(false, args_).status, 0);
  // A second record service on the same data root plays the other program. Its resolver turns a
  // plain file name into the path under the root.
  recfile::RecordFileService other(*dos::posix_env(),
                                   [&](const std::string& n) { return root_.file(n); });
  // Names, lengths and handles run in parallel, and the lists end with an empty name and a length
  // of 0.
  std::vector<std::string> names = {"GLAD.D01", ""};
  std::vector<int16_t> lengths = {255, 0}, handles = {0, 0};
  int16_t failed = 0, st = 0;
  other.rf_open_all(names, lengths, handles, failed, st);
  ASSERT_EQ(st, 0);
  std::string key(recfile::kKeyWidth, ' '), hdr(recfile::kHeaderWidth, ' ');
  int32_t rn = 0;
  int16_t ix = 1, kl = 0;
  other.rf_open(handles[0], ix, kl, key, rn, hdr, st);
  key = "ZZ" + std::string(recfile::kKeyWidth - 2, ' ');
  // The added record is the change not yet closed; opening alone is not what this test is about.
  other.rf_add_record(handles[0], 1, 2, key, rn, "ZZ A NEW DISTRIBUTION ACCOUNT", st);
  ASSERT_EQ(st, 0);
  // The refusals below depend on this side file, so the test stops here if the add did not produce
  // it.
  ASSERT_TRUE(fs::exists(root_.file("GLAD.D01-wal"))) << "the engine's side file";

  Outcome b = command(false, args_);
  EXPECT_EQ(b.status, 1);
  EXPECT_NE(b.err.find("FILE IN USE OR NOT CLOSED - C:\\GLAD.D01"), std::string::npos) << b.err;
  Outcome r = command(true, args_);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("FILE IN USE - C:\\GLAD.D01 - NOTHING RESTORED"), std::string::npos) << r.err;

  // Once the other program has closed the file, the same backup goes through, which shows that the
  // open file was the cause of the refusal.
  other.rf_close(handles[0], st);
  other.rf_close_all(handles, failed, st);
  EXPECT_EQ(command(false, args_).status, 0);
}

TEST_F(BackupCommandTest, CommandLineRefusals) {
  // Each case holds the command, its arguments and a part of the message that must appear on the
  // error stream.
  const struct {
    bool restore;
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {false, {}, "no backup directory"},
      {false, {dir_, "--bogus"}, "unexpected --bogus"},
      {false, {dir_, "--data", root_.path(), "--company", "ABC"}, "two letters or digits"},
      {false, {root_.path() + "/SETS", "--data", root_.path()}, "must lie outside the data root"},
      {false, {dir_, "--data", root_.path(), "--company", "02"}, "cannot open COMPANY.D02"},
      {true, {dir_, "--data", root_.path()}, "no backup set in"},
  };
  // The last case needs dir_ to hold no set. That stands because the backups before it are all
  // refused; a case that succeeds would have to go after it or use another directory.
  for (const auto& c : cases) {
    Outcome r = command(c.restore, c.args);
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace desk::tools
