// WGHS over the demo company: all departments listed with their earnings
// and commission rows by pay type, the manual selection's messages, and ESC
// at the paper prompt leaving without a print job; each selection's list
// ends when it is done, so the viewer is offered before the next one.
#include <gtest/gtest.h>

#include "testkit/testkit.h"

namespace desk::programs::wghs {
namespace {

std::vector<std::string> args() { return {"--start", "WGHS", "--date", "06/30/86"}; }

// The lines of a job from an employee's heading line to the next one.
std::string block_of(const std::string& job, const std::string& id) {
  const size_t at = job.find("EMPLOYEE: " + id);
  if (at == std::string::npos) return "";
  const size_t next = job.find("EMPLOYEE: ", at + 1);
  return job.substr(at, next == std::string::npos ? std::string::npos : next - at);
}

TEST(WghsRun, AllDepartmentsByPayType) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::RunResult r = testkit::run(root, "{ENTER}A{ESC}", args());
  const std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 1u);
  const std::string& job = jobs[0];
  // Fourteen transactions, the inactive and the new employee have none.
  size_t n = 0;
  for (size_t at = job.find("EMPLOYEE: "); at != std::string::npos; at = job.find("EMPLOYEE: ", at + 1)) ++n;
  EXPECT_EQ(n, 14u);
  EXPECT_EQ(block_of(job, "01E500"), "");
  // FOSTER draws (pay type D): commission rows only, the draw row not listed.
  const std::string foster = block_of(job, "02F600");
  ASSERT_FALSE(foster.empty());
  EXPECT_EQ(foster.find("     D   "), std::string::npos);
  EXPECT_NE(foster.find("\n" + std::string(86, ' ')), std::string::npos);
  // BAKER is hourly: his regular and overtime rows.
  const std::string baker = block_of(job, "01B200");
  EXPECT_NE(baker.find("     R   "), std::string::npos);
  EXPECT_NE(baker.find("     O   "), std::string::npos);
  EXPECT_NE(job.find("*** END OF TRANSACTION FILE LIST ***"), std::string::npos);
}

TEST(WghsRun, EachSelectionIsAListOfItsOwnOfferedToTheViewer) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::RunResult r = testkit::run(root,
                                      "{ENTER}A{SNAP}"                 // 0: all listed, the options again
                                      "{VIEW}{SNAP}{ESC}"              // 1: the list in the viewer
                                      "M01{ENTER}B200{ENTER}{ESC}{ESC}"  // one employee of department 01
                                      "{SNAP}{ESC}{ESC}",              // 2: the options again; leave
                                      args());
  ASSERT_EQ(r.exit_status, 0) << r.err;
  ASSERT_EQ(r.snapshots.size(), 4u);
  // The list ended when it was done: the view key is offered at once.
  EXPECT_EQ(r.row(0, 25), "ESC END   F11/^P SELECT   F12/^N NEXT PROGRAM   F1 HELP   ^V VIEW PRINT");
  EXPECT_NE(r.row(1, 1).find("PAGE 1 OF "), std::string::npos) << r.snapshots[1];
  EXPECT_NE(r.snapshots[1].find("RUN DATE 06/30/86"), std::string::npos) << r.snapshots[1];
  EXPECT_NE(r.snapshots[1].find("EMPLOYEE: 01A100"), std::string::npos) << r.snapshots[1];
  EXPECT_NE(r.snapshots[2].find("SELECT OPTIONS"), std::string::npos) << r.snapshots[2];
  // Two jobs, each a whole list: its own first page and its end line.
  const std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 2u);
  for (const std::string& job : jobs) {
    EXPECT_NE(job.find("PAGE 1\n"), std::string::npos);
    EXPECT_NE(job.find("*** END OF TRANSACTION FILE LIST ***"), std::string::npos);
  }
  EXPECT_FALSE(block_of(jobs[0], "03").empty()) << "the first list holds every department";
  EXPECT_FALSE(block_of(jobs[1], "01B200").empty());
  EXPECT_EQ(block_of(jobs[1], "01A100"), "") << "the second list holds its one employee";
}

TEST(WghsRun, ManualSelectionMessages) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  // Department 01: E500 (inactive, no transaction) is not on file; then
  // department 09 "****" has no transactions.
  testkit::RunResult r = testkit::run(
      root, "{ENTER}M01{ENTER}E500{ENTER}{SNAP}{ENTER}{ESC}09{ENTER}****{ENTER}{SNAP}{ENTER}{ESC}{ESC}{ESC}",
      args());
  ASSERT_GE(r.snapshots.size(), 2u);
  EXPECT_NE(r.snapshots[0].find("EMPLOYEE NOT ON FILE."), std::string::npos);
  EXPECT_NE(r.snapshots[1].find("NO TRANSACTIONS IN THIS DEPARTMENT."), std::string::npos);
  EXPECT_TRUE(testkit::print_jobs(root.print_dir()).empty());
}

TEST(WghsRun, EscapeAtThePaperPromptEndsTheProgram) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::RunResult r = testkit::run(root, "{SNAP}{ESC}{SNAP}", args());
  ASSERT_GE(r.snapshots.size(), 2u);
  EXPECT_EQ(r.row(0, 7), "SET PAPER AT TOP OF FORM - PRESS 'ENTER'");
  EXPECT_NE(r.snapshots[1].find("MAIN MENU"), std::string::npos);
  EXPECT_TRUE(testkit::print_jobs(root.print_dir()).empty());
}

TEST(WghsRun, NextProgramKeysAtThePaperPrompt) {
  // The next-program key offers the list (ESC there: the paper prompt
  // again, nothing printed); a function key starts the program of its
  // menu line.
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::RunResult r = testkit::run(
      root, "{NEXT}{SNAP}{ESC}{SNAP}" + testkit::menu_function_key("PAYROLL TAX REPORTS") + "{SNAP}{ESC}{ESC}", args());
  ASSERT_GE(r.snapshots.size(), 3u) << r.err;
  EXPECT_NE(r.snapshots[0].find("SELECT NEXT PROGRAM"), std::string::npos) << r.snapshots[0];
  EXPECT_EQ(r.row(1, 7), "SET PAPER AT TOP OF FORM - PRESS 'ENTER'") << r.snapshots[1];
  EXPECT_EQ(r.snapshots[1].find("SELECT OPTIONS"), std::string::npos) << r.snapshots[1];
  EXPECT_NE(r.snapshots[2].find("PAYROLL TAX REPORTS"), std::string::npos) << r.snapshots[2];
  EXPECT_TRUE(testkit::print_jobs(root.print_dir()).empty());
}

}  // namespace
}  // namespace desk::programs::wghs
