// Scratch and hand-off files of one terminal: "SCR.$$$" becomes
// "SCR-<process id>.$$$", so terminals sharing a data root never write the
// same scratch file, and the files a killed terminal left are removed.
#pragma once

#include <string>
#include <string_view>

namespace desk::dos { class Env; }

namespace desk::records {

// The name for this process: the process id goes before the extension
// ("SCR.$$$" -> "SCR-4711.$$$", "KTEN8.$$$" -> "KTEN8-4711.$$$"); a
// directory part ("PAY2/SCR.$$$") is kept.
std::string terminal_file_name(std::string_view name);

// Removes from `dir` the files "<stem>-<digits>.$$$" (and their record-file
// side files "-wal", "-wal-stale", "-new") whose process is no
// longer alive on this machine (a terminal that was killed or lost its
// line). Files of live processes, and every other name, are left alone.
// Returns how many were removed.
int remove_leftover_terminal_files(dos::Env& env, const std::string& dir);

}  // namespace desk::records
