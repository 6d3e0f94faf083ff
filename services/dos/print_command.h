// Handing a finished print job to the print command: an argv vector run
// with fork/execvp, never through a shell, with the job's host path
// appended as its last argument and stdin/stdout/stderr on /dev/null; the
// caller waits for it. Used by the printer device after each job and by
// `desk print send`.
#pragma once

#include <string>
#include <vector>

namespace desk::dos {

struct CommandResult {
  bool run = false;     // the command was started
  bool ok = true;       // false: it could not be run or exited non-zero
  std::string message;  // why it failed ("" when it did not)
};

// Runs argv + {path}; argv must not be empty.
CommandResult run_print_command(const std::vector<std::string>& argv, const std::string& path);

}  // namespace desk::dos
