// The print viewer's moves over a job: pages, lines and columns kept
// inside the job, HOME and END, leaving, and a job with no page.
#include "lib/screen/print_view.h"

#include <gtest/gtest.h>

#include "lib/format/code_page_437.h"

namespace desk::ui {
namespace {

namespace k = screen::keys;

// Three pages of 30, 5 and 66 lines; lines of 150 columns make it wide.
format::PrintedJob job() {
  std::string bytes;
  for (int lines : {30, 5, 66}) {
    bytes += "\f\n";
    for (int i = 1; i <= lines; ++i) {
      std::string line = "L" + std::to_string(i);
      line.resize(149, '.');
      bytes += line + "X\n";
    }
  }
  return format::read_printed_job(bytes);
}

TEST(PrintView, MovesStayInsideTheJob) {
  struct Step {
    screen::KeyCode key;
    int times;
    int page, top, left;  // 0-based, after the presses
  };
  const Step steps[] = {
      {k::kUp, 1, 0, 0, 0},        {k::kLeft, 1, 0, 0, 0},   {k::kPageUp, 1, 0, 0, 0},  // at the start
      {k::kDown, 1, 0, 1, 0},
      {k::kDown, 10, 0, 7, 0},     // 30 lines: the last 23 start at line 8
      {k::kRight, 1, 0, 7, 20},    {k::kRight, 2, 0, 7, 60},
      {k::kRight, 1, 0, 7, 70},    // 150 columns: 71-150 are the last 80
      {k::kRight, 1, 0, 7, 70},
      {k::kPageDown, 1, 1, 0, 70}, {k::kDown, 1, 1, 0, 70},  // 5 lines: nothing to scroll
      {k::kEnd, 1, 2, 0, 70},      {k::kPageDown, 1, 2, 0, 70},
      {k::kUp, 1, 2, 0, 70},       {k::kHome, 1, 0, 0, 0},   {'A', 1, 0, 0, 0},
  };
  PrintView view(job(), "JOB");
  int n = 0;
  for (const Step& s : steps) {
    for (int i = 0; i < s.times; ++i) EXPECT_EQ(view.press(s.key), PrintView::Action::kStay);
    EXPECT_EQ(view.page(), s.page) << "step " << n;
    EXPECT_EQ(view.top(), s.top) << "step " << n;
    EXPECT_EQ(view.left(), s.left) << "step " << n;
    ++n;
  }
  EXPECT_EQ(view.press(k::kEsc), PrintView::Action::kLeave);
  EXPECT_EQ(view.press(k::kView), PrintView::Action::kLeave);
}

TEST(PrintView, RowsOfAShortPageAndOfNoPage) {
  PrintView view(job(), "KTDC-20260315-093012-001");
  view.press(k::kPageDown);
  const auto rows = view.rows();
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_TRUE(rows[0].bar);
  EXPECT_EQ(format::utf8_text(rows[0].text),
            // 25 characters on the left, 49 on the right, 6 blanks between.
            " KTDC-20260315-093012-001" + std::string(6, ' ') +
                "PAGE 2 OF 3  LINES 1-5 OF 5  COLUMNS 1-80 OF 150 ");
  EXPECT_EQ(format::utf8_text(rows[1].text), "L1" + std::string(78, '.'));
  EXPECT_EQ(format::utf8_text(rows[5].text), "L5" + std::string(78, '.'));
  EXPECT_TRUE(rows[6].text.empty());
  EXPECT_EQ(format::utf8_text(rows[24].text), std::string(kViewerKeys));

  PrintView empty(format::read_printed_job("\f\n\f\n"), "EMPTY");
  EXPECT_EQ(empty.press(k::kPageDown), PrintView::Action::kStay);
  const auto none = empty.rows();
  EXPECT_EQ(format::utf8_text(none[0].text), " EMPTY" + std::string(74, ' '));
  EXPECT_EQ(format::utf8_text(none[2].text), "  THE PRINT JOB HAS NO PRINTED PAGE");
}

}  // namespace
}  // namespace desk::ui
