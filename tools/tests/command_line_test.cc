// The `desk` command line: options, start-up errors and their exit status,
// and the data and demo subcommands, through the real executable.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "lib/chain/suite.h"
#include "testkit/testkit.h"

namespace desk {
namespace {

TEST(RunOptions, ParsesEveryOptionAndRefusesBadOnes) {
  chain::RunOptions o;
  std::string error;
  ASSERT_TRUE(chain::parse_run_options({"--data", "d", "--company", "ab", "--date", "03/15/86",
                                        "--start", "kten", "--keys", "k", "--snap", "s",
                                        "--printer", "p", "--year-end", "--pdf"},
                                       &o, &error))
      << error;
  // Company and start code were given in lower case and are expected in capitals: "ab" becomes
  // "AB" and "kten" becomes "KTEN". Paths keep their case.
  EXPECT_EQ(o.data_root, "d");
  EXPECT_EQ(o.company, "AB");
  EXPECT_EQ(o.date, "03/15/86");
  EXPECT_EQ(o.start_code, "KTEN");
  EXPECT_EQ(o.keys_file, "k");
  EXPECT_EQ(o.snap_file, "s");
  EXPECT_EQ(o.printer_dir, "p");
  EXPECT_TRUE(o.year_end_chain) << "--year-end takes no value";
  EXPECT_TRUE(o.pdf) << "--pdf takes no value";

  // A fresh object, since o still carries the values set above and would hide a missing default.
  chain::RunOptions defaults;
  ASSERT_TRUE(chain::parse_run_options({}, &defaults, &error));
  EXPECT_EQ(defaults.data_root, "data");
  EXPECT_FALSE(defaults.year_end_chain);
  EXPECT_FALSE(defaults.pdf);

  const std::vector<std::vector<std::string>> bad = {
      {"--colour"},                 // unknown option
      {"--data"},                   // no value
      {"--company", "ABC"},         // three characters
      {"--company", "A-"},          // not a letter or digit
      {"--date", "02/30/86"},       // no such day
      {"--date", "3/15/86"},        // not MM/DD/YY
      {"--start", "KT"},            // not a program code
      {"extra"},
  };
  for (const auto& args : bad) {
    // Cleared for every case, so that a message left from the one before cannot satisfy the check
    // that there is one.
    error.clear();
    EXPECT_FALSE(chain::parse_run_options(args, &o, &error)) << args[0];
    EXPECT_FALSE(error.empty());
    // The message must be a single line without a line feed at its end.
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

// How one run of the executable ended. A status of -1 means it was not started for want of
// DESK_BINARY, or did not exit by itself, for example when a signal ended it.
struct Result {
  int status;
  std::string output;
};

// Runs the executable through the shell with args appended as written, so words are split at
// spaces. Standard error is joined to the output, and input comes from /dev/null so that a run
// cannot wait for the terminal.
Result run_desk(const std::string& args) {
  const char* binary = std::getenv("DESK_BINARY");
  Result r{-1, ""};
  if (binary == nullptr) return r;
  FILE* p = popen((std::string(binary) + " " + args + " 2>&1 </dev/null").c_str(), "r");
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  // Called after the output has been read to its end, so the child is not cut off while writing.
  // pclose gives a wait status, from which the exit code has to be taken: exit 3 becomes 3 here.
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

TEST(DeskCommand, StartUpErrorsExitOneWithAMessage) {
  // Without the path of the executable the test is skipped, not failed; run_desk would return -1
  // for each call.
  if (std::getenv("DESK_BINARY") == nullptr) GTEST_SKIP() << "DESK_BINARY is not set";
  testkit::DataRoot root = testkit::DataRoot::empty();
  Result bad_option = run_desk("--colour blue");
  EXPECT_EQ(bad_option.status, 1);
  EXPECT_NE(bad_option.output.find("unknown option --colour"), std::string::npos);
  // An empty key script keeps the run from waiting for keys. If the start went through by mistake,
  // the script would run out, which is status 3 and not the 1 expected here.
  Result no_root = run_desk("--data " + root.path() + "/missing --keys /dev/null");
  EXPECT_EQ(no_root.status, 1);
  EXPECT_NE(no_root.output.find("cannot read the data root"), std::string::npos);
  Result unknown = run_desk("--data " + root.path() + " --keys /dev/null --start ZZZZ");
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.output.find("ZZZZ"), std::string::npos);
}

TEST(DeskCommand, DemoAndDataSubcommandsAndAHeadlessRun) {
  if (std::getenv("DESK_BINARY") == nullptr) GTEST_SKIP() << "DESK_BINARY is not set";
  testkit::DataRoot root = testkit::DataRoot::empty();
  // Fills the empty root; the runs with key scripts below work on this company.
  EXPECT_EQ(run_desk("demo --data " + root.path()).status, 0);
  Result layouts = run_desk("data layouts");
  EXPECT_EQ(layouts.status, 0);
  EXPECT_NE(layouts.output.find("company_header"), std::string::npos) << layouts.output;
  // Company and date taken, ESC at the menu: exit 0, final screen written.
  const std::string keys = root.path() + "/keys.txt", snap = root.path() + "/snap.txt";
  testkit::write_file(keys, "{ENTER}{ENTER}{ESC}");
  Result menu = run_desk("--data " + root.path() + " --date 03/15/86 --keys " + keys +
                         " --snap " + snap);
  EXPECT_EQ(menu.status, 0) << menu.output;
  std::vector<std::string> screens = testkit::split_snapshots(testkit::read_file(snap));
  ASSERT_EQ(screens.size(), 1u);
  // 25 rows of 81 characters, 2025 in all, which fits 80 columns and a line end for each row.
  EXPECT_EQ(screens[0].size(), 25u * 81u);
  // A script that runs out: status 3 and the message.
  testkit::write_file(keys, "{ENTER}");
  // The same file now holds one key, so the run stops while it still wants input. Status 3 sets
  // this apart from a start-up error, which is 1.
  Result out = run_desk("--data " + root.path() + " --keys " + keys);
  EXPECT_EQ(out.status, 3);
  EXPECT_NE(out.output.find("key script exhausted"), std::string::npos);
}

// Help for a newcomer: each command prints its usage and exits 0; a data
// file may be named by its path inside the data root; the demo takes the
// date its work is dated on.
TEST(DeskCommand, HelpPathsAndTheDemoDate) {
  if (std::getenv("DESK_BINARY") == nullptr) GTEST_SKIP() << "DESK_BINARY is not set";
  struct Case {
    const char* args;
    const char* text;
  } cases[] = {
      {"--help", "usage: desk [--data DIR]"},
      {"data --help", "usage: desk data layouts"},
      {"demo --help", "usage: desk demo [--data DIR] [--company CC] [--date MM/DD/YY] [--force]"},
  };
  for (const Case& c : cases) {
    Result r = run_desk(c.args);
    EXPECT_EQ(r.status, 0) << c.args << ": " << r.output;
    EXPECT_NE(r.output.find(c.text), std::string::npos) << c.args << ": " << r.output;
  }
  testkit::DataRoot root = testkit::DataRoot::empty();
  // An assertion, since the dumps below have nothing to read if the demo was not made.
  ASSERT_EQ(run_desk("demo --data " + root.path() + " --date 03/15/86").status, 0);
  const std::string layout = " --layout product_invoice_header --data " + root.path();
  Result by_name = run_desk("data dump SITIF.D01" + layout);
  Result by_path = run_desk("data dump " + root.path() + "/SITIF.D01" + layout);
  // Needed beside the comparison that follows: two runs failing with the same message would also
  // have equal outputs.
  EXPECT_EQ(by_path.status, 0) << by_path.output;
  EXPECT_EQ(by_path.output, by_name.output);
  EXPECT_NE(by_name.output.find("03/15/86"), std::string::npos) << "dated as asked";
  // The root already holds a demo, so --force is given to leave the impossible day, 30 February,
  // as the reason for the refusal.
  EXPECT_EQ(run_desk("demo --data " + root.path() + " --force --date 02/30/86").status, 1);
}

}  // namespace
}  // namespace desk
