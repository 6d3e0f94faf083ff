// Per-terminal names of scratch files and the removal of leftovers.
#include "lib/records/terminal_files.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "services/dos/env.h"

namespace desk::records {
namespace {

// Puts the process id into scratch file names, and reads it back from a directory listing to
// delete files whose process has gone. Naming and parsing must agree on the form, a hyphen and
// decimal digits right before the extension, or leftovers would go unrecognised.
constexpr std::string_view kScratchExtension = ".$$$";

// The process id in "<stem>-<digits>.$$$", or 0 when the name is not one.
long terminal_of(std::string name) {
  // The record-file side files of a keyed scratch file go with it.
  for (std::string_view side : {"-wal", "-wal-stale", "-new"})
    if (name.size() > side.size() && name.compare(name.size() - side.size(), side.size(), side) == 0) {
      name.resize(name.size() - side.size());
      break;
    }
  if (name.size() <= kScratchExtension.size() ||
      name.compare(name.size() - kScratchExtension.size(), kScratchExtension.size(), kScratchExtension) != 0)
    return 0;
  const size_t end = name.size() - kScratchExtension.size();
  size_t start = end;
  while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
  // Nine digits at most keep stol in range, and start >= 2 demands a character before the hyphen.
  // In SCR-4711.$$$ end is 8, start stops at 4 and the result is 4711.
  if (start == end || end - start > 9 || start < 2 || name[start - 1] != '-') return 0;
  return std::stol(name.substr(start, end - start));
}

// Signal 0 delivers nothing and only tests for the process; EPERM means it exists under another
// user.
bool alive(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

}  // namespace

std::string terminal_file_name(std::string_view name) {
  const size_t slash = name.find_last_of('/');
  // The search begins after the last slash, so a dot in a directory name is not taken for the
  // extension.
  const size_t dot = name.find('.', slash == std::string_view::npos ? 0 : slash + 1);
  const std::string pid = "-" + std::to_string(static_cast<long>(::getpid()));
  std::string out(name);
  out.insert(dot == std::string_view::npos ? out.size() : dot, pid);
  return out;
}

int remove_leftover_terminal_files(dos::Env& env, const std::string& dir) {
  std::vector<std::string> names;
  if (!env.list_directory(dir, &names).ok()) return 0;
  int removed = 0;
  for (const std::string& n : names) {
    const long pid = terminal_of(n);
    if (pid <= 0 || alive(pid)) continue;
    const std::string path = dir + "/" + n;
    if (env.is_directory(path)) continue;
    if (env.remove(path).ok()) ++removed;
  }
  return removed;
}

}  // namespace desk::records
