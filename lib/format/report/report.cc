// Report page mechanics: headings, line counting, new pages, end lines.
#include "lib/format/report/report.h"

namespace desk::report {

// Turns a program's heading and detail text into lines on a PrintTarget while keeping two
// counters, the page number and the lines used on the current form. Text printed through line() is
// counted; emit() beneath it only prints. A program calls begin_page() once lines_on_page() shows
// the form is used up, then line() for its details and end() to close the report.
std::string end_line(std::string_view title, EndLineStyle style) {
  std::string t(title);
  switch (style) {
    case EndLineStyle::kDashed: return "*** END OF - " + t + " ***";
    case EndLineStyle::kDashedTwoStars: return "** END OF - " + t + " **";
    case EndLineStyle::kPlain: return "*** END OF " + t + " ***";
    case EndLineStyle::kPlainTwoStars: return "** END OF " + t + " **";
  }
  return "*** END OF - " + t + " ***";
}

bool form_feed_means_blank_lines(std::string_view form_feed) {
  return form_feed.empty() || (form_feed.size() == 1 && form_feed[0] == '\0');
}

Report::Report(PrintTarget& out, ReportSetup setup) : out_(out), setup_(std::move(setup)) {
  // new_page() takes the line count modulo this length, so a value below 1 must not stay: zero
  // would divide by zero.
  if (setup_.page_length < 1) setup_.page_length = 66;
}

void Report::emit(std::string_view text) {
  // Set before the target is called, so the flag already reads "Y" if print_line() throws.
  if (setup_.printing_flag != nullptr) *setup_.printing_flag = "Y";
  out_.print_line(text);
}

void Report::print_laid_out(std::string_view lines) {
  if (lines.empty()) return;
  if (setup_.printing_flag != nullptr) *setup_.printing_flag = "Y";
  out_.print_text(lines);
}

void Report::lines(std::string_view lines, int n) {
  if (n <= 0) return;
  if (setup_.printing_flag != nullptr) *setup_.printing_flag = "Y";
  out_.print_text(lines);
  lines_ += n;
}

void Report::line(std::string_view text) {
  emit(text);
  ++lines_;
}

void Report::blank(int n) {
  for (int i = 0; i < n; ++i) line("");
}

bool Report::new_page() {
  if (setup_.new_page_rule == NewPageRule::kWhenTwoLinesUsed && lines_ < 2) return false;
  // Each line("") raises lines_, which ends the loop: 15 lines used on a 66-line form take 51
  // blanks, 70 take 62.
  if (form_feed_means_blank_lines(setup_.form_feed)) {
    // Blank lines to the end of the form; a page that ran past the form's
    // length is filled to the end of the form it has reached.
    while (lines_ % setup_.page_length != 0) line("");
  } else {
    emit(setup_.form_feed);
  }
  lines_ = 0;
  return true;
}

std::string Report::centred(std::string_view text) const {
  return format::centred(text, setup_.width, setup_.centre_rule);
}

std::string Report::run_date_line() const {
  std::string text = setup_.run_date_indent +
                     (setup_.run_date_label == RunDateLabel::kColon ? "RUN DATE: " : "RUN DATE ") + setup_.run_date;
  format::place_at(text, format::centre_column(static_cast<int>(setup_.company_name.size()), setup_.width,
                                               setup_.centre_rule),
                   setup_.company_name);
  // The default leaves 12 columns before "PAGE ": column 68 on 80 columns, 120 on 132.
  int page_column = setup_.page_column > 0 ? setup_.page_column : setup_.width - 12;
  format::place_at(text, page_column, "PAGE " + std::to_string(page_));
  return text;
}

void Report::begin_page(const std::vector<std::string>& program_lines) {
  // The result is not needed: when kWhenTwoLinesUsed declines a new page, the heading continues on
  // the same form and the page number still goes up.
  new_page();
  ++page_;
  if (setup_.setup_line) line(*setup_.setup_line);
  if (setup_.blank_before_run_date) blank();
  line(run_date_line());
  if (setup_.heading_line) line(centred(*setup_.heading_line));
  if (setup_.title_centred) line(centred(setup_.title));
  for (const std::string& l : program_lines) line(l);
}

void Report::end(EndLineStyle style, bool centre) {
  std::string text = end_line(setup_.title, style);
  line(centre ? centred(text) : text);
}

}  // namespace desk::report
