// Drawing screen strings: the work window, window 06, row 00, mid-string
// window switches, clearing directives, window save and restore.
#include <gtest/gtest.h>

#include "services/screen/tests/rig.h"

namespace desk::screen::testing {
namespace {

TEST(Render, WorkWindowStartsAtScreenRowTwo) {
  Rig r;
  // A nonzero start shows that the call sets key to 0 when the field list is empty and no key is
  // read.
  int16_t key = 5;
  r.svc.screen_entry("[M0101]HELLO<>", key);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(r.row(1), "");
  EXPECT_EQ(r.row(2), "HELLO");
  // Work row n is screen row n + 1, so the 23 work rows cover screen rows 2-24 and leave rows 1
  // and 25 outside.
  r.svc.screen_entry("[M2380]Z<>", key);
  EXPECT_EQ(r.at(24, 80, 1), "Z") << "work row 23, column 80 is the last cell";
  EXPECT_THROW(r.svc.screen_entry("[M2401]X<>", key), ScreenStringError) << "row 24 is outside";
}

TEST(Render, BannerInTheFullScreen) {
  Rig r;
  int16_t key;
  // The title "INVOICE PRINTING" (16 characters) starts at 40 - 8 = 32.
  r.svc.screen_entry("[W06M0101H]KTDC M4.22[M0012S45M0032]INVOICE PRINTING<>", key);
  EXPECT_EQ(r.at(1, 1, 10), "KTDC M4.22");
  EXPECT_EQ(r.at(1, 32, 16), "INVOICE PRINTING");
  EXPECT_TRUE(r.svc.screen().at(1, 1).attr.high);
  // A later string without W draws in the work window again.
  r.svc.screen_entry("[M0101CL]<>", key);
  EXPECT_EQ(r.at(1, 1, 10), "KTDC M4.22") << "C clears the work window only";
}

TEST(Render, RowZeroKeepsTheRowAcrossStrings) {
  Rig r;
  int16_t key;
  r.svc.screen_entry("[M0510]AB<>", key);
  // The current row outlives the call: row 5 from the string before is still in force, so CD lands
  // beside AB on screen row 6.
  r.svc.screen_entry("[M0020]CD<>", key);
  EXPECT_EQ(r.at(6, 10, 2), "AB");
  EXPECT_EQ(r.at(6, 20, 2), "CD");
  int16_t n = 42;
  // The label fills columns 3-6 and the field columns 8-12, where 42 is right-aligned. The ! only
  // displays it; asking for input would fail, as no keys are scripted.
  r.svc.screen_entry("[M0703]QTY:<N000805!", key, n);
  EXPECT_EQ(r.at(8, 3, 10), "QTY:    42") << "field row 00 is row 7 of the work window";
}

TEST(Render, NextRowReturnsToTheLineStartAndSkipBlanks) {
  Rig r;
  int16_t key;
  // R goes back to column 5, where the last move put the line, and not to column 1. Work rows 3, 4
  // and 6 are screen rows 4, 5 and 7, since RR steps down twice.
  r.svc.screen_entry("[M0101]XXXXXXXXXX[M0305]ONE[R]TWO[RR]FOUR[M0102S03]<>", key);
  EXPECT_EQ(r.row(4), "    ONE");
  EXPECT_EQ(r.row(5), "    TWO");
  EXPECT_EQ(r.row(7), "    FOUR");
  EXPECT_EQ(r.row(2), "X   XXXXXX") << "S03 blanks three columns from column 2";
}

TEST(Render, ClearRowAndBelow) {
  Rig r;
  int16_t key;
  for (int i = 1; i <= 5; ++i) r.svc.screen_entry("[M0" + std::to_string(i) + "01]ABCDEFGH<>", key);
  // K clears from the cursor to the end of its row, so columns 1-3 stay.
  r.svc.screen_entry("[M0204K]<>", key);
  EXPECT_EQ(r.row(3), "ABC");
  // Z clears the rest of row 4 from column 6 and everything below it; the rows above keep their
  // text.
  r.svc.screen_entry("[M0406Z]<>", key);
  EXPECT_EQ(r.row(5), "ABCDE");
  EXPECT_EQ(r.row(6), "");
  EXPECT_EQ(r.row(2), "ABCDEFGH");
}

TEST(Render, MidStringWindowSwitch) {
  Rig r;
  int16_t rc, key;
  r.svc.window_open("101015052275<>", rc);
  EXPECT_EQ(rc, 0);
  // W takes effect from where it stands in the string, so one call can write to two windows. Row
  // 2, column 2 of window 10 is screen 17/7.
  r.svc.screen_entry("[W06M0101]TOP[W10M0202]IN WINDOW<>", key);
  EXPECT_EQ(r.at(1, 1, 3), "TOP");
  // Window 10's inside starts at screen row 16, column 6.
  EXPECT_EQ(r.at(17, 7, 9), "IN WINDOW");
  EXPECT_EQ(r.ch(15, 5), U'\u250C');
  EXPECT_EQ(r.ch(15, 75), U'\u2510');
  EXPECT_EQ(r.ch(22, 5), U'\u2514');
  EXPECT_EQ(r.ch(22, 75), U'\u2518');
  EXPECT_EQ(r.svc.screen().at(17, 7).attr.colour, 10);
  // The borders take rows 15 and 22 and columns 5 and 75, leaving rows 16-21 and columns 6-74
  // inside, so column 70 is one too far.
  EXPECT_THROW(r.svc.screen_entry("[W10M0770]X<>", key), ScreenStringError) << "6 rows, 69 columns inside";
  EXPECT_THROW(r.svc.screen_entry("[W11]X<>", key), ScreenStringError) << "window 11 is not open";
  r.svc.screen_entry("[W10M0301]A[W00M0301]B<>", key);
  EXPECT_EQ(r.at(18, 6, 1), "A");
  EXPECT_EQ(r.at(4, 1, 1), "B") << "W00 is the work window";
}

TEST(Render, WindowsRestoreWhatTheyCover) {
  Rig r;
  int16_t rc, key;
  r.svc.screen_entry("[M1401]" + std::string(80, 'X') + "<>", key);  // screen row 15
  r.svc.screen_entry("[M1601]" + std::string(80, 'Y') + "<>", key);  // screen row 17
  r.svc.window_open("101015052275< TITLE >", rc);
  EXPECT_EQ(r.at(15, 1, 4), "XXXX");
  EXPECT_EQ(r.row(15).substr(r.row(15).size() - 5), "XXXXX") << "columns 76-80 stay";
  EXPECT_EQ(r.row(17).substr(0, 4), "YYYY");
  EXPECT_NE(r.row(15).find("< TITLE >"), std::string::npos);
  r.svc.screen_entry("[W10M0202]MESSAGE<>", key);
  // Work-window writes under an open window show once it is closed.
  r.svc.screen_entry("[M1510]UNDER<>", key);
  EXPECT_EQ(r.row(16).find("UNDER"), std::string::npos);
  r.svc.window_close("101015052275<>", rc);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(r.row(15), std::string(80, 'X'));
  EXPECT_EQ(r.row(17), std::string(80, 'Y'));
  EXPECT_EQ(r.at(16, 10, 5), "UNDER");
  r.svc.window_close("101015052275<>", rc);
  EXPECT_EQ(rc, 1) << "not open any more";
}

TEST(Render, WindowsClosedOutOfOrder) {
  Rig r;
  int16_t rc, key;
  r.svc.screen_entry("[M0901]" + std::string(80, 'B') + "<>", key);  // screen row 10
  r.svc.window_open("070208361372< A >", rc);                         // rows 8-13
  r.svc.window_open("101010052275< B >", rc);                         // rows 10-22
  // A lies partly under B. Closing it may uncover only the cells B does not hold; restoring A's
  // whole rectangle would paint over B on rows 10-13.
  r.svc.window_close("070208361372<>", rc);
  EXPECT_NE(r.row(10).find("< B >"), std::string::npos) << "B stays on top";
  EXPECT_EQ(r.row(9), "") << "A's rows above B are uncovered";
  r.svc.window_close("101010052275<>", rc);
  EXPECT_EQ(r.row(10), std::string(80, 'B'));
}

TEST(Render, CloseAllWindowsUncoversTheScreen) {
  Rig r;
  int16_t rc, key;
  r.svc.screen_entry("[M0901]" + std::string(80, 'B') + "<>", key);  // screen row 10
  r.svc.window_open("070208361372< A >", rc);
  std::vector<std::string> list = {"01Y00021050510300102AB<< PICK >", " A - ONE <000>", " B - TWO <000>"};
  r.keys("A");
  // Its window covers rows 5-10 and stays open after the choice, so two windows lie over row 10
  // when everything is closed.
  r.svc.pick_list(list, rc);  // window 21 stays open until closed
  r.svc.close_all_windows();
  EXPECT_EQ(r.row(10), std::string(80, 'B'));
  EXPECT_EQ(r.row(5), "") << "the pick list's window is gone too";
  r.svc.window_close("070208361372<>", rc);
  EXPECT_EQ(rc, 1) << "not open any more";
}

TEST(Render, WindowClearAndReopen) {
  Rig r;
  int16_t rc, key;
  r.svc.window_open("070208361372< INVOICE DESCRIPTION >", rc);
  r.svc.screen_entry("[W07M0101]LINE ONE[M0401]LINE FOUR<>", key);
  EXPECT_EQ(r.at(9, 37, 8), "LINE ONE");
  // Only the number picks the window to clear. The inside, starting at 9/37 for a border at 8/36,
  // is blanked, and a window that is not open gives 1.
  r.svc.window_clear("070208361372< INVOICE DESCRIPTION >", rc);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(r.at(9, 37, 8), "        ");
  EXPECT_NE(r.row(8).find("< INVOICE DESCRIPTION >"), std::string::npos) << "the border stays";
  r.svc.window_clear("101015052275<>", rc);
  EXPECT_EQ(rc, 1);
}

TEST(Render, CodePage437CharactersAreDrawnAsUnicode) {
  Rig r;
  int16_t key;
  // These bytes are not valid UTF-8, as C4 and D9 lack continuation bytes, so they are read as
  // code page 437. Text that is valid UTF-8 is not converted a second time.
  r.svc.screen_entry(std::string("[M0101]PRESS \x11\xC4\xC4\xD9 TO CONTINUE<>"), key);
  EXPECT_EQ(r.row(2), "PRESS \u25C4\u2500\u2500\u2518 TO CONTINUE");
  r.svc.screen_entry("[M0201]PRESS \u25C4\u2500\u2500\u2518 OK<>", key);
  EXPECT_EQ(r.row(3), "PRESS \u25C4\u2500\u2500\u2518 OK") << "UTF-8 text stands as it is";
}

TEST(Render, AttributesFollowTheDirectives) {
  Rig r;
  int16_t key;
  // Each directive holds until another changes it: B adds attention on top of the high intensity
  // that H set, and L switches both off. The four letters land in columns 1-4.
  r.svc.screen_entry("[M0101L]N[H]H[B]B[L]L<>", key);
  const auto& s = r.svc.screen();
  EXPECT_FALSE(s.at(2, 1).attr.high);
  EXPECT_TRUE(s.at(2, 2).attr.high);
  EXPECT_TRUE(s.at(2, 3).attr.high && s.at(2, 3).attr.attention);
  EXPECT_FALSE(s.at(2, 4).attr.high || s.at(2, 4).attr.attention);
  EXPECT_EQ(r.term.beeps(), 1) << "the attention attribute sounds the bell";
}

TEST(Render, TextIsCutAtTheWindowEdge) {
  Rig r;
  int16_t rc, key;
  r.svc.window_open("070211181659<>", rc);  // 40 columns inside
  // Inside column 35 is screen column 18 + 35 = 53. The inside ends at 58, so six letters fit and
  // GHIJ are dropped, neither wrapped nor raised as an error.
  r.svc.screen_entry("[W07M0135]ABCDEFGHIJ<>", key);
  EXPECT_EQ(r.at(12, 53, 6), "ABCDEF");
  EXPECT_EQ(r.ch(12, 59), U'\u2502') << "the border is not overwritten";
}

}  // namespace
}  // namespace desk::screen::testing
