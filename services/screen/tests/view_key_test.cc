// The print viewer's key and the full-screen overlay: the key runs its
// handler from the middle of an entry, which then goes on with the screen
// as it was; without a handler it is no key at all; the status row shows
// the key only while it is offered.
#include <gtest/gtest.h>

#include "services/screen/tests/rig.h"

namespace desk::screen::testing {
namespace {

TEST(ViewKey, OpensTheHandlerInTheMiddleOfAnEntryAndTheEntryGoesOn) {
  Rig r;
  r.svc.set_status_line("ESC END");
  int views = 0;
  std::string seen_in_overlay;
  r.svc.set_view_key(
      [&] {
        ++views;
        std::vector<ScreenService::OverlayRow> rows(25);
        rows[0] = {U"OVERLAY TITLE", true};
        rows[4].text = U"LINE ON ROW 5";
        // The view key inside the overlay is an ordinary key.
        EXPECT_EQ(r.svc.show_overlay(rows), keys::kView);
        seen_in_overlay = r.term.last_screen();
      },
      "^V VIEW PRINT");
  EXPECT_EQ(r.row(25), "ESC END   ^V VIEW PRINT");

  // "AB", the view key (and the view key again inside the overlay), "C".
  r.keys("AB{VIEW}{VIEW}C{ENTER}");
  std::string text(5, ' ');
  int16_t key = 0;
  r.svc.screen_entry("[M0301]NAME: <A000705>", key, text);
  EXPECT_EQ(views, 1);
  EXPECT_EQ(text, "ABC  ") << "typing went on in the same field";
  EXPECT_EQ(key, 0);
  EXPECT_EQ(seen_in_overlay.substr(0, 13), "OVERLAY TITLE");
  EXPECT_EQ(seen_in_overlay.substr(81 * 4, 13), "LINE ON ROW 5");
  EXPECT_EQ(r.row(4), "NAME: ABC") << "the entry's screen is back (work-window row 3)";

  r.svc.set_view_key({}, "");
  EXPECT_EQ(r.row(25), "ESC END");
  EXPECT_FALSE(r.svc.view_key_set());
}

TEST(ViewKey, WithoutAHandlerTheKeyDoesNothing) {
  Rig r;
  r.keys("A{VIEW}B{ENTER}");
  std::string text(3, ' ');
  int16_t key = 0;
  r.svc.screen_entry("<A010103>", key, text);
  EXPECT_EQ(text, "AB ");
  EXPECT_EQ(key, 0);
}

TEST(ViewKey, TheOverlayLeavesTheScreenUnderneath) {
  Rig r;
  int16_t key = 0;
  r.svc.screen_entry("[M0501]UNDER<>", key);
  r.keys("{PGDN}");
  std::vector<ScreenService::OverlayRow> rows(2);
  rows[1].text = std::u32string(90, U'X');  // cut at 80 columns
  EXPECT_EQ(r.svc.show_overlay(rows), keys::kPageDown);
  EXPECT_EQ(r.term.last_screen().substr(81, 81), std::string(80, 'X') + "\n");
  EXPECT_EQ(r.row(6), "UNDER") << "the service's screen was not drawn on";
}

}  // namespace
}  // namespace desk::screen::testing
