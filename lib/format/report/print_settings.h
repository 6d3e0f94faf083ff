// The printer settings of a data root, in PRINTER.DAT there (the suite's
// quoted comma-separated text, one setting a line):
//
//   "PDF","Y"                      every new print job also writes its PDF
//   "COMMAND","lp","-d","office"   the print command, one argument a value
//   "SEND","Y"                     every finished job goes to the command
//
// A missing file means no PDF and no command. The command is run as an
// argv with the job's path added, never through a shell.
#pragma once

#include <string>
#include <vector>

#include "services/dos/env.h"

namespace desk::report {

inline constexpr const char* kPrintSettingsFile = "PRINTER.DAT";

struct PrintSettings {
  bool pdf = false;                  // write each job's PDF beside it
  std::vector<std::string> command;  // the print command; empty for none
  bool send = false;                 // hand each finished job to the command
};

// Reads the settings of the data root. false with *error ("PRINTER.DAT
// LINE 2: ...") for a line that cannot be read or a setting not known; the
// settings read before it are kept in *settings.
bool read_print_settings(dos::Env& env, const std::string& data_root, PrintSettings* settings,
                         std::string* error);

}  // namespace desk::report
