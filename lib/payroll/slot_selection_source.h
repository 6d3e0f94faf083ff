// The employee selection's file as a record-layer slot: finds at or after a
// key in the slot's index, an eligibility rule on the key found, and the
// slot itself as the select-employee list's source. Also the alternate key
// of the employee file read by field name.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "lib/payroll/employee_selection.h"
#include "lib/screen/record_pick_list.h"

namespace desk::records { class RecordLayer; }

namespace desk::payroll {

class SlotSelectionSource : public SelectionSource {
 public:
  using Rule = std::function<Eligibility(const std::string& key)>;
  // `index`: the index number walked; `key_length`: its keys' length.
  SlotSelectionSource(records::RecordLayer& layer, int slot, int index, int key_length, Rule rule);

  std::optional<std::string> at_or_after(const std::string& key) override;
  Eligibility eligibility(const std::string& key) override { return rule_(key); }
  ui::PickSource& pick_source() override;
  // Another list source (the transaction list shows names from another file).
  void set_pick_source(ui::PickSource* source) { pick_ = source; }

 private:
  records::RecordLayer& layer_;
  int slot_, index_, key_length_;
  Rule rule_;
  ui::SlotPickSource slot_pick_;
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
