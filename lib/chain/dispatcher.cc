// The dispatcher: one process, one program at a time, the same session.
#include "lib/chain/dispatcher.h"

#include <ostream>

#include "lib/chain/program.h"
#include "lib/chain/registry.h"
#include "lib/records/record_layer.h"
#include "lib/screen/print_view.h"
#include "services/dos/printer.h"
#include "services/screen/terminal.h"

namespace desk::chain {
namespace {

// A print job ends with the program that printed it, and the offer to
// view it on the screen with the program.
void end_print_job(Session& session) noexcept {
  try {
    session.printer.end_job();
  } catch (...) {
  }
  try {
    ui::withdraw_print_view(session.screen);
  } catch (...) {
  }
}

// Closes every file through the record layer's normal end path (an open
// group is rolled back), whatever state the program left.
void close_files(Session& session) noexcept {
  try {
    session.records.trap_errors = false;
    session.records.close_all_files();
    session.records.trap_errors = true;
  } catch (...) {
  }
  end_print_job(session);
}

}  // namespace

int run_programs(Session& session, const std::string& first_file, std::ostream& err) {
  std::string file = first_file;
  for (;;) {
    std::unique_ptr<Program> program = session.registry.create(file);
    if (!program) {
      // Only a first program can be missing here: end of program checks
      // that a program file exists before it chains.
      err << "desk: program " << file << " is not available\n";
      return kExitStartup;
    }
    session.printer.set_program_code(program->code());
    Outcome outcome;
    try {
      outcome = program->run(session);
    } catch (const screen::KeyScriptExhausted&) {
      close_files(session);
      err << "key script exhausted\n";
      return kExitKeysExhausted;
    } catch (const std::exception& e) {
      // Only the closing messages run outside the trap; an error there
      // stops the suite as the trap's stop does.
      close_files(session);
      err << "desk: " << e.what() << "\n";
      return kExitTrapStop;
    }
    end_print_job(session);
    if (outcome.kind == Outcome::kStop) {
      close_files(session);
      return outcome.exit_status;
    }
    file = outcome.next_file;
  }
}

}  // namespace desk::chain
