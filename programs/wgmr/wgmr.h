// WGMR, employee master maintenance: adds, shows and changes the employees
// of the payroll module over six screens, from the hand-off files of the
// payroll front end.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/chain/program.h"
#include "lib/chain/program_files.h"
#include "lib/chain/registry.h"
#include "lib/payroll/handoff.h"
#include "lib/payroll/payroll_files.h"
#include "lib/records/layouts/pr_layouts.h"
#include "programs/wgmr/employee.h"
#include "programs/wgmr/screen_fields.h"

namespace desk::programs {

// Registers "WGMR8.OVL".
void register_wgmr(chain::Registry& registry);

namespace wgmr {

class Wgmr : public chain::Program {
 public:
  Wgmr();

 protected:
  void open_files() override;
  void dialogue() override;
  void closing_steps() override;
  std::string closing_line_head() const override { return "[M0301KM2001L]*)END OF - "; }

  // Called inside a code or department change after each record part has
  // been moved (2, 1, 0) and after the alternate key (3), before the group
  // is committed. Nothing here; a crash test stops the run at one of them.
  virtual void code_change_step(int step) { (void)step; }

 private:
  // The dialogue: selection, add or show/change, next employee.
  enum class Step { kDepartment, kCode, kList, kRead, kAdd, kShow, kNext, kLeave };
  Step step_department();
  Step step_code();
  Step step_list();
  Step step_read();
  Step step_add();
  Step step_show();
  Step step_next();

  // What a screen came to.
  enum class ScreenEnd { kAccepted, kEscaped };
  ScreenEnd run_screen(int screen, bool adding);
  void draw_screen(int screen);
  void show_values(int screen);
  // Enters the screen's fields until they pass their checks; false on ESC
  // (the employee is then as before the entry).
  bool enter_screen(int screen, bool adding);
  bool enter_fields(int screen, bool adding);
  bool enter_tax_rows();
  bool enter_tax_row(int row);
  bool enter_deductions();
  bool enter_deduction(int n);
  void show_tax_row(int row);
  void show_tax_legend();
  void show_deduction(int n);
  void show_figure_labels();
  // The question after a screen: Y accepts, N re-enters, ESC ends; on
  // screen 1 of an employee on file the command letter.
  char accept_answer(int screen, bool adding);
  // Shows a validation failure; the screen is then entered again.
  void show_failure(const Failure& f);

  // Commands of screen 1.
  void terminate_employee();
  void reactivate_employee();
  void change_code();
  std::optional<std::string> ask_new_key();

  // Files: read, add, rewrite or move an employee (each change one group).
  bool read_employee(const std::string& department, const std::string& code);
  void start_new_employee();
  enum class Saved { kSaved, kKeyTaken, kGone };
  bool add_employee();
  Saved save_employee(const std::string& department, const std::string& code);
  [[noreturn]] void file_full_exit();
  std::string tax_record(int record_number);
  void refresh_tax_names();

  // Screen pieces.
  std::string text(int n) const { return payroll::screen_text(screen_texts_, n); }
  void show(const std::string& screen_string);
  void show_selection();
  void clear_employee_screen();
  bool ask_yes_no(const std::string& screen_string, bool default_yes = true);
  void message(const std::string& line);
  std::string key0() const { return Employee::key(department_, code_, 0); }

  bool read_handoff();

  chain::ProgramFiles files_{"PR"};
  records::FileHandle& employees_ = files_.declare(payroll::employee_file_spec());
  records::FileHandle& taxes_ = files_.declare(payroll::tax_file_spec());

  bool started_ = false;  // SCR.$$$ was there: the files are open
  payroll::Handoff handoff_;
  std::string screen_texts_;  // SCR1.$$$
  PositionTable table_;
  bool view_only_ = false;
  bool departments_ = false;
  std::string income_flags_;
  int employee_count_ = 0;

  // The employee in hand and the parts as they are on file (for an add:
  // as started); the difference is what a rewrite puts on file.
  std::unique_ptr<Employee> employee_, on_file_;
  std::string department_ = "00", code_ = "    ";
  std::string proposed_department_ = "00", proposed_code_ = "    ";
  std::string handled_key_;  // department + code of the last employee handled (to the next program)
  std::array<bool, 7> changed_{};
  std::array<std::string, records::kTaxCodeRows> tax_names_;  // descriptions of rows 1-4
  std::vector<EntryValue> values_;  // the screen's values while entered
};

}  // namespace wgmr
}  // namespace desk::programs
