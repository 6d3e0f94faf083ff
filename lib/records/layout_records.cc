// Adds of whole records with all their keys.
#include "lib/records/layout_records.h"

namespace desk::records {

bool add_layout_record(RecordLayer& layer, int slot, const Layout& layout, const std::string& record) {
  chain::ChainContext& ctx = layer.context();
  const size_t f = static_cast<size_t>(slot);
  layer.file_slot = slot;
  bool stored = true;
  for (size_t ix = 1; ix <= layout.keys.size() && stored; ++ix) {
    // A 121 leaves status 0 with file_full set: clear the flag first so
    // that it tells this add's outcome.
    ctx.file_full[f] = 0;
    ctx.index_numbers[f] = static_cast<int16_t>(ix);
    layer.key_length = layout.key_length(static_cast<int>(ix));
    ctx.key_texts[f] = build_key(layout, record, static_cast<int>(ix));
    if (ix == 1) {
      ctx.record_texts[f] = record;
      layer.add_record();
    } else {
      layer.add_key();
    }
    stored = layer.record_numbers[f] != 0 && ctx.file_full[f] == 0;
  }
  ctx.index_numbers[f] = 1;
  return stored;
}

}  // namespace desk::records
