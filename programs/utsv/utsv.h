// UTSV, data backup: copies the data files of chosen modules of the current
// company to a diskette drive through the disk utilities and brings them
// back, re-installing each restored module's set-up records.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "lib/backup/backup_modules.h"
#include "lib/backup/module_backup.h"
#include "lib/chain/program.h"
#include "lib/chain/program_files.h"
#include "lib/chain/registry.h"
#include "services/dos/disk_utilities.h"

namespace desk::programs {

// Registers "UTSV8.OVL".
void register_utsv(chain::Registry& registry);

namespace utsv {

inline constexpr int kModules = 7;

class Utsv : public chain::Program {
 public:
  Utsv();
  // Runs when the operator answers the retry message with Enter, while the
  // diskette is changed (tests put the right one in there).
  void set_diskette_change(std::function<void()> change) { diskette_change_ = std::move(change); }

 protected:
  void set_up() override;
  void open_files() override;
  void dialogue() override;
  std::string banner_head() const override { return "[W06M0101]"; }
  std::string closing_line_head() const override { return "[M2001LZ]*)END OF - "; }

 private:
  enum class Mode { kBackup, kRestore };
  // The dialogue (dialogue.cc).
  enum class Step {
    kMainChoice, kSelection, kEnterSelection, kAccept, kCheckModules, kDrive, kFormatOffer, kRunModules, kLeave,
  };
  Step step_main_choice();
  Step step_selection();
  Step step_enter_selection();
  Step step_accept();
  Step step_check_modules();
  Step step_drive();
  Step step_format_offer();
  Step step_run_modules();

  // The formatter's density window: false when the operator escaped.
  bool format_disks();
  // One module's backup and restore (module_run.cc).
  bool back_up(int m);  // false when the operator escaped
  void restore(int m);
  bool wait_for_company_copy(int m);
  // false when not stored
  bool store_records(int m, const std::string& copy, const std::string& password_copy);

  // Screen helpers.
  void show(std::string_view text);
  void show_selection_screen();
  void enter_selection(bool enter);
  void message(const std::string& line1, const std::string& line2);
  bool special_key_leaves();  // a special key at a question: true = leave the program
  bool is_end_key();
  std::string header_flag(std::string_view field);  // of the company header, re-read
  void deselect_all();

  // --- program-wide state ---
  chain::ProgramFiles files_{""};  // the company file alone
  std::unique_ptr<dos::DiskUtilities> utilities_;  // made by the start-up call
  std::string startup_name_;                       // what the start-up call passed
  std::string company_;
  Mode mode_ = Mode::kBackup;
  std::array<int16_t, kModules> selected_{};       // -1 yes, 0 no
  std::array<records::ModuleSetup, kModules> setups_;
  int resume_field_ = 0;  // field the selection entry starts at (0 = the first)
  char drive_ = 'A';
  std::function<void()> diskette_change_;
};

}  // namespace utsv
}  // namespace desk::programs
