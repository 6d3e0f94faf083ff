// What a running program is given: the chain context, the resident services
// (screen, record files, drives, printer), the record layer, the registry of
// program files and the options of the run.
#pragma once

#include <string>

#include "lib/chain/context/chain_context.h"

namespace desk::screen { class ScreenService; }
namespace desk::recfile { class RecordFileService; }
namespace desk::records { class RecordLayer; }
namespace desk::dos { class Drives; class Printer; }

namespace desk::chain {

class Registry;

// The options of one run of the suite (the `desk` command line).
struct RunOptions {
  std::string data_root = "data";  // --data: the suite's drive C:
  std::string company;             // --company: default company code ("" = "01")
  std::string date;                // --date: default run date MM/DD/YY ("" = today)
  std::string start_code;          // --start: first program instead of the menu
  std::string keys_file;           // --keys: headless run from this key script
  std::string snap_file;           // --snap: where headless snapshots go
  std::string printer_dir;         // --printer: print jobs ("" = PRINT under the data root)
  bool pdf = false;                // --pdf: every print job also writes its PDF
  bool year_end_chain = false;     // --year-end: --start with the fixed-asset year-end
                                   //   chain's hand-off flag set ("Y")
};

// One per run of the suite; the same objects go from program to program.
// Nothing here is owned: the suite (lib/chain/suite.h) or a test owns them.
struct Session {
  ChainContext& context;               // survives chaining unchanged
  screen::ScreenService& screen;       // screen and keyboard
  recfile::RecordFileService& files;   // keyed and direct files (programs use `records`)
  records::RecordLayer& records;       // record access through the context's slots
  dos::Drives& drives;                 // DOS names -> host paths under the data root
  dos::Printer& printer;               // the printer device (print jobs)
  const Registry& registry;            // which program files exist
  const RunOptions& options;           // the command line of this run
};

}  // namespace desk::chain
