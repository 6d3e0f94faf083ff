// Adding a record to a keyed file under every key its layout declares.
#pragma once

#include <string>

#include "lib/records/file_handle.h"

namespace desk::records {

// Stores `record` through the handle under index 1's key built from the
// record, then adds the keys of the layout's further indexes for it.
// kFound, or kFileFull when the file was full (a record already stored
// under index 1 keeps that key). The handle needs a layout.
Found add_layout_record(FileHandle& file, const std::string& record);

}  // namespace desk::records
