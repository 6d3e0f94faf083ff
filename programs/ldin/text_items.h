// The ledger's shipped and worksheet text files: lines of items separated by
// commas, an item optionally in double quotes (then it may hold commas).
#pragma once

#include <string>
#include <vector>

namespace desk::dos { class Drives; }

namespace desk::programs::ldin {

// The whole file; false when it does not exist or cannot be read.
bool read_text_file(dos::Drives& drives, const std::string& name, std::string* text);
// The file's lines (CR LF or LF), each split into its items; empty lines
// are left out.
std::vector<std::vector<std::string>> text_lines(const std::string& text);

}  // namespace desk::programs::ldin
