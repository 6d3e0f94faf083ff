// Page mechanics of printed reports: page headings (run date, centred
// company name and title, page number), line counting, new pages by the
// form-feed string or by blank lines to the end of a 66-line form, and the
// end line. The programs give their own heading and detail lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/format/report/print_target.h"
#include "lib/format/text.h"

namespace desk::report {

// Label in front of the run date on the first heading line.
enum class RunDateLabel {
  kPlain,  // "RUN DATE " + date
  kColon,  // "RUN DATE: " + date
};

// When new_page() really starts a new page.
enum class NewPageRule {
  kAlways,            // every call (the first page of a job starts with a form feed)
  kWhenTwoLinesUsed,  // only when at least two lines of the current page are used
};

// The forms of the last line of a report.
enum class EndLineStyle {
  kDashed,          // "*** END OF - " + title + " ***"
  kDashedTwoStars,  // "** END OF - " + title + " **"
  kPlain,           // "*** END OF " + title + " ***"
  kPlainTwoStars,   // "** END OF " + title + " **"
};

// The end line of a report with that title.
std::string end_line(std::string_view title, EndLineStyle style = EndLineStyle::kDashed);

// True when a form-feed string asks for blank lines instead: a single zero
// byte. An empty string is treated the same way, so that a missing printer
// set-up still keeps the pages in step with the forms.
bool form_feed_means_blank_lines(std::string_view form_feed);

struct ReportSetup {
  std::string title;         // report title, centred on the heading
  std::string company_name;  // centred on the first heading line
  std::string run_date;      // 8-character date text
  std::string form_feed;     // the chain context's form-feed string
  int width = 80;            // 80 or 132 columns
  int page_length = 66;      // lines of a form, for the blank-line new page
  // Print column of "PAGE " + number on the first heading line; 0 means
  // width - 12.
  int page_column = 0;
  RunDateLabel run_date_label = RunDateLabel::kPlain;
  std::string run_date_indent;  // blanks before "RUN DATE" (the payroll register has two)
  // The suite's centring: 40 - whole part of (n x 0.5) on 80 columns.
  format::CentreRule centre_rule = format::CentreRule::kHalfLength;
  NewPageRule new_page_rule = NewPageRule::kAlways;
  // Printed as a line at the top of every page before the heading when set
  // (the compressed-print or normal-print string); counts as a line.
  std::optional<std::string> setup_line;
  bool blank_before_run_date = true;  // a blank line before the run-date line
  // The chain context's report heading line, centred under the company
  // name when set.
  std::optional<std::string> heading_line;
  bool title_centred = true;  // the centred title line (off when a program prints its own)
  // Set to "Y" when the first line is printed: the error trap's printing
  // flag (ui::Ui::printing_flag). May be null.
  std::string* printing_flag = nullptr;
};

class Report {
 public:
  Report(PrintTarget& out, ReportSetup setup);

  // One line, counted on the current page.
  void line(std::string_view text);
  // n blank lines.
  void blank(int n = 1);

  // A new page by the form-feed string printed as a line, or, when that
  // string is a single zero byte, by blank lines until the lines printed
  // since the top of the form reach a multiple of the page length (none on
  // an empty page). The line count then starts again at 0; the form-feed
  // line itself is not counted, since the page starts after it. Under
  // kWhenTwoLinesUsed nothing happens while fewer than two lines are used.
  // Returns true when a new page was started. The page number is unchanged.
  bool new_page();

  // A page with the standard heading: new_page(), page number + 1, then
  // the set-up line, a blank line, the run-date line, the heading line, the
  // title (each as the setup says), then the program's own heading lines.
  void begin_page(const std::vector<std::string>& program_lines = {});

  // "RUN DATE " + run date, the company name centred and "PAGE " + page
  // number at the page column, on one line.
  std::string run_date_line() const;
  // The text centred on the report's width by its rule.
  std::string centred(std::string_view text) const;

  // Lines laid out on their pages elsewhere, printed as they stand and not
  // counted.
  void print_laid_out(std::string_view lines);
  // n whole lines, each ending in "\n", printed as one piece and counted
  // like n calls of line(); the caller keeps them within the page.
  void lines(std::string_view lines, int n);

  // The end line (centred when asked), counted like any line.
  void end(EndLineStyle style = EndLineStyle::kDashed, bool centre = false);

  int page() const { return page_; }
  // The next begin_page() prints page n + 1; set_page(0) restarts at page 1.
  void set_page(int n) { page_ = n; }
  // Lines printed since the top of the current page (form).
  int lines_on_page() const { return lines_; }
  const ReportSetup& setup() const { return setup_; }

 private:
  void emit(std::string_view text);

  PrintTarget& out_;
  ReportSetup setup_;
  int page_ = 0;
  int lines_ = 0;
};

}  // namespace desk::report
