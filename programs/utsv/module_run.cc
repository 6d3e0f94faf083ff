// One module's backup and one module's restore, with their windows and
// messages.
#include "lib/backup/module_backup.h"

#include <utility>
#include "lib/records/record_layer.h"
#include "lib/screen/ui.h"
#include "programs/utsv/screens.h"
#include "programs/utsv/utsv.h"
#include "services/dos/drives.h"

namespace desk::programs::utsv {

using backup::BackupModule;
using backup::BackupOutcome;
using backup::RestoreOutcome;
using backup::StoreOutcome;

namespace {

constexpr size_t kMessageWidth = 66;  // characters of a message line in its window

// A utility's message (its first line) and what it means for the module, as
// the two lines of a message: a message too long for one line is broken
// after its leading " - " part, so the reason stays on the screen.
std::pair<std::string, std::string> utility_lines(const std::string& text, const std::string& outcome) {
  const std::string line = text.substr(0, text.find('\n'));
  if (line.size() <= kMessageWidth) return {line, outcome};
  size_t cut = line.rfind(" - ", kMessageWidth);
  if (cut == std::string::npos || cut == 0) cut = kMessageWidth;
  const std::string head = line.substr(0, cut);
  std::string rest = line.substr(cut == kMessageWidth ? cut : cut + 3);
  if (rest.size() + 3 + outcome.size() <= kMessageWidth) rest += " - " + outcome;
  return {head, rest.substr(0, kMessageWidth)};
}

}  // namespace

// Backup steps 1-5. False when the operator escaped at the ready window.
bool Utsv::back_up(int m) {
  const BackupModule& mod = backup::backup_modules()[m];
  const backup::ModuleSetup& setup = setups_[m];
  const std::string name(mod.name), drive(1, drive_);

  // 1. Ready?
  ui().window = std::string(kModuleWindow);
  ui().open_window();
  std::string ready = "[W07M0102KL]READY TO BACKUP DATA FILES FOR " + name;
  if (mod.shows_generation) ready += " GEN # " + setup.generation;
  show(ready + "<>");
  show("[W07M0302]INSERT A BLANK FORMATTED DISK IN DRIVE " + drive + "<>");
  ui().entry_text.clear();
  ui().enter_any_key(std::string(kContinueOrEnd));
  ui().close_window();
  if (ui().key_result().special()) return false;

  // 2-4. Required files, the company-file copy, the patterns.
  show(kBackingUpScreen);
  const bool invoicing = header_flag(backup::kInvoicingField) == "Y";
  // The company file is copied closed: whatever this program wrote into it
  // (a restore before) is in place, and no side file stays beside it.
  records().close_all_files();
  BackupOutcome out = backup::back_up_module(session().drives, *utilities_, mod, setup, company_,
                                             invoicing, drive_);
  if (backup::open_company_file(records()) != records::OpenOutcome::kOpened) {
    records().file_slot = backup::kCurrentCompanySlot;
    ui().show_message_and_wait(records().error_in_message());
    end_program();
  }
  show(kClearWaitLine);
  switch (out.kind) {
    case BackupOutcome::kFileMissing:
      message(std::string(out.missing->title) + " NOT FOUND IN " + setup.data_path,
              "BACKUP CANNOT BE RUN.");
      return true;
    case BackupOutcome::kCompanyCopyFailed:
      message("COMPANY FILE NOT BACKED UP.", "BACKUP FOR " + name + " ABORTED.");
      return true;
    case BackupOutcome::kBackupFailed: {
      // The utilities run inside the suite, so "not found" cannot happen:
      // the operator is told what the backup program reported instead.
      const auto [line1, line2] = utility_lines(out.utility.message, "DATA FILES NOT BACKED UP.");
      message(line1, line2);
      return true;
    }
    case BackupOutcome::kDone:
      break;
  }

  // 5. Completed.
  ui().window = std::string(kModuleWindow);
  ui().open_window();
  show("[W07M0102KL]BACKUP COMPLETED FOR " + name + "<>");
  show("[W07M0302]REMOVE THE DISK FROM DRIVE " + drive + " AND LABEL IT.<>");
  ui().entry_text.clear();
  ui().enter_any_key(std::string(kContinue));
  ui().close_window();
  selected_[m] = 0;
  return true;
}

// Restore steps 1-7.
void Utsv::restore(int m) {
  const BackupModule& mod = backup::backup_modules()[m];
  const std::string name(mod.name), drive(1, drive_);

  // 1. Ready? An escape skips this module.
  ui().window = std::string(kModuleWindow);
  ui().open_window();
  show("[W07M0102KL]READY TO RESTORE DATA FILES FOR " + name + "<>");
  show("[W07M0302]FROM DRIVE " + drive + "<>");
  ui().entry_text.clear();
  ui().enter_any_key(std::string(kContinueOrEnd));
  ui().close_window();
  if (ui().key_result().special()) {
    selected_[m] = 0;
    return;
  }

  // 2. The diskette must hold the module's company-file copy.
  show(kRestoringScreen);
  if (!wait_for_company_copy(m)) {
    show(kClearWaitLine);
    return;
  }

  // 3-4. The restore program, then the copy into the current directory.
  RestoreOutcome out = backup::restore_module_files(session().drives, *utilities_, mod,
                                                    setups_[m], company_, drive_);
  show(kClearWaitLine);
  if (out.kind == RestoreOutcome::kRestoreFailed) {
    const auto [line1, line2] = utility_lines(out.utility.message, "DATA FILES NOT RESTORED.");
    message(line1, line2);
    return;
  }
  if (out.kind == RestoreOutcome::kMoveFailed) {
    message("COMPANY FILE COPY FOR " + name + " NOT MOVED.", "RESTORE WAS NOT SUCCESSFUL");
    return;
  }

  // 5-6. The module's system records into the current company file, then
  // its password hashes into the store (the records keep only a marker).
  if (!store_records(m, out.copy_path, out.password_copy_path)) return;
  if (!backup::restore_module_passwords(session().drives, mod, company_, out.password_copy_path)) {
    message("PASSWORDS FOR " + name + " NOT RESTORED.", "RESTORE WAS NOT SUCCESSFUL");
    return;
  }

  // 7. Completed.
  ui().window = std::string(kModuleWindow);
  ui().open_window();
  show("[W07M0102KL]RESTORE COMPLETED FOR " + name + "<>");
  show("[W07M0302]REMOVE THE DISK FROM DRIVE " + drive + "<>");
  ui().entry_text.clear();
  ui().enter_any_key(std::string(kContinue));
  ui().close_window();
  selected_[m] = 0;
}

bool Utsv::wait_for_company_copy(int m) {
  const BackupModule& mod = backup::backup_modules()[m];
  const std::string name(mod.name), drive(1, drive_);
  while (!backup::has_company_copy(session().drives, mod, company_, drive_)) {
    ui().show_three_line_message(
        "THE DISK IN DRIVE " + drive + " DOES NOT HAVE " + name + " FILES ON IT.",
        "PUT THE CORRECT DISK IN DRIVE " + drive + " AND PRESS 'ENTER' TO TRY AGAIN, OR",
        std::string(kRetryPrompt));
    if (ui().key_result().special()) return false;
    if (diskette_change_) diskette_change_();
  }
  return true;
}

// The old company file's records for the module, stored in one group. The
// copy is deleted once read (and the password copy when they are not
// stored). An open failure or a missing old record ends the program.
bool Utsv::store_records(int m, const std::string& copy, const std::string& password_copy) {
  const BackupModule& mod = backup::backup_modules()[m];
  StoreOutcome out = backup::store_setup_records(records(), mod, copy);
  if (out.kind != StoreOutcome::kStored && !password_copy.empty())
    (void)session().drives.file_delete(password_copy);
  switch (out.kind) {
    case StoreOutcome::kOpenFailed:
    case StoreOutcome::kFilesMissing:
      file_open_failure_exit(out.slot);
    case StoreOutcome::kOldRecordMissing:
      (void)session().drives.file_delete(copy);
      ui().show_message_and_wait(out.message.at(0));
      end_program();
    case StoreOutcome::kStoreFailed:
      message(out.message.at(0), out.message.at(1));
      return false;
    case StoreOutcome::kStored:
      break;
  }
  (void)session().drives.file_delete(copy);
  return true;
}

}  // namespace desk::programs::utsv
