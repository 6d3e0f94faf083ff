// Whole scratch files under the data root: read at once, and written under
// a temporary name, synced and renamed over the old file, so a reader never
// sees a half-written file and a leftover from a crashed run is replaced.
#pragma once

#include <string>

#include "services/dos/drives.h"

namespace desk::payroll {

// The file's bytes; false when it does not exist or cannot be read.
bool read_text_file(dos::Drives& drives, const std::string& dos_name, std::string* text);
// Writes `text` under a temporary name beside dos_name, then renames it over
// dos_name (services/dos/whole_file.h). false (and no temporary file left) on failure.
bool write_text_file(dos::Drives& drives, const std::string& dos_name, const std::string& text);
// Deletes the file; a missing file is no error.
void delete_text_file(dos::Drives& drives, const std::string& dos_name);

}  // namespace desk::payroll
