// Test harness for the skeleton: programs made of lambdas, a scratch data
// root and headless runs of the suite over a registry the test builds.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "lib/chain/program.h"
#include "lib/chain/registry.h"
#include "lib/chain/suite.h"

namespace desk::chain::testing {

// A program whose dialogue (and closing steps) are lambdas; the skeleton's
// protected routines are reachable through it.
class LambdaProgram : public Program {
 public:
  using Step = std::function<void(LambdaProgram&)>;
  LambdaProgram(std::string code, std::string version, Step dialogue, Step closing = nullptr)
      : Program(std::move(code), std::move(version)),
        dialogue_(std::move(dialogue)),
        closing_(std::move(closing)) {}

  using Program::context;
  using Program::end_program;
  using Program::file_open_failure_exit;
  using Program::next_file;
  using Program::pass_on;
  using Program::records;
  using Program::select_next_program;
  using Program::session;
  using Program::title;
  using Program::screen;
  using Program::ui;
  Step on_set_up;  // runs at start step 5, before the banner

 protected:
  void set_up() override {
    if (on_set_up) on_set_up(*this);
  }
  void dialogue() override { dialogue_(*this); }
  void closing_steps() override {
    if (closing_) closing_(*this);
  }

 private:
  Step dialogue_;
  Step closing_;
};

// A program with a set-up step as well.
inline void add_program_with_set_up(Registry& r, const std::string& code, LambdaProgram::Step set_up,
                                    LambdaProgram::Step dialogue) {
  r.add({program_file_name(code), {}}, [=] {
    auto p = std::make_unique<LambdaProgram>(code, "V4.22", dialogue);
    p->on_set_up = set_up;
    return p;
  });
}

inline void add_program(Registry& r, const std::string& code, LambdaProgram::Step dialogue,
                        LambdaProgram::Step closing = nullptr, const std::string& version = "V4.22") {
  r.add({program_file_name(code), {}}, [=] {
    return std::make_unique<LambdaProgram>(code, version, dialogue, closing);
  });
}

// A directory under /tmp removed at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::string p = (std::filesystem::temp_directory_path() / "desk-chain-XXXXXX").string();
    path_ = mkdtemp(p.data()) ? p : "";
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

struct SuiteRun {
  int status = -1;
  std::string err;
  std::vector<std::string> screens;  // each {SNAP}, then the final screen
  // Row r (1..25) of screen n, trailing blanks removed.
  std::string row(size_t n, int r) const {
    if (n >= screens.size()) return "<no screen " + std::to_string(n) + ">";
    std::istringstream in(screens[n]);
    std::string line;
    for (int i = 1; std::getline(in, line); ++i) {
      if (i == r) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        return line;
      }
    }
    return "";
  }
  bool shows(size_t n, const std::string& text) const {
    return n < screens.size() && screens[n].find(text) != std::string::npos;
  }
};

// Runs the suite headless on root with the key script text; hooks.prepare
// fills the context for --start (defaults: the context as given to it).
inline SuiteRun run_suite_with(const std::string& root, const Registry& registry,
                          const std::string& keys, std::vector<std::string> args = {},
                          SuiteHooks hooks = {}) {
  const std::string kf = root + "/keys.txt", sf = root + "/snap.txt";
  { std::ofstream(kf) << keys; }
  std::filesystem::remove(sf);
  std::vector<std::string> all = {"--data", root, "--keys", kf, "--snap", sf};
  all.insert(all.end(), args.begin(), args.end());
  RunOptions options;
  std::string error;
  SuiteRun r;
  if (!parse_run_options(all, &options, &error)) {
    r.status = 1;
    r.err = error;
    return r;
  }
  if (!hooks.prepare_start) {
    hooks.prepare_start = [](Session&, std::string_view, std::string*) { return true; };
  }
  std::ostringstream err;
  r.status = run_suite(options, registry, hooks, err);
  r.err = err.str();
  std::ifstream in(sf);
  std::string line, current;
  const std::string sep(80, '=');
  bool any = false;
  while (std::getline(in, line)) {
    if (line == sep) {
      r.screens.push_back(current);
      current.clear();
      any = false;
    } else {
      current += line + "\n";
      any = true;
    }
  }
  if (any) r.screens.push_back(current);
  return r;
}

}  // namespace desk::chain::testing
