// The asset and class pick lists.
#include "lib/fixed_assets/schedule/asset_pick.h"

#include <vector>

#include "lib/format/text.h"
#include "lib/records/layouts/fa_layouts.h"
#include "lib/screen/ui.h"

namespace desk::fixed_assets::schedule {

// Feeds two pick lists that turn a choice on the screen into a code. The asset list goes through
// the keyed channel: find positions it on index 1 and hands back the key and record number
// reached, and read then fetches from where the channel stands, ignoring its argument, so it
// depends on the find before it. The class list is instead built whole in memory from the class
// table.
int16_t AssetPickSource::find(int mode, std::string& key, int32_t& rn) {
  Channel& c = access_.channel(channel_);
  c.key_number = 1;
  c.key = key;
  access_.position(channel_, mode == 2 ? SearchMode::kContinue : SearchMode::kLookUp);
  access_.require_ordinary("POSITION ASSET");
  key = c.key;
  rn = c.current;
  return static_cast<int16_t>(access_.error);
}

std::string AssetPickSource::read(int32_t) {
  access_.fetch(channel_);
  access_.require_ordinary("FETCH ASSET");
  return access_.channel(channel_).record;
}

void AssetPickSource::set_key(const std::string& key) { access_.channel(channel_).key = key; }

ui::RecordPickSpec asset_pick_spec() {
  ui::RecordPickSpec spec;
  spec.descriptor = "01Y000210615186001@@< SELECT ASSET >";
  spec.key_slice = {1, kAssetCodeWidth};
  const records::FieldDef& description = records::asset_layout().field("description");
  spec.record_slice = {description.position, description.length};
  spec.start_key = "";
  spec.empty_message = kNoSelections;
  return spec;
}

std::optional<std::string> pick_class(ui::Ui& ui, const ClassTable& classes) {
  // Element 0 is held back for the descriptor, which needs the row count and so is filled in last.
  std::vector<std::string> list(1);
  std::vector<std::string> codes;
  for (const AssetClass& c : classes) {
    if (c.unused()) continue;
    list.push_back(" " + format::pad_right(c.code, kClassCodeWidth) + " - " + c.description + " <000>");
    codes.push_back(c.code);
  }
  if (codes.empty()) {
    ui.show_message_and_wait(kNoSelections);
    ui.key = 2;
    return std::nullopt;
  }
  std::string d = ui::pick_descriptor("02Y00021061516600109< SELECT CLASS >", static_cast<int>(codes.size()));
  if (codes.size() < 2) d.replace(0, 2, "01");  // the first row highlighted when there is no second
  list[0] = d;
  const int row = ui.pick_from_list(list);
  ui.pick_from_list_close(list);
  // A row outside 1 to codes.size() counts as an escape, which keeps the index below in bounds.
  // With classes A, B (unused) and C, codes holds A and C, so row 2 returns C.
  if (ui.key_result().special() || row < 1 || row > static_cast<int>(codes.size())) {
    ui.key = 2;
    return std::nullopt;
  }
  return codes[static_cast<size_t>(row - 1)];
}

}  // namespace desk::fixed_assets::schedule
