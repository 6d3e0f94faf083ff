// `desk print`: the print jobs of the printer folder listed, shown as text,
// converted to PDF and handed to the print command, from the command line.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace desk::tools {

// args are the words after "print": a subcommand and its options, which may
// stand anywhere after it:
//   list                     jobs newest first: program, date, time, pages, bytes, PDF
//   show JOB                 the job's text, pages separated by a form feed
//   pdf JOB [--out FILE]     the job's PDF (default: beside the job, .pdf)
//   send JOB                 the job to the print command of PRINTER.DAT
// and on all of them --data DIR (the data root, default ./data) and
// --printer DIR (the printer folder, default PRINT under the data root).
// JOB is a job's name as listed ("KTDC-20260315-093012-001", ".txt" may
// follow). Returns 0 on success, 1 on an error (one message on err).
int run_print_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace desk::tools
