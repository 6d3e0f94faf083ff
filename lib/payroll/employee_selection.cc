// The payroll reports' employee selection.
#include "lib/payroll/employee_selection.h"

#include "lib/format/date_text.h"
#include "lib/format/text.h"
#include "lib/screen/ui.h"
#include "services/screen/screen_service.h"

namespace desk::payroll {

namespace {

// Lets the operator choose employees and passes each eligible one to the caller's handler. run()
// clears the count, shows the options list and branches: the all and range choices end in walk(),
// which steps through the source by key, while manual() prompts repeatedly and hands on one
// employee or walks one department. Keys start with a two-character department and a
// four-character code, so plain text comparison orders both. The prompts leave their result in the
// shared ui_.key, ui_.entry_int and ui_.entry_text, which must be read before the next prompt
// overwrites them.
constexpr std::string_view kOptionsDescriptor = "01Y01021092713550103ARM<SELECT OPTIONS>";
constexpr std::string_view kRangeDescriptor = "01Y01021112714550102AR<EMPLOYEE RANGE SELECTION>";
constexpr std::string_view kBeginningDepartment = "[M0701KL]BEGINNING DEPARTMENT NUMBER:";
constexpr std::string_view kEndingDepartment = "[M0741KL]ENDING DEPARTMENT NUMBER:";
constexpr std::string_view kBeginningEmployee = "[M0901KL]BEGINNING EMPLOYEE ID: ";
constexpr std::string_view kEndingEmployee = "[M0941KL]ENDING EMPLOYEE ID: ";
constexpr std::string_view kDepartmentOrder = "ENDING DEPARTMENT PRECEDES BEGINNING DEPARTMENT.";
constexpr std::string_view kEmployeeOrder = "ENDING EMPLOYEE PRECEDES BEGINNING EMPLOYEE";
constexpr std::string_view kNotEligible = "EMPLOYEE NOT FOUND OR ELIGIBLE.";
constexpr std::string_view kNotOnFile = "EMPLOYEE NOT ON FILE.";
constexpr std::string_view kInactive = "INACTIVE EMPLOYEE";
constexpr std::string_view kInvalid = "INVALID SELECTION";
// Typed in place of an employee code in manual selection. It is as long as a code, so it passes
// through ask_employee() unchanged.
constexpr std::string_view kWholeDepartment = "****";
constexpr std::string_view kListPlacement = "08250064";
// After an employee's keys: every key of one department and code sorts
// before it (keys are compared as unsigned bytes).
constexpr char kPastEmployee = '\xFF';
constexpr int kCodeLength = 4;

// The leading zero matters: "07" sorts before "10" as text, which the range checks and the walk
// rely on.
std::string department_text(int n) { return format::two_digits(n); }

}  // namespace

// Leaves nothing_selected_message empty, so run() stays silent after a pass that selects nobody.
SelectionTexts register_selection_texts() {
  SelectionTexts t;
  t.manual_department = "[M0901KL]DEPARTMENT...:[M0021]EMPLOYEE...:";
  t.manual_department_field = "<N001602>";
  t.manual_department_display_field = "<N001602!";
  // Carries no label because manual_department already writes the EMPLOYEE label.
  t.manual_employee = "[M0901]";
  // An A field: a C field takes letters and digits only, not "****".
  t.manual_employee_field = "<A093404>";
  t.no_department_message = "NO ELIGIBLE EMPLOYEES FOR THIS DEPARTMENT.";
  t.no_manual_department_message = "NO ELIGIBLE EMPLOYEES IN THIS DEPARTMENT.";
  t.manual_list_title = "SELECT EMPLOYEE";
  t.beginning_list_title = "SELECT BEGINNING EMPLOYEE";
  t.ending_list_title = "SELECT ENDING EMPLOYEE";
  return t;
}

SelectionTexts transaction_list_selection_texts() {
  SelectionTexts t;
  t.manual_department = "[M1101KL]DEPARTMENT...:[H]";
  t.manual_department_field = "[M0050]<N001602>";
  t.manual_department_display_field = "<N001602!";
  t.manual_employee = "[M1121KL]EMPLOYEE...:[H]";
  t.manual_employee_field = "<A113404>";
  t.no_department_message = "NO TRANSACTIONS IN THIS DEPARTMENT.";
  t.no_manual_department_message = "NO TRANSACTIONS IN THIS DEPARTMENT.";
  // Being set, this makes run() report an all or range pass that handed on nobody.
  t.nothing_selected_message = "NO TRANSACTIONS.";
  t.manual_list_title = "SELECT EMPLOYEE";
  t.beginning_list_title = "SELECT EMPLOYEE";
  t.ending_list_title = "SELECT EMPLOYEE";
  return t;
}

// The order of the rows is tied to choose_option(), which reads rows 1, 2 and 3 as all, range and
// manual.
std::vector<std::string> options_list() {
  return {std::string(kOptionsDescriptor), " A - ALL DEPARTMENTS       <000>",
          " R - RANGE OF DEPARTMENTS  <000>", " M - MANUAL SELECTION      <000>"};
}

std::vector<std::string> employee_range_list() {
  return {std::string(kRangeDescriptor), " A - ALL EMPLOYEES         <000>",
          " R - RANGE OF EMPLOYEES    <000>"};
}

// The screen and the source are held by reference and must outlive this object; the texts are its
// own.
EmployeeSelection::EmployeeSelection(ui::Ui& ui, SelectionSource& source, SelectionTexts texts,
                                     bool departments, int selection_key)
    : ui_(ui), source_(source), texts_(std::move(texts)), departments_(departments),
      selection_key_(selection_key) {}

// The end key is derived from the list key, 8 above it, so a different selection_key moves both.
bool EmployeeSelection::is_end_key() const { return ui_.key == selection_key_ + 8; }

bool EmployeeSelection::run(const OnSelected& on_selected) {
  // Only the address is kept, so the handler is used while run() is active and replaced by the
  // next run.
  on_selected_ = &on_selected;
  selected_ = 0;
  const Option option = choose_option();
  switch (option) {
    case Option::kEscape: return false;
    case Option::kAll: all(); break;
    case Option::kRange: department_range(); break;
    // Returns at once because manual() gives its own messages for an empty department or a refused
    // employee.
    case Option::kManual: manual(); return true;
  }
  // Leaving a range prompt early also arrives here with a count of 0, and the pass still returns
  // true.
  if (selected_ == 0 && !texts_.nothing_selected_message.empty())
    ui_.show_message_and_wait(texts_.nothing_selected_message);
  return true;
}

EmployeeSelection::Option EmployeeSelection::choose_option() {
  std::vector<std::string> list = options_list();
  const int row = ui_.pick_from_list(list);
  // The list is closed before the key is judged, so leaving with ESC closes it as well.
  ui_.pick_from_list_close(list);
  if (ui_.key == 2) return Option::kEscape;
  switch (row) {
    case 1: return Option::kAll;
    case 2: return Option::kRange;
    case 3: return Option::kManual;
    default: return Option::kEscape;
  }
}

// Splits the key by position: "02AB12" followed by more gives department "02" and code "AB12",
// with the whole key passed along. The count goes up first, so the handler already sees itself
// included in selected().
void EmployeeSelection::hand_on(const std::string& key) {
  ++selected_;
  (*on_selected_)(Selected{key.substr(0, 2), key.substr(2, kCodeLength), key});
}

// first_code limits only the first department and last_code only the last; an empty last_code
// means no limit on codes. With "02", "02", "A100", "A200" the search starts at "02A100" and stops
// at the first key whose code is beyond "A200". The result counts this walk alone, unlike
// selected_, which covers the whole pass.
int EmployeeSelection::walk(const std::string& first_department, const std::string& last_department,
                            const std::string& first_code, const std::string& last_code) {
  int n = 0;
  std::string probe = first_department + first_code;
  for (;;) {
    const std::optional<std::string> key = source_.at_or_after(probe);
    // A key too short to hold department and code ends the walk, since it could not be split
    // below.
    if (!key || key->size() < 2 + kCodeLength) break;
    const std::string department = key->substr(0, 2);
    const std::string code = key->substr(2, kCodeLength);
    if (department > last_department) break;
    if (!last_code.empty() && department == last_department && code > last_code) break;
    // An employee with several keys is judged by the first one found, as the next probe passes
    // over the rest. Ineligible employees also move the probe on, or the loop would find them
    // again.
    if (source_.eligibility(*key) == Eligibility::kEligible) {
      hand_on(*key);
      ++n;
    }
    // Searched again from past this employee: the handler may have
    // re-keyed the entry the walk stood on.
    probe = department + code + kPastEmployee;
  }
  return n;
}

// Stops at the first eligible employee. The search can run on into the next department, so asking
// for "05" and finding a key of "06" means false.
bool EmployeeSelection::department_has_eligible(const std::string& department) {
  std::string probe = department;
  for (;;) {
    const std::optional<std::string> key = source_.at_or_after(probe);
    if (!key || key->substr(0, 2) != department) return false;
    if (source_.eligibility(*key) == Eligibility::kEligible) return true;
    probe = key->substr(0, 2 + kCodeLength) + kPastEmployee;
  }
}

// The empty start lies before every key, and two 0xFF bytes are the highest possible department,
// so neither end cuts anything off.
void EmployeeSelection::all() { walk("", "\xFF\xFF", "", ""); }

std::optional<std::string> EmployeeSelection::ask_department(const std::string& text, int preset) {
  for (;;) {
    // Set again on each attempt, so a refused number is replaced by the preset.
    ui_.entry_int = static_cast<int16_t>(preset);
    ui_.enter_integer_field(text);
    if (ui_.key_result().special()) {
      if (is_end_key() || ui_.key == 2) return std::nullopt;
      continue;
    }
    // Only 0 to 99 fits the two-character department in the key; other numbers are asked for again
    // without a message.
    if (ui_.entry_int < 0 || ui_.entry_int > 99) continue;
    return department_text(ui_.entry_int);
  }
}

// Without departments both ends stay "00", so control goes straight to the employee range. Leaving
// either prompt ends the selection with nothing walked.
void EmployeeSelection::department_range() {
  std::string first = "00", last = "00";
  if (departments_) {
    for (;;) {
      std::optional<std::string> d =
          ask_department(std::string(kBeginningDepartment) + "<N003202>", 0);
      if (!d) return;
      if (!department_has_eligible(*d)) {
        ui_.show_message_and_wait(texts_.no_department_message);
        continue;
      }
      first = *d;
      break;
    }
    for (;;) {
      // Preset with the beginning department, so accepting it unchanged selects one department and
      // leads to the employee range.
      std::optional<std::string> d =
          ask_department(std::string(kEndingDepartment) + "<N007202>", std::stoi(first));
      if (!d) return;
      if (*d < first) {
        ui_.show_message_and_wait(std::string(kDepartmentOrder));
        continue;
      }
      if (!department_has_eligible(*d)) {
        ui_.show_message_and_wait(texts_.no_department_message);
        continue;
      }
      last = *d;
      break;
    }
  }
  // Employee limits are offered only within a single department; a wider range takes all codes.
  if (first == last) {
    employee_range(first);
    return;
  }
  walk(first, last, "", "");
}

// The source returns the next key when there is no exact one, so the start must be compared:
// asking for "02AB12" may find "02AB13", which is no match. The code must be filled to four
// characters, or a shorter one would match any longer code beginning with it.
std::optional<std::string> EmployeeSelection::find_employee(const std::string& department,
                                                            const std::string& code) {
  const std::optional<std::string> key = source_.at_or_after(department + code);
  if (!key || key->substr(0, 2 + kCodeLength) != department + code) return std::nullopt;
  return key;
}

// Returns the code typed or picked, without checking that the employee exists; the callers do that
// with their own messages.
std::optional<std::string> EmployeeSelection::ask_employee(const std::string& text,
                                                           const std::string& department,
                                                           const std::string& list_title) {
  for (;;) {
    ui_.entry_text = std::string(kCodeLength, ' ');
    ui_.enter_free_text(text, kCodeLength);
    if (is_end_key()) return std::nullopt;
    std::string code = format::to_upper(format::trim_right(ui_.entry_text));
    // An empty field opens the list just as the list key does.
    if (code.empty() || ui_.key == selection_key_) {
      // The code starts at position 3 of the key, after the two department characters.
      ui::RecordPickSpec spec = ui::RecordPickSpec::standard(list_title, kListPlacement, {3, kCodeLength},
                                                             source_.name_slice());
      spec.start_key = department;
      spec.key_start = department;
      std::optional<std::string> chosen = ui::record_pick_list(ui_, source_.pick_source(), spec);
      // Leaving the list without a choice returns to the prompt.
      if (!chosen) continue;
      code = *chosen;
      show_code(text, code);
    } else if (ui_.key_result().special()) {
      continue;
    }
    // Filled with blanks to match the key, so "AB" becomes "AB" and two blanks.
    return format::pad_right(code, kCodeLength);
  }
}

// The code chosen from a list shown in the prompt's field (the field list
// ended by "!" instead of ">": shown, not entered).
void EmployeeSelection::show_code(const std::string& prompt, const std::string& code) {
  std::string shown = prompt;
  // The field list closes the prompt, so the last ">" is the one to change: "<A093404>" becomes
  // "<A093404!". A prompt without one shows nothing.
  const size_t end = shown.rfind('>');
  if (end == std::string::npos) return;
  shown[end] = '!';
  std::string value = format::pad_right(code, kCodeLength);
  int16_t key = 0;
  ui_.screen().screen_entry(shown, key, value);
}

void EmployeeSelection::employee_range(const std::string& department) {
  std::vector<std::string> list = employee_range_list();
  const int row = ui_.pick_from_list(list);
  ui_.pick_from_list_close(list);
  if (ui_.key == 2) return;
  if (row == 1) {
    walk(department, department, "", "");
    return;
  }
  // A missing employee and an ineligible one both count as false, which is why one message covers
  // both.
  auto eligible = [&](const std::string& code) {
    std::optional<std::string> key = find_employee(department, code);
    return key && source_.eligibility(*key) == Eligibility::kEligible;
  };
  std::string first, last;
  for (;;) {
    std::optional<std::string> code = ask_employee(std::string(kBeginningEmployee) + "<C002404>",
                                                   department, texts_.beginning_list_title);
    if (!code) return;
    if (!eligible(*code)) {
      ui_.show_message_and_wait(std::string(kNotEligible));
      continue;
    }
    first = *code;
    break;
  }
  for (;;) {
    std::optional<std::string> code = ask_employee(std::string(kEndingEmployee) + "<C006404>",
                                                   department, texts_.ending_list_title);
    if (!code) return;
    // Both codes are filled to four characters, so text order here agrees with the order walk()
    // uses. Equal codes pass and select one employee.
    if (*code < first) {
      ui_.show_message_and_wait(std::string(kEmployeeOrder));
      continue;
    }
    if (!eligible(*code)) {
      ui_.show_message_and_wait(std::string(kNotEligible));
      continue;
    }
    last = *code;
    break;
  }
  walk(department, department, first, last);
}

// Repeats until the operator leaves. With departments, the end key at the employee prompt goes
// back to the department prompt, and leaving that one finishes; without them, it finishes
// directly.
void EmployeeSelection::manual() {
  std::string department = "00";
  for (;;) {
    if (departments_) {
      std::optional<std::string> d =
          ask_department(texts_.manual_department + texts_.manual_department_field,
                         std::stoi(department));
      if (!d) return;
      department = *d;
    } else {
      // Shows department 0 without asking, matching the "00" kept for the key searches.
      ui_.entry_int = 0;
      ui_.enter_integer_field(texts_.manual_department + texts_.manual_department_display_field);
    }
    for (;;) {
      std::optional<std::string> code = ask_employee(
          texts_.manual_employee + texts_.manual_employee_field, department, texts_.manual_list_title);
      if (!code) {
        if (!departments_) return;
        break;  // back to the department
      }
      // Tested before the search, because this entry stands for a department and not for an
      // employee on file.
      if (*code == kWholeDepartment) {
        // Uses the walk's own count, since selected_ may already hold earlier choices.
        if (walk(department, department, "", "") == 0)
          ui_.show_message_and_wait(texts_.no_manual_department_message);
        continue;
      }
      std::optional<std::string> key = find_employee(department, *code);
      if (!key) {
        ui_.show_message_and_wait(std::string(kNotOnFile));
        continue;
      }
      switch (source_.eligibility(*key)) {
        case Eligibility::kInactive: ui_.show_message_and_wait(std::string(kInactive)); break;
        case Eligibility::kInvalid: ui_.show_message_and_wait(std::string(kInvalid)); break;
        case Eligibility::kEligible: hand_on(*key); break;
      }
    }
  }
}

}  // namespace desk::payroll
