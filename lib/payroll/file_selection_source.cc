// The selection's file on a file handle.
#include "lib/payroll/file_selection_source.h"

#include "lib/records/layout.h"
#include "lib/records/layouts/pr_layouts.h"

namespace desk::payroll {

// Answers the selection's searches from a file handle and judges an employee by fields inside the
// alternate key alone. register_eligibility() gets both statuses from alternate_key_field(), which
// works out offsets from the field order in the employee layout.
std::optional<std::string> FileSelectionSource::at_or_after(const std::string& key) {
  const records::Found found = file_.seek(key);
  // A near key counts as success, because the caller wants the next key when there is no exact
  // one.
  if (found != records::Found::kFound && found != records::Found::kNearKey) return std::nullopt;
  return file_.key();
}

std::string alternate_key_field(const std::string& key, std::string_view field) {
  const records::Layout& l = records::employee_layout();
  size_t offset = 0;
  // Index 1 is the second key; each field starts where the lengths before it end.
  for (std::string_view name : l.keys.at(1)) {
    const records::FieldDef& f = l.field(name);
    const size_t length = static_cast<size_t>(f.length);
    if (name == field) return key.size() >= offset + length ? key.substr(offset, length) : "";
    offset += length;
  }
  return "";
}

Eligibility register_eligibility(const std::string& alternate_key, bool final_register) {
  // A key too short for the status gives "", which also counts as inactive.
  if (alternate_key_field(alternate_key, "activity_status") != "A") return Eligibility::kInactive;
  const std::string status = alternate_key_field(alternate_key, "processing_status");
  if (final_register) return status == "3" ? Eligibility::kEligible : Eligibility::kInvalid;
  return (status == "2" || status == "3" || status == "4") ? Eligibility::kEligible
                                                            : Eligibility::kInvalid;
}

}  // namespace desk::payroll
