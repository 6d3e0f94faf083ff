// The dispatcher: runs program modules one after another in one process,
// handing each the same session (and so the same chain context).
#pragma once

#include <iosfwd>
#include <string>

#include "lib/chain/session.h"

namespace desk::chain {

// Runs the program of first_file, then whatever it chains to, until one
// stops the suite; returns the suite's exit status (program.h). When the
// headless key script runs out the open files are closed through the record
// layer, "key script exhausted" goes to err and the status is 3.
int run_programs(Session& session, const std::string& first_file, std::ostream& err);

}  // namespace desk::chain
