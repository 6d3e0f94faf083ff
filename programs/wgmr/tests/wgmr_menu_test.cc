// From the menu: employee maintenance picked, an employee added through
// all six screens, found again in the select-employee list, the pay type
// changed and seen kept.
#include <gtest/gtest.h>

#include "programs/wgmr/tests/wgmr_keys.h"

namespace desk::programs::wgmr::testing {
namespace {

TEST(WgmrMenu, AddThroughSixScreensFindInTheListChangeThePayType) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  std::vector<std::string> period(27, ""), quarter(27, ""), year(27, "");
  period[0] = "480";     // regular earnings of the last check
  period[9] = "34.32";   // FICA
  quarter[0] = year[0] = "960";
  year[10] = "115.20";   // federal withholding
  const std::string keys =
      // The menu: company and date as preset, then employee maintenance.
      "{ENTER}{ENTER}{SNAP}" + testkit::menu_letter("EMPLOYEE MASTER MAINTENANCE") +
      // A new employee in department 03, salaried, through all six screens.
      select("03", "T080") + "{ENTER}" + new_screen_1("TURNER, TINA", "444-55-6666") + new_screen_2("S") +
      new_screen_3() + "{ENTER}" + typed(period) + "{ENTER}" + typed(quarter) + "{ENTER}" + typed(year) +
      "{ENTER}" +
      // The department again and a blank code: the list; T080 is the 7th row.
      "{ENTER}{ENTER}{SNAP}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{ENTER}" +
      // Screen 1 accepted; screen 2 re-entered with pay type H (field 9).
      "{ENTER}" + "N{ENTER}" + enters(8) + "H{ENTER}" + enters(21) + "{ENTER}" + "{ENTER}N{ENTER}" +
      // Shown again: screen 2 keeps the H.
      select("03", "T080") + "{ENTER}{SNAP}{ENTER}{ENTER}N{ENTER}" + leave();
  testkit::RunResult r = testkit::run(root, keys, {"--date", "06/30/86"});
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  ASSERT_GE(r.snapshots.size(), 3u);
  EXPECT_TRUE(shows(r.snapshots[0], testkit::menu_letter("EMPLOYEE MASTER MAINTENANCE") + " - EMPLOYEE MASTER MAINTENANCE")) << r.snapshots[0];
  EXPECT_TRUE(shows(r.snapshots[1], "< SELECT EMPLOYEE >")) << r.snapshots[1];
  EXPECT_TRUE(shows(r.snapshots[1], "T080 - TURNER, TINA")) << r.snapshots[1];
  EXPECT_TRUE(shows(r.snapshots[1], "S070 - SCOTT, BRIAN")) << r.snapshots[1];
  EXPECT_TRUE(shows(r.snapshots[2], "PAY TYPE (H/S/D/C)..........: H")) << r.snapshots[2];
  EXPECT_TRUE(shows(r.snapshots[2], "PAY PERIOD (W/S/B/M)........: W")) << r.snapshots[2];

  const std::string p0 = employee_part(root, "03T0800");
  EXPECT_EQ(testkit::text(p0, rl::employee_layout(), "pay_type"), "H");
  const std::string p1 = employee_part(root, "03T0801");
  EXPECT_EQ(rl::get_money_cents(p1, rl::employee_period_layout().field("regular_earnings")), 48000);
  EXPECT_EQ(rl::get_money_cents(p1, rl::employee_period_layout().field("fica")), 3432);
  const rl::Layout& t = rl::employee_totals_layout();
  const std::string p2 = employee_part(root, "03T0802");
  EXPECT_EQ(rl::get_money_cents(p2, t.field("qtd_regular_earnings")), 96000);
  EXPECT_EQ(rl::get_money_cents(p2, t.field("ytd_federal_withholding")), 11520);
  EXPECT_EQ(rl::get_money_cents(p2, t.field("net_amount")), 84480) << "960.00 - 115.20";
  EXPECT_EQ(employee_count(root), 17);
  expect_alternate_keys_current(root);
}

}  // namespace
}  // namespace desk::programs::wgmr::testing
