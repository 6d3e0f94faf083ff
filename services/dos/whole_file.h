// Reading a whole file and replacing one whole: the new content goes to a
// temporary name beside the target, is synced and renamed over it, so a
// crash leaves either the old file or the new one, never a short one; and
// the same without the syncs, for scratch files that no crash must keep.
#pragma once

#include <string>

#include "services/dos/env.h"

namespace desk::dos {

// The whole content of host file `path` (kNotFound when it does not exist).
IoStatus read_whole_file(Env& env, const std::string& path, std::string* content);

// Replaces host file `path` with `content`. Order: write "<path>.$$$", sync
// it, rename it over `path`, sync the directory. A failure removes the
// temporary file and leaves any old `path` as it was.
IoStatus write_whole_file(Env& env, const std::string& path, const std::string& content);

// Replaces host file `path` with `content` through the temporary name
// "<path>-new" (the one new record files are made under), but syncs
// nothing: other processes never see a half-written file, yet after a
// crash the file may be old, short or missing. For a process's own scratch
// files, which are made afresh when needed.
IoStatus write_scratch_file(Env& env, const std::string& path, const std::string& content);

}  // namespace desk::dos
