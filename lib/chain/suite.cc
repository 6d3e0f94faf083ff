// The suite as one run: the services built over the options, the first
// program, the dispatcher, the final snapshot.
#include "lib/chain/suite.h"

#include <memory>
#include <ostream>
#include <sstream>

#include "lib/chain/dispatcher.h"
#include "lib/chain/keys.h"
#include "lib/chain/lock_wait.h"
#include "lib/chain/print_output.h"
#include "lib/screen/help_texts.h"
#include "lib/screen/status_line.h"
#include "lib/chain/program.h"
#include "lib/chain/shipped_files.h"
#include "lib/records/record_layer.h"
#include "lib/records/terminal_files.h"
#include "services/dos/drives.h"
#include "services/dos/printer.h"
#include "services/recfile/recfile.h"
#include "services/screen/drive_files.h"
#include "services/screen/screen_service.h"
#include "services/screen/script_terminal.h"
#include "services/screen/terminal.h"

namespace desk::chain {

// Row 25: the keys that work everywhere. The selection and next-program keys
// are F11 and F12 (Ctrl-P and Ctrl-N where a terminal lacks them).
const std::string kStatusLine(ui::kStandardStatusLine);

namespace {

int run(const RunOptions& options, const Registry& registry, const SuiteHooks& hooks,
        std::ostream& err) {
  dos::Env& env = *dos::posix_env();
  // A data root that is no folder, or one this user may not list, is a
  // start-up error: taken further, every file would look missing.
  std::vector<std::string> root_names;
  if (!env.is_directory(options.data_root) ||
      !env.list_directory(options.data_root, &root_names).ok()) {
    err << "desk: cannot read the data root " << options.data_root << "\n";
    return kExitStartup;
  }
  dos::Drives drives(env, options.data_root);
  install_shipped_files(drives, registry);
  // Scratch files of terminals that were killed are of no use to anyone.
  records::remove_leftover_terminal_files(env, options.data_root);
  const std::string printer_dir =
      options.printer_dir.empty() ? options.data_root + "/PRINT" : options.printer_dir;
  // One printer for the run; the dispatcher ends its job after each program.
  dos::Printer printer(env, printer_dir, "DESK");
  recfile::RecordFileService files(env, [&drives](const std::string& name) {
    dos::DosPath path;
    return drives.resolve(name, &path).ok() ? path.host : std::string();
  });
  ChainContext context;
  records::RecordLayer layer(context, files);

  if (!options.keys_file.empty() && env.is_directory(options.keys_file)) {
    err << "desk: the key script " << options.keys_file << " is a directory\n";
    return kExitStartup;
  }
  std::unique_ptr<screen::Terminal> terminal;
  try {
    if (!options.keys_file.empty()) {
      terminal = screen::new_script_terminal(options.keys_file, options.snap_file);
    } else {
      terminal = screen::new_curses_terminal();
    }
  } catch (const std::exception& e) {
    err << "desk: " << e.what() << "\n";
    return kExitStartup;
  }
  screen::ScreenService screen(terminal.get(), screen::drive_file_ops(drives));
  screen.set_key_values({kSelectionKey, kNextProgramKey});
  screen.set_status_line(kStatusLine);
  PrintOutput print_output(env, printer, screen, options, err);
  // A print job that could not be written is told on screen by the error
  // trap; the run remembers it so that it cannot end as a success.
  std::string print_failure;
  printer.set_error_hook([&print_failure](int code, const std::string& message) {
    if (code == dos::kPrinterErrorCode && print_failure.empty()) print_failure = message;
  });
  screen.set_help_provider([](int n) { return ui::help_text(n); });
  // A change that finds a file locked by another terminal waits, saying so.
  wait_for_locks(files, screen);
  // The hook goes before the screen does (files outlive it).
  struct LockWaitOff {
    recfile::RecordFileService& files;
    ~LockWaitOff() { files.set_lock_wait(kLockWaitMs, nullptr); }
  } lock_wait_off{files};

  Session session{context, screen, files, layer, drives, printer, registry, options};
  std::string first(kMenuProgram);
  try {
    if (!options.start_code.empty()) {
      std::string error = "no menu program to prepare " + options.start_code;
      if (!hooks.prepare_start || !hooks.prepare_start(session, options.start_code, &error)) {
        err << "desk: " << error << "\n";
        return kExitStartup;
      }
      first = program_file_name(options.start_code);
    } else if (!registry.exists(first)) {
      err << "desk: " << kCannotLocateMenu << "\n";
      return kExitStartup;
    }
  } catch (const std::exception& e) {
    err << "desk: " << e.what() << "\n";
    return kExitStartup;
  }
  int status = run_programs(session, first, err);
  printer.set_error_hook(nullptr);
  if (!print_failure.empty()) {
    err << "desk: a print job could not be written: " << print_failure << "\n";
    if (status == kExitNormal) status = kExitPrintFailed;
  }
  // The final screen of a headless run.
  screen.refresh();
  terminal->write_snapshot();
  return status;
}

}  // namespace

int run_suite(const RunOptions& options, const Registry& registry, const SuiteHooks& hooks,
              std::ostream& err) {
  // Messages are held back until the terminal is given up, so they are not
  // lost under a full-screen display.
  std::ostringstream held;
  const int status = run(options, registry, hooks, held);
  err << held.str();
  return status;
}

}  // namespace desk::chain
