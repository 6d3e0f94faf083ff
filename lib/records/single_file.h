// One keyed file opened alone: for work that goes through files one at a
// time (an installation filling new files, a look into another company's
// company file), where no program file table applies.
#pragma once

#include <string>

#include "lib/records/file_handle.h"
#include "lib/records/record_layer.h"

namespace desk::records {

// Closes whatever the layer has open, opens `name` in slot 1 for keyed
// access and binds `handle` to it. kOpened also for a file with no keys;
// otherwise the layer's status tells why (5 missing, 113/114 damaged...),
// and nothing is left open.
OpenOutcome open_alone(RecordLayer& layer, FileHandle& handle, const std::string& name,
                       const std::string& title);

}  // namespace desk::records
