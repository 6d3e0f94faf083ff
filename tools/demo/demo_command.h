// `desk demo [--data DIR] [--company CC] [--force]`: creates the demo company
// "01", or with --company another company with its header only.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace desk::tools {

// args are the words after "demo". Refuses (1) when the company exists and
// --force is not given; 0 when the company was made.
int run_demo_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace desk::tools
