// `desk data`: list the record layouts, dump a data file as CSV, load CSV
// into a data file, check a file's structure.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace desk::tools {

// args are the words after "data": a subcommand and its options, which may
// stand anywhere after it:
//   layouts
//   dump FILE [--layout NAME]
//   load FILE --layout NAME [--create BLOCKS]
//   check FILE
// and on all of them --data DIR (the data root, default ./data). FILE is a
// DOS-style name under the data root ("COMPANY.D01", "C:\ARMST001.D01").
// Layouts found by record number (a direct file's numbered records, a keyed
// file's control block) dump and load those records; with more than one
// record the first CSV column is record_number.
// Returns 0 on success, 1 on an error or a failed check (one message on err).
int run_data_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     std::istream& in);

}  // namespace desk::tools
