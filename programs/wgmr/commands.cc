// The commands of screen 1: terminate, re-activate, and change the
// department (with departments) or the employee code (without). Each is
// filed at once in a group of its own.
#include <cstdio>

#include "lib/format/text.h"
#include "programs/wgmr/wgmr.h"
#include "services/screen/screen_service.h"

namespace desk::programs::wgmr {

namespace {

constexpr const char* kAccept = "[M2140KL]ACCEPT (Y/N):[H]<Y005401>";
// Columns 28-37 of text 21 hold the status word.
constexpr size_t kStatusWordAt = 27, kStatusWordLength = 10;

std::string gone_message(const std::string& department, const std::string& code) {
  return "EMPLOYEE " + department + "-" + code + " IS NO LONGER ON FILE - NOT CHANGED";
}

}  // namespace

// T: only an active employee, and only in processing status 5 or above.
void Wgmr::terminate_employee() {
  if (employee_->get(0, kActivity) == "I") {
    message(text(21));
    return;
  }
  const char status = employee_->get(0, kProcessingStatus)[0];
  if (status < '5' || status > '9') {
    message(text(14));
    return;
  }
  if (!ask_yes_no(text(16))) return;
  ui().entry_int = static_cast<int16_t>(context().run_day);
  ui().enter_integer_field(text(17));
  if (ui().key_result().special()) return;
  const Employee before = *employee_;
  employee_->set_whole(0, kTerminationDate, ui().entry_int);
  employee_->put(0, kActivity, "I");
  if (save_employee(department_, code_) != Saved::kSaved) {
    *employee_ = before;
    message(gone_message(department_, code_));
  }
}

// R: only an inactive employee; the re-activation date goes into field 10.
void Wgmr::reactivate_employee() {
  if (employee_->get(0, kActivity) == "A") {
    std::string t = format::pad_right(text(21), kStatusWordAt + kStatusWordLength);
    t.replace(kStatusWordAt, kStatusWordLength, "ACTIVE    ");
    message(format::trim_right(t));
    return;
  }
  if (!ask_yes_no(text(24))) return;
  const Employee before = *employee_;
  employee_->put(0, kActivity, "A");
  ui().entry_int = static_cast<int16_t>(context().run_day);
  ui().enter_integer_field(text(18));
  if (ui().key_result().special()) {
    *employee_ = before;
    return;
  }
  employee_->set_whole(0, kHireDate, ui().entry_int);
  if (save_employee(department_, code_) != Saved::kSaved) {
    *employee_ = before;
    message(gone_message(department_, code_));
  }
}

// D or E: the new department or code, asked again while it is blank,
// unchanged or taken; then the parts move to the new key in one group.
void Wgmr::change_code() {
  show(text(20));
  for (;;) {
    std::optional<std::string> key = ask_new_key();
    if (!key) break;
    const std::string department = key->substr(0, 2), code = key->substr(2, 4);
    if (employees_.find_exact(Employee::key(department, code, 0)) == records::Found::kFound) {
      message(text(19));
      continue;
    }
    if (!ask_yes_no(kAccept)) break;
    const Saved saved = save_employee(department, code);
    if (saved == Saved::kKeyTaken) {
      message(text(19));
      continue;
    }
    if (saved == Saved::kGone) message(gone_message(department_, code_));
    break;
  }
  // The selection line shows the key the employee has now.
  show_selection();
}

// The new department + code, or nothing when the operator gave up (ESC).
std::optional<std::string> Wgmr::ask_new_key() {
  for (;;) {
    if (departments_) {
      int16_t number = static_cast<int16_t>(std::stoi(department_));
      screen().screen_entry("[H]<N031502001>", ui().key, number);
      if (ui().end_key()) return std::nullopt;
      if (ui().key_result().special() || number < 0 || number > 99) continue;
      char buf[8];
      std::snprintf(buf, sizeof buf, "%02d", number);
      if (buf == department_) continue;
      return std::string(buf) + code_;
    }
    std::string code = code_;
    screen().screen_entry("[H]<C034004002>", ui().key, code);
    if (ui().end_key()) return std::nullopt;
    code = format::pad_right(format::to_upper(code), 4);
    if (ui().key_result().special() || format::trim_right(code).empty() || code == code_) continue;
    return department_ + code;
  }
}

}  // namespace desk::programs::wgmr
