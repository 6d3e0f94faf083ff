// The module table's names and patterns, one module's backup calls, and the
// set-up records moved from an old company file into the current one.
#include "lib/backup/module_backup.h"

#include <gtest/gtest.h>

#include "lib/records/layout.h"
#include "lib/records/layouts/company_layouts.h"
#include "services/dos/mem_env.h"
#include "services/recfile/recfile.h"

namespace desk::backup {
namespace {

namespace rl = desk::records;

// --- the table ------------------------------------------------------------------

TEST(BackupModulesTest, PatternsPerModuleWithPathGenerationAndCompany) {
  // Worked out from the module table: data path "C:\D\", generation 001,
  // company 01.
  const struct {
    // Rows stand in table order: the loop pairs row i with backup_modules()[i], so changing the
    // order of the modules in the table fails here too.
    const char* code;
    std::vector<std::string> patterns;
  } cases[] = {
      {"GL", {"C:\\D\\GL???001.D01", "C:\\D\\GL??T.D01"}},
      {"AP", {"C:\\D\\AP???001.D01", "C:\\D\\APAUTO.D01", "C:\\D\\APGLT.D01"}},
      {"AR",
       {"C:\\D\\AR???001.D01", "C:\\D\\ARAUTO.D01", "C:\\D\\SI*.D01", "C:\\D\\GLAD.D01",
        "C:\\D\\TGLT.D01", "C:\\D\\ARGLT.D01"}},
      {"IN", {"C:\\D\\INMST001.D01"}},
      {"PR", {"C:\\D\\PR???001.D01", "C:\\D\\PR???.D01"}},
      {"FA", {"C:\\D\\FA*.D01"}},
      {"JC", {"C:\\D\\JC*.D01", "C:\\D\\JC*.01?"}},
  };
  // ASSERT, not EXPECT: the loop indexes the table up to entry 6, so a shorter table has to end
  // the test before that.
  ASSERT_EQ(backup_modules().size(), 7u);
  for (size_t i = 0; i < 7; ++i) {
    const BackupModule& m = backup_modules()[i];
    EXPECT_EQ(m.code, cases[i].code);
    std::vector<std::string> got;
    // Wildcards pass through as they are while path, generation and company are filled in: the
    // table's "APGLT.D{c}" becomes "C:\D\APGLT.D01" for company 01.
    for (const FilePattern& p : m.patterns) got.push_back(pattern_text(p, "C:\\D\\", "001", "01"));
    EXPECT_EQ(got, cases[i].patterns) << m.code;
  }
  // Only the transfer files are tested before they are handed over.
  for (const BackupModule& m : backup_modules())
    for (const FilePattern& p : m.patterns)
      EXPECT_EQ(p.only_if_exists, p.text == "APGLT.D{c}" || p.text == "ARGLT.D{c}") << p.text;
}

TEST(BackupModulesTest, RequiredFilesAndTheirNames) {
  const BackupModule& ar = *find_backup_module("AR");
  // Three of the receivables files are required only with the invoicing flag, hence nine names
  // with it and six without.
  EXPECT_EQ(required_files(ar, true).size(), 9u);
  EXPECT_EQ(required_files(ar, false).size(), 6u);  // without the invoicing flag
  const BackupModule& pr = *find_backup_module("PR");
  std::vector<const RequiredFile*> f = required_files(pr, false);
  ASSERT_EQ(f.size(), 2u);
  // The generation goes only into names that have a place for it: "000" appears in PREMP000.D01
  // but not in PRTRN.D01, while path and company go into both.
  EXPECT_EQ(required_file_name(*f[0], "PAY\\", "000", "01"), "PAY\\PREMP000.D01");
  EXPECT_EQ(required_file_name(*f[1], "PAY\\", "000", "01"), "PAY\\PRTRN.D01");
  EXPECT_EQ(company_copy_name(pr, "01"), "PRCOMP.D01");
  EXPECT_EQ(pr.second_key, "P2");
  EXPECT_EQ(ar.second_key, "A1");
  // An unknown code gives null. The fixtures below dereference the result unchecked because their
  // codes, AP and PR, are in the table.
  EXPECT_EQ(find_backup_module("XX"), nullptr);
}

// --- one module's backup ------------------------------------------------------------

class ModuleBackupTest : public ::testing::Test {
 protected:
  // Builds the smallest tree on which a payables backup succeeds: the company file in the root and
  // the module's files under AP. The transfer file APGLT.D01 is left out on purpose.
  void SetUp() override {
    ASSERT_TRUE(mem_.make_directory("/data").ok());
    ASSERT_TRUE(mem_.make_directory("/data/AP").ok());
    // Each file's content names its own path, so a check of bytes or of a hash tells which file
    // was really copied.
    for (const char* f : {"COMPANY.D01", "AP/APMST001.D01", "AP/APTRN001.D01", "AP/APAUTO.D01"})
      ASSERT_TRUE(mem_.write_all(std::string("/data/") + f, std::string("bytes of ") + f).ok());
    setup_.data_path = "C:\\AP\\";
    setup_.generation = "001";
  }
  // The order of these members matters: drives_ is built on mem_ and utilities_ on drives_, and
  // members are constructed in the order they are declared.
  dos::MemEnv mem_;
  dos::Drives drives_{mem_, "/data"};
  dos::DiskUtilities utilities_{drives_};
  ModuleSetup setup_;
  const BackupModule& ap_ = *find_backup_module("AP");
};

TEST_F(ModuleBackupTest, PayablesWithoutTransferFileSkipsThatPatternSilently) {
  BackupOutcome out = back_up_module(drives_, utilities_, ap_, setup_, "01", false, 'A');
  ASSERT_EQ(out.kind, BackupOutcome::kDone) << out.utility.message;
  // The company copy goes first and without "/A", which starts the new set; the patterns follow
  // with "/A" and add to it. APGLT.D01 does not exist, so its pattern makes no call and causes no
  // failure.
  const std::vector<std::string> calls = {"C:\\APCOMP.D01 A:", "C:\\AP\\AP???001.D01 A:/A",
                                          "C:\\AP\\APAUTO.D01 A:/A"};
  EXPECT_EQ(out.calls, calls);
  EXPECT_FALSE(mem_.exists("/data/APCOMP.D01"));  // the copy is deleted once handed over
  dos::BackupSet set;
  ASSERT_TRUE(dos::read_backup_set(drives_, 'A', &set).ok());
  ASSERT_EQ(set.entries.size(), 4u);
  EXPECT_EQ(set.entries[0].path, "APCOMP.D01");
  // The entry is named APCOMP.D01 but carries the hash of COMPANY.D01's bytes, which shows what
  // the copy was made from.
  EXPECT_EQ(set.entries[0].sha256, dos::sha256_hex("bytes of COMPANY.D01"));

  // With the transfer file present the same backup makes a fourth call, placed last as its pattern
  // is in the table.
  ASSERT_TRUE(mem_.write_all("/data/AP/APGLT.D01", "transfer").ok());
  out = back_up_module(drives_, utilities_, ap_, setup_, "01", false, 'A');
  ASSERT_EQ(out.kind, BackupOutcome::kDone);
  ASSERT_EQ(out.calls.size(), 4u);
  EXPECT_EQ(out.calls[3], "C:\\AP\\APGLT.D01 A:/A");
}

TEST_F(ModuleBackupTest, FirstMissingRequiredFileStopsTheModule) {
  // Two required files are removed, yet only the transaction file is reported, so the check stops
  // at the first gap in the module's list.
  ASSERT_TRUE(mem_.remove("/data/AP/APTRN001.D01").ok());
  ASSERT_TRUE(mem_.remove("/data/AP/APAUTO.D01").ok());
  BackupOutcome out = back_up_module(drives_, utilities_, ap_, setup_, "01", false, 'A');
  ASSERT_EQ(out.kind, BackupOutcome::kFileMissing);
  EXPECT_EQ(out.missing->title, "A/P TRANSACTION FILE");
  // No call at all: the required files are checked before anything is handed to the backup
  // program, so no partial set is begun.
  EXPECT_TRUE(out.calls.empty());
}

TEST_F(ModuleBackupTest, RestoreArgumentsNameTheDataDrive) {
  EXPECT_EQ(restore_arguments(drives_, setup_, 'A'), "A: C:\\*.* /S");
  ModuleSetup relative;
  relative.data_path = "AP\\";  // no drive: the current one
  EXPECT_EQ(restore_arguments(drives_, relative, 'B'), "B: C:\\*.* /S");
  // A lower-case drive letter comes out in upper case. D: is not mapped in this fixture, so the
  // text is formed without needing the drive to exist.
  ModuleSetup other;
  other.data_path = "d:\\AP\\";
  EXPECT_EQ(restore_arguments(drives_, other, 'A'), "A: D:\\*.* /S");
}

// The payables files on D:, the current directory C:\: the set's company
// copy comes back onto D: with the rest and is moved into C:\.
TEST_F(ModuleBackupTest, RestoredCompanyCopyMovesToTheCurrentDirectoryWhenDrivesDiffer) {
  ASSERT_TRUE(mem_.make_directory("/other").ok());
  ASSERT_TRUE(mem_.make_directory("/other/AP").ok());
  for (const char* f : {"APMST001.D01", "APTRN001.D01", "APAUTO.D01"})
    ASSERT_TRUE(mem_.write_all(std::string("/other/AP/") + f, f).ok());
  ASSERT_TRUE(drives_.map_drive('D', "/other").ok());
  setup_.data_path = "D:\\AP\\";
  ASSERT_EQ(back_up_module(drives_, utilities_, ap_, setup_, "01", false, 'A').kind,
            BackupOutcome::kDone);
  // Spoiled after the backup, so the last check passes only if the restore writes the saved bytes
  // over it.
  ASSERT_TRUE(mem_.write_all("/other/AP/APMST001.D01", "damaged").ok());

  RestoreOutcome out = restore_module_files(drives_, utilities_, ap_, setup_, "01", 'A');
  ASSERT_EQ(out.kind, RestoreOutcome::kDone) << out.utility.message;
  EXPECT_EQ(out.arguments, "A: D:\\*.* /S");
  EXPECT_EQ(out.copy_path, "C:\\APCOMP.D01");
  std::string bytes;
  ASSERT_TRUE(mem_.read_all("/data/APCOMP.D01", &bytes));
  EXPECT_EQ(bytes, "bytes of COMPANY.D01");
  // Gone from D:, so the copy was moved and not just duplicated.
  EXPECT_FALSE(mem_.exists("/other/APCOMP.D01"));
  ASSERT_TRUE(mem_.read_all("/other/AP/APMST001.D01", &bytes));
  EXPECT_EQ(bytes, "APMST001.D01");
}

// --- set-up records into the current company file -----------------------------------------

class StoreRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mem_.make_directory("/data").ok());
    // The code is part of the company file's name: with "01" the layer opens COMPANY.D01, the name
    // the tests create.
    ctx_.company_code = "01";
    layer_.initialise();
  }
  // A company file holding records (key = first two characters).
  void make_company_file(const std::string& name, const std::vector<std::string>& recs,
                         int blocks = 40) {
    // The file is created directly through the service, then filled through the record layer. The
    // blocks argument limits how much fits, which the half-way failure test uses to make an add
    // fail.
    int16_t st = 0;
    rf_.rf_create(name, "COMPANY", 128, blocks, "COMPANY FILE", st);
    ASSERT_EQ(st, 0);
    // Slot 1 is described afresh below, so no file from an earlier call may still be open in it.
    layer_.close_all_files();
    layer_.file_slot = 1;
    layer_.describe_file(name, name, rl::kCompanyRecordLength);
    ASSERT_EQ(layer_.open_files(), rl::OpenOutcome::kOpened);
    ctx_.index_numbers[1] = 1;
    ASSERT_EQ(layer_.open_keyed_file(), rl::OpenOutcome::kOpened);
    for (const std::string& r : recs) {
      // The layer takes key and record from the context's slot arrays, not from arguments. "PR
      // CURRENT" is thus stored under "PR", and the header is found again under "CO".
      ctx_.key_texts[1] = r.substr(0, 2);
      ctx_.record_texts[1] = r;
      layer_.key_length = 2;
      layer_.add_record();
      ASSERT_NE(layer_.record_numbers[1], 0);
    }
    layer_.close_all_files();
  }
  std::string header(char pr_flag) {
    std::string h = rl::blank_record(rl::company_header);
    rl::set_text(h, rl::company_header, "company_name", "TEST CO");
    rl::set_text(h, rl::company_header, "pr_installed", std::string(1, pr_flag));
    return h;
  }
  // The record under key in the current company file; "" when missing.
  std::string current(const std::string& key) {
    // EXPECT, because the ASSERT macros need a function returning void and this one returns text.
    EXPECT_EQ(open_company_file(layer_), rl::OpenOutcome::kOpened);
    layer_.file_slot = 1;
    ctx_.index_numbers[1] = 1;
    layer_.find_mode = 0;
    layer_.key_length = 2;
    ctx_.key_texts[1] = key;
    // A missing key is a normal answer here: with the trap off, find() reports it in status and
    // the result stays "".
    layer_.trap_errors = false;
    layer_.find();
    std::string out;
    if (layer_.status == 0) {
      layer_.read_record();
      out = ctx_.record_texts[1];
    }
    layer_.close_all_files();
    return out;
  }

  dos::MemEnv mem_;
  dos::Drives drives_{mem_, "/data"};
  // Turns the DOS names the record layer uses into host paths; a name that does not resolve
  // becomes "". It uses drives_, which is therefore declared before it.
  recfile::RecordFileService rf_{mem_, [this](const std::string& n) {
                                   dos::DosPath p;
                                   return drives_.resolve(n, &p).ok() ? p.host : std::string();
                                 }};
  chain::ChainContext ctx_;
  rl::RecordLayer layer_{ctx_, rf_};
  const BackupModule& pr_ = *find_backup_module("PR");
  // Both records start with their key and differ in length, 9 + 60 + 15 = 84 characters here and
  // 24 + 176 = 200 in old_p2_, so the comparisons also show that nothing is cut or padded.
  const std::string old_pr_ = "PRC:\\PAY\\" + std::string(60, '.') + "000 OLD PAYROLL";
  const std::string old_p2_ = "P2 SECOND PAYROLL RECORD" + std::string(176, '-');
};

TEST_F(StoreRecordsTest, ModuleUnknownToTheCompanyIsAddedWithItsSecondRecordAndMarkedInstalled) {
  make_company_file("COMPANY.D01", {header('N')});
  make_company_file("PRCOMP.D01", {header('Y'), old_pr_, old_p2_});
  StoreOutcome out = store_setup_records(layer_, pr_, "PRCOMP.D01");
  ASSERT_EQ(out.kind, StoreOutcome::kStored);
  EXPECT_TRUE(out.installed);
  EXPECT_TRUE(out.second_record);
  EXPECT_EQ(ctx_.file_names[1], "COMPANY.D01");  // left with the current company file open
  EXPECT_NE(ctx_.file_handles[1], 0);
  // The store leaves the current company file open, so it is closed before current() opens it
  // again and reads what was really stored.
  layer_.close_all_files();
  EXPECT_EQ(current("PR"), old_pr_);  // the bytes as they were
  EXPECT_EQ(current("P2"), old_p2_);
  EXPECT_EQ(rl::get_text(current("CO"), rl::company_header, "pr_installed"), "Y");
}

TEST_F(StoreRecordsTest, KnownModuleIsOverwrittenAndItsFlagLeftAsItWas) {
  make_company_file("COMPANY.D01", {header('N'), "PR CURRENT", "P2 CURRENT"});
  make_company_file("PRCOMP.D01", {header('Y'), old_pr_});  // no second record
  StoreOutcome out = store_setup_records(layer_, pr_, "PRCOMP.D01");
  ASSERT_EQ(out.kind, StoreOutcome::kStored);
  EXPECT_FALSE(out.installed);
  EXPECT_FALSE(out.second_record);
  layer_.close_all_files();
  EXPECT_EQ(current("PR"), old_pr_);
  EXPECT_EQ(current("P2"), "P2 CURRENT");  // kept: the old file had none
  // Stays "N" although the old file's header says "Y": the old header is not carried over, and the
  // flag changes only when the module's record was missing.
  EXPECT_EQ(rl::get_text(current("CO"), rl::company_header, "pr_installed"), "N");
}

TEST_F(StoreRecordsTest, OldFileWithoutTheModuleRecordChangesNothing) {
  make_company_file("COMPANY.D01", {header('N')});
  make_company_file("PRCOMP.D01", {header('Y'), old_p2_});
  StoreOutcome out = store_setup_records(layer_, pr_, "PRCOMP.D01");
  ASSERT_EQ(out.kind, StoreOutcome::kOldRecordMissing);
  ASSERT_EQ(out.message.size(), 1u);
  EXPECT_EQ(out.message[0], "OLD COMPANY FILE RECORD FOR PR, COMPANY01");
  layer_.close_all_files();
  // The old file did hold a P2 record, but without the module's own record it is not stored
  // either.
  EXPECT_EQ(current("P2"), "");
}

TEST_F(StoreRecordsTest, FailureHalfWayStoresNoneOfTheRecordsNorTheFlag) {
  // Room for the header and one more record only: the second add fails.
  make_company_file("COMPANY.D01", {header('N')}, 6);
  make_company_file("PRCOMP.D01", {header('Y'), old_pr_, old_p2_});
  StoreOutcome out = store_setup_records(layer_, pr_, "PRCOMP.D01");
  ASSERT_EQ(out.kind, StoreOutcome::kStoreFailed);
  // at(1) throws if there is no second line, where an index would read past the end.
  EXPECT_EQ(out.message.at(1), "RESTORE WAS NOT SUCCESSFUL");
  layer_.close_all_files();
  // This record's add had succeeded before the second one failed, so its absence shows that the
  // whole group was undone.
  EXPECT_EQ(current("PR"), "");
  EXPECT_EQ(current("P2"), "");
  EXPECT_EQ(rl::get_text(current("CO"), rl::company_header, "pr_installed"), "N");
}

TEST_F(StoreRecordsTest, MissingOldCompanyFileIsAnOpenFailure) {
  make_company_file("COMPANY.D01", {header('N')});
  StoreOutcome out = store_setup_records(layer_, pr_, "PRCOMP.D01");
  // The exact kind is left open; what counts is that the failure names the old file's slot.
  EXPECT_NE(out.kind, StoreOutcome::kStored);
  EXPECT_EQ(out.slot, kOldCompanySlot);
}

}  // namespace
}  // namespace desk::backup
