// Adding an employee: texts 10 and 11, screens 1-3 with screens 4-6
// skipped (the parts keep texts 45-48), the count and the alternate key in
// the same group, ESC abandoning the new employee, and screen 1's checks
// with the cursor back on the failing field.
#include <gtest/gtest.h>

#include "programs/wgfe/wgfe.h"
#include "programs/wgmr/tests/wgmr_keys.h"

namespace desk::programs::wgmr::testing {
namespace {

TEST(WgmrAdd, NewEmployeeWithScreens4To6SkippedKeepsTheInitialParts) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  ASSERT_EQ(employee_count(root), 16);
  const std::string keys =
      // Department 01, a code not on file: text 10, Y.
      select("01", "Z900") + "{SNAP}{ENTER}" +
      // Screens 1-3 of a new employee.
      new_screen_1("NEWMAN, NORA", "111-22-3333") + new_screen_2() + new_screen_3() +
      // Text 11: N, screens 4-6 are skipped.
      "{SNAP}N{ENTER}" + leave();
  testkit::RunResult r = testkit::run(root, keys, wgmr_args());
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_TRUE(shows(r.snapshots[0], "EMPLOYEE NOT ON FILE.  ADD (Y/N):")) << r.snapshots[0];
  EXPECT_TRUE(shows(r.snapshots[1], "SHOW THE PERIOD, QUARTER AND YEAR FIGURES (Y/N):")) << r.snapshots[1];

  const rl::Layout& l = rl::employee_layout();
  const std::string p0 = employee_part(root, "01Z9000");
  ASSERT_FALSE(p0.empty());
  EXPECT_EQ(testkit::text(p0, l, "name"), "NEWMAN, NORA");
  EXPECT_EQ(testkit::text(p0, l, "social_security_number"), "111-22-3333");
  EXPECT_EQ(testkit::text(p0, l, "pay_type"), "H");
  EXPECT_EQ(testkit::text(p0, l, "pay_period"), "W");
  EXPECT_EQ(testkit::text(p0, l, "federal_filing_status"), "A") << "S is stored as A";
  EXPECT_EQ(rl::get_byte(p0, l, "tax_code_1"), 5) << "IL, the first pair of the list";
  EXPECT_EQ(rl::get_byte(p0, l, "tax_code_2"), 0);
  EXPECT_EQ(testkit::text(p0, l, "tax_filing_status_2"), "A") << "an empty row";
  EXPECT_EQ(testkit::text(p0, l, "processing_status"), "0");
  EXPECT_EQ(testkit::text(p0, l, "activity_status"), "A");

  // Parts 1 and 2 are texts 45-46 and 47-48 behind their keys.
  const std::vector<std::string> texts = wgfe::screen_texts();
  for (int part = 1; part <= 2; ++part) {
    std::string expected = texts[static_cast<size_t>(42 + 2 * part)].substr(0, 160) +
                           texts[static_cast<size_t>(43 + 2 * part)].substr(0, 91);
    expected.replace(0, 7, part_key("01", "Z900", part));
    EXPECT_EQ(employee_part(root, part_key("01", "Z900", part)), expected) << "part " << part;
  }
  EXPECT_EQ(employee_count(root), 17);
  expect_alternate_keys_current(root);
}

TEST(WgmrAdd, NoOrEscLeavesNothingOnFile) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  const std::vector<std::string> before = whole_file(root);
  const std::string keys =
      // Text 10 answered N.
      select("01", "Z900") + "N{ENTER}" +
      // Y, screen 1 entered, ESC on screen 2: the new employee is abandoned.
      "{ENTER}{ENTER}" + new_screen_1("NEWMAN, NORA", "111-22-3333") + "{ESC}" +
      // ESC at the code goes back to the department, ESC there to the menu.
      "{ESC}" + leave();
  testkit::RunResult r = testkit::run(root, keys, wgmr_args());
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_EQ(whole_file(root), before);
}

// ESC on screen 1, 2 or 3 of a new employee returns to the code field with
// the screen of the abandoned employee gone (nothing of it, not a piece of
// its title, stays to look as if it were on file).
TEST(WgmrAdd, AbandonedEmployeeLeavesNoScreenBehind) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  const std::string keys =
      select("01", "Z900") + "{ENTER}" + "NEWMAN, NORA{ENTER}9 ELM{ESC}{SNAP}" +
      "{ENTER}{ENTER}" + new_screen_1("NEWMAN, NORA", "111-22-3333") + "{ESC}{SNAP}" +
      "{ENTER}{ENTER}" + new_screen_1("NEWMAN, NORA", "111-22-3333") + new_screen_2() + "{ESC}{SNAP}" +
      "{ESC}" + leave();
  testkit::RunResult r = testkit::run(root, keys, wgmr_args());
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  ASSERT_GE(r.snapshots.size(), 3u);
  for (const std::string& s : {r.snapshots[0], r.snapshots[1], r.snapshots[2]}) {
    EXPECT_TRUE(shows(s, "EMPLOYEE CODE..: Z900")) << s;
    for (const char* gone : {"TITLE", "ND ADDRESS", "PROCESSING STATUS", "NEWMAN", "9 ELM", "STATUTORY",
                             "TAX CODES:"})
      EXPECT_FALSE(shows(s, gone)) << gone << "\n" << s;
  }
  EXPECT_EQ(employee_part(root, "01Z9000"), "");
}

// A full employee file: the file's title with the "full" message, then the
// end of the program, before any screen of the new employee.
TEST(WgmrAdd, FullEmployeeFileEndsTheProgram) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::DataFiles(root).recreate(kEmployeeFile, 9, "EMPLOYEE FILE GEN#-000 FOR COMPANY 01");
  testkit::RunResult r = testkit::run(root, select("01", "Z900") + "{ENTER}{SNAP}{ENTER}{SNAP}{ESC}", wgmr_args());
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  ASSERT_GE(r.snapshots.size(), 2u);
  EXPECT_TRUE(shows(r.snapshots[0], "EMPLOYEE FILE GEN#-000 FOR COMPANY 01 CANNOT BE OPENED OR IS FULL"))
      << r.snapshots[0];
  EXPECT_TRUE(shows(r.snapshots[1], "MAIN MENU")) << r.snapshots[1];
  EXPECT_EQ(employee_part(root, "01Z9000"), "");
}

// The checks of screen 1 in order: each message, then the cursor on that
// field (what is typed next lands in it).
TEST(WgmrAdd, ScreenOneChecksPutTheCursorOnTheFailingField) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  struct Case {
    int field;  // 1-based in the screen's 14 fields
    const char* bad;
    const char* line1;
    const char* line2;
    const char* fix;
  } cases[] = {
      {1, "", "INVALID Employee Name.", "Name may not be blank.", "NEWMAN, NORA"},
      {6, "", "INVALID Social Security Number.", "Field may not be blank.", "111-22-3333"},
      {9, "X", "INVALID Activity Status.  Valid entries are:", "(A)ctive and (I)nactive.", "A"},
      {13, "-1", "INVALID number, a negative number is not allowed here.", "", "9.75"},
  };
  std::vector<std::string> first(14, "");
  for (const Case& c : cases) first[static_cast<size_t>(c.field - 1)] = c.bad;
  std::string keys = select("01", "Z900") + "{ENTER}" + typed(first);
  for (const Case& c : cases) keys += "{SNAP}{ENTER}" + std::string(c.fix) + enters(14 - c.field + 1);
  keys += "{ENTER}" + new_screen_2() + new_screen_3() + "N{ENTER}" + leave();
  testkit::RunResult r = testkit::run(root, keys, wgmr_args());
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_TRUE(shows(r.snapshots[i], cases[i].line1)) << r.snapshots[i];
    EXPECT_TRUE(shows(r.snapshots[i], cases[i].line2)) << r.snapshots[i];
    EXPECT_TRUE(shows(r.snapshots[i], "Press RETURN to continue.")) << r.snapshots[i];
  }
  const rl::Layout& l = rl::employee_layout();
  const std::string p0 = employee_part(root, "01Z9000");
  ASSERT_FALSE(p0.empty()) << r.final_screen();
  EXPECT_EQ(testkit::text(p0, l, "name"), "NEWMAN, NORA");
  EXPECT_EQ(testkit::text(p0, l, "social_security_number"), "111-22-3333");
  EXPECT_EQ(testkit::text(p0, l, "activity_status"), "A");
  EXPECT_EQ(rl::get_money_cents(p0, l.field("starting_pay_rate")), 975);
}

}  // namespace
}  // namespace desk::programs::wgmr::testing
