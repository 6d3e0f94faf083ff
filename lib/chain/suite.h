// The whole suite as the `desk` command runs it: the command line, the
// services built for a run (terminal or headless), and the run itself.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "lib/chain/registry.h"
#include "lib/chain/session.h"

namespace desk::chain {

// Parses `desk [--data DIR] [--company CC] [--date MM/DD/YY] [--start CODE]
// [--keys FILE] [--snap FILE] [--printer DIR] [--year-end]` (the arguments after the
// program name). false with a one-line *error for an unknown option, a
// missing value or a malformed company code or date.
bool parse_run_options(const std::vector<std::string>& args, RunOptions* options,
                       std::string* error);

// What the menu program lends the suite: filling the chain context for a
// program started with --start, exactly as the menu does before chaining.
struct SuiteHooks {
  // Fills session.context for program `code` (upper case); false with
  // *error when it cannot (the program is not registered...).
  std::function<bool(Session& session, std::string_view code, std::string* error)> prepare_start;
};

// Builds the services for the options (headless when options.keys_file is
// set, else the terminal), runs the menu (or --start CODE) and every program
// chained to, and returns the exit status: 0 normal end, 1 start-up error
// (one line on err), 2 stopped by the error trap, 3 key script exhausted.
int run_suite(const RunOptions& options, const Registry& registry, const SuiteHooks& hooks,
              std::ostream& err);

}  // namespace desk::chain
