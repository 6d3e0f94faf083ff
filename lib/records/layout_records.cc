// Adds of whole records with all their keys.
#include "lib/records/layout_records.h"

#include "lib/records/errors.h"
#include "lib/records/layout.h"

namespace desk::records {

// Stores a record under index 1 and then adds its further keys in index order, stopping at the
// first result other than kFound; the handle is switched to index 1 for this and set back before
// the result is returned.
Found add_layout_record(FileHandle& file, const std::string& record) {
  const Layout* layout = file.layout();
  if (layout == nullptr || layout->keys.empty())
    throw FieldError("A RECORD ADDED BY ITS KEYS NEEDS A KEYED LAYOUT");
  const int index = file.index();
  if (index != 1) file.use_index(1);
  Found found = file.add(build_key(*layout, record, 1), record);
  for (size_t ix = 2; ix <= layout->keys.size() && found == Found::kFound; ++ix)
    found = file.add_key(build_key(*layout, record, static_cast<int>(ix)), static_cast<int>(ix));
  if (index != 1) file.use_index(index);
  return found;
}

}  // namespace desk::records
