// Pick lists: the window, highlighting, hot keys, paging codes, resume,
// columns and closing.
#include <gtest/gtest.h>

#include "services/screen/tests/rig.h"

namespace desk::screen::testing {
namespace {

// The first element is the descriptor and the rest are the rows, so return codes, which count from
// 1, match the vector index. It is returned by value to give each test its own list.
std::vector<std::string> print_list() {
  return {"01Y01021072710530102PS<< SELECT >", " P - PRINT <000>", " S - SCREEN <012>"};
}

TEST(PickList, ShowsRowsInItsWindow) {
  Rig r;
  auto list = print_list();
  int16_t rc = 0;
  r.keys("{ENTER}");
  r.svc.pick_list(list, rc);
  EXPECT_EQ(rc, 1);
  // Window 21: rows 7-10, columns 27-53; the rows start inside at 8/28.
  EXPECT_EQ(r.ch(7, 27), U'\u250C');
  EXPECT_NE(r.row(7).find("< SELECT >"), std::string::npos);
  EXPECT_EQ(r.at(8, 28, 11), " P - PRINT ");
  EXPECT_EQ(r.at(9, 28, 12), " S - SCREEN ");
  // Column 30 is the blank after the letter P, so this also shows that the highlight covers blanks
  // and not just letters.
  EXPECT_TRUE(r.svc.screen().at(8, 30).attr.reverse) << "row 01 highlighted first";
  EXPECT_FALSE(r.svc.screen().at(9, 30).attr.reverse);
  EXPECT_EQ(r.svc.screen().at(8, 30).attr.colour, 10) << "display attribute 010";
}

TEST(PickList, KeysAndReturnCodes) {
  struct Case {
    const char* keys;
    int16_t rc;
  } cases[] = {
      {"{DOWN}{ENTER}", 2},  {"{DOWN}{DOWN}{UP}{ENTER}", 1}, {"s", 2}, {"P", 1},
      {"X{ENTER}", 1},       {"{ESC}", kPickEscape},          {"{PGUP}", kPickPrevious},
      {"{PGDN}", kPickNext}, {"{END}", kPickEnd},
  };
  // A hot key chooses at once, in either case and without ENTER. X is no hot key here, so it is
  // passed over and ENTER takes row 1. The special keys return codes above 200, which a two-digit
  // row count can't reach.
  for (const auto& c : cases) {
    Rig r;
    auto list = print_list();
    int16_t rc = 0;
    r.keys(c.keys);
    r.svc.pick_list(list, rc);
    EXPECT_EQ(rc, c.rc) << c.keys;
  }
  // Pins the numbers themselves; the table above would pass with other values for the constants.
  EXPECT_EQ(kPickEscape, 201);
  EXPECT_EQ(kPickPrevious, 202);
  EXPECT_EQ(kPickNext, 203);
  EXPECT_EQ(kPickEnd, 204);
}

TEST(PickList, HotKeysSkipBlankRows) {
  // The next-program list with an empty first menu entry: three rows
  // counted, the first blank, the letters "BC" for the two rows shown.
  for (const auto& [keys, want] : {std::pair<const char*, int16_t>{"B", 2}, {"c", 3}, {"A{ENTER}", 1}}) {
    Rig r;
    std::vector<std::string> list = {"01Y00021010104800203BC<< SELECT NEXT PROGRAM >", "",
                                     " B - SECOND <000>", " C - THIRD <000>"};
    int16_t rc = 0;
    r.keys(keys);
    r.svc.pick_list(list, rc);
    EXPECT_EQ(rc, want) << keys;
  }
}

TEST(PickList, ResumeStartsFromThePreviousChoice) {
  Rig r;
  auto list = print_list();
  int16_t rc;
  // The s ends the first call by itself, and the ENTER stays in the script for the resumed one.
  r.keys("s{ENTER}");
  r.svc.pick_list(list, rc);
  EXPECT_EQ(rc, 2);
  // Resuming starts on row 2, the last choice, although the descriptor still says row 01.
  r.svc.pick_list_resume(list, rc);
  EXPECT_EQ(rc, 2);
  r.keys("{ENTER}");
  r.svc.pick_list(list, rc);
  EXPECT_EQ(rc, 1) << "a fresh list starts at the descriptor's row";
}

TEST(PickList, PagesRedrawInPlaceAndCloseRestores) {
  Rig r;
  int16_t rc, key;
  // Filled before any window opens, so the test can tell whether row 7 is given back when the
  // window shrinks.
  r.svc.screen_entry("[M0601]" + std::string(80, 'W') + "<>", key);  // screen row 7
  // A page of 3 rows (bottom row 3 + 3 + 1 = 7), then a page of 1 row.
  std::vector<std::string> page1 = {"01Y01021031407520103XX< SELECT CUSTOMER >", " A - ONE<000>", " B - TWO<000>",
                                    " C - THREE<000>"};
  r.keys("{PGDN}");
  // Paging returns to the caller but leaves window 21 open, so that the next page can take its
  // place without the screen flashing back.
  r.svc.pick_list(page1, rc);
  EXPECT_EQ(rc, kPickNext);
  EXPECT_EQ(r.at(6, 15, 10), " C - THREE");
  std::vector<std::string> page2 = {"01Y01021031405520101XX< SELECT CUSTOMER >", " D - FOUR<000>"};
  r.keys("{PGUP}");
  // The same window number opens again with its bottom at row 5 instead of 7, so the old window
  // has to go before the new one is drawn.
  r.svc.pick_list(page2, rc);
  EXPECT_EQ(rc, kPickPrevious);
  EXPECT_EQ(r.at(4, 15, 9), " D - FOUR");
  EXPECT_EQ(r.row(7), std::string(80, 'W')) << "the smaller window uncovers row 7";
  r.svc.pick_list_close(page2, rc);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(r.row(4), "");
  // The window is already closed, which is reported as 1 and does not raise.
  r.svc.pick_list_close(page2, rc);
  EXPECT_EQ(rc, 1);
}

TEST(PickList, RowsInColumns) {
  Rig r;
  // Three programs in two columns: two rows, bottom row 1 + 2 + 1 = 4.
  std::vector<std::string> list = {"01Y00021010104800203IKR<< SELECT NEXT PROGRAM >", " I - INVOICES <000>",
                                   " K - PRINT <000>", " R - RECURRING <000>"};
  int16_t rc;
  // Rows run across and then down: 1 and 2 on the first line, 3 on the second. From row 2, down
  // would be row 4, which does not exist, so the highlight stays.
  r.keys("{RIGHT}{DOWN}{ENTER}");  // 1 -> 2, down stays (no row 4)
  r.svc.pick_list(list, rc);
  EXPECT_EQ(rc, 2);
  EXPECT_EQ(r.at(2, 2, 13), " I - INVOICES");
  // Inside the borders are columns 2-79, 78 wide; half of that is 39, so the second column starts
  // at 2 + 39 = 41.
  EXPECT_EQ(r.at(2, 41, 8), " K - PRI") << "second column starts 39 columns on";
  EXPECT_EQ(r.at(3, 2, 14), " R - RECURRING");
  r.keys("{DOWN}{ENTER}");
  r.svc.pick_list(list, rc);
  EXPECT_EQ(rc, 3);
  r.keys("r");
  r.svc.pick_list(list, rc);
  EXPECT_EQ(rc, 3);
}

TEST(PickList, ThirtySixProgramsInTwoColumns) {
  Rig r;
  // 36 rows in 2 columns: 18 lines, bottom row 18 + 1 + 1 = 20.
  std::vector<std::string> list = {"01Y00021010120800236"};
  std::string hot;
  for (int i = 0; i < 36; ++i) {
    // Hot keys go A to Z for the first 26 rows and then 0 to 9, so row 36 (i = 35) gets 9.
    char letter = static_cast<char>(i < 26 ? 'A' + i : '0' + (i - 26));
    hot += letter;
    list.push_back(std::string(" ") + letter + " - PROGRAM " + std::to_string(i + 1) + " <000>");
  }
  list[0] += hot + "<< SELECT NEXT PROGRAM >";
  int16_t rc;
  std::string down;
  // Each down moves two rows on, so 17 of them lead from row 1 to 35, and the right key then gives
  // 36.
  for (int i = 0; i < 17; ++i) down += "{DOWN}";
  r.keys(down + "{RIGHT}{ENTER}");
  r.svc.pick_list(list, rc);
  EXPECT_EQ(rc, 36);
  EXPECT_EQ(r.at(19, 41, 16), " 9 - PROGRAM 36 ") << "last line, second column";
  EXPECT_EQ(r.ch(20, 1), U'\u2514');
  r.keys("9");
  r.svc.pick_list(list, rc);
  EXPECT_EQ(rc, 36);
}

TEST(PickList, LongListsScroll) {
  Rig r;
  // Two rows inside the window, four rows in the list.
  std::vector<std::string> list = {"01Y00021010104200104<>", " ONE<000>", " TWO<000>", " THREE<000>",
                                   " FOUR<000>"};
  int16_t rc;
  r.keys("{DOWN}{DOWN}{DOWN}{SNAP}{ENTER}");
  r.svc.pick_list(list, rc);
  EXPECT_EQ(rc, 4);
  EXPECT_EQ(r.at(2, 2, 6), " THREE");
  EXPECT_EQ(r.at(3, 2, 5), " FOUR");
}

TEST(PickList, RowCountFromTheListWhenNotFilledIn) {
  Rig r;
  std::vector<std::string> list = {"01Y000210101208002@@", " A<000>", " B<000>"};
  int16_t rc;
  // With @@ the count is the number of elements after the descriptor, here 2. The second right has
  // nowhere to go and stays on row 2.
  r.keys("{RIGHT}{RIGHT}{ENTER}");  // two columns: both rows on one line
  r.svc.pick_list(list, rc);
  EXPECT_EQ(rc, 2);
  std::vector<std::string> short_list = {"01Y00021010120800105<< X >", " A<000>"};
  EXPECT_THROW(r.svc.pick_list(short_list, rc), ScreenStringError) << "5 rows counted, 1 given";
  // Not even a descriptor is given, which raises just like a count larger than the list.
  std::vector<std::string> none;
  EXPECT_THROW(r.svc.pick_list(none, rc), ScreenStringError);
}

TEST(PickList, EmptyListLeavesOnlyWithASpecialKey) {
  Rig r;
  std::vector<std::string> list = {"01Y00021010120800100<< X >"};
  int16_t rc;
  // With a count of 00 there is no row for ENTER to choose, so it beeps and the list keeps waiting
  // until ESC.
  r.keys("{ENTER}{ESC}");
  r.svc.pick_list(list, rc);
  EXPECT_EQ(rc, kPickEscape);
  EXPECT_EQ(r.term.beeps(), 1);
}

TEST(PickList, HelpOfTheHighlightedRow) {
  Rig r;
  auto list = print_list();
  int16_t rc;
  r.keys("{DOWN}{F1}");
  // F1 opens the help of row 2, <012>, and waits for a key. The script is empty by then, and the
  // exception leaves the help window on screen to be checked.
  EXPECT_THROW(r.svc.pick_list(list, rc), KeyScriptExhausted);
  bool shown = false;
  // Every row is searched, so the test does not depend on where the help window is placed.
  for (int row = 1; row <= 25; ++row) shown = shown || r.row(row).find("HELP 012") != std::string::npos;
  EXPECT_TRUE(shown) << "in the help window";
}

}  // namespace
}  // namespace desk::screen::testing
