// file_exists / file_delete of the screen service through the DOS drive
// layer.
#pragma once

#include "services/dos/drives.h"
#include "services/screen/screen_service.h"

namespace desk::screen {

// FileOps over drives (which must outlive the service): exists is true for
// an existing file (not a directory), remove deletes one file.
FileOps drive_file_ops(desk::dos::Drives& drives);

}  // namespace desk::screen
