// A print job's bytes read back as the pages a printer would print: lines
// of characters (code-page 437 and UTF-8 decoded), the printer's control
// characters and set-up strings taken out, pages split at form feeds and
// after 66 lines. The PDF writer, `desk print` and the on-screen viewer
// all read jobs through this one model.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace desk::format {

// Lines of a form: six lines to the inch on 11-inch paper.
inline constexpr int kFormLines = 66;

struct PrintedPage {
  // The page's lines from the top of the form, trailing blanks removed.
  std::vector<std::u32string> lines;
};

struct PrintedJob {
  // 80, or at least 132 when text was printed in compressed print or a line
  // is wider than 80 (then the longest line, when it is wider than 132).
  int width = 80;
  std::vector<PrintedPage> pages;
};

// Reads a job as a printer would. A line whose printed bytes are all valid
// UTF-8 is read as UTF-8; any other line is code-page 437 byte by byte.
// Control characters:
//   LF ends the line; a line is kept on its page (blank lines too).
//   FF ends the page; a line end right after it belongs to the form feed
//      (the suite prints the form-feed string as a line of its own).
//   CR returns to the first column and BS goes back one: what follows is
//      printed over the line (a character over a blank or "_" replaces it).
//   TAB moves to the next multiple of 8 columns.
//   SI, ESC SI and ESC "!" with the condensed bit start compressed print,
//      DC2 ends it; other ESC sequences of the usual dot-matrix command set
//      are skipped with their parameters; every other control byte is
//      dropped.
// A page holding no printed character (a form feed on a fresh form) is not
// kept; a page reaching 66 lines continues on the next.
PrintedJob read_printed_job(std::string_view bytes);

// A page as UTF-8 text, each line followed by "\n".
std::string page_text(const PrintedPage& page);

// The report title from the report's end line ("*** END OF - " + title +
// " ***" and its variants) on the last page; "" when there is none.
std::string report_title(const PrintedJob& job);

}  // namespace desk::format
