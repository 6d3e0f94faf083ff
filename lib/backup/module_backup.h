// Backing up and restoring one module of a company through the disk
// utilities, and putting the module's set-up records from the old company
// file back into the current one. Shared by the backup program and the
// `desk backup` / `desk restore` commands; messages are left to the caller.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lib/backup/backup_modules.h"
#include "lib/records/module_setup.h"
#include "lib/records/record_layer.h"
#include "services/dos/disk_utilities.h"
#include "services/dos/drives.h"

namespace desk::backup {

using records::ModuleSetup;

// The current directory as the backup names files in it: "C:\" or
// "C:\SUB\" (always ending in '\').
std::string current_directory_text(const dos::Drives& drives);

struct BackupOutcome {
  enum Kind {
    kDone,
    kFileMissing,        // `missing` names the first required file not found
    kCompanyCopyFailed,  // the company file could not be copied (or is being written)
    kBackupFailed,       // the backup program failed: `utility`
  };
  Kind kind = kDone;
  const RequiredFile* missing = nullptr;
  dos::UtilityResult utility;
  std::vector<std::string> calls;  // the argument texts handed to the backup program
};

// Checks the required files, copies the company file (which no program may
// hold open for writing: close it first) to the module's copy in the current
// directory and hands it to the backup program (a new set on
// `drive`), deletes the copy; when the password store keeps hashes of the
// module's passwords, does the same with a copy of them (the set-up record
// holds only the marker, so a restore without them would lock the module);
// then hands each pattern with "/A" (those marked only when the file
// exists).
BackupOutcome back_up_module(dos::Drives& drives, dos::DiskUtilities& utilities,
                             const BackupModule& module, const ModuleSetup& setup,
                             std::string_view company, bool invoicing, char drive);

// True when the diskette in `drive` holds the module's company-file copy.
bool has_company_copy(dos::Drives& drives, const BackupModule& module, std::string_view company,
                      char drive);

// The restore program's argument: drive + ": " + the data drive + "\*.*" +
// " /S". The data drive is the first two characters of the data path when
// they name a drive ("C:"), else the current drive.
std::string restore_arguments(const dos::Drives& drives, const ModuleSetup& setup, char drive);

struct RestoreOutcome {
  enum Kind {
    kDone,
    kRestoreFailed,  // the restore program failed (or refused the set): `utility`
    kMoveFailed,     // the restored company-file copy could not be moved
  };
  Kind kind = kDone;
  dos::UtilityResult utility;
  std::string arguments;   // what the restore program was handed
  std::string copy_path;   // kDone: the company-file copy in the current directory
  // kDone: the copy of the module's password hashes in the current
  // directory, "" when the set carries none (restore_module_passwords).
  std::string password_copy_path;
};

// Runs the restore program for the module's set and, when the data drive is
// not the current drive, moves the restored company-file copy (and the
// password copy) into the current directory.
RestoreOutcome restore_module_files(dos::Drives& drives, dos::DiskUtilities& utilities,
                                    const BackupModule& module, const ModuleSetup& setup,
                                    std::string_view company, char drive);

struct StoreOutcome {
  enum Kind {
    kStored,
    kOpenFailed,       // `slot` failed to open (1 current, 2 old company file)
    kFilesMissing,     // a company file is missing (open status 5)
    kOldRecordMissing, // the old company file lacks the module's record
    kStoreFailed,      // reading or writing the current company file failed; nothing changed
  };
  Kind kind = kStored;
  int slot = 0;
  bool installed = false;         // the module was new to the company and is now marked installed
  bool second_record = false;     // the second set-up record was stored too
  std::vector<std::string> message;  // the lines to show for a failure
};

// Slot numbers while the records are moved.
inline constexpr int kCurrentCompanySlot = 1;
inline constexpr int kOldCompanySlot = 2;

// Closes every file, opens the current company file (slot 1) and the old one
// (slot 2, titled "OLD COMPANY FILE FOR " + company), reads the module's
// record and its second record from the old one and stores them in the
// current one in one record-file group: an existing record is overwritten, a
// missing one added, and when the module's record was missing the header's
// installation flag is set to "Y". All of it or none. Returns with only the
// current company file open (slot 1, keyed), as the caller had it; after a
// failed open nothing is left open.
StoreOutcome store_setup_records(records::RecordLayer& layer, const BackupModule& module,
                                 const std::string& old_company_file);

// After the module's set-up records are stored: the password store keeps
// for the module exactly the hashes of the set's password copy, and the
// copy is deleted. Nothing to do when copy_path is "" (a set made without
// passwords leaves the store as it is). False when the store could not be
// read or written (it is then as it was).
bool restore_module_passwords(dos::Drives& drives, const BackupModule& module,
                              std::string_view company, const std::string& copy_path);

// Opens the current company file alone in slot 1 for keyed access.
records::OpenOutcome open_company_file(records::RecordLayer& layer);

}  // namespace desk::backup
