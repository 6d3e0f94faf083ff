// UTSV through key scripts on a scratch data root: a backup and restore of
// every module of this system, a damaged set refused whole, a module new to
// the company, the refusals of the selection, the formatter's arguments and
// the retry loop for a diskette without the module's files.
#include <gtest/gtest.h>

#include <memory>

#include "testkit/data_files.h"
#include "testkit/testkit.h"
#include "programs/utsv/tests/utsv_fixture.h"
#include "programs/utsv/utsv.h"
#include "lib/security/password_store.h"
#include "services/dos/backup_set.h"

namespace desk::programs::utsv::testing {
namespace {

bool has(const std::string& screen, const std::string& text) {
  return screen.find(text) != std::string::npos;
}

// Every installed module of the demo company: backup, damage of three files,
// of the set-up record and of the second one, restore: every file and
// record is back to its bytes at the backup. (The demo has no payables
// transfer file: that pattern is skipped without a message.)
TEST(UtsvRoundTrip, EveryModuleComesBackByteForByte) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  std::vector<ModuleFixture> modules;
  for (const char* code : {"GL", "AP", "AR", "PR", "FA"}) modules.push_back(demo_module(root, code));

  for (const ModuleFixture& m : modules) {
    SCOPED_TRACE(m.code);
    const int n = module_number(m.code);
    Records company(root);
    const std::string setup_before = company.get("COMPANY.D01", m.code);
    const std::string second_key(backup::find_backup_module(m.code)->second_key);
    const std::string second_before = second_key.empty() ? "" : company.get("COMPANY.D01", second_key);
    ASSERT_EQ(company.flag(std::string(backup::find_backup_module(m.code)->header_field)), "Y");
    if (m.code == "GL" || m.code == "PR") {
      EXPECT_FALSE(second_before.empty());  // "G2", "P2"
    }
    testkit::RunResult r = testkit::run(root, backup_keys(n), utsv_args());
    ASSERT_EQ(r.exit_status, 0) << r.err;
    ASSERT_TRUE(has(r.snapshots.at(0), "BACKUP COMPLETED FOR " +
                                           std::string(backup::find_backup_module(m.code)->name)))
        << r.snapshots.at(0);
    EXPECT_FALSE(std::filesystem::exists(root.file(m.code + "COMP.D01")));  // copy deleted

    // Damage: the first file deleted, the second cut short, the third changed.
    std::vector<std::string> names;
    for (const auto& [name, bytes] : m.files) names.push_back(name);
    std::filesystem::remove(host_name(root, names[0]));
    testkit::write_file(host_name(root, names[1]), m.files.at(names[1]).substr(0, 3));
    testkit::write_file(host_name(root, names[2]), m.files.at(names[2]) + "changed");
    std::string changed = setup_before;
    changed.replace(40, 5, "XXXXX");
    company.put("COMPANY.D01", changed);
    if (!second_before.empty()) company.remove("COMPANY.D01", second_key);

    r = testkit::run(root, restore_keys(n), utsv_args());
    ASSERT_EQ(r.exit_status, 0) << r.err;
    ASSERT_TRUE(has(r.snapshots.at(0), "RESTORE COMPLETED FOR")) << r.snapshots.at(0);
    for (const auto& [name, bytes] : m.files)
      EXPECT_EQ(testkit::read_file(host_name(root, name)), bytes) << name;
    EXPECT_EQ(company.get("COMPANY.D01", m.code), setup_before);
    if (!second_key.empty()) {
      EXPECT_EQ(company.get("COMPANY.D01", second_key), second_before);
    }
    EXPECT_FALSE(std::filesystem::exists(root.file(m.code + "COMP.D01")));
  }
}

// The set-up records keep only a marker of a password; its hash travels in
// the module's set beside the company-file copy, so a restore onto a data
// root that lost its password store lets the controller in again.
TEST(UtsvRoundTrip, PasswordHashesTravelWithTheModuleOntoARootThatLostThem) {
  struct Case {
    const char* code;
    std::vector<std::pair<security::PasswordRole, const char*>> passwords;  // the demo's
  };
  const Case cases[] = {
      {"FA", {{security::PasswordRole::kController, "ASSETS"}}},
      {"GL", {{security::PasswordRole::kController, "LEDGR86"}, {security::PasswordRole::kOperator, "POST86"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    testkit::DataRoot root = testkit::DataRoot::demo();
    const int n = module_number(c.code);
    const std::string copy = std::string(c.code) + "PASS.D01";
    testkit::RunResult r = testkit::run(root, backup_keys(n), utsv_args());
    ASSERT_EQ(r.exit_status, 0) << r.err;
    ASSERT_TRUE(has(r.snapshots.at(0), "BACKUP COMPLETED FOR")) << r.snapshots.at(0);
    // The set holds the hashes, never a password as typed; the copy made
    // for it is gone from the data root.
    const std::string in_set = testkit::read_file(root.file("DRIVES/A/" + copy));
    EXPECT_EQ(in_set.rfind(std::string("01 ") + c.code + " C $", 0), 0u) << in_set;
    for (const auto& [role, password] : c.passwords) EXPECT_EQ(in_set.find(password), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(root.file(copy)));

    // The data root loses its password store and the module's record.
    std::filesystem::remove(root.file("PASSWORD.DAT"));
    Records company(root);
    const std::string setup_before = company.get("COMPANY.D01", c.code);
    company.remove("COMPANY.D01", c.code);
    company.set_flag(std::string(backup::find_backup_module(c.code)->header_field), "N");

    r = testkit::run(root, restore_keys(n), utsv_args());
    ASSERT_EQ(r.exit_status, 0) << r.err;
    ASSERT_TRUE(has(r.snapshots.at(0), "RESTORE COMPLETED FOR")) << r.snapshots.at(0);
    EXPECT_EQ(company.get("COMPANY.D01", c.code), setup_before);
    const security::PasswordStore store(*dos::posix_env(), root.path());
    for (const auto& [role, password] : c.passwords)
      EXPECT_TRUE(store.matches({"01", c.code, role}, password)) << password;
    EXPECT_FALSE(std::filesystem::exists(root.file(copy)));
  }

  // As the controller sees it: the options program lets him in again.
  testkit::DataRoot root = testkit::DataRoot::demo();
  const int fa = module_number("FA");
  ASSERT_EQ(testkit::run(root, backup_keys(fa), utsv_args()).exit_status, 0);
  std::filesystem::remove(root.file("PASSWORD.DAT"));
  ASSERT_EQ(testkit::run(root, restore_keys(fa), utsv_args()).exit_status, 0);
  testkit::RunResult r = testkit::run(root, "ASSETS{ENTER}{SNAP}{ESC}{ESC}", {"--start", "HXNW", "--date", "08/15/86"});
  ASSERT_GE(r.snapshots.size(), 1u) << r.err;
  EXPECT_TRUE(has(r.snapshots[0], "DISPLAY FIXED ASSETS OPTIONS")) << r.snapshots[0];
  EXPECT_FALSE(has(r.snapshots[0], "PLEASE ENTER CONTROLLER PASSWORD")) << r.snapshots[0];
}

TEST(UtsvRestore, SetWithOneFlippedByteIsRefusedWholeAndChangesNothing) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  const ModuleFixture pr = demo_module(root, "PR");
  const int n = module_number("PR");
  ASSERT_EQ(testkit::run(root, backup_keys(n), utsv_args()).exit_status, 0);

  // The data as it is now, and one byte of the set's employee file flipped.
  testkit::write_file(root.file("PREMP000.D01"), "employees, later");
  Records company(root);
  std::string later = company.get("COMPANY.D01", "PR");
  later.replace(40, 5, "LATER");
  company.put("COMPANY.D01", later);
  const std::string set_file = root.file("DRIVES/A/PREMP000.D01");
  std::string bytes = testkit::read_file(set_file);
  bytes[bytes.size() / 2] ^= 0x20;
  testkit::write_file(set_file, bytes);

  testkit::RunResult r = testkit::run(root, restore_keys(n), utsv_args());
  ASSERT_EQ(r.exit_status, 0) << r.err;
  const std::string& s = r.snapshots.at(0);
  // The reason stays on the screen whole, broken over the message's lines.
  EXPECT_TRUE(has(s, "BACKUP SET ON DRIVE A: IS DAMAGED")) << s;
  EXPECT_TRUE(has(s, "PREMP000.D01: CHECKSUM DOES NOT MATCH - DATA FILES NOT RESTORED.")) << s;
  EXPECT_EQ(testkit::read_file(root.file("PREMP000.D01")), "employees, later");
  EXPECT_EQ(testkit::read_file(root.file("PRTRN.D01")), pr.files.at("PRTRN.D01"));
  EXPECT_EQ(company.get("COMPANY.D01", "PR"), later);
  EXPECT_FALSE(std::filesystem::exists(root.file("PRCOMP.D01")));
}

TEST(UtsvRestore, ModuleUnknownToTheCompanyGetsItsRecordsAndIsMarkedInstalled) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  const ModuleFixture pr = demo_module(root, "PR");
  const int n = module_number("PR");
  ASSERT_EQ(testkit::run(root, backup_keys(n), utsv_args()).exit_status, 0);
  Records company(root);
  const std::string pr_record = company.get("COMPANY.D01", "PR");
  const std::string p2_record = company.get("COMPANY.D01", "P2");
  ASSERT_FALSE(p2_record.empty());
  // The company forgets payroll: records gone, flag "N", files gone.
  company.remove("COMPANY.D01", "PR");
  company.remove("COMPANY.D01", "P2");
  company.set_flag("pr_installed", "N");
  for (const auto& [name, bytes] : pr.files) std::filesystem::remove(host_name(root, name));

  // A restore of a module whose flag is "N" is allowed.
  testkit::RunResult r = testkit::run(root, restore_keys(n), utsv_args());
  ASSERT_EQ(r.exit_status, 0) << r.err;
  ASSERT_TRUE(has(r.snapshots.at(0), "RESTORE COMPLETED FOR PAYROLL")) << r.snapshots.at(0);
  EXPECT_EQ(company.get("COMPANY.D01", "PR"), pr_record);
  EXPECT_EQ(company.get("COMPANY.D01", "P2"), p2_record);  // the second record, "P2"
  EXPECT_EQ(company.flag("pr_installed"), "Y");
  EXPECT_EQ(company.flag("ar_installed"), "Y");  // the rest of the header as it was
  for (const auto& [name, bytes] : pr.files) EXPECT_EQ(testkit::read_file(host_name(root, name)), bytes);
}

TEST(UtsvSelection, UninstalledOrInactiveModuleIsRefusedAndEntryResumesAtItsField) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  Records company(root);
  company.set_flag("gl_installed", "I");
  // Inventory ("N" in the demo) for a backup; the general ledger inactive
  // for a restore.
  const std::string keys = "B" + select_module(4) +
                           "{ENTER}{SNAP}"  // accept -> the refusal
                           "{ENTER}"        // continue
                           "Y{ENTER}{ENTER}{ENTER}{ENTER}{SNAP}"  // the entry starts at INVENTORY
                           "{ESC}" +  // accept: the end key
                           leave();
  testkit::RunResult r = testkit::run(root, keys, utsv_args());
  ASSERT_EQ(r.exit_status, 0) << r.err;
  ASSERT_GE(r.snapshots.size(), 2u);
  EXPECT_TRUE(has(r.snapshots[0], "INVENTORY NOT INSTALLED.")) << r.snapshots[0];
  EXPECT_TRUE(has(r.snapshots[0], "CANNOT BACKUP FILES FOR UNINSTALLED MODULES"));
  // "Y" went into the inventory field, not the first one.
  EXPECT_EQ(r.row(1, 10).substr(22), "INVENTORY                    Y");
  EXPECT_EQ(r.row(1, 6).substr(22), "GENERAL LEDGER               N");

  r = testkit::run(root, "R" + select_module(1) + "{ENTER}{SNAP}{ENTER}{ESC}{ESC}" + leave(),
                   utsv_args());
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_TRUE(has(r.snapshots.at(0), "GENERAL LEDGER INACTIVE.")) << r.snapshots.at(0);
  EXPECT_TRUE(has(r.snapshots.at(0), "CANNOT RESTORE FILES FOR INACTIVE MODULES"));
}

// Inventory and job cost have no files in this system: installed, their
// backup stops at the first required file.
TEST(UtsvBackup, ModulesWithoutFilesHereShowTheirNotFoundMessage) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  Records company(root);
  const struct {
    const char* code;
    const char* field;
    const char* message;
  } cases[] = {
      {"IN", "in_installed", "INVENTORY ITEMS FILE NOT FOUND IN C:\\INV\\"},
      {"JC", "jc_installed", "JOB MASTER FILE NOT FOUND IN C:\\INV\\"},
  };
  for (const auto& c : cases) {
    company.put("COMPANY.D01", setup_record(c.code, "C:\\INV\\", "000"));
    company.set_flag(c.field, "Y");
    testkit::RunResult r = testkit::run(root, backup_keys(module_number(c.code)), utsv_args());
    ASSERT_EQ(r.exit_status, 0) << r.err;
    EXPECT_TRUE(has(r.snapshots.at(0), c.message)) << r.snapshots.at(0);
    EXPECT_TRUE(has(r.snapshots.at(0), "BACKUP CANNOT BE RUN."));
  }
  EXPECT_FALSE(std::filesystem::exists(root.file("DRIVES/A/BACKUP.SET")));
}

TEST(UtsvSelection, NoModuleSelectedAndAnInvalidDrive) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  const std::string keys = "B" + std::string("{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}") +
                           "{ENTER}{SNAP}{ENTER}"            // accept with nothing chosen
                           "N{ENTER}" + select_module(3) +   // accept: no -> the fields again
                           "{ENTER}Q{ENTER}{SNAP}{ENTER}"    // drive Q does not exist
                           "{ESC}{ESC}" + leave();          // drive: ESC; accept: end key
  testkit::RunResult r = testkit::run(root, keys, utsv_args());
  ASSERT_EQ(r.exit_status, 0) << r.err;
  ASSERT_GE(r.snapshots.size(), 2u);
  EXPECT_TRUE(has(r.snapshots[0], "NO FILES SELECTED FOR BACKUP")) << r.snapshots[0];
  EXPECT_TRUE(has(r.snapshots[1], "INVALID DRIVE - THE DRIVE ENTERED DOES NOT EXIST ON YOUR SYSTEM"))
      << r.snapshots[1];
}

TEST(UtsvFormat, DensityChoicesGiveTheFormattersArguments) {
  const struct {
    const char* choice;
    const char* drive;
    const char* recorded;  // the formatter's record on the diskette; nullptr: failed
  } cases[] = {
      {"1", "A", "FORMAT A: /4\n"},
      {"2", "A", "FORMAT A:\n"},
      {"3", "B", "FORMAT B:\n"},
      {"4", "A", "FORMAT A: /N:9 /T:80\n"},
      {"5", "A", "FORMAT A:\n"},
      {"1", "C", nullptr},  // the data drive: the formatter fails, saying why
      {"4", "C", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.choice) + " " + c.drive);
    testkit::DataRoot root = testkit::DataRoot::demo();
    const std::string keys = "B" + select_module(3) +
                             "{ENTER}" + c.drive + "{ENTER}"  // accept; the drive
                             "Y{ENTER}{SNAP}" +               // format: yes -> density window
                             c.choice + "{ENTER}{SNAP}" +     // the density -> formatted
                             (c.recorded ? "" : "{ENTER}") +  // the formatter's message
                             "{ENTER}"                        // format again: no
                             "{ESC}{ESC}" + leave();          // ready: ESC; accept: end key
    testkit::RunResult r = testkit::run(root, keys, utsv_args());
    ASSERT_EQ(r.exit_status, 0) << r.err;
    EXPECT_TRUE(has(r.snapshots.at(0), "WHAT DENSITY DISK WILL YOU BE FORMATTING?"));
    EXPECT_TRUE(has(r.snapshots.at(0), "'4' = 3 1/2 740KB (USE ONLY WITH DOS 3.3 OR HIGHER)"));
    const std::string record = testkit::read_file(root.file(std::string("DRIVES/") + c.drive + "/.FORMAT"));
    if (c.recorded) {
      EXPECT_EQ(record, c.recorded);
    } else {
      // Not the density nor the DOS version: the drive holds the data.
      EXPECT_TRUE(has(r.snapshots.at(1), "DRIVE C HOLDS THE DATA FILES - IT CANNOT BE FORMATTED."))
          << r.snapshots.at(1);
      EXPECT_TRUE(has(r.snapshots.at(1), "CHOOSE THE DRIVE OF A DISKETTE."));
      EXPECT_FALSE(has(r.snapshots.at(1), "PROPER OPTION FOR THE VERSION OF DOS"));
      EXPECT_TRUE(std::filesystem::exists(root.file("COMPANY.D01")));
    }
  }
}

// The diskette in A: lacks the payroll copy: the retry message until Enter
// finds it (the right diskette put in meanwhile) or ESC abandons the module.
TEST(UtsvRestore, DisketteWithoutTheModulesFilesLoopsOnTheRetryMessage) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  const std::string employees = testkit::read_file(root.file("PREMP000.D01"));
  const int n = module_number("PR");
  ASSERT_EQ(testkit::run(root, backup_keys(n), utsv_args()).exit_status, 0);
  // The payroll diskette goes to a drawer; A: holds another diskette.
  const std::string a = root.file("DRIVES/A"), drawer = root.file("DRAWER");
  std::filesystem::rename(a, drawer);
  std::filesystem::create_directories(a);
  testkit::write_file(root.file("PREMP000.D01"), "employees, later");

  int changes = 0;
  auto with_diskette_change = [&](chain::Registry& registry) {
    chain::ProgramInfo info = *registry.find("UTSV8.OVL");
    registry.add(info, [&] {
      auto p = std::make_unique<Utsv>();
      p->set_diskette_change([&] {
        // The operator puts the right diskette in at the second try.
        if (++changes == 2) {
          std::filesystem::remove_all(a);
          std::filesystem::rename(drawer, a);
        }
      });
      return p;
    });
  };
  const std::string retry = "{SNAP}{ENTER}";
  testkit::RunSpec spec;
  spec.keys = "R" + select_module(n) + "{ENTER}{ENTER}{ENTER}" + retry + retry +
              "{SNAP}{ENTER}{ESC}" + leave();
  spec.args = utsv_args();
  spec.adjust_registry = with_diskette_change;
  testkit::RunResult r = testkit::run(root, spec);
  ASSERT_EQ(r.exit_status, 0) << r.err;
  ASSERT_GE(r.snapshots.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(has(r.snapshots[i], "THE DISK IN DRIVE A DOES NOT HAVE PAYROLL FILES ON IT."));
    EXPECT_TRUE(has(r.snapshots[i], "PUT THE CORRECT DISK IN DRIVE A AND PRESS 'ENTER' TO TRY AGAIN, OR"));
    EXPECT_TRUE(has(r.snapshots[i], "PRESS 'ESC' TO END."));
  }
  EXPECT_TRUE(has(r.snapshots[2], "RESTORE COMPLETED FOR PAYROLL")) << r.snapshots[2];
  EXPECT_EQ(testkit::read_file(root.file("PREMP000.D01")), employees);

  // ESC at the retry message abandons the module: nothing restored.
  std::filesystem::rename(a, drawer);
  std::filesystem::create_directories(a);
  testkit::write_file(root.file("PREMP000.D01"), "employees, later");
  r = testkit::run(root, "R" + select_module(n) + "{ENTER}{ENTER}{ENTER}{SNAP}{ESC}{SNAP}{ESC}" + leave(),
                   utsv_args());
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_TRUE(has(r.snapshots.at(0), "DOES NOT HAVE PAYROLL FILES ON IT."));
  EXPECT_TRUE(has(r.snapshots.at(1), "ACCEPT (Y/N):")) << r.snapshots.at(1);
  EXPECT_FALSE(has(r.snapshots.at(1), "RESTORE COMPLETED"));
  EXPECT_EQ(testkit::read_file(root.file("PREMP000.D01")), "employees, later");
}

TEST(UtsvScreens, BannerMainChoiceAndTheEnd) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::RunResult r = testkit::run(root, "{SNAP}{ESC}{SNAP}" + leave(), utsv_args());
  ASSERT_EQ(r.exit_status, 0) << r.err;
  // Company name centred: 40 - 23/2 = 29.
  EXPECT_EQ(r.row(0, 1), "UTSV V4.22                  MAPLE RIDGE SERVICE CO.");
  EXPECT_TRUE(has(r.snapshots[0], "< PROGRAM OPTIONS >"));
  EXPECT_TRUE(has(r.snapshots[0], " B - BACKUP DATA FILES"));
  EXPECT_TRUE(has(r.snapshots[0], " R - RESTORE DATA FILES"));
  EXPECT_TRUE(has(r.snapshots[1], "MAIN MENU"));  // ESC at the choice: to the menu
}

}  // namespace
}  // namespace desk::programs::utsv::testing

namespace desk::programs::utsv::testing {
namespace {

// The menu's letter of a program line, read off the menu screen.
char menu_letter(const std::string& menu, const std::string& title) {
  size_t at = menu.find(" - " + title);
  return at == std::string::npos || at == 0 ? '?' : menu[at - 1];
}

// A new user, from the menu: backs up the payroll module to drive A:,
// deletes the employee file, restores it and finds the employees again.
TEST(UtsvMenu, PayrollBackedUpEmployeeFileDeletedRestoredAndFoundAgain) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::DataFiles files(root);
  const std::vector<testkit::KeyedRecord> employees = files.all("PREMP000.D01", 7);
  ASSERT_GE(employees.size(), 16u);  // the demo's employees, parts 0-2 each
  const std::string employee_file = testkit::read_file(root.file("PREMP000.D01"));

  const std::vector<std::string> args = {"--date", "03/15/86"};
  testkit::RunResult menu = testkit::run(root, "{ENTER}{ENTER}{SNAP}", args);
  const char utsv = menu_letter(menu.snapshots.at(0), "DATA BACKUP AND RESTORE");
  ASSERT_NE(utsv, '?') << menu.snapshots.at(0);
  const std::string start = "{ENTER}{ENTER}" + std::string(1, utsv);  // company, date, UTSV

  testkit::RunResult r = testkit::run(root, start + backup_keys(module_number("PR")), args);
  ASSERT_EQ(r.exit_status, 0) << r.err;
  ASSERT_TRUE(has(r.snapshots.at(0), "BACKUP COMPLETED FOR PAYROLL")) << r.snapshots.at(0);

  std::filesystem::remove(root.file("PREMP000.D01"));
  r = testkit::run(root, start + restore_keys(module_number("PR")), args);
  ASSERT_EQ(r.exit_status, 0) << r.err;
  ASSERT_TRUE(has(r.snapshots.at(0), "RESTORE COMPLETED FOR PAYROLL")) << r.snapshots.at(0);

  EXPECT_EQ(testkit::read_file(root.file("PREMP000.D01")), employee_file);
  const std::vector<testkit::KeyedRecord> found = files.all("PREMP000.D01", 7);
  ASSERT_EQ(found.size(), employees.size());
  for (size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i].record, employees[i].record);
}

}  // namespace
}  // namespace desk::programs::utsv::testing
