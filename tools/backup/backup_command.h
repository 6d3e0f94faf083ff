// `desk backup DIR` and `desk restore DIR`: every installed module of a
// company backed up into one set folder per module under DIR (DIR/GL,
// DIR/AR, ...), and every set found there restored, with the checks of the
// backup program: for scripts and cron.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace desk::tools {

// args are the words after "backup" or "restore":
//   DIR [--data ROOT] [--company CC]
// Exit status 0 when every module was backed up (restored); 1 with a
// message on stderr for a usage error or any failure. A restore checks
// every set under DIR first and changes nothing when one is damaged; into a
// data root without the company file it brings that back from the first set.
int run_backup_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int run_restore_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace desk::tools
