// WGCK over the demo company, run as a user would: the pre-check register
// (status 2 printed, nothing changed), the final register moving every
// status-3 employee to 4 exactly once with its alternate key re-indexed, a
// second final run finding nobody, manual selection messages, and the
// dialogue's steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "testkit/testkit.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/pr_layouts.h"
#include "programs/wgck/tests/employee_keys.h"

namespace desk::programs::wgck::testing {
namespace {

namespace rl = desk::records;

const char kEmployeeFile[] = "PREMP000.D01";

std::vector<std::string> args() { return {"--start", "WGCK", "--date", "06/30/86"}; }

// Period ending date, paper, the pre-check answer.
std::string start(const std::string& pre_check) { return "{ENTER}{ENTER}" + pre_check + "{ENTER}"; }

// department + code -> processing status, from part 0 and from the
// alternate key that leads to it.
struct Statuses {
  std::map<std::string, std::string> record, key;
  int keys = 0;
};
Statuses statuses(const testkit::DataRoot& root) {
  const rl::Layout& p0 = rl::employee_layout();
  Statuses s;
  for (const KeyedRecord& e : index_entries(root, kEmployeeFile, 2, rl::kEmployeeAlternateKeyLength)) {
    const std::string id = e.key.substr(0, 6);
    s.key[id] = e.key.substr(8, 1);
    s.record[id] = rl::get_text(e.record, p0, "processing_status");
    ++s.keys;
  }
  return s;
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

const std::vector<std::string> kStatusThree = {"01B200", "02F600", "02J900", "03L020", "03P050"};

TEST(WgckRun, PreCheckRegisterPrintsStatusTwoToFourAndChangesNothing) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  const Statuses before = statuses(root);
  testkit::RunResult r = testkit::run(root, start("Y") + "A{ESC}{ESC}{ESC}", args());
  const std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 1u);
  const std::string& job = jobs[0];
  for (const char* id : {"01B200 BAKER, THOMAS", "01C300 CHAVEZ, LINDA", "01A100 ANDERSON, MAR ",
                         "02H800 HARRIS, KEVIN", "03N040 NELSON, RUTH"})
    EXPECT_EQ(count(job, id), 1u) << id;
  // Inactive (E500), status 5 (E500) and status 0 (S070) are left out.
  EXPECT_EQ(count(job, "01E500"), 0u);
  EXPECT_EQ(count(job, "03S070"), 0u);
  EXPECT_EQ(count(job, "WARNING CODES LEGEND"), 1u);
  EXPECT_EQ(count(job, "*** END OF PAYROLL REGISTER ***"), 1u);
  const Statuses after = statuses(root);
  EXPECT_EQ(after.record, before.record);
  EXPECT_EQ(after.key, before.key);
}

TEST(WgckRun, FinalRegisterMovesEachStatusThreeEmployeeOnce) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  const Statuses before = statuses(root);
  // Final register of all departments, then a second final run.
  testkit::RunResult r = testkit::run(
      root, start("N") + "A{ESC}" + "N{ENTER}A{ESC}{SNAP}{ENTER}{ESC}{ESC}", args());
  const std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 1u);
  for (const std::string& id : kStatusThree) EXPECT_EQ(count(jobs[0], id + " "), 1u) << id;
  EXPECT_EQ(count(jobs[0], "01C300"), 0u);  // status 2: pre-check only
  EXPECT_EQ(count(jobs[0], "WARNING CODES LEGEND"), 0u);
  // The second run found nobody.
  ASSERT_GE(r.snapshots.size(), 2u);
  EXPECT_NE(r.snapshots[0].find("NO ELIGIBLE EMPLOYEES"), std::string::npos);

  const Statuses after = statuses(root);
  EXPECT_EQ(after.keys, before.keys);  // one alternate key per employee still
  for (const auto& [id, status] : before.record) {
    const bool moved = std::find(kStatusThree.begin(), kStatusThree.end(), id) != kStatusThree.end();
    EXPECT_EQ(after.record.at(id), moved ? "4" : status) << id;
    EXPECT_EQ(after.key.at(id), after.record.at(id)) << id;
  }
}

TEST(WgckRun, ManualSelectionOnTheFinalRegister) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  // Manual: 01 C300 (status 2: invalid on the final register), 01 E500
  // (inactive), 01 Z999 (not on file), 01 B200 (printed), B200 again (now
  // status 4: invalid), ESC twice to end, ESC to end the run.
  testkit::RunResult r = testkit::run(
      root,
      start("N") + "M01{ENTER}C300{ENTER}{SNAP}{ENTER}E500{ENTER}{SNAP}{ENTER}Z999{ENTER}{SNAP}{ENTER}"
                   "B200{ENTER}B200{ENTER}{SNAP}{ENTER}{ESC}{ESC}{ESC}{ESC}{ESC}",
      args());
  ASSERT_GE(r.snapshots.size(), 4u);
  EXPECT_NE(r.snapshots[0].find("INVALID SELECTION"), std::string::npos);
  EXPECT_NE(r.snapshots[1].find("INACTIVE EMPLOYEE"), std::string::npos);
  EXPECT_NE(r.snapshots[2].find("EMPLOYEE NOT ON FILE."), std::string::npos);
  EXPECT_NE(r.snapshots[3].find("INVALID SELECTION"), std::string::npos);
  const std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(count(jobs[0], "01B200 BAKER"), 1u);
  EXPECT_EQ(statuses(root).record.at("01B200"), "4");
}

TEST(WgckRun, EmployeesChosenFromTheListStayShown) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  // Range of department 02 by employees, both ends chosen from the lists
  // (G700, then J900); then manual selection of 01 from the list (A100,
  // printed; the next employee is then asked in a blank field).
  testkit::RunResult r = testkit::run(
      root,
      start("Y") + "R02{ENTER}02{ENTER}R{ENTER}{DOWN}{ENTER}{SNAP}{ENTER}{DOWN}{DOWN}{DOWN}{ENTER}{SNAP}"
                   "M01{ENTER}{ENTER}{ENTER}{SNAP}{ESC}{ESC}{ESC}{ESC}{ESC}{ESC}",
      args());
  ASSERT_GE(r.snapshots.size(), 3u) << r.err;
  // The beginning employee shown while the ending one is asked; the ending
  // one (field in column 64) shown beside the options list that follows.
  EXPECT_NE(r.snapshots[0].find("BEGINNING EMPLOYEE ID: G700"), std::string::npos) << r.snapshots[0];
  EXPECT_NE(r.snapshots[1].find("ID:    J900"), std::string::npos) << r.snapshots[1];
  const std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(count(jobs[0], "02G700 GARCIA"), 1u);
  EXPECT_EQ(count(jobs[0], "02H800 HARRIS"), 1u);
  EXPECT_EQ(count(jobs[0], "02J900 JOHNSON"), 1u);
  EXPECT_EQ(count(jobs[0], "02F600 FOSTER"), 0u);
  EXPECT_EQ(count(jobs[0], "01A100 ANDERSON"), 1u);
}

TEST(WgckRun, DialogueScreens) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  // (The work area starts on screen row 2: "[M0301..." is screen row 4.)
  // The paper prompt comes on the first run only; ESC at the pre-check
  // question goes back to the date; ESC at the date leaves the program.
  testkit::RunResult r = testkit::run(
      root, "{SNAP}{ENTER}{SNAP}{ENTER}{SNAP}{ESC}{ENTER}{SNAP}{ESC}{ESC}", args());
  ASSERT_GE(r.snapshots.size(), 4u);
  EXPECT_EQ(r.row(0, 1).substr(0, 10), "WGCK V4.22");
  EXPECT_NE(r.row(0, 1).find("PAYROLL REGISTER"), std::string::npos);
  EXPECT_EQ(r.row(0, 4), "PERIOD ENDING DATE: 06/30/86      ('ESC' TO END)");
  EXPECT_EQ(r.row(1, 7), "SET PAPER AT TOP OF FORM - PRESS 'ENTER'");
  EXPECT_EQ(r.row(2, 8), "PRE-CHECK REGISTER (Y/N):  Y");
  // Back at the date and on: straight to the pre-check question.
  EXPECT_EQ(r.row(3, 8), "PRE-CHECK REGISTER (Y/N):  Y");
  EXPECT_TRUE(testkit::print_jobs(root.print_dir()).empty());
}

}  // namespace
}  // namespace desk::programs::wgck::testing

namespace desk::programs::wgck::testing {
namespace {

// The menu letter of a program line ("G - PAYROLL REGISTER" -> 'G').
char menu_letter(const std::string& screen, const std::string& title) {
  const size_t at = screen.find(" - " + title);
  return at == std::string::npos || at == 0 ? '?' : screen[at - 1];
}

TEST(WgckRun, FromTheMenuPreCheckThenFinal) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::RunResult menu = testkit::run(root, "{ENTER}{ENTER}{SNAP}{ESC}", {"--date", "06/30/86"});
  ASSERT_FALSE(menu.snapshots.empty());
  const char letter = menu_letter(menu.snapshots[0], "PAYROLL REGISTER");
  ASSERT_NE(letter, '?');
  // Company and date, the register: date, paper, pre-check of all
  // departments, then the final register, back to the menu.
  const std::string keys = std::string("{ENTER}{ENTER}") + letter +
                           "{ENTER}{ENTER}Y{ENTER}A{ESC}N{ENTER}A{ESC}{ESC}{ESC}{SNAP}{ESC}";
  testkit::RunResult r = testkit::run(root, keys, {"--date", "06/30/86"});
  const std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_NE(jobs[0].find("WARNING CODES LEGEND"), std::string::npos);
  EXPECT_EQ(jobs[1].find("WARNING CODES LEGEND"), std::string::npos);
  ASSERT_FALSE(r.snapshots.empty());
  EXPECT_NE(r.snapshots[0].find("MAIN MENU"), std::string::npos);
  for (const std::string& id : kStatusThree) EXPECT_EQ(statuses(root).record.at(id), "4") << id;
}

}  // namespace
}  // namespace desk::programs::wgck::testing
