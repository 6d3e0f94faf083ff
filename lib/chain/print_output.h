// What happens when a print job of the suite ends: its PDF is written
// beside it when the data root's printer settings (PRINTER.DAT) or --pdf
// ask for it, the job goes to the print command when the settings say
// "SEND", and the job is offered on the view key until the program ends.
#pragma once

#include <ostream>

#include "lib/chain/session.h"

namespace desk::dos { class Env; class Printer; }
namespace desk::screen { class ScreenService; }

namespace desk::chain {

// Connects the printer's job ends for the run; disconnects when destroyed
// (it must not outlive the screen service). Problems with the settings
// file or a PDF go to err, one line each; printing goes on.
class PrintOutput {
 public:
  PrintOutput(dos::Env& env, dos::Printer& printer, screen::ScreenService& screen,
              const RunOptions& options, std::ostream& err);
  ~PrintOutput();
  PrintOutput(const PrintOutput&) = delete;
  PrintOutput& operator=(const PrintOutput&) = delete;

 private:
  dos::Printer& printer_;
};

}  // namespace desk::chain
