// WGMR start-up (the hand-off files, the employee and tax files, the
// employee count), the selection of an employee, the add and show/change
// steps, the next employee, its closing steps and its registration.
#include "programs/wgmr/wgmr.h"

#include <cstdio>

#include "lib/format/text.h"
#include "lib/payroll/text_file.h"
#include "lib/records/company_file.h"
#include "lib/records/layout.h"
#include "lib/records/terminal_files.h"
#include "lib/screen/record_pick_list.h"
#include "services/dos/drives.h"
#include "services/screen/screen_service.h"

namespace desk::programs {

void register_wgmr(chain::Registry& registry) {
  chain::ProgramInfo info;
  info.file_name = "WGMR8.OVL";
  registry.add(std::move(info), [] { return std::make_unique<wgmr::Wgmr>(); });
}

namespace wgmr {

namespace rl = desk::records;

namespace {

constexpr const char* kDepartmentField = "[M0301KL]DEPARTMENT..:[H]<N031502001";
constexpr const char* kEscHint = "[M0350]('ESC' TO END)";
// The code field with departments (the hint is blanked) and without (the
// hint stands in its place; the old text had "ESE" for "ESC").
constexpr const char* kCodeFieldDepartments = "[M0323L]EMPLOYEE CODE..:[M0050H]              <C004004002>";
constexpr const char* kCodeFieldAlone = "[M0323L]EMPLOYEE CODE..:[M0050H]('ESC' TO END)<C004004002>";
constexpr const char* kCodeChosen = "[M0350H]              <C004004002!";
// The select-employee list: rows "A100 - name<000>", 11 a page, in a window
// under the selection line.
constexpr const char* kListTitle = "SELECT EMPLOYEE";
constexpr const char* kListPlacement = "05220060";

std::string two_digits(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

bool is_department(const std::string& d) {
  return d.size() == 2 && d[0] >= '0' && d[0] <= '9' && d[1] >= '0' && d[1] <= '9';
}

}  // namespace

Wgmr::Wgmr() : Program("WGMR", "V4.22") {}

// SCR.$$$ is read and deleted; SCR1.$$$ is read whole (it stays until the
// end). false when SCR.$$$ is missing or unreadable.
bool Wgmr::read_handoff() {
  dos::Drives& drives = session().drives;
  std::string text;
  if (!payroll::read_text_file(drives, rl::terminal_file_name(payroll::kHandoffFile), &text)) return false;
  payroll::delete_text_file(drives, rl::terminal_file_name(payroll::kHandoffFile));
  std::string error;
  if (!payroll::parse_handoff(text, &handoff_, &error)) {
    ui().show_message_and_wait(error);
    return false;
  }
  payroll::read_text_file(drives, rl::terminal_file_name(payroll::kScreenTextFile), &screen_texts_);
  table_ = PositionTable(handoff_.boundaries);
  std::string pr = handoff_.pr_record;
  pr.resize(rl::kCompanyRecordLength, ' ');
  const rl::Layout& s = rl::pr_system_layout();
  view_only_ = rl::get_text(pr, s, "maintenance_flag") == "N";
  departments_ = rl::get_text(pr, s, "department_flag") == "Y";
  income_flags_.clear();
  for (int n = 1; n <= rl::kMiscIncomes; ++n) income_flags_ += rl::get_text(pr, s, rl::pr_misc_field(n, "disbursed"));
  return true;
}

void Wgmr::open_files() {
  if (!read_handoff()) return;  // straight to the end
  files_.open(session(), ui());
  const rl::MoneyForm money = rl::money_form(context());
  employee_ = std::make_unique<Employee>(&table_, money);
  on_file_ = std::make_unique<Employee>(&table_, money);
  std::string block = employees_.read_control();
  block.resize(rl::kEmployeeHeaderLength, ' ');
  employee_count_ = rl::get_int(block, rl::employee_header_layout(), "employee_count");
  started_ = true;
}

void Wgmr::dialogue() {
  if (!started_) return;
  // Started with an employee's key: straight to that employee.
  Step step = Step::kDepartment;
  const std::string handed = context().key_slot;
  if (handed.size() >= 6 && is_department(handed.substr(0, 2)) &&
      employees_.find_exact(Employee::key(handed.substr(0, 2), handed.substr(2, 4), 0)) == rl::Found::kFound) {
    department_ = proposed_department_ = handed.substr(0, 2);
    code_ = proposed_code_ = handed.substr(2, 4);
    show_selection();
    step = Step::kRead;
  }
  while (step != Step::kLeave) {
    switch (step) {
      case Step::kDepartment: step = step_department(); break;
      case Step::kCode: step = step_code(); break;
      case Step::kList: step = step_list(); break;
      case Step::kRead: step = step_read(); break;
      case Step::kAdd: step = step_add(); break;
      case Step::kShow: step = step_show(); break;
      case Step::kNext: step = step_next(); break;
      case Step::kLeave: break;
    }
  }
  pass_on = handled_key_;
}

// 1. Department: entered with departments, only shown without.
Wgmr::Step Wgmr::step_department() {
  show("[M0401Z]<>");
  int16_t number = static_cast<int16_t>(std::stoi(proposed_department_));
  if (!departments_) {
    screen().screen_entry(std::string(kDepartmentField) + "!", ui().key, number);
    department_ = proposed_department_;
    return Step::kCode;
  }
  screen().screen_entry(std::string("[M0301KL]DEPARTMENT..:") + kEscHint + "[H]<N031502001>", ui().key, number);
  if (ui().key_result().special()) {
    if (select_next_program()) return Step::kLeave;
    return Step::kDepartment;
  }
  if (number < 0 || number > 99) return Step::kDepartment;
  department_ = two_digits(number);
  return Step::kCode;
}

// 2. Employee code; blank or the list key opens the list.
Wgmr::Step Wgmr::step_code() {
  code_ = department_ == proposed_department_ ? proposed_code_ : std::string(4, ' ');
  code_ = format::pad_right(code_, 4);
  screen().screen_entry(departments_ ? kCodeFieldDepartments : kCodeFieldAlone, ui().key, code_);
  const ui::KeyResult key = ui().key_result();
  if (key.end() && departments_) return Step::kDepartment;
  if (key.special() && !key.selection()) {
    if (select_next_program()) return Step::kLeave;
    return Step::kCode;
  }
  code_ = format::pad_right(format::to_upper(code_), 4);
  proposed_department_ = department_;
  proposed_code_ = code_;
  if (key.selection() || format::trim_right(code_).empty()) return Step::kList;
  return Step::kRead;
}

// 3-4. The select-employee list of the department.
Wgmr::Step Wgmr::step_list() {
  ui::RecordPickSpec spec = ui::RecordPickSpec::standard(kListTitle, kListPlacement, {3, 4}, {8, 24});
  spec.leading_blank = false;
  spec.start_key = department_;
  spec.key_start = department_;
  ui::FilePickSource source(employees_);
  std::optional<std::string> chosen = ui::record_pick_list(ui(), source, spec);
  if (!chosen) {
    proposed_code_ = std::string(4, ' ');
    return Step::kCode;
  }
  code_ = format::pad_right(*chosen, 4);
  proposed_code_ = code_;
  screen().screen_entry(kCodeChosen, ui().key, code_);
  return Step::kRead;
}

// 5. Part 0 under department + code + "0": shown, or a new employee.
Wgmr::Step Wgmr::step_read() {
  if (read_employee(department_, code_)) return Step::kShow;
  return Step::kAdd;
}

// Adding a new employee: text 10, the full-file exit, the initial parts,
// screens 1-3 and optionally 4-6, then the one group that files it.
Wgmr::Step Wgmr::step_add() {
  if (view_only_) {
    message(text(9));
    return Step::kCode;
  }
  if (!ask_yes_no(text(10))) {
    show("[M2001K]<>");
    return Step::kCode;
  }
  if (employees_.full()) file_full_exit();
  start_new_employee();
  for (int s = 1; s <= 3; ++s)
    if (run_screen(s, true) == ScreenEnd::kEscaped) {
      clear_employee_screen();
      return Step::kCode;
    }
  if (ask_yes_no(text(11))) {
    for (int s = 4; s <= 6; ++s)
      if (run_screen(s, true) == ScreenEnd::kEscaped) break;
  }
  if (!add_employee()) {
    message(text(19));
    clear_employee_screen();
    return Step::kCode;
  }
  handled_key_ = department_ + code_;
  return Step::kNext;
}

// Showing and changing an employee on file: screens 1-6 (text 11 before
// screen 4), then the changed parts rewritten in one group.
Wgmr::Step Wgmr::step_show() {
  changed_.fill(false);
  for (int s = 1; s <= 6; ++s) {
    if (s == 4 && !ask_yes_no(text(11))) break;
    if (run_screen(s, false) == ScreenEnd::kEscaped) break;
  }
  bool any = false;
  for (bool c : changed_) any = any || c;
  if (any && save_employee(department_, code_) == Saved::kGone)
    message("EMPLOYEE " + department_ + "-" + code_ + " IS NO LONGER ON FILE - CHANGES NOT SAVED");
  handled_key_ = department_ + code_;
  return Step::kNext;
}

// 7. The next employee in key order is proposed at the selection.
Wgmr::Step Wgmr::step_next() {
  proposed_department_ = department_;
  proposed_code_ = std::string(4, ' ');
  // Past every part of this employee: the next key is the next employee's.
  const rl::Found f = employees_.seek(department_ + code_ + "3");
  if (f == rl::Found::kFound || f == rl::Found::kNearKey) {
    const std::string k = employees_.key();
    if (is_department(k.substr(0, 2)) && (departments_ || k.substr(0, 2) == department_)) {
      proposed_department_ = k.substr(0, 2);
      proposed_code_ = k.substr(2, 4);
    }
  }
  return Step::kDepartment;
}

void Wgmr::closing_steps() {
  // The employee count is kept in each add's own group; nothing is left
  // to write here.
  payroll::delete_text_file(session().drives, rl::terminal_file_name(payroll::kScreenTextFile));
}

// --- small screen pieces ---

// The selection line with the employee in hand.
void Wgmr::show_selection() {
  int16_t number = static_cast<int16_t>(std::stoi(department_));
  screen().screen_entry(std::string(kDepartmentField) + "!", ui().key, number);
  std::string code = code_;
  screen().screen_entry(kCodeChosen, ui().key, code);
  show("[M0323L]EMPLOYEE CODE..:<>");
}

// The title and the rows of an employee's screen, so that the selection
// line stands alone again.
void Wgmr::clear_employee_screen() { show("[M0349KM0401Z]<>"); }

void Wgmr::show(const std::string& screen_string) { ui().display_screen_string(screen_string); }

bool Wgmr::ask_yes_no(const std::string& screen_string, bool default_yes) {
  ui().entry_yes = default_yes ? -1 : 0;
  ui().enter_yes_no_field(screen_string);
  return ui().key_result().normal() && ui().entry_yes != 0;
}

void Wgmr::message(const std::string& line) { ui().show_message_and_wait(line); }

}  // namespace wgmr
}  // namespace desk::programs
