// The employee selection of the payroll reports: the "<SELECT OPTIONS>"
// list (all departments, a range of departments - with a range of
// employees when both ends are one department - or manual selection one
// employee or "****" department at a time), walking a keyed file whose
// keys begin with department (2) and employee code (4). The register walks
// the employee file's alternate key, the transaction list the transaction
// file; each program gives its file, its eligibility rule and its texts.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "lib/screen/record_pick_list.h"

namespace desk::ui { class Ui; }

namespace desk::payroll {

// Whether the employee under a key may be selected. Ranges skip the
// ineligible silently; manual selection names the reason.
enum class Eligibility { kEligible, kInactive, kInvalid };

// The file the selection walks.
class SelectionSource {
 public:
  virtual ~SelectionSource() = default;
  // The first key at or after `key`, compared over the length of `key`
  // (nothing at the end of the file). The key found begins with
  // department and employee code.
  virtual std::optional<std::string> at_or_after(const std::string& key) = 0;
  virtual Eligibility eligibility(const std::string& key) = 0;
  // The source of the select-employee list: keys of the walked index, the
  // record read showing the name at `name_slice`.
  virtual ui::PickSource& pick_source() = 0;
  virtual ui::Slice name_slice() const { return {8, 24}; }
};

// The prompts and messages that differ between the programs.
struct SelectionTexts {
  std::string manual_department;  // screen string head of the manual department field
  std::string manual_department_field;         // "<N001602>" (entered)
  std::string manual_department_display_field; // "<N001602!" (without departments)
  std::string manual_employee;    // head of the manual employee field, without it
  std::string manual_employee_field;  // "<C093404>"
  std::string no_department_message;         // range: the department has nothing eligible
  std::string no_manual_department_message;  // manual "****": the same
  std::string nothing_selected_message;      // a pass that selected nobody ("" = none shown)
  std::string manual_list_title;             // title of the manual select-employee list
  std::string beginning_list_title, ending_list_title;
};

// The texts of the payroll register.
SelectionTexts register_selection_texts();
// The texts of the transaction file list.
SelectionTexts transaction_list_selection_texts();

// One selected employee.
struct Selected {
  std::string department;  // 2 characters
  std::string code;        // 4 characters
  std::string key;         // the key found
};

// The options list and the employee range list (element 0 the descriptor).
std::vector<std::string> options_list();
std::vector<std::string> employee_range_list();

class EmployeeSelection {
 public:
  using OnSelected = std::function<void(const Selected&)>;
  // `departments`: the payroll system record's department flag; without
  // departments every employee is in department "00" and the department
  // questions are skipped. `selection_key`: the key value of the list key.
  EmployeeSelection(ui::Ui& ui, SelectionSource& source, SelectionTexts texts, bool departments,
                    int selection_key);

  // One pass: the options list and the selection chosen in it; every
  // selected employee goes to `on_selected` in key order (manual: in the
  // order chosen). The source is searched again after each employee, so
  // `on_selected` may change the key it was found under. Returns false
  // when the operator left the options list with ESC.
  bool run(const OnSelected& on_selected);
  // Employees handed on by the last pass.
  int selected() const { return selected_; }

 private:
  enum class Option { kAll, kRange, kManual, kEscape };
  Option choose_option();
  void all();
  void department_range();
  void employee_range(const std::string& department);
  void manual();
  // Walks the departments and codes between the two ends (inclusive),
  // handing on the eligible employees; returns how many.
  int walk(const std::string& first_department, const std::string& last_department,
           const std::string& first_code, const std::string& last_code);
  // True when the department holds an eligible employee.
  bool department_has_eligible(const std::string& department);
  // A department number field; nullopt on ESC.
  std::optional<std::string> ask_department(const std::string& text, int preset);
  // An employee code field with its select-employee list; nullopt on ESC.
  void show_code(const std::string& prompt, const std::string& code);
  std::optional<std::string> ask_employee(const std::string& text, const std::string& department,
                                          const std::string& list_title);
  std::optional<std::string> find_employee(const std::string& department, const std::string& code);
  void hand_on(const std::string& key);
  bool is_end_key() const;

  ui::Ui& ui_;
  SelectionSource& source_;
  SelectionTexts texts_;
  bool departments_;
  int selection_key_;
  const OnSelected* on_selected_ = nullptr;
  int selected_ = 0;
};

}  // namespace desk::payroll
