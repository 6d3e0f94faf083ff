// The employee selection's file as a file handle: seeks in the handle's
// index, an eligibility rule on the key found, and the handle itself as the
// select-employee list's source. Also the employee file's alternate key
// read by field name, and the register's eligibility rule.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "lib/payroll/employee_selection.h"
#include "lib/records/file_handle.h"
#include "lib/screen/record_pick_list.h"

namespace desk::payroll {

class FileSelectionSource : public SelectionSource {
 public:
  using Rule = std::function<Eligibility(const std::string& key)>;
  FileSelectionSource(records::FileHandle& file, Rule rule)
      : file_(file), rule_(std::move(rule)), own_pick_(file) {}

  std::optional<std::string> at_or_after(const std::string& key) override;
  Eligibility eligibility(const std::string& key) override { return rule_(key); }
  ui::PickSource& pick_source() override { return pick_ != nullptr ? *pick_ : own_pick_; }
  // Another list source (the transaction list shows names of another file).
  void set_pick_source(ui::PickSource* source) { pick_ = source; }

 private:
  records::FileHandle& file_;
  Rule rule_;
  ui::FilePickSource own_pick_;
  ui::PickSource* pick_ = nullptr;
};

// The text of one field of the employee file's alternate key (index 2), by
// its name in the employee layout ("processing_status", "activity_status").
std::string alternate_key_field(const std::string& key, std::string_view field);

// The register's rule: active employees in processing status 2, 3 or 4
// (pre-check) or 3 (final); an inactive employee is kInactive, another
// status kInvalid.
Eligibility register_eligibility(const std::string& alternate_key, bool final_register);

}  // namespace desk::payroll
