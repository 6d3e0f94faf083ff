// Drives: DOS path translation and confinement, current directory, and the
// file operations, on the memory Env (and a real directory for links).
#include "services/dos/drives.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "services/dos/fault_env.h"
#include "services/dos/mem_env.h"
#include "services/dos/tests/temp_dir.h"

namespace desk::dos {
namespace {

// /data is C:. It holds COMPANY.D01, a lower-case directory "desk" with a
// lower-case file, GL\GLMST001.D01 and a link ESC pointing outside.
class DrivesTest : public ::testing::Test {
 protected:
  // A failed assertion in here keeps the test body from running, so the tests can count on the
  // whole tree being there.
  void SetUp() override {
    ASSERT_TRUE(mem_.make_directory("/data").ok());
    ASSERT_TRUE(mem_.make_directory("/data/desk").ok());
    ASSERT_TRUE(mem_.make_directory("/data/GL").ok());
    ASSERT_TRUE(mem_.make_directory("/etc").ok());
    ASSERT_TRUE(mem_.write_all("/data/COMPANY.D01", "company").ok());
    ASSERT_TRUE(mem_.write_all("/data/desk/armst001.d01", "customers").ok());
    ASSERT_TRUE(mem_.write_all("/data/GL/GLMST001.D01", "chart").ok());
    // This is the file an escape would reach: it lies beside /data, not in it, and tests read it
    // back to show that it was left alone.
    ASSERT_TRUE(mem_.write_all("/etc/passwd", "secret").ok());
    ASSERT_TRUE(mem_.add_link("/data/ESC", "/etc").ok());
  }
  // Reads by host path straight from mem_, past the translation under test, so a wrong translation
  // cannot hide itself by being applied twice.
  std::string content(const std::string& host) {
    std::string s;
    return mem_.read_all(host, &s) ? s : "<none>";
  }

  // drives_ is built from mem_, and members are constructed in the order of declaration, so mem_
  // must stay first.
  MemEnv mem_;
  Drives drives_{mem_, "/data"};
};

// The two paths are compared only when success is expected and reported; the refused cases carry
// "" there as filler.
struct PathCase {
  const char* input;
  IoStatus::Code code;
  const char* dos;   // canonical DOS path when ok
  const char* host;  // host path when ok
};

const PathCase kPathCases[] = {
    {"COMPANY.D01", IoStatus::kOk, "C:\\COMPANY.D01", "/data/COMPANY.D01"},
    {"c:\\company.d01", IoStatus::kOk, "C:\\COMPANY.D01", "/data/COMPANY.D01"},
    {"C:", IoStatus::kOk, "C:\\", "/data"},
    {"\\", IoStatus::kOk, "C:\\", "/data"},
    // Existing host entries are found in their own case; new names are upper.
    {"C:/DESK/ARMST001.D01", IoStatus::kOk, "C:\\DESK\\ARMST001.D01", "/data/desk/armst001.d01"},
    {"\\desk\\new.d01", IoStatus::kOk, "C:\\DESK\\NEW.D01", "/data/desk/NEW.D01"},
    {"newdir\\x.d", IoStatus::kOk, "C:\\NEWDIR\\X.D", "/data/NEWDIR/X.D"},
    {"C:\\\\DESK\\\\", IoStatus::kOk, "C:\\DESK", "/data/desk"},
    {"SCR.$$$", IoStatus::kOk, "C:\\SCR.$$$", "/data/SCR.$$$"},
    // "." and ".." inside the drive.
    {".\\.\\COMPANY.D01", IoStatus::kOk, "C:\\COMPANY.D01", "/data/COMPANY.D01"},
    {"DESK\\..\\GL\\GLMST001.D01", IoStatus::kOk, "C:\\GL\\GLMST001.D01", "/data/GL/GLMST001.D01"},
    // Diskette drives live under the data root.
    {"A:X.D", IoStatus::kOk, "A:\\X.D", "/data/DRIVES/A/X.D"},
    {"b:\\", IoStatus::kOk, "B:\\", "/data/DRIVES/B"},
    // Escapes.
    {"..\\ETC\\PASSWD", IoStatus::kOutside, "", ""},
    {"DESK\\..\\..\\etc\\passwd", IoStatus::kOutside, "", ""},
    {"A:..\\..\\COMPANY.D01", IoStatus::kOutside, "", ""},
    {"/etc/passwd", IoStatus::kOutside, "", ""},
    {"/data/COMPANY.D01", IoStatus::kOutside, "", ""},
    {"ESC\\PASSWD", IoStatus::kOutside, "", ""},
    {"esc", IoStatus::kOutside, "", ""},
    // Drives and names.
    {"Q:X.D", IoStatus::kBadDrive, "", ""},
    {"1:X.D", IoStatus::kBadDrive, "", ""},
    {"AB*.D01", IoStatus::kBadName, "", ""},
    {"A?.D01", IoStatus::kBadName, "", ""},
    {"FILE NAME.D", IoStatus::kBadName, "", ""},
    {"A<B", IoStatus::kBadName, "", ""},
    {"C:\\X:Y", IoStatus::kBadName, "", ""},
    {"...", IoStatus::kBadName, "", ""},
    {"", IoStatus::kBadName, "", ""},
};

TEST_F(DrivesTest, PathTranslationTable) {
  for (const PathCase& c : kPathCases) {
    // A fresh result for each case, so a path left over from the one before cannot pass for this
    // one's.
    DosPath p;
    IoStatus st = drives_.resolve(c.input, &p);
    EXPECT_EQ(st.code, c.code) << "'" << c.input << "': " << st.message;
    // Both conditions are needed: when a case that should be refused succeeds, the code check
    // above has already failed and the filler paths would only add noise.
    if (st.ok() && c.code == IoStatus::kOk) {
      EXPECT_EQ(p.dos, c.dos) << c.input;
      EXPECT_EQ(p.host, c.host) << c.input;
    }
    if (!st.ok()) {
      EXPECT_FALSE(st.message.empty()) << c.input;
    }
  }
  // Nothing outside the data root was touched or created.
  EXPECT_EQ(content("/etc/passwd"), "secret");
}

TEST_F(DrivesTest, DisketteFoldersAreMadeOnDemand) {
  // Building Drives makes no diskette folder; the first change to A: does. B: is not used in this
  // test, so its folder must still be missing at the end.
  EXPECT_FALSE(mem_.exists("/data/DRIVES/A"));
  ASSERT_TRUE(drives_.directory_change("A:").ok());
  EXPECT_TRUE(mem_.is_directory("/data/DRIVES/A"));
  EXPECT_EQ(drives_.current_directory(), "A:\\");
  EXPECT_FALSE(mem_.exists("/data/DRIVES/B"));
}

TEST_F(DrivesTest, CurrentDirectoryPerDrive) {
  EXPECT_EQ(drives_.current_directory(), "C:\\");
  ASSERT_TRUE(drives_.directory_change("desk").ok());
  EXPECT_EQ(drives_.current_directory(), "C:\\DESK");
  DosPath p;
  // A name without a leading separator starts from C:\DESK. The host path shows the directory in
  // its own lower case although the DOS path is upper case.
  ASSERT_TRUE(drives_.resolve("ARMST001.D01", &p).ok());
  EXPECT_EQ(p.host, "/data/desk/armst001.d01");
  ASSERT_TRUE(drives_.resolve("..\\COMPANY.D01", &p).ok());
  EXPECT_EQ(p.host, "/data/COMPANY.D01");
  // From C:\DESK the first ".." reaches the root, where the line before finds COMPANY.D01; the
  // second would leave the drive.
  EXPECT_EQ(drives_.resolve("..\\..\\COMPANY.D01", &p).code, IoStatus::kOutside);

  // Changing drive keeps C:'s directory for "C:NAME".
  ASSERT_TRUE(drives_.directory_change("A:").ok());
  EXPECT_EQ(drives_.current_directory(), "A:\\");
  // There is no separator after "C:", so the name is relative to the directory C: remembers, not
  // to the one of the current drive A:.
  ASSERT_TRUE(drives_.resolve("C:ARMST001.D01", &p).ok());
  EXPECT_EQ(p.dos, "C:\\DESK\\ARMST001.D01");

  // Failures change nothing.
  EXPECT_EQ(drives_.directory_change("Z:").code, IoStatus::kBadDrive);
  EXPECT_EQ(drives_.directory_change("C:\\NOPE").code, IoStatus::kNotFound);
  // A file is no directory to change to, and the answer is the same as for a name that does not
  // exist.
  EXPECT_EQ(drives_.directory_change("C:\\COMPANY.D01").code, IoStatus::kNotFound);
  EXPECT_EQ(drives_.directory_change("C:\\ESC").code, IoStatus::kOutside);
  // After the four refused changes both the drive and its directory are still what they were.
  EXPECT_EQ(drives_.current_directory(), "A:\\");

  // A path with a drive letter changes the current drive and that drive's directory in one step.
  ASSERT_TRUE(drives_.directory_change("C:\\").ok());
  EXPECT_EQ(drives_.current_directory(), "C:\\");
}

TEST_F(DrivesTest, MappedDrives) {
  EXPECT_EQ(drives_.directory_change("D:").code, IoStatus::kBadDrive);
  ASSERT_TRUE(mem_.make_directory("/data2").ok());
  // The letter may be lower case and the folder may end in a slash: X.D must come out as
  // /data2/X.D, without a doubled separator.
  ASSERT_TRUE(drives_.map_drive('d', "/data2/").ok());
  ASSERT_TRUE(drives_.directory_change("D:").ok());
  DosPath p;
  ASSERT_TRUE(drives_.resolve("X.D", &p).ok());
  EXPECT_EQ(p.host, "/data2/X.D");
  EXPECT_EQ(drives_.map_drive('1', "/x").code, IoStatus::kBadDrive);
  // A mapped drive whose folder is missing does not exist.
  ASSERT_TRUE(drives_.map_drive('E', "/missing").ok());
  // The mapping itself succeeded although the folder is missing. The folder is looked at when the
  // drive is used, so this is where the error shows.
  EXPECT_EQ(drives_.directory_change("E:").code, IoStatus::kBadDrive);
}

TEST_F(DrivesTest, ExistsDeleteRename) {
  EXPECT_TRUE(drives_.exists("company.d01"));
  EXPECT_TRUE(drives_.exists("C:\\DESK\\ARMST001.D01"));
  EXPECT_FALSE(drives_.exists("NOFILE.D01"));
  EXPECT_FALSE(drives_.exists("ESC\\PASSWD"));  // escapes never "exist"
  EXPECT_TRUE(drives_.is_directory("DESK"));

  // A rename does not replace an existing target; the caller has to delete it first.
  EXPECT_EQ(drives_.file_rename("COMPANY.D01", "DESK\\ARMST001.D01").code, IoStatus::kExists);
  // A rename stays within one drive. Moving to another one takes a file_copy and then a
  // file_delete.
  EXPECT_EQ(drives_.file_rename("COMPANY.D01", "A:COMPANY.D01").code, IoStatus::kInvalid);
  EXPECT_EQ(drives_.file_rename("NOFILE", "X").code, IoStatus::kNotFound);
  ASSERT_TRUE(drives_.file_rename("desk\\armst001.d01", "DESK\\ARMST002.D01").ok());
  // The new name is written in upper case, while the directory keeps the lower case it has on the
  // host.
  EXPECT_EQ(content("/data/desk/ARMST002.D01"), "customers");
  // The two refused renames of this file must have left it in place.
  EXPECT_EQ(content("/data/COMPANY.D01"), "company");

  // Directories go through remove_directory(); file_delete() turns them down.
  EXPECT_EQ(drives_.file_delete("DESK").code, IoStatus::kInvalid);
  EXPECT_EQ(drives_.file_delete("NOFILE.D01").code, IoStatus::kNotFound);
  EXPECT_EQ(drives_.file_delete("ESC\\PASSWD").code, IoStatus::kOutside);
  ASSERT_TRUE(drives_.file_delete("DESK\\ARMST002.D01").ok());
  EXPECT_FALSE(mem_.exists("/data/desk/ARMST002.D01"));
  EXPECT_EQ(content("/etc/passwd"), "secret");
}

TEST_F(DrivesTest, Directories) {
  ASSERT_TRUE(drives_.make_directory("C:\\BACKUP").ok());
  EXPECT_TRUE(mem_.is_directory("/data/BACKUP"));
  // The lookup ignores case, so "backup" finds the BACKUP made above and no second directory
  // appears beside it.
  EXPECT_EQ(drives_.make_directory("backup").code, IoStatus::kExists);
  // Only the last component is made; a missing parent is an error.
  EXPECT_EQ(drives_.make_directory("NO\\SUB").code, IoStatus::kNotFound);
  EXPECT_EQ(drives_.make_directory("..\\OUT").code, IoStatus::kOutside);
  ASSERT_TRUE(drives_.directory_change("BACKUP").ok());
  // Removing the current directory would leave relative names without a base, hence the change
  // back to the root before the removal that succeeds below.
  EXPECT_EQ(drives_.remove_directory("C:\\BACKUP").code, IoStatus::kDenied);  // current
  ASSERT_TRUE(drives_.directory_change("\\").ok());
  EXPECT_EQ(drives_.remove_directory("C:\\").code, IoStatus::kDenied);
  EXPECT_EQ(drives_.remove_directory("GL").code, IoStatus::kExists);  // not empty
  EXPECT_TRUE(drives_.remove_directory("BACKUP").ok());
  EXPECT_FALSE(mem_.exists("/data/BACKUP"));
}

TEST_F(DrivesTest, CopyIntoDirectoryReplacesAndRefusesItself) {
  ASSERT_TRUE(drives_.directory_change("A:").ok());
  // The target names a directory, so the copy keeps the source's name: COMPANY.D01 in the current
  // directory of A:.
  ASSERT_TRUE(drives_.file_copy("C:\\COMPANY.D01", "A:").ok());  // into A:'s directory
  EXPECT_EQ(content("/data/DRIVES/A/COMPANY.D01"), "company");
  ASSERT_TRUE(drives_.file_copy("C:\\COMPANY.D01", "C:\\GLCOMP.D01").ok());
  // Unlike file_rename(), a copy replaces an existing target.
  ASSERT_TRUE(drives_.file_copy("C:\\GL\\GLMST001.D01", "C:\\GLCOMP.D01").ok());  // replaces
  EXPECT_EQ(content("/data/GLCOMP.D01"), "chart");
  // Both spellings lead to the same host file, so the two must be compared after translation; the
  // names as typed differ.
  EXPECT_EQ(drives_.file_copy("C:\\COMPANY.D01", "C:\\company.d01").code, IoStatus::kInvalid);
  EXPECT_EQ(drives_.file_copy("C:\\NONE.D01", "A:").code, IoStatus::kNotFound);
  EXPECT_EQ(drives_.file_copy("C:\\DESK", "A:").code, IoStatus::kInvalid);
  EXPECT_EQ(drives_.file_copy("C:\\ESC\\PASSWD", "A:").code, IoStatus::kOutside);
  // The confinement covers the target as well as the source: this copy would otherwise create X in
  // /etc.
  EXPECT_EQ(drives_.file_copy("C:\\COMPANY.D01", "C:\\ESC\\X").code, IoStatus::kOutside);
  EXPECT_EQ(drives_.file_copy("C:\\COMPANY.D01", "C:\\NODIR\\X").code, IoStatus::kNotFound);
  std::vector<DirEntry> left;
  // A copy works through a temporary ~COPY name; neither the successful nor the refused copies
  // above may leave one in the root.
  ASSERT_TRUE(drives_.list("C:\\~COPY*.*", &left).ok());
  EXPECT_TRUE(left.empty());
}

TEST_F(DrivesTest, CopyOnAFullDiskLeavesTheOldTarget) {
  // Written through mem_ and not through the fault layer, so these bytes do not count against the
  // space set below.
  ASSERT_TRUE(mem_.write_all("/data/GLCOMP.D01", "old copy").ok());
  FaultEnv faulty(&mem_);
  Drives drives(faulty, "/data");
  // The source holds the 5 bytes of "chart", so with room for 3 the copy runs out of space
  // partway.
  faulty.set_space_budget(3);
  IoStatus st = drives.file_copy("GL\\GLMST001.D01", "GLCOMP.D01");
  EXPECT_EQ(st.code, IoStatus::kNoSpace);
  // This holds only if the new bytes go somewhere else until they are complete: writing over the
  // target directly would already have destroyed "old copy".
  EXPECT_EQ(content("/data/GLCOMP.D01"), "old copy");
  std::vector<std::string> names;
  // Asks the memory Env and not Drives, to see the names as they are on the host.
  ASSERT_TRUE(mem_.list_directory("/data", &names).ok());
  for (const std::string& n : names) EXPECT_EQ(n.find("~COPY"), std::string::npos) << n;
}

TEST_F(DrivesTest, CopyIsDurableOnceItReportsSuccess) {
  FaultEnv faulty(&mem_);
  Drives drives(faulty, "/data");
  ASSERT_TRUE(drives.file_copy("COMPANY.D01", "GLCOMP.D01").ok());
  // Drops whatever is not synced as soon as the copy has returned. file_copy() must therefore do
  // its syncing before it reports success and not leave it to a later call.
  ASSERT_TRUE(faulty.drop_unsynced().ok());
  EXPECT_EQ(content("/data/GLCOMP.D01"), "company");
}

TEST_F(DrivesTest, ListWithPatterns) {
  ASSERT_TRUE(mem_.write_all("/data/GL/GLTRN001.D01", "t").ok());
  ASSERT_TRUE(mem_.write_all("/data/GL/glbgt.d01", "b").ok());
  ASSERT_TRUE(mem_.write_all("/data/GL/GLMST001.D02", "other company").ok());
  // This name, the one with a space and the link below must stay out of the listings: the first
  // two are not valid DOS names, and the link leads outside the drive.
  ASSERT_TRUE(mem_.write_all("/data/GL/.hidden", "h").ok());
  ASSERT_TRUE(mem_.write_all("/data/GL/long name.txt", "l").ok());
  ASSERT_TRUE(mem_.make_directory("/data/GL/SUB").ok());
  ASSERT_TRUE(mem_.add_link("/data/GL/LINK.D01", "/etc/passwd").ok());

  // Joins the names in the order list() returned them, so the comparisons check the sorting as
  // well; "/" marks a directory. It uses EXPECT because ASSERT cannot be used in a function that
  // returns a value.
  auto names = [&](const std::string& pattern) {
    std::vector<DirEntry> entries;
    IoStatus st = drives_.list(pattern, &entries);
    EXPECT_TRUE(st.ok()) << pattern << ": " << st.message;
    std::string s;
    for (const DirEntry& e : entries) s += (s.empty() ? "" : " ") + e.name + (e.is_directory ? "/" : "");
    return s;
  };
  EXPECT_EQ(names("C:\\GL\\*.D01"), "GLBGT.D01 GLMST001.D01 GLTRN001.D01");
  EXPECT_EQ(names("C:\\GL\\GL???001.D01"), "GLMST001.D01 GLTRN001.D01");
  // Both sides are compared without regard to case: the two "?" take "BG" of glbgt.d01, which is
  // listed as GLBGT.D01.
  EXPECT_EQ(names("c:/gl/gl??t.d01"), "GLBGT.D01");
  EXPECT_EQ(names("C:\\GL"), "GLBGT.D01 GLMST001.D01 GLMST001.D02 GLTRN001.D01 SUB/");
  // A "?" at the end of the name or extension may also stand for nothing, so GLBGT with its five
  // characters matches, and so does SUB, which has no extension at all.
  EXPECT_EQ(names("C:\\GL\\????????.???"), "GLBGT.D01 GLMST001.D01 GLMST001.D02 GLTRN001.D01 SUB/");
  EXPECT_EQ(names("C:\\GL\\GLMST001.D02"), "GLMST001.D02");
  // No match is a success with an empty list; only a missing directory, as further down, is an
  // error.
  EXPECT_EQ(names("C:\\GL\\NONE.D01"), "");
  ASSERT_TRUE(drives_.directory_change("GL").ok());
  EXPECT_EQ(names("GLM*.*"), "GLMST001.D01 GLMST001.D02");
  // An empty pattern lists the current directory, whereas resolve() refuses an empty path.
  EXPECT_EQ(names(""), "GLBGT.D01 GLMST001.D01 GLMST001.D02 GLTRN001.D01 SUB/");

  std::vector<DirEntry> entries;
  ASSERT_TRUE(drives_.list("GLMST001.D02", &entries).ok());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].size, 13u);
  // Wildcards are accepted in the last component only.
  EXPECT_EQ(drives_.list("C:\\G*\\*.*", &entries).code, IoStatus::kBadName);
  EXPECT_EQ(drives_.list("C:\\NONE\\*.*", &entries).code, IoStatus::kNotFound);
  EXPECT_EQ(drives_.list("C:\\ESC\\*.*", &entries).code, IoStatus::kOutside);
  // The current directory is C:\GL by now, so the first ".." reaches the root and the second
  // leaves the drive.
  EXPECT_EQ(drives_.list("..\\..\\*.*", &entries).code, IoStatus::kOutside);
}

// DRIVES and DRIVES\A lie below the data root: a link there is refused like
// any other, before anything is made through it, whether the diskette drive
// is named as a drive or reached from C:.
TEST_F(DrivesTest, DisketteFolderThatIsALinkIsRefused) {
  ASSERT_TRUE(mem_.add_link("/data/DRIVES", "/etc").ok());
  DosPath p;
  EXPECT_EQ(drives_.resolve("A:PASSWD", &p).code, IoStatus::kOutside);
  EXPECT_EQ(drives_.directory_change("A:").code, IoStatus::kOutside);
  EXPECT_EQ(drives_.file_copy("COMPANY.D01", "A:").code, IoStatus::kOutside);
  // The refused change to A: must not have switched drives halfway.
  EXPECT_EQ(drives_.current_directory(), "C:\\");

  MemEnv mem;
  ASSERT_TRUE(mem.make_directory("/data").ok());
  ASSERT_TRUE(mem.make_directory("/data/DRIVES").ok());
  ASSERT_TRUE(mem.make_directory("/etc").ok());
  // Here DRIVES is a real directory and only B below it is a link, so the check has to look at
  // each component and not just at the first. A: beside it stays usable.
  ASSERT_TRUE(mem.add_link("/data/DRIVES/B", "/etc").ok());
  Drives drives(mem, "/data");
  EXPECT_EQ(drives.resolve("B:\\X.D", &p).code, IoStatus::kOutside);
  EXPECT_TRUE(drives.resolve("A:\\X.D", &p).ok());  // A: is a real folder
}

// Two host entries that differ only in case: lookups use the first in byte
// order, and the listing shows that one (its size) and nothing else; when
// that one is a link, the name is neither listed nor reachable.
TEST_F(DrivesTest, EntriesDifferingOnlyInCaseListAsTheOneALookupUses) {
  // 'G' (0x47) comes before 'g' (0x67) in byte order, so Glbgt.d01 is the entry that counts and
  // its 5 bytes are the size expected below.
  ASSERT_TRUE(mem_.write_all("/data/GL/Glbgt.d01", "first").ok());
  ASSERT_TRUE(mem_.write_all("/data/GL/glbgt.d01", "second entry").ok());
  // Here the first in byte order is the link. The lookup must not fall through to the regular file
  // behind it, so GLTRN.D01 is missing from the listing and refused by resolve().
  ASSERT_TRUE(mem_.add_link("/data/GL/Gltrn.d01", "/etc/passwd").ok());
  ASSERT_TRUE(mem_.write_all("/data/GL/gltrn.d01", "hidden behind the link").ok());
  for (int round = 0; round < 2; ++round) {  // the same answer every time
    std::vector<DirEntry> entries;
    ASSERT_TRUE(drives_.list("C:\\GL\\GL*.D01", &entries).ok());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "GLBGT.D01");
    EXPECT_EQ(entries[0].size, 5u);
    EXPECT_EQ(entries[1].name, "GLMST001.D01");
  }
  DosPath p;
  ASSERT_TRUE(drives_.resolve("GL\\GLBGT.D01", &p).ok());
  EXPECT_EQ(p.host, "/data/GL/Glbgt.d01");
  EXPECT_EQ(drives_.resolve("GL\\GLTRN.D01", &p).code, IoStatus::kOutside);
}

// Real symbolic links on the host: inside or outside, any link below a
// drive root is refused; the root itself may be reached through one.
TEST(DrivesPosix, LinksAndCaseOnARealDirectory) {
  testing::TempDir tmp;
  namespace fs = std::filesystem;
  std::string root = tmp.path() + "/data";
  fs::create_directory(root);
  fs::create_directory(tmp.path() + "/outside");
  // The unnamed stream is destroyed at the end of the statement, which closes the file, so the
  // bytes are there before Drives looks.
  std::ofstream(tmp.path() + "/outside/SECRET") << "secret";
  std::ofstream(root + "/Company.d01") << "company";
  fs::create_directory_symlink(tmp.path() + "/outside", root + "/OUT");
  fs::create_symlink(tmp.path() + "/outside/SECRET", root + "/SECRET.D01");
  fs::create_directory_symlink(root, tmp.path() + "/rootlink");

  Drives drives(*posix_env(), root);
  DosPath p;
  EXPECT_EQ(drives.resolve("OUT\\SECRET", &p).code, IoStatus::kOutside);
  EXPECT_EQ(drives.resolve("out\\secret", &p).code, IoStatus::kOutside);
  EXPECT_EQ(drives.resolve("SECRET.D01", &p).code, IoStatus::kOutside);
  std::unique_ptr<File> f;
  // Creating is the dangerous case, since it could make a file through the link; the host itself
  // is asked next whether one appeared.
  EXPECT_EQ(drives.open("OUT\\NEW", OpenMode::kCreate, &f).code, IoStatus::kOutside);
  EXPECT_FALSE(fs::exists(tmp.path() + "/outside/NEW"));
  EXPECT_EQ(drives.file_delete("SECRET.D01").code, IoStatus::kOutside);
  EXPECT_TRUE(fs::exists(tmp.path() + "/outside/SECRET"));

  ASSERT_TRUE(drives.resolve("COMPANY.D01", &p).ok());
  // The upper-case request finds the host's mixed-case name, and the path returned is the host's
  // spelling.
  EXPECT_EQ(p.host, root + "/Company.d01");
  ASSERT_TRUE(drives.open("COMPANY.D01", OpenMode::kRead, &f).ok());

  // Only what lies below the root is checked for links, so a root that is itself reached through
  // one works, while OUT under it is refused as before.
  Drives via_link(*posix_env(), tmp.path() + "/rootlink");
  EXPECT_TRUE(via_link.exists("COMPANY.D01"));
  EXPECT_EQ(via_link.resolve("OUT\\SECRET", &p).code, IoStatus::kOutside);
}

// On the host a link at DRIVES would otherwise carry A: (and the folders
// made for it) outside the data root.
TEST(DrivesPosix, DisketteFolderLinkLeadsNowhere) {
  testing::TempDir tmp;
  namespace fs = std::filesystem;
  std::string root = tmp.path() + "/data";
  fs::create_directory(root);
  fs::create_directory(tmp.path() + "/outside");
  // The link stands where the diskette folders would be made on demand, and it is there before
  // Drives is built.
  fs::create_directory_symlink(tmp.path() + "/outside", root + "/DRIVES");
  Drives drives(*posix_env(), root);
  std::unique_ptr<File> f;
  // Opening for creation would need the folder A first and then the file in it. The outside
  // directory must still be empty at the end, so the refusal has to come before either is made.
  EXPECT_EQ(drives.open("A:X.D01", OpenMode::kCreate, &f).code, IoStatus::kOutside);
  EXPECT_EQ(drives.directory_change("B:").code, IoStatus::kOutside);
  EXPECT_TRUE(fs::is_empty(tmp.path() + "/outside"));
}

}  // namespace
}  // namespace desk::dos
