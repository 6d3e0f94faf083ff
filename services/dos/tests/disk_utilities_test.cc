// The formatter, the backup and the restore program on the memory Env: the
// argument syntax, a round trip that brings back the original bytes, every
// refused set, and crashes at every write and sync of a restore and a backup.
#include "services/dos/disk_utilities.h"

#include <gtest/gtest.h>

#include <map>

#include "services/dos/fault_env.h"
#include "services/dos/mem_env.h"

namespace desk::dos {
namespace {

// C: is /data: GLCOMP.D01 in the root, the ledger files in DATA. The
// diskette A: is /data/DRIVES/A.
const std::map<std::string, std::string> kOriginal = {
    {"/data/GLCOMP.D01", "company file copy"},
    {"/data/DATA/GLMST000.D01", std::string(3000, 'M') + "chart"},
    {"/data/DATA/GLTRN000.D01", "transactions"},
    {"/data/DATA/GLBGT.D01", "budget"},
};

// The members are public and the helpers static so that the crash tests at the end, which are
// plain TESTs without this fixture, can call build(), back_up_ledger() and content() on a MemEnv
// of their own.
class DiskUtilitiesTest : public ::testing::Test {
 public:
  void SetUp() override { build(mem_); }

  // Parents come first: /data must be there before /data/DATA, and both before the files. An
  // ASSERT leaves only the function it stands in, so after a failure here the caller still goes
  // on.
  static void build(MemEnv& mem) {
    ASSERT_TRUE(mem.make_directory("/data").ok());
    ASSERT_TRUE(mem.make_directory("/data/DATA").ok());
    for (const auto& [path, bytes] : kOriginal) ASSERT_TRUE(mem.write_all(path, bytes).ok());
  }
  static std::string content(MemEnv& mem, const std::string& host) {
    std::string s;
    return mem.read_all(host, &s) ? s : "<none>";
  }
  std::string content(const std::string& host) { return content(mem_, host); }

  // The set a module backup makes: the company copy, then a pattern with /A.
  static void back_up_ledger(DiskUtilities& u) {
    // Without /A this backup starts a new set holding just the company file; the next one adds to
    // it with /A. Swapped, the /A call would find no set to add to on a fresh diskette and fail.
    UtilityResult r = u.backup("C:\\GLCOMP.D01 A:");
    ASSERT_TRUE(r.ok()) << r.message;
    r = u.backup("C:\\DATA\\GL???000.D01 A:/A");
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.files, 2);
  }

  // Members are constructed in the order they are declared, and each of these is built from the
  // one before it, so the order must stay. SetUp() runs after that, so drives_ is made while /data
  // does not exist yet.
  MemEnv mem_;
  Drives drives_{mem_, "/data"};
  DiskUtilities utilities_{drives_};
};

// --- the formatter ------------------------------------------------------------

TEST_F(DiskUtilitiesTest, FormatterArgumentsAndOutcomes) {
  const struct {
    const char* args;
    int16_t rc;
    const char* recorded;  // the density record when done
    const char* why;
  } cases[] = {
      {"A:/4", kUtilityDone, "FORMAT A: /4\n", "choice 1: 360KB in a 1.2MB drive"},
      {"A:/N:9 /T:80", kUtilityDone, "FORMAT A: /N:9 /T:80\n", "choice 4: 720KB"},
      {"B:", kUtilityDone, "FORMAT B:\n", "choices 2, 3, 5: the drive alone"},
      {"a:", kUtilityDone, "FORMAT A:\n", "lower-case drive"},
      {"C:", kUtilityFailed, nullptr, "the data drive is refused"},
      {"A:/Q", kUtilityFailed, nullptr, "unknown option"},
      {"A:/N:X", kUtilityFailed, nullptr, "option without its number"},
      {"A:4", kUtilityFailed, nullptr, "garbage after the drive"},
      {"Q:", kUtilityFailed, nullptr, "a drive that does not exist"},
      {"", kUtilityFailed, nullptr, "no drive"},
  };
  // The cases share one drive state, so each successful format of A: has to replace the record of
  // the one before: "A:/4" leaves "FORMAT A: /4", and the next case must find its own text there
  // instead.
  for (const auto& c : cases) {
    UtilityResult r = utilities_.format(c.args);
    EXPECT_EQ(r.rc, c.rc) << c.why << ": " << r.message;
    if (c.recorded) {
      // The folder name is upper case even when the argument is not: "a:" gives "A" and so
      // /data/DRIVES/A. The empty argument does not get here, since its recorded is null.
      std::string drive(1, static_cast<char>(std::toupper(c.args[0])));
      EXPECT_EQ(content("/data/DRIVES/" + drive + "/" + kFormatRecord), c.recorded) << c.why;
    }
  }
  EXPECT_EQ(content("/data/GLCOMP.D01"), "company file copy");  // C: untouched
}

TEST_F(DiskUtilitiesTest, FormatterEmptiesTheDiskette) {
  back_up_ledger(utilities_);
  // Proves that the diskette held something, so the empty listing below is the formatter's doing.
  ASSERT_TRUE(mem_.exists("/data/DRIVES/A/DATA/GLMST000.D01"));
  ASSERT_TRUE(utilities_.format("A:").ok());
  std::vector<DirEntry> left;
  // The formatter leaves its density record in this same folder, so the listing comes out empty
  // only as long as that record is not shown as a DOS file.
  ASSERT_TRUE(drives_.list("A:\\*.*", &left).ok());
  EXPECT_TRUE(left.empty());
  EXPECT_EQ(utilities_.restore("A: C:\\*.* /S").rc, kUtilityFailed);  // no set any more
}

TEST_F(DiskUtilitiesTest, DataDriveIsTheRootItsAncestorsAndWhatLiesInside) {
  ASSERT_TRUE(mem_.make_directory("/other").ok());
  ASSERT_TRUE(drives_.map_drive('D', "/data/DATA").ok());
  // The root of the host holds /data, so emptying this drive would take the data with it. An
  // ancestor is therefore refused just like a folder inside the data root.
  ASSERT_TRUE(drives_.map_drive('E', "/").ok());
  ASSERT_TRUE(drives_.map_drive('F', "/other").ok());
  ASSERT_TRUE(drives_.map_drive('G', "/data").ok());
  EXPECT_TRUE(utilities_.is_data_drive('C'));
  EXPECT_TRUE(utilities_.is_data_drive('D'));  // inside
  EXPECT_TRUE(utilities_.is_data_drive('E'));  // holds it
  EXPECT_TRUE(utilities_.is_data_drive('G'));  // the same folder
  EXPECT_FALSE(utilities_.is_data_drive('F'));
  EXPECT_FALSE(utilities_.is_data_drive('A'));  // the diskette folders below the root
  EXPECT_FALSE(utilities_.is_data_drive('B'));
  // D: is /data/DATA under another letter, so a format let through would empty the ledger folder;
  // the budget file read back below shows that it did not. A backup to G: would likewise write its
  // set into the data root itself.
  EXPECT_EQ(utilities_.format("D:").rc, kUtilityFailed);
  EXPECT_EQ(utilities_.backup("C:\\GLCOMP.D01 G:").rc, kUtilityFailed);
  EXPECT_EQ(content("/data/DATA/GLBGT.D01"), "budget");
}

// --- backup and restore ---------------------------------------------------------

TEST_F(DiskUtilitiesTest, BackupSetHoldsRelativePathsSizesAndChecksums) {
  back_up_ledger(utilities_);
  BackupSet set;
  ASSERT_TRUE(read_backup_set(drives_, 'A', &set).ok());
  // The entries stand in the order they were backed up: the company file of the first call, then
  // the two matches of the /A call. The index checks below depend on this.
  ASSERT_EQ(set.entries.size(), 3u);
  EXPECT_EQ(set.entries[0].path, "GLCOMP.D01");
  EXPECT_EQ(set.entries[1].path, "DATA\\GLMST000.D01");
  // 3000 bytes of 'M' and the 5 of "chart".
  EXPECT_EQ(set.entries[1].size, 3005u);
  EXPECT_EQ(set.entries[1].sha256, sha256_hex(kOriginal.at("/data/DATA/GLMST000.D01")));
  EXPECT_EQ(set.entries[2].path, "DATA\\GLTRN000.D01");
  // The copy keeps its relative path on the diskette, so DATA\GLTRN000.D01 of the set lies in a
  // DATA folder below the folder of A:.
  EXPECT_EQ(content("/data/DRIVES/A/DATA/GLTRN000.D01"), "transactions");
  // No host path anywhere in the control file.
  EXPECT_EQ(content("/data/DRIVES/A/BACKUP.SET").find("/data"), std::string::npos);
}

TEST_F(DiskUtilitiesTest, RestoreBringsBackTheOriginalBytesOfDamagedFiles) {
  back_up_ledger(utilities_);
  ASSERT_TRUE(mem_.remove("/data/GLCOMP.D01").ok());                   // deleted
  ASSERT_TRUE(mem_.write_all("/data/DATA/GLMST000.D01", "MMM").ok());  // truncated
  ASSERT_TRUE(mem_.write_all("/data/DATA/GLTRN000.D01", "transactionX").ok());  // changed
  ASSERT_TRUE(mem_.remove("/data/DATA/GLBGT.D01").ok());  // not in the set: stays away

  UtilityResult r = utilities_.restore("A: C:\\*.* /S");
  ASSERT_TRUE(r.ok()) << r.message;
  // Three files are in the set; the missing budget file is neither counted nor brought back,
  // because a restore knows only what the set lists.
  EXPECT_EQ(r.files, 3);
  for (const auto& [path, bytes] : kOriginal) {
    if (path == "/data/DATA/GLBGT.D01") continue;
    EXPECT_EQ(content(path), bytes) << path;
  }
  EXPECT_FALSE(mem_.exists("/data/DATA/GLBGT.D01"));
}

TEST_F(DiskUtilitiesTest, RestoreRecreatesMissingDirectoriesAndHonoursTheTarget) {
  back_up_ledger(utilities_);
  // DATA is emptied file by file and then removed itself, including GLBGT.D01, which the set does
  // not hold. The restore must therefore make the directory again before it can put a file there.
  ASSERT_TRUE(mem_.remove("/data/DATA/GLMST000.D01").ok());
  ASSERT_TRUE(mem_.remove("/data/DATA/GLTRN000.D01").ok());
  ASSERT_TRUE(mem_.remove("/data/DATA/GLBGT.D01").ok());
  ASSERT_TRUE(mem_.remove("/data/DATA").ok());
  ASSERT_TRUE(mem_.remove("/data/GLCOMP.D01").ok());

  // Without /S only the root's files come back.
  UtilityResult r = utilities_.restore("A: C:\\*.*");
  ASSERT_TRUE(r.ok()) << r.message;
  // Only GLCOMP.D01 lies in the root of the set. The check after this one shows that the files
  // left out do not even cause their directory to be made.
  EXPECT_EQ(r.files, 1);
  EXPECT_FALSE(mem_.exists("/data/DATA"));
  // A directory and a name pattern.
  r = utilities_.restore("A: C:\\DATA\\*.*");
  ASSERT_TRUE(r.ok()) << r.message;
  // The target selects the two entries below DATA and needs no /S for them, since the directory is
  // named outright.
  EXPECT_EQ(r.files, 2);
  EXPECT_EQ(content("/data/DATA/GLTRN000.D01"), "transactions");
  EXPECT_EQ(utilities_.restore("A: C:\\DATA\\*.XYZ").rc, kUtilityFailed);  // nothing matches
}

TEST_F(DiskUtilitiesTest, NewSetReplacesTheOldOneAndAppendNeedsASet) {
  // The diskette is still blank here. /A does not quietly start a new set, so a caller must make
  // its first backup without it.
  UtilityResult r = utilities_.backup("C:\\DATA\\GLBGT.D01 A:/A");
  EXPECT_EQ(r.rc, kUtilityFailed);  // no set to add to
  back_up_ledger(utilities_);
  // Without /A the set of three files is dropped and a set of one takes its place, which is what
  // the entry count of 1 below shows.
  ASSERT_TRUE(utilities_.backup("C:\\DATA\\GLBGT.D01 A:").ok());
  BackupSet set;
  ASSERT_TRUE(read_backup_set(drives_, 'A', &set).ok());
  ASSERT_EQ(set.entries.size(), 1u);
  EXPECT_EQ(set.entries[0].path, "DATA\\GLBGT.D01");
  EXPECT_FALSE(mem_.exists("/data/DRIVES/A/GLCOMP.D01"));  // the old set's files are gone
  // Appending the same file again replaces its entry.
  ASSERT_TRUE(mem_.write_all("/data/DATA/GLBGT.D01", "budget 2").ok());
  ASSERT_TRUE(utilities_.backup("C:\\DATA\\GLBGT.D01 A:/A").ok());
  ASSERT_TRUE(read_backup_set(drives_, 'A', &set).ok());
  // The path is the key of an entry: the second backup of GLBGT.D01 updates the entry instead of
  // adding another, and the size becomes the 8 bytes of "budget 2" in place of 6.
  ASSERT_EQ(set.entries.size(), 1u);
  EXPECT_EQ(set.entries[0].size, 8u);
}

TEST_F(DiskUtilitiesTest, BackupArgumentErrors) {
  // C:\DATA\*.D01 matches three files of the fixture, so the cases that use it have a good source
  // and fail because of their target or option.
  const struct {
    const char* args;
    const char* why;
  } cases[] = {
      {"C:\\DATA\\*.D01", "no target drive"},
      {"C:\\DATA\\*.D01 A:/X", "unknown option"},
      {"C:\\DATA\\*.XYZ A:", "no file matches"},
      {"C:\\NOWHERE\\*.* A:", "no such directory"},
      {"C:\\DATA\\*.D01 Q:", "no such drive"},
      {"C:\\DATA\\*.D01 C:", "onto the data drive"},
      {"A:\\*.* A:/A", "a drive onto itself"},
  };
  for (const auto& c : cases) EXPECT_EQ(utilities_.backup(c.args).rc, kUtilityFailed) << c.why;
}

TEST_F(DiskUtilitiesTest, FileWithASideFileIsSettledOrRefused) {
  ASSERT_TRUE(mem_.write_all("/data/DATA/GLMST000.D01-wal", "frames").ok());
  // utilities_ was built without a settle callback, so nothing can deal with the -wal file beside
  // GLMST000.D01 and the backup is refused rather than copying a file whose latest changes may lie
  // elsewhere.
  EXPECT_EQ(utilities_.backup("C:\\DATA\\GL???000.D01 A:").rc, kUtilityFailed);

  std::vector<std::string> settled;
  // The callback gets the DOS path of the data file, not that of its side file, and the backup
  // goes on once the side file is gone.
  DiskUtilities settling(drives_, [&](const std::string& dos) {
    settled.push_back(dos);
    (void)mem_.remove("/data/DATA/GLMST000.D01-wal");  // what recovery does
  });
  UtilityResult r = settling.backup("C:\\DATA\\GL???000.D01 A:");
  ASSERT_TRUE(r.ok()) << r.message;
  // GLTRN000.D01 matches the pattern too but has no side file, so the callback runs once, for
  // GLMST000.D01 alone.
  ASSERT_EQ(settled.size(), 1u);
  EXPECT_EQ(settled[0], "C:\\DATA\\GLMST000.D01");
}

TEST_F(DiskUtilitiesTest, RestoreRefusesAFileInUseSettlesALeftoverAndClearsTemporaries) {
  back_up_ledger(utilities_);
  // These bytes differ from the copy in the set, so the check after the refusal can tell an
  // untouched file from a restored one.
  ASSERT_TRUE(mem_.write_all("/data/DATA/GLMST000.D01", "later").ok());
  ASSERT_TRUE(mem_.write_all("/data/DATA/GLMST000.D01-wal", "frames").ok());
  UtilityResult r = utilities_.restore("A: C:\\*.* /S");
  EXPECT_EQ(r.rc, kUtilityFailed);
  EXPECT_EQ(r.message, "FILE IN USE - C:\\DATA\\GLMST000.D01 - NOTHING RESTORED");
  EXPECT_EQ(content("/data/DATA/GLMST000.D01"), "later");

  // A leftover the record-file service recovers (settle) is no obstacle.
  ASSERT_TRUE(mem_.write_all("/data/DATA/~RST0.$$$", "left by a crash").ok());
  // With a callback that clears the side file, the very restore refused above goes through. It
  // also has to remove the stale ~RST0.$$$ that was put into DATA.
  DiskUtilities settling(drives_, [&](const std::string&) {
    (void)mem_.remove("/data/DATA/GLMST000.D01-wal");
  });
  ASSERT_TRUE(settling.restore("A: C:\\*.* /S").ok());
  EXPECT_EQ(content("/data/DATA/GLMST000.D01"), kOriginal.at("/data/DATA/GLMST000.D01"));
  EXPECT_FALSE(mem_.exists("/data/DATA/~RST0.$$$"));
}

// Every kind of damage refuses the whole set and changes nothing.
TEST_F(DiskUtilitiesTest, DamagedSetIsRefusedWholeAndNothingChanges) {
  back_up_ledger(utilities_);
  // The data as it is now differs from the set, so a partial restore shows.
  std::map<std::string, std::string> now;
  for (const auto& [path, bytes] : kOriginal) {
    ASSERT_TRUE(mem_.write_all(path, bytes + " later").ok());
    now[path] = bytes + " later";
  }
  const std::string set_dir = "/data/DRIVES/A/";
  // The set as it was made, kept so that each case can start from a whole one.
  std::map<std::string, std::string> set_files;
  for (const char* f : {"GLCOMP.D01", "DATA/GLMST000.D01", "DATA/GLTRN000.D01", "BACKUP.SET"})
    set_files[f] = content(set_dir + f);

  enum Damage { kFlip, kDelete, kTruncate, kGrow };
  const struct {
    const char* file;  // below the set folder
    Damage damage;
    const char* why;
  } cases[] = {
      {"DATA/GLTRN000.D01", kFlip, "one flipped byte in the last file"},
      {"GLCOMP.D01", kFlip, "one flipped byte in the first file"},
      {"DATA/GLMST000.D01", kDelete, "a file missing"},
      {"DATA/GLMST000.D01", kTruncate, "a file cut short"},
      {"GLCOMP.D01", kGrow, "a file with bytes added"},
      {"BACKUP.SET", kFlip, "one flipped byte in the control file"},
      {"BACKUP.SET", kDelete, "no control file"},
  };
  for (const auto& c : cases) {
    // Undoes the damage of the case before, a deleted file included. Otherwise a later case could
    // be refused for an earlier case's damage and prove nothing of its own.
    for (const auto& [f, bytes] : set_files) ASSERT_TRUE(mem_.write_all(set_dir + f, bytes).ok());
    std::string path = set_dir + c.file;
    std::string bytes = set_files[c.file];
    switch (c.damage) {
      // Flipping the lowest bit of the middle byte keeps the length, so a size check cannot notice
      // it; for a data file it takes the checksum.
      case kFlip: bytes[bytes.size() / 2] ^= 0x01; ASSERT_TRUE(mem_.write_all(path, bytes).ok()); break;
      case kDelete: ASSERT_TRUE(mem_.remove(path).ok()); break;
      case kTruncate: ASSERT_TRUE(mem_.write_all(path, bytes.substr(0, 10)).ok()); break;
      case kGrow: ASSERT_TRUE(mem_.write_all(path, bytes + "x").ok()); break;
    }
    UtilityResult r = utilities_.restore("A: C:\\*.* /S");
    EXPECT_EQ(r.rc, kUtilityFailed) << c.why;
    EXPECT_FALSE(r.message.empty()) << c.why;
    // The first case damages the last file of the set while the two before it are good. A restore
    // that verified and replaced file by file would already have changed those two, so the whole
    // set must be checked before the first replacement.
    for (const auto& [p, b] : now) EXPECT_EQ(content(p), b) << c.why << ": " << p;
  }
}

// The cases run against a good set on A:, so they fail because of the arguments, not the set.
TEST_F(DiskUtilitiesTest, RestoreArgumentErrors) {
  back_up_ledger(utilities_);
  const struct {
    const char* args;
    const char* why;
  } cases[] = {
      {"A:", "no target"},
      {"A: C:\\*.* /X", "unknown option"},
      {"Q: C:\\*.*", "no such source drive"},
      {"A: A:\\*.*", "onto the set's own drive"},
      {"A: C:\\NOWHERE\\*.*", "no file of the set below the target"},
      {"B: C:\\*.* /S", "a drive without a set"},
  };
  for (const auto& c : cases) EXPECT_EQ(utilities_.restore(c.args).rc, kUtilityFailed) << c.why;
}

// --- crashes ------------------------------------------------------------------

// A restore stopped dead at its n-th write or sync, then a power loss that
// drops everything not yet durable: every data file is whole, old or new;
// a restore run again afterwards brings back the whole set.
TEST(DiskUtilitiesCrashTest, KillDuringRestoreLeavesEveryFileOldOrNew) {
  const std::string later = " later";
  // The set is made first and the data files are changed afterwards, so old and restored bytes
  // differ by " later" and each file shows which state it is in.
  auto prepare = [&](MemEnv& mem) {
    DiskUtilitiesTest::build(mem);
    Drives drives(mem, "/data");
    DiskUtilities u(drives);
    DiskUtilitiesTest::back_up_ledger(u);
    for (const auto& [path, bytes] : kOriginal) ASSERT_TRUE(mem.write_all(path, bytes + later).ok());
  };
  // How many writes and syncs a whole restore makes.
  uint64_t calls = 0;
  {
    MemEnv mem;
    prepare(mem);
    FaultEnv fault(&mem);
    Drives drives(fault, "/data");
    ASSERT_TRUE(DiskUtilities(drives).restore("A: C:\\*.* /S").ok());
    // A trial run without faults counts the calls, and the loop below stops at each of them in
    // turn. The preparation went straight to mem, so it is not part of the count.
    calls = fault.counts().writes + fault.counts().syncs;
  }
  // Guards against a loop that tests next to nothing: three files at one write and one sync each
  // would already make 6.
  ASSERT_GT(calls, 6u);
  for (uint64_t n = 1; n <= calls; ++n) {
    MemEnv mem;
    prepare(mem);
    FaultEnv fault(&mem);
    // The prepared files were written underneath the fault layer. Declaring them durable makes
    // this state the one that the later power loss falls back to.
    fault.mark_all_synced();
    {
      // The inner scope ends the life of Drives before the power loss, so nothing it still holds
      // can act on the disk afterwards.
      Drives drives(fault, "/data");
      fault.stop_at(FaultEnv::Call::kAny, n, FaultEnv::StopMode::kFail);
      (void)DiskUtilities(drives).restore("A: C:\\*.* /S");
    }
    ASSERT_TRUE(fault.drop_unsynced().ok());
    for (const auto& [path, bytes] : kOriginal) {
      std::string got = DiskUtilitiesTest::content(mem, path);
      if (path == "/data/DATA/GLBGT.D01") {
        EXPECT_EQ(got, bytes + later) << "not in the set, crash at " << n;
      } else {
        EXPECT_TRUE(got == bytes || got == bytes + later) << path << " crash at " << n << ": " << got;
      }
    }
    // Works on mem directly, without the fault layer, as a program started after the power came
    // back would.
    Drives drives(mem, "/data");
    UtilityResult again = DiskUtilities(drives).restore("A: C:\\*.* /S");
    ASSERT_TRUE(again.ok()) << "crash at " << n << ": " << again.message;
    for (const auto& [path, bytes] : kOriginal) {
      if (path != "/data/DATA/GLBGT.D01") {
        EXPECT_EQ(DiskUtilitiesTest::content(mem, path), bytes);
      }
    }
    // The second restore must also clear the temporary files that the stopped one may have left in
    // DATA, or they would pile up with each crash.
    std::vector<DirEntry> temps;
    ASSERT_TRUE(drives.list("C:\\DATA\\~*.*", &temps).ok());
    EXPECT_TRUE(temps.empty()) << "crash at " << n;
  }
}

// A backup stopped at any point leaves a set that a restore either refuses
// or takes whole: never one that restores a mix.
TEST(DiskUtilitiesCrashTest, KillDuringBackupLeavesNoSetThatRestoresAMix) {
  auto prepare = [](MemEnv& mem) {
    DiskUtilitiesTest::build(mem);
    Drives drives(mem, "/data");
    DiskUtilities u(drives);
    DiskUtilitiesTest::back_up_ledger(u);  // an older set on the diskette
    ASSERT_TRUE(mem.write_all("/data/DATA/GLMST000.D01", "new chart").ok());
  };
  // The same two steps as back_up_ledger() but without assertions, because here a failure is
  // expected. The /A step runs only after a good first one, so it cannot add to a set that the
  // first step left unfinished.
  auto run = [](DiskUtilities& u) {
    if (u.backup("C:\\GLCOMP.D01 A:").ok()) (void)u.backup("C:\\DATA\\GL???000.D01 A:/A");
  };
  uint64_t calls = 0;
  {
    MemEnv mem;
    prepare(mem);
    FaultEnv fault(&mem);
    Drives drives(fault, "/data");
    DiskUtilities u(drives);
    run(u);
    calls = fault.counts().writes + fault.counts().syncs;
  }
  for (uint64_t n = 1; n <= calls; ++n) {
    MemEnv mem;
    prepare(mem);
    FaultEnv fault(&mem);
    fault.mark_all_synced();
    {
      Drives drives(fault, "/data");
      DiskUtilities u(drives);
      fault.stop_at(FaultEnv::Call::kAny, n, FaultEnv::StopMode::kFail);
      run(u);
    }
    ASSERT_TRUE(fault.drop_unsynced().ok());
    // Neither the older set nor the new one holds "scratch", so a match below can come only from
    // the restore and not from what was on C: before.
    ASSERT_TRUE(mem.write_all("/data/DATA/GLMST000.D01", "scratch").ok());
    Drives drives(mem, "/data");
    BackupSet set;
    // Having no readable set is an allowed outcome of a stopped backup, as is a refusal by the
    // restore below. Only a set that the restore accepts is examined further.
    if (!read_backup_set(drives, 'A', &set).ok()) continue;  // no set: nothing to restore
    UtilityResult r = DiskUtilities(drives).restore("A: C:\\*.* /S");
    if (!r.ok()) continue;  // refused whole
    // Taken: every file it restored is one the set's list vouches for.
    for (const SetEntry& e : set.entries) {
      // Turns the set's path into a host path: DATA\GLMST000.D01 becomes /data/DATA/GLMST000.D01.
      std::string host = "/data/" + e.path;
      for (char& c : host) if (c == '\\') c = '/';
      // The measure is the set's own checksum, not fixed bytes, because several sets are
      // legitimate here: the older one, the complete new one, or GLCOMP.D01 alone when the stop
      // came between the two steps.
      EXPECT_EQ(sha256_hex(DiskUtilitiesTest::content(mem, host)), e.sha256) << "crash at " << n;
    }
  }
}

}  // namespace
}  // namespace desk::dos
