// Adding a record to a keyed file slot under every key its layout declares.
#pragma once

#include <string>

#include "lib/records/layout.h"
#include "lib/records/record_layer.h"

namespace desk::records {

// Stores `record` in slot `slot` under index 1's key and adds the keys of
// the layout's further indexes for it. false when the file was full (the
// slot's file_full is then set; a record already stored under index 1
// keeps that key). The slot's index number is back at 1 afterwards.
bool add_layout_record(RecordLayer& layer, int slot, const Layout& layout, const std::string& record);

}  // namespace desk::records
