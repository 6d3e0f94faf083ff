// `desk demo [--data DIR] [--force]`: creates the demo company "01".
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace desk::tools {

// args are the words after "demo". Refuses (1) when company 01 exists and
// --force is not given; 0 when the company was made.
int run_demo_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace desk::tools
