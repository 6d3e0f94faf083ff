// Test support: scratch data roots, in-process runs of the suite, and
// reading back what a run left.
#include "testkit/testkit.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "lib/chain/suite.h"
#include "programs/desk/desk.h"
#include "programs/desk/menu_table.h"
#include "tools/data/data_command.h"
#include "tools/demo/demo_command.h"

namespace desk::programs {
// Drives the whole suite inside the test process against a throwaway data directory. A DataRoot
// owns that directory; run() writes the key script to a second scratch directory, passes it to the
// suite as command-line options, then collects exit status, error text and snapshots before
// deleting the scratch. Print jobs and data files stay under the DataRoot, so they must be read
// while that object lives. The menu helpers build their own registry and menu table to find a
// program's key by its title.
void register_all(chain::Registry& registry);  // generated program_list.cc
}

namespace desk::testkit {
namespace fs = std::filesystem;

namespace {

std::string make_temp_dir(const char* prefix) {
  std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
  return pattern;
}

}  // namespace

// ---- DataRoot ----------------------------------------------------------------

DataRoot DataRoot::empty() { return DataRoot(make_temp_dir("desk-test-")); }

DataRoot DataRoot::demo() {
  DataRoot root = empty();
  std::ostringstream out, err;
  // If the command fails, the throw destroys root, and with it the half-filled directory.
  if (tools::run_demo_command({"--data", root.path()}, out, err) != 0) {
    throw std::runtime_error("desk demo failed: " + err.str());
  }
  return root;
}

DataRoot::DataRoot(DataRoot&& other) noexcept : path_(std::move(other.path_)) {
  // A moved-from string has an unspecified value. Clearing it makes the old object's destructor
  // return early, so only the new owner removes the directory.
  other.path_.clear();
}

DataRoot::~DataRoot() {
  if (path_.empty() || std::getenv("DESK_KEEP_TEST_DATA") != nullptr) return;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string DataRoot::file(const std::string& name) const { return path_ + "/" + name; }

std::string DataRoot::print_dir() const { return path_ + "/PRINT"; }

namespace {
// Menu line number (1..36) of `title`; throws when no line has it.
int menu_line(const std::string& title) {
  chain::Registry registry;
  programs::register_all(registry);
  chain::ChainContext context;
  programs::fill_menu_table(context, registry);
  // Lines are numbered from 1. The first four characters of a stored title are a prefix that is
  // not compared, so a title of four characters or fewer cannot match.
  for (int n = 1; n < chain::kMenuEntries; ++n)
    if (context.menu_titles[n].size() > 4 && context.menu_titles[n].substr(4) == title) return n;
  throw std::runtime_error("no menu line " + title);
}
}  // namespace

std::string menu_letter(const std::string& title) {
  return std::string(1, programs::menu_letter(menu_line(title)));
}

std::string menu_function_key(const std::string& title) {
  const int n = menu_line(title);
  if (n > 9) throw std::runtime_error("menu line " + title + " has no function key");
  return "{F" + std::to_string(n + 1) + "}";
}

std::vector<std::string> DataRoot::scratch_files(const std::string& dir) const {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.empty() ? path_ : file(dir))) {
    const std::string n = e.path().filename().string();
    // A substring test rather than an extension test, so names with something after ".$$$" are
    // listed too.
    if (n.find(".$$$") != std::string::npos) names.push_back(n);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// ---- runs ------------------------------------------------------------------------

const std::string& RunResult::final_screen() const {
  // A static string gives the returned reference something to refer to when there are no
  // snapshots.
  static const std::string none;
  return snapshots.empty() ? none : snapshots.back();
}

std::string RunResult::row(size_t n, int r) const {
  // n counts from 0 and r from 1; a snapshot or row that does not exist gives "".
  if (n >= snapshots.size() || r < 1) return "";
  std::istringstream in(snapshots[n]);
  std::string line;
  for (int i = 1; std::getline(in, line); ++i) {
    if (i == r) {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      return line;
    }
  }
  return "";
}

RunResult run(const DataRoot& root, const RunSpec& spec) {
  const std::string scratch = make_temp_dir("desk-run-");
  const std::string keys = scratch + "/keys.txt";
  const std::string snaps = scratch + "/snap.txt";
  write_file(keys, spec.keys);

  std::vector<std::string> args = {"--data", root.path(), "--keys", keys, "--snap", snaps};
  args.insert(args.end(), spec.args.begin(), spec.args.end());
  RunResult result;
  chain::RunOptions options;
  std::string error;
  std::ostringstream err;
  if (!chain::parse_run_options(args, &options, &error)) {
    // A bad command line is reported through the result, like a failed run, so a test can check
    // the message and the status 1.
    err << "desk: " << error << "\n";
    result.exit_status = 1;
  } else {
    chain::Registry registry;
    programs::register_all(registry);
    // The change is made after registration, so it can remove or replace programs that are already
    // in the registry.
    if (spec.adjust_registry) spec.adjust_registry(registry);
    result.exit_status = chain::run_suite(options, registry, programs::desk_hooks(), err);
  }
  result.err = err.str();
  // Must come before the scratch directory is removed. If the run wrote no snapshot file,
  // read_file gives "" and the list is empty.
  result.snapshots = split_snapshots(read_file(snaps));
  std::error_code ec;
  fs::remove_all(scratch, ec);
  return result;
}

RunResult run(const DataRoot& root, const std::string& keys, std::vector<std::string> args) {
  return run(root, RunSpec{keys, std::move(args), nullptr});
}

// ---- files ---------------------------------------------------------------------

std::vector<std::string> print_jobs(const std::string& printer_dir) {
  std::vector<std::string> names;
  // With the error_code a missing printer folder yields no jobs instead of an exception.
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(printer_dir, ec)) {
    // Job files only: a job's PDF lies beside it.
    if (e.is_regular_file() && e.path().extension() == ".txt") names.push_back(e.path().string());
  }
  // The order is that of the file names, not of modification times.
  std::sort(names.begin(), names.end());
  std::vector<std::string> out;
  for (const std::string& n : names) out.push_back(read_file(n));
  return out;
}

std::string dump_csv(const DataRoot& root, const std::string& file, const std::string& layout) {
  std::ostringstream out, err;
  std::istringstream in;
  if (tools::run_data_command({"dump", file, "--layout", layout, "--data", root.path()}, out, err,
                              in) != 0) {
    throw std::runtime_error("desk data dump " + file + " failed: " + err.str());
  }
  return out.str();
}

std::string read_file(const std::string& host_path) {
  std::ifstream in(host_path, std::ios::binary);
  if (!in) return "";
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const std::string& host_path, const std::string& bytes) {
  std::ofstream out(host_path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + host_path);
}

std::vector<std::string> split_snapshots(const std::string& text) {
  std::vector<std::string> out;
  // Only a line of exactly 80 '=' ends a screen; a shorter or longer row of them is screen text.
  const std::string separator(80, '=');
  std::string current;
  bool any = false;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line == separator) {
      out.push_back(current);
      current.clear();
      any = false;
      continue;
    }
    current += line + "\n";
    any = true;
  }
  // The last screen needs no separator after it. When the text ends with a separator, any is false
  // and no empty extra screen is added.
  if (any) out.push_back(current);
  return out;
}

}  // namespace desk::testkit
