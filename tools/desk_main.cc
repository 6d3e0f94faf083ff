// The `desk` command: the suite (menu and programs), `desk data ...`,
// `desk demo ...`, `desk backup DIR` / `desk restore DIR` and `desk print ...`.
#include <iostream>
#include <string>
#include <vector>

#include "lib/chain/program.h"
#include "lib/chain/registry.h"
#include "lib/chain/suite.h"
#include "programs/desk/desk.h"
#include "tools/backup/backup_command.h"
#include "tools/data/data_command.h"
#include "tools/demo/demo_command.h"
#include "tools/print/print_command.h"

namespace desk::programs {
// Picks what to run from the first command-line word: a tool command gets the remaining words and
// the standard streams, and its result becomes the exit code. Any other command line, apart from a
// request for help, is read as options for the suite, which runs with the registry that
// register_all has been given to fill.
void register_all(chain::Registry& registry);  // generated program_list.cc
}

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // The tool commands are tested before help, so `desk data --help` reaches the data command with
  // --help as its first argument.
  if (!args.empty() && args[0] == "data") {
    return desk::tools::run_data_command({args.begin() + 1, args.end()}, std::cout, std::cerr,
                                         std::cin);
  }
  if (!args.empty() && args[0] == "demo") {
    return desk::tools::run_demo_command({args.begin() + 1, args.end()}, std::cout, std::cerr);
  }
  if (!args.empty() && args[0] == "print") {
    return desk::tools::run_print_command({args.begin() + 1, args.end()}, std::cout, std::cerr);
  }
  if (!args.empty() && (args[0] == "backup" || args[0] == "restore")) {
    std::vector<std::string> rest(args.begin() + 1, args.end());
    return args[0] == "backup" ? desk::tools::run_backup_command(rest, std::cout, std::cerr)
                               : desk::tools::run_restore_command(rest, std::cout, std::cerr);
  }
  const char* const usage =
      "usage: desk [--data DIR] [--company CC] [--date MM/DD/YY] [--start CODE]"
      " [--keys FILE] [--snap FILE] [--printer DIR] [--year-end] [--pdf]\n"
      "       desk data --help   desk demo --help\n"
      "       desk backup DIR | restore DIR [--data ROOT] [--company CC]\n"
      "       desk print list | show JOB | pdf JOB [--out FILE] | send JOB\n";
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
    std::cout << usage
              << "Starts the menu on the data root (default ./data). Create the demo\n"
                 "company first with `desk demo`; see README.md for the keys.\n";
    return 0;
  }
  desk::chain::RunOptions options;
  std::string error;
  // The whole argument list is parsed here, so a mistyped command word also ends up in this call.
  // A failure prints the reason and the usage, and returns before the registry is set up.
  if (!desk::chain::parse_run_options(args, &options, &error)) {
    std::cerr << "desk: " << error << "\n" << usage;
    return desk::chain::kExitStartup;
  }
  desk::chain::Registry registry;
  desk::programs::register_all(registry);
  return desk::chain::run_suite(options, registry, desk::programs::desk_hooks(), std::cerr);
}
