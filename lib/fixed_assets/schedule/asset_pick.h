// The pick lists of the schedules' selection dialogue: the asset list over
// the asset file's index 1 (through the fixed-asset keyed-file access) and
// the class list built from the class table.
#pragma once

#include <optional>
#include <string>

#include "lib/fixed_assets/asset_record.h"
#include "lib/fixed_assets/class_file.h"
#include "lib/fixed_assets/keyed_access.h"
#include "lib/screen/record_pick_list.h"

namespace desk::fixed_assets::schedule {

inline constexpr const char* kNoSelections = "No selections available";

// Index 1 of an open asset-file channel as a pick-list source. The channel
// is left on index 1.
class AssetPickSource : public ui::PickSource {
 public:
  AssetPickSource(KeyedAccess& access, int channel) : access_(access), channel_(channel) {}
  int16_t find(int mode, std::string& key, int32_t& rn) override;
  std::string read(int32_t rn) override;
  void set_key(const std::string& key) override;
  int key_length() const override { return kAssetCodeWidth; }

 private:
  KeyedAccess& access_;
  int channel_;
};

// "01Y000210615186001@@< SELECT ASSET >": asset code - description.
ui::RecordPickSpec asset_pick_spec();

// The class list, "02Y00021061516600109< SELECT CLASS >" with one row per
// class in use: the chosen class code, or nothing (escaped; the message
// "No selections available" when no class is in use).
std::optional<std::string> pick_class(ui::Ui& ui, const ClassTable& classes);

}  // namespace desk::fixed_assets::schedule
