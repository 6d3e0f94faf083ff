// The selection's file on a record-layer slot.
#include "lib/payroll/slot_selection_source.h"

#include "lib/records/layouts/pr_layouts.h"
#include "lib/records/record_layer.h"

namespace desk::payroll {

// Lets the employee selection walk one slot of the record layer. at_or_after finds a key in the
// slot's index, and the rule given here judges that key. The layer is shared, so slot, index, mode
// and key length are set again before each find. The free functions cut status fields out of the
// alternate key, so the register's rule needs no record read.
SlotSelectionSource::SlotSelectionSource(records::RecordLayer& layer, int slot, int index,
                                         int key_length, Rule rule)
    : layer_(layer), slot_(slot), index_(index), key_length_(key_length), rule_(std::move(rule)),
      slot_pick_(layer, slot, key_length) {}

std::optional<std::string> SlotSelectionSource::at_or_after(const std::string& key) {
  layer_.file_slot = slot_;
  layer_.context().index_numbers[slot_] = static_cast<int16_t>(index_);
  layer_.find_mode = 1;
  layer_.key_length = key_length_;
  layer_.key_text() = key;
  layer_.find();
  // Status 105 is a landing on a later key, which is a good answer here; other nonzero statuses
  // give no key.
  if (layer_.status != 0 && layer_.status != 105) return std::nullopt;
  return layer_.key_text();
}

ui::PickSource& SlotSelectionSource::pick_source() {
  layer_.context().index_numbers[slot_] = static_cast<int16_t>(index_);
  return pick_ != nullptr ? *pick_ : slot_pick_;
}

std::string alternate_key_field(const std::string& key, std::string_view field) {
  const records::Layout& l = records::employee_layout();
  size_t offset = 0;
  // The key is its fields joined in this order, so the offset is the sum of the lengths before the
  // wanted field.
  for (std::string_view name : l.keys.at(1)) {
    const records::FieldDef& f = l.field(name);
    if (name == field) return key.size() >= offset + f.length ? key.substr(offset, f.length) : "";
    offset += static_cast<size_t>(f.length);
  }
  return "";
}

Eligibility register_eligibility(const std::string& alternate_key, bool final_register) {
  // Activity is tested first, so an inactive employee is kInactive whatever the processing status.
  if (alternate_key_field(alternate_key, "activity_status") != "A") return Eligibility::kInactive;
  const std::string status = alternate_key_field(alternate_key, "processing_status");
  if (final_register) return status == "3" ? Eligibility::kEligible : Eligibility::kInvalid;
  return (status == "2" || status == "3" || status == "4") ? Eligibility::kEligible
                                                            : Eligibility::kInvalid;
}

}  // namespace desk::payroll
