// Print-job bytes read back as pages: form feeds and the 66-line form,
// the set-up strings and control characters left out, overprinting, the
// width of compressed print, code-page 437, and the report title.
#include "lib/format/printed_job.h"

#include "lib/format/code_page_437.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace desk::format {
namespace {

using namespace std::string_literals;
using Pages = std::vector<std::vector<std::string>>;

// Turns a job into nested lists of UTF-8 strings, so one comparison covers the page count, the
// line count and the text. A blank line stays as an empty string and is not dropped. The job's
// width is not carried over and needs its own check.
Pages pages_of(const PrintedJob& job) {
  Pages out;
  for (const PrintedPage& p : job.pages) {
    std::vector<std::string> lines;
    for (const std::u32string& l : p.lines) lines.push_back(utf8_text(l));
    out.push_back(lines);
  }
  return out;
}

TEST(PrintedJob, PagesLinesAndControlCharacters) {
  struct Case {
    const char* why;
    // A std::string and not a const char*, because some cases hold NUL bytes as escape parameters.
    // Those literals need the s suffix; without it the text would end at the first NUL.
    std::string bytes;
    Pages pages;
    // One width for the whole job, not one per page: 90 characters give 132, while 140 characters
    // give 140.
    int width;
  };
  // Literals are split after a hex escape when the next character is itself a hex digit: "\x04"
  // "C" is two bytes, while "\x04C" would be read as one escape. In the ESC case the C, R, D and E
  // left over are the printed characters standing between the sequences, hence CRDE.
  const Case cases[] = {
      {"the suite's form feed line opens each page; its line end is its own",
       "\f\nTOP\nSECOND\n\f\nPAGE TWO\n\f\n", {{"TOP", "SECOND"}, {"PAGE TWO"}}, 80},
      {"blank lines are kept, trailing blanks are not", "A  \n\n   B\n", {{"A", "", "   B"}}, 80},
      {"text before a form feed stays on its page, after it starts the next",
       "END\fNEXT\n", {{"END"}, {"NEXT"}}, 80},
      {"a line end without a form feed before it is a line", "\n\nX\n", {{"", "", "X"}}, 80},
      {"the last line needs no line end", "ONE\nTWO", {{"ONE", "TWO"}}, 80},
      {"two form feeds leave no empty page; a page of blanks is none",
       "A\n\f\n\f\n   \n\f\nB\n", {{"A"}, {"B"}}, 80},
      {"SI and DC2 set-up lines print as blank lines; SI text is compressed",
       "\f\n\x0f\nWIDE\n\x12\n\f\n", {{"", "WIDE", ""}}, 132},
      {"compressed print with no text in it leaves the job at 80 columns",
       "\x0f\x12NARROW\n", {{"NARROW"}}, 80},
      {"a line longer than 80 makes the job wide", std::string(90, 'X') + "\n",
       {{std::string(90, 'X')}}, 132},
      {"a line longer than 132 sets the width", std::string(140, 'Y') + "\n",
       {{std::string(140, 'Y')}}, 140},
      {"ESC sequences and their parameters are left out",
       "\x1b@\x1b!\x04" "C\x1b" "C\x00\x0bR\x1bx\x01" "D\x1b(U\x01\x00\x0a" "E\n"s,
       {{"CRDE"}}, 132},
      {"ESC ! without the condensed bit ends compressed print",
       "\x1b\x0fN\x1b!\x00O\n"s, {{"NO"}}, 132},
      {"other control bytes print nothing", "A\x07\x0e\x11\x13\x14\x7f" "B\n", {{"AB"}}, 80},
      {"CR overprints: a character over a blank or underscore replaces it",
       "NAME    ____\r        DATE\n", {{"NAME    DATE"}}, 80},
      {"BS overprints one column", "A\b_B\n", {{"AB"}}, 80},
      {"TAB moves to the next multiple of 8", "A\tB\n", {{"A       B"}}, 80},
      {"code-page 437 bytes are their look-alikes; a UTF-8 line stands; a line not all "
       "UTF-8 is code-page 437 throughout",
       "\xda\xc4\xbf \xb0\xb1\xb2 \x11\xc4\xd9\ncaf\xc3\xa9 \xe2\x94\x80\n\xc9\xcd\xbb caf\xc3\xa9\n",
       {{"┌─┐ ░▒▓ ─┘", "café ─", "╔═╗ caf├⌐"}}, 80},
  };
  for (const Case& c : cases) {
    const PrintedJob job = read_printed_job(c.bytes);
    EXPECT_EQ(pages_of(job), c.pages) << c.why;
    EXPECT_EQ(job.width, c.width) << c.why;
  }
}

// Without form feeds (the blank-line new page) a page is 66 lines; a form
// feed right after the 66th line starts no empty page.
TEST(PrintedJob, SixtySixLinesMakeAPage) {
  std::string bytes;
  for (int i = 1; i <= 70; ++i) bytes += "LINE " + std::to_string(i) + "\n";
  PrintedJob job = read_printed_job(bytes);
  // Fatal on a wrong count, since the checks below index both pages.
  ASSERT_EQ(job.pages.size(), 2u);
  EXPECT_EQ(job.pages[0].lines.size(), 66u);
  EXPECT_EQ(utf8_text(job.pages[0].lines[65]), "LINE 66");
  EXPECT_EQ(job.pages[1].lines.size(), 4u);
  EXPECT_EQ(utf8_text(job.pages[1].lines[0]), "LINE 67");

  std::string full;
  for (int i = 1; i <= 66; ++i) full += "L\n";
  job = read_printed_job(full + "\f\nNEXT\n");
  ASSERT_EQ(job.pages.size(), 2u);
  // The line end after the form feed must be absorbed too; if it counted as a line, the page would
  // open with an empty string and NEXT would stand at index 1.
  EXPECT_EQ(utf8_text(job.pages[1].lines[0]), "NEXT");
}

TEST(PrintedJob, NothingPrintedIsNoPage) {
  EXPECT_TRUE(read_printed_job("").pages.empty());
  // The same set-up lines count as blank lines on a page that has text, but alone they do not make
  // a page.
  EXPECT_TRUE(read_printed_job("\f\n\x0f\n\n\x12\n\f\n").pages.empty());
  EXPECT_TRUE(read_printed_job("\x1b").pages.empty());  // a sequence cut off
}

TEST(PrintedJob, PageTextIsUtf8Lines) {
  const PrintedJob job = read_printed_job("\xc9\xcd\xbb\n\nX\n");
  ASSERT_EQ(job.pages.size(), 1u);
  // Each line is followed by a line end, the last one included, and the blank line adds only its
  // own.
  EXPECT_EQ(page_text(job.pages[0]), "╔═╗\n\nX\n");
}

TEST(PrintedJob, ReportTitleFromTheEndLine) {
  struct Case {
    std::string bytes;
    // Empty when no title is expected, either because the last page has no end line or because
    // nothing follows the dash.
    std::string title;
  };
  // In the first case a set-up line follows the end line and reads as a blank line, so the title
  // has to be found although its line is not the last of the page. The dash is optional, and two
  // or three asterisks are both accepted.
  const Case cases[] = {
      {"HEAD\n\n*** END OF - PAYROLL REGISTER ***\n\x12\n\f\n", "PAYROLL REGISTER"},
      {"        ** END OF - G/L TRANSACTION REGISTER **\n", "G/L TRANSACTION REGISTER"},
      {"*** END OF AUTOMATIC TRANSACTION LISTING ***\n", "AUTOMATIC TRANSACTION LISTING"},
      {"** END OF CONTROL REPORT **\n", "CONTROL REPORT"},
      {"INVOICE\nTOTAL DUE: 12.00\n", ""},
      {"*** END OF - ***\n", ""},
      // Only the last page's end line counts.
      {"*** END OF - FIRST ***\n\fSECOND PAGE\n", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(report_title(read_printed_job(c.bytes)), c.title) << c.bytes;
}

}  // namespace
}  // namespace desk::format
