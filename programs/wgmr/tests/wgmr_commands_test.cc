// Screen 1's commands: terminate and re-activate with their refusals, the
// change of department (with departments) and of employee code (without),
// refused when the new key is taken; the alternate key after each; the
// selection without departments.
#include <gtest/gtest.h>

#include "lib/format/calendar.h"
#include "programs/wgmr/tests/wgmr_keys.h"

namespace desk::programs::wgmr::testing {
namespace {

// Screens 2 and 3 accepted, text 11 N: the employee is done.
std::string rest_of_employee() { return "{ENTER}{ENTER}N{ENTER}"; }

int day(const char* text) { return static_cast<int>(*format::parse_date_text(text)); }

TEST(WgmrCommands, TerminateAndReactivateWithTheirRefusals) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  const std::string keys =
      // A100 is active in processing status 4 (PR): T refused; R refused (already active).
      select("01", "A100") + "T{ENTER}{SNAP}{ENTER}" + "R{ENTER}{SNAP}{ENTER}" + "{ENTER}" + rest_of_employee() +
      // E500 is inactive in status 5: T refused; R asks text 24 and the date.
      select("01", "E500") + "T{ENTER}{SNAP}{ENTER}" + "R{ENTER}{SNAP}{ENTER}07/01/86{ENTER}" + "{SNAP}" +
      // Now active: T asks text 16 and the termination date.
      "T{ENTER}{ENTER}07/15/86{ENTER}" + "{ENTER}" + rest_of_employee() + leave();
  testkit::RunResult r = testkit::run(root, keys, wgmr_args());
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  ASSERT_GE(r.snapshots.size(), 6u);
  EXPECT_TRUE(shows(r.snapshots[0], "EMPLOYEE CANNOT BE TERMINATED IN THIS PROCESSING STATUS")) << r.snapshots[0];
  EXPECT_TRUE(shows(r.snapshots[1], "EMPLOYEE IS ALREADY MARKED ACTIVE")) << r.snapshots[1];
  EXPECT_TRUE(shows(r.snapshots[2], "EMPLOYEE IS ALREADY MARKED INACTIVE")) << r.snapshots[2];
  EXPECT_TRUE(shows(r.snapshots[3], "RE-ACTIVATE THIS EMPLOYEE (Y/N):")) << r.snapshots[3];
  EXPECT_TRUE(shows(r.snapshots[4], "ACTIVITY STATUS (A/I)..: A")) << r.snapshots[4];
  EXPECT_TRUE(shows(r.snapshots[4], "HIRE/RE-ACTIVATION DATE: 07/01/86")) << r.snapshots[4];

  const rl::Layout& l = rl::employee_layout();
  const std::string a100 = employee_part(root, "01A1000");
  EXPECT_EQ(testkit::text(a100, l, "activity_status"), "A");
  const std::string e500 = employee_part(root, "01E5000");
  EXPECT_EQ(testkit::text(e500, l, "activity_status"), "I");
  EXPECT_EQ(rl::get_date(e500, l, "hire_date"), day("07/01/86"));
  EXPECT_EQ(rl::get_date(e500, l, "termination_date"), day("07/15/86"));
  expect_alternate_keys_current(root);  // the activity status is in it
}

TEST(WgmrCommands, DepartmentChangeRefusedOnATakenKeyThenMovesAllThreeParts) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  {
    // An employee A100 in department 02 as well.
    testkit::DataFiles files(root);
    std::string p0 = employee_part(root, "01A1000");
    p0.replace(0, 7, "02A1000");
    files.add(kEmployeeFile, rl::kEmployeeKeyLength, "02A1000", p0);
  }
  const std::vector<std::string> before = whole_file(root);
  std::array<std::string, 3> parts;
  for (int k = 0; k < 3; ++k) parts[static_cast<size_t>(k)] = employee_part(root, part_key("01", "A100", k));

  // D, department 2: taken, text 19; ESC gives up. Nothing changes.
  testkit::RunResult r = testkit::run(
      root, select("01", "A100") + "D{ENTER}{SNAP}2{ENTER}{SNAP}{ENTER}{ESC}" + "{ENTER}" + rest_of_employee() + leave(),
      wgmr_args());
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_TRUE(shows(r.snapshots[0], "NEW CODE - 'ESC' TO CANCEL")) << r.snapshots[0];
  EXPECT_TRUE(shows(r.snapshots[1], "AN EMPLOYEE IS ALREADY ON FILE UNDER THIS CODE")) << r.snapshots[1];
  EXPECT_EQ(whole_file(root), before);

  // D, department 4, ACCEPT: parts 2, 1, 0 under 04A100, the old keys gone.
  r = testkit::run(root, select("01", "A100") + "D{ENTER}4{ENTER}{ENTER}{SNAP}{ENTER}" + rest_of_employee() + leave(),
                   wgmr_args());
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_TRUE(shows(r.snapshots[0], "DEPARTMENT..:  4      EMPLOYEE CODE..: A100")) << r.snapshots[0];
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(employee_part(root, part_key("01", "A100", k)), "") << k;
    std::string moved = parts[static_cast<size_t>(k)];
    moved.replace(0, 7, part_key("04", "A100", k));
    EXPECT_EQ(employee_part(root, part_key("04", "A100", k)), moved) << k;
  }
  EXPECT_EQ(employee_count(root), 16);
  // 02A100 was added without its alternate key: leave it out of the check.
  testkit::DataFiles(root).remove(kEmployeeFile, rl::kEmployeeKeyLength, "02A1000");
  expect_alternate_keys_current(root);
}

// Without departments the department is only shown ("00"), ESC at the code
// leaves, the list shows the employees of department 00, and E changes the
// employee code.
TEST(WgmrCommands, WithoutDepartmentsTheCodeChanges) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::DataFiles files(root);
  files.update("COMPANY.D01", 2, "PR", [](std::string& r) {
    rl::set_text(r, rl::pr_system_layout(), "department_flag", "N");
  });
  // The demo has no department 00: the list is empty.
  testkit::RunResult r = testkit::run(root, "{SEL}{SNAP}{ENTER}{SNAP}{ESC}{ESC}", wgmr_args());
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_TRUE(shows(r.snapshots[0], "NO SELECTIONS AVAILABLE")) << r.snapshots[0];
  EXPECT_TRUE(shows(r.snapshots[1], "EMPLOYEE CODE..:           ('ESC' TO END)")) << r.snapshots[1];
  EXPECT_FALSE(shows(r.snapshots[1], "ESE"));

  // Two employees added in department 00, then picked from the list.
  r = testkit::run(root,
                   typed({"B200"}) + "{ENTER}" + new_screen_1("BAKER, BETTY", "222-33-4444") + new_screen_2() +
                       new_screen_3() + "N{ENTER}" + typed({"C300"}) + "{ENTER}" +
                       new_screen_1("COOK, CARL", "333-44-5555") + new_screen_2() + new_screen_3() + "N{ENTER}" +
                       "{SEL}{SNAP}{ENTER}" + "{ENTER}" + rest_of_employee() + "{ESC}{ESC}",
                   wgmr_args());
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_TRUE(shows(r.snapshots[0], "B200 - BAKER, BETTY")) << r.snapshots[0];
  EXPECT_TRUE(shows(r.snapshots[0], "C300 - COOK, CARL")) << r.snapshots[0];
  EXPECT_FALSE(shows(r.snapshots[0], "A100")) << "department 01 is not listed";

  // E: C300 taken; then Z300.
  const std::string b200 = employee_part(root, "00B2000");
  r = testkit::run(root,
                   typed({"B200"}) + "E{ENTER}C300{ENTER}{SNAP}{ENTER}Z300{ENTER}{ENTER}" + "{ENTER}" +
                       rest_of_employee() + "{ESC}{ESC}",
                   wgmr_args());
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_TRUE(shows(r.snapshots[0], "AN EMPLOYEE IS ALREADY ON FILE UNDER THIS CODE")) << r.snapshots[0];
  EXPECT_EQ(employee_part(root, "00B2000"), "");
  std::string moved = b200;
  moved.replace(0, 7, "00Z3000");
  EXPECT_EQ(employee_part(root, "00Z3000"), moved);
  EXPECT_NE(employee_part(root, "00C3000"), "");
  EXPECT_EQ(employee_count(root), 18);
  expect_alternate_keys_current(root);
}

// Maintenance flag "N": each screen is shown with text 9 and nothing can be
// changed or added.
TEST(WgmrCommands, ViewOnlyShowsEveryScreenAndChangesNothing) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::DataFiles(root).update("COMPANY.D01", 2, "PR", [](std::string& r) {
    rl::set_text(r, rl::pr_system_layout(), "maintenance_flag", "N");
  });
  const std::vector<std::string> before = whole_file(root);
  testkit::RunResult r = testkit::run(
      root, select("01", "A100") + "{SNAP}{ENTER}{ENTER}{ENTER}" + "N{ENTER}" + select("01", "Z900") + "{SNAP}{ENTER}" +
                "{ESC}" + leave(),
      wgmr_args());
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  for (size_t i : {0u, 1u}) {
    EXPECT_TRUE(shows(r.snapshots[i], "EMPLOYEES MAY ONLY BE VIEWED - NO CHANGES ARE ALLOWED")) << r.snapshots[i];
  }
  EXPECT_TRUE(shows(r.snapshots[0], "NAME..........: ANDERSON, MARY")) << r.snapshots[0];
  EXPECT_EQ(whole_file(root), before);
}

// The key of the last employee goes to the next program; WGMR started with
// it (through the front end) goes straight to that employee.
TEST(WgmrCommands, TheLastEmployeeIsHandedToTheNextProgram) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  // G700 handled; the next-program key at the department; employee
  // maintenance chosen again from the list (F).
  testkit::RunResult r = testkit::run(
      root, select("02", "G700") + "{ENTER}" + rest_of_employee() + "{NEXT}{SNAP}" + testkit::menu_letter("EMPLOYEE MASTER MAINTENANCE") + "{SNAP}{ESC}" + leave(), wgmr_args());
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  ASSERT_GE(r.snapshots.size(), 2u);
  EXPECT_TRUE(shows(r.snapshots[0], "SELECT NEXT PROGRAM")) << r.snapshots[0];
  EXPECT_TRUE(shows(r.snapshots[1], "EMPLOYEE CODE..: G700")) << r.snapshots[1];
  EXPECT_TRUE(shows(r.snapshots[1], "NAME..........: GARCIA, ELENA")) << r.snapshots[1];
}

}  // namespace
}  // namespace desk::programs::wgmr::testing
