// UTSV's dialogue: the main choice, the module selection with its checks, the
// drive, the formatting offer and the run over the selected modules.
#include "lib/format/text.h"
#include "lib/records/company_file.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/records/record_layer.h"
#include "lib/screen/ui.h"
#include "programs/utsv/screens.h"
#include "programs/utsv/utsv.h"
#include "services/dos/drives.h"
#include "services/screen/screen_service.h"

namespace desk::programs::utsv {

namespace rl = desk::records;
using backup::BackupModule;
using backup::backup_modules;

void Utsv::dialogue() {
  Step step = Step::kMainChoice;
  while (step != Step::kLeave) {
    switch (step) {
      case Step::kMainChoice: step = step_main_choice(); break;
      case Step::kSelection: step = step_selection(); break;
      case Step::kEnterSelection: step = step_enter_selection(); break;
      case Step::kAccept: step = step_accept(); break;
      case Step::kCheckModules: step = step_check_modules(); break;
      case Step::kDrive: step = step_drive(); break;
      case Step::kFormatOffer: step = step_format_offer(); break;
      case Step::kRunModules: step = step_run_modules(); break;
      case Step::kLeave: break;
    }
  }
}

// 1. Main choice: backup or restore. The end key clears the four context
// texts and goes to the menu; any other escape leaves as well.
Utsv::Step Utsv::step_main_choice() {
  show(kClearWorkArea);
  std::vector<std::string> list = {std::string(kOptionsList), std::string(kBackupRow),
                                   std::string(kRestoreRow)};
  const int row = ui().pick_from_list(list);
  ui().pick_from_list_close(list);
  if (row == screen::kPickEnd) {
    for (int i = 2; i <= 5; ++i) context().small_texts[i].clear();
    next_file = std::string(chain::kMenuProgram);
    return Step::kLeave;
  }
  if (row != 1 && row != 2) return Step::kLeave;
  mode_ = row == 1 ? Mode::kBackup : Mode::kRestore;
  return Step::kSelection;
}

// 2. Module selection: the screen with every module "no".
Utsv::Step Utsv::step_selection() {
  show_selection_screen();
  deselect_all();
  resume_field_ = 0;
  return Step::kEnterSelection;
}

// 2a. The seven yes/no fields (from a refused module's field when one was
// refused); an escape goes back to the main choice.
Utsv::Step Utsv::step_enter_selection() {
  enter_selection(true);
  if (ui().key_result().special()) return Step::kMainChoice;
  return Step::kAccept;
}

// 3. Accept the selection (default yes); "no" enters the fields again.
Utsv::Step Utsv::step_accept() {
  ui().entry_yes = -1;
  ui().enter_yes_no_field(std::string(kAcceptScreen));
  if (ui().key_result().special()) return special_key_leaves() ? Step::kLeave : Step::kAccept;
  if (ui().entry_yes == 0) return Step::kEnterSelection;
  return Step::kCheckModules;
}

// 4. Every selected module, in table order: its header flag, and for an
// installed one its system record (data path and generation). A refused
// module is deselected and the entry resumes at its field.
Utsv::Step Utsv::step_check_modules() {
  const std::string word = mode_ == Mode::kBackup ? "BACKUP " : "RESTORE";
  bool any = false;
  for (int m = 0; m < kModules; ++m) {
    if (selected_[m] == 0) continue;
    any = true;
    const BackupModule& mod = backup_modules()[m];
    const std::string name(mod.name), code(mod.code);
    auto refuse = [&] {
      selected_[m] = 0;
      resume_field_ = m + 1;
      return Step::kEnterSelection;
    };
    const std::string flag = header_flag(mod.header_field);
    if (flag == "I") {
      message(name + " INACTIVE.", "CANNOT " + word + " FILES FOR INACTIVE MODULES");
      return refuse();
    }
    if (flag != "Y") {
      // Not installed (any flag but "Y" and "I"): no backup; a restore
      // may bring the module to this company.
      if (mode_ == Mode::kBackup) {
        message(name + " NOT INSTALLED.", "CANNOT BACKUP FILES FOR UNINSTALLED MODULES");
        return refuse();
      }
      setups_[m] = records::ModuleSetup{};
      continue;
    }
    std::optional<records::ModuleSetup> setup = files_.read_setup(code);
    if (!setup) {
      ui().show_message_and_wait("SYSTEM FILE FOR " + code + ", COMPANY" + company_);
      return refuse();
    }
    setups_[m] = *setup;
  }
  if (!any) {
    ui().show_message_and_wait("NO FILES SELECTED FOR BACKUP");
    return Step::kAccept;
  }
  return Step::kDrive;
}

// 5. The drive letter (default "A"); the drive must exist. The current drive
// stays what it is.
Utsv::Step Utsv::step_drive() {
  ui().choices = std::string(kDriveLetters);
  ui().choice_width = 1;
  ui().enter_choice_field(
      std::string(mode_ == Mode::kBackup ? kBackupDriveScreen : kRestoreDriveScreen));
  ui().choices.clear();
  if (ui().key_result().special()) return Step::kAccept;
  const char letter = ui().entry_text.empty() ? 'A' : ui().entry_text[0];
  if (!session().drives.is_directory(std::string(1, letter) + ":")) {
    ui().show_message_and_wait("INVALID DRIVE - THE DRIVE ENTERED DOES NOT EXIST ON YOUR SYSTEM");
    return Step::kDrive;
  }
  drive_ = letter;
  return mode_ == Mode::kBackup ? Step::kFormatOffer : Step::kRunModules;
}

// 6. The formatting offer (backup only), asked again after each format.
Utsv::Step Utsv::step_format_offer() {
  ui().window = std::string(kOfferWindow);
  ui().open_window();
  show(kOfferNotice);
  for (;;) {
    ui().entry_yes = 0;
    ui().enter_yes_no_field(std::string(kOfferQuestion));
    if (ui().key_result().special()) {
      ui().window = std::string(kOfferWindow);
      ui().close_window();
      return Step::kAccept;
    }
    if (ui().entry_yes == 0) break;
    format_disks();
  }
  ui().window = std::string(kOfferWindow);
  ui().close_window();
  return Step::kRunModules;
}

bool Utsv::format_disks() {
  ui().window = std::string(kDensityWindow);
  ui().open_window();
  for (std::string_view line : kDensityLines) show(line);
  ui().choices = std::string(kDensityChoices);
  ui().choice_width = 1;
  ui().enter_choice_field(std::string(kDensitySelection));
  ui().choices.clear();
  const bool escaped = ui().key_result().special();
  const int choice = ui().choice_number;
  ui().window = std::string(kDensityWindow);
  ui().close_window();
  ui().window = std::string(kOfferWindow);
  if (escaped) return false;
  std::string arguments(1, drive_);
  arguments += choice == 1 ? ":/4" : choice == 4 ? ":/N:9 /T:80" : ":";
  const dos::UtilityResult r = utilities_->format(arguments);
  if (r.rc == dos::kUtilityFailed && utilities_->is_data_drive(drive_)) {
    // Not a matter of density or DOS version: the drive holds the data.
    message("DRIVE " + std::string(1, drive_) + " HOLDS THE DATA FILES - IT CANNOT BE FORMATTED.",
            "CHOOSE THE DRIVE OF A DISKETTE.");
  } else if (r.rc == dos::kUtilityFailed) {
    message("FORMAT FAILED.  BE SURE THAT YOU HAVE SELECTED THE",
            "PROPER OPTION FOR THE VERSION OF DOS THAT YOU ARE USING.");
  } else if (r.rc != 0) {
    ui().show_message_and_wait("FORMAT.COM NOT FOUND - DISKS CANNOT BE FORMATTED.");
  }
  return true;
}

// 7. Each selected module in table order; then every selection is cleared
// and the accept question asked again. An escape at a backup's ready window
// stops the run there.
Utsv::Step Utsv::step_run_modules() {
  for (int m = 0; m < kModules; ++m) {
    if (selected_[m] == 0) continue;
    if (mode_ == Mode::kBackup) {
      if (!back_up(m)) {
        show_selection_screen();
        enter_selection(false);
        return Step::kAccept;
      }
    } else {
      restore(m);
    }
  }
  deselect_all();
  show_selection_screen();
  enter_selection(false);
  return Step::kAccept;
}

}  // namespace desk::programs::utsv
