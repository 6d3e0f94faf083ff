// Helpers for tests of programs: a scratch data root, running the whole
// suite in-process from a key script, and reading back what it left
// (snapshots, print jobs, files, exit status).
//
//   testkit::DataRoot root = testkit::DataRoot::demo();   // demo company "01"
//   testkit::RunResult r = testkit::run(root, R"(
//       # menu: company and date are preset; pick the first program
//       {ENTER}{ENTER}{ENTER}
//       {SNAP}
//       {ESC}{ESC})", {"--date", "03/15/86"});
//   EXPECT_EQ(r.exit_status, 0);
//   EXPECT_NE(r.snapshots[0].find("SERVICE INVOICE ENTRY"), std::string::npos);
//
// A run takes the suite's own command line (lib/chain/suite.h) after the
// data root and key script, e.g. {"--start", "KTEN"}. Snapshots are 25
// lines of 80 columns each; the last element is the final screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "lib/chain/registry.h"

namespace desk::testkit {

// A fresh directory under the system's temporary directory, removed with
// the object unless DESK_KEEP_TEST_DATA is set in the environment.
class DataRoot {
 public:
  // An empty data root; a test writes its own fixture files into it.
  static DataRoot empty();
  // A data root holding the demo company "01" (what `desk demo` creates).
  static DataRoot demo();

  DataRoot(DataRoot&& other) noexcept;
  DataRoot& operator=(DataRoot&&) = delete;
  ~DataRoot();

  const std::string& path() const { return path_; }
  // Host path of a DOS-style name under the root ("COMPANY.D01" ->
  // <root>/COMPANY.D01).
  std::string file(const std::string& name) const;
  std::string print_dir() const;  // default --printer folder (<root>/PRINT)
  // Names of the scratch files ("*.$$$", side files included) in `dir`
  // under the root ("" = the root itself), sorted.
  std::vector<std::string> scratch_files(const std::string& dir = "") const;

 private:
  explicit DataRoot(std::string path) : path_(std::move(path)) {}
  std::string path_;
};

struct RunResult {
  int exit_status = -1;                // 0 normal, 1 start-up error, 2 trap stop, 3 keys ran out
  std::string err;                     // what the suite wrote to stderr
  std::vector<std::string> snapshots;  // each {SNAP}, then the final screen (25 lines of 80)
  const std::string& final_screen() const;  // the last snapshot
  // Row r (1..25) of snapshot n, trailing blanks removed.
  std::string row(size_t n, int r) const;
};

struct RunSpec {
  std::string keys;                       // the key script's text
  std::vector<std::string> args;          // further command-line options
  // Changes to the registry before the run (e.g. remove("KTDC8.OVL") to
  // make a program file missing).
  std::function<void(chain::Registry&)> adjust_registry;
};

// Runs the suite headless on the data root with every registered program.
RunResult run(const DataRoot& root, const RunSpec& spec);
RunResult run(const DataRoot& root, const std::string& keys,
              std::vector<std::string> args = {});

// The print jobs (the .txt files) under a printer folder, oldest first,
// each as its text.
std::vector<std::string> print_jobs(const std::string& printer_dir);
// The records of a data file under the root as CSV (what `desk data dump
// FILE --layout NAME` prints: a header row of field names, decoded values).
// Throws std::runtime_error with the tool's message when the dump fails.
std::string dump_csv(const DataRoot& root, const std::string& file, const std::string& layout);
// A whole host file's bytes ("" when it does not exist).
// The menu's key for the line titled `title` ("EMPLOYEE MASTER MAINTENANCE"):
// its letter ("G"), and its function key ("{F8}"; lines 1-9 only, else
// the test fails). Tests pick programs by title, not by a fixed letter.
std::string menu_letter(const std::string& title);
std::string menu_function_key(const std::string& title);

std::string read_file(const std::string& host_path);
void write_file(const std::string& host_path, const std::string& bytes);
// Splits a snapshot file into its screens.
std::vector<std::string> split_snapshots(const std::string& text);

}  // namespace desk::testkit
