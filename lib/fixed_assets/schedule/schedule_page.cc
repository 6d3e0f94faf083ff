// Page mechanics of the credit schedules.
#include "lib/fixed_assets/schedule/schedule_page.h"

#include "lib/format/text.h"

namespace desk::fixed_assets::schedule {

// Lays out a schedule's pages on top of a print job. section and group only store their heading
// text and mark a page as due; the page is opened when block brings lines to print, so a heading
// with nothing under it uses no paper. finish comes last and writes the end line.
report::ReportSetup schedule_setup(const chain::ChainContext& context, std::string company_name,
                                   std::string program_title) {
  report::ReportSetup s = report::report_setup(context, std::move(company_name),
                                               std::move(program_title), kReportWidth);
  s.title_centred = false;  // the page's own title lines follow the group heading
  s.heading_line.reset();
  return s;
}

// The width is the length of each run of fill, not of the whole line, which ends with its furthest
// run.
std::string rule_line(char fill, int width, const std::vector<int>& columns) {
  std::string line;
  for (int c : columns) format::place_at(line, c, std::string(static_cast<size_t>(width), fill));
  return line;
}

SchedulePage::SchedulePage(report::PrintJob& job, const std::string& fiscal_year_end)
    : job_(job), fiscal_year_line_("FOR FISCAL YEAR ENDING " + fiscal_year_end) {}

void SchedulePage::section(std::string title, std::vector<std::string> headings) {
  title_ = std::move(title);
  headings_ = std::move(headings);
  page_due_ = true;
}

void SchedulePage::group(std::string heading) {
  group_ = std::move(heading);
  page_due_ = true;
}

std::string SchedulePage::centred(const std::string& text) const {
  return job_.report().centred(format::trim_right(text));
}

void SchedulePage::begin_page() {
  std::vector<std::string> lines = {group_, centred(title_), centred(fiscal_year_line_), ""};
  lines.insert(lines.end(), headings_.begin(), headings_.end());
  for (std::string& l : lines) l = format::trim_right(l);
  job_.begin_page(lines);
  // Cleared here so that later blocks carry on down the same page until a new heading or a full
  // page.
  page_due_ = false;
}

void SchedulePage::block(const std::vector<std::string>& lines) {
  // The test counts the lines already used, not those about to come: with 57 used, a 4-line block
  // still goes on this page and ends at 61; with 58 used it starts a new one.
  if (page_due_ || job_.page() == 0 || job_.lines_on_page() > kLinesBeforeNewPage) begin_page();
  for (const std::string& l : lines) job_.line(format::trim_right(l));
}

void SchedulePage::finish(const std::string& normal_print) {
  // The end line follows the last printed line: a section that printed
  // nothing opens no page of its own.
  if (job_.page() == 0 || job_.lines_on_page() > kLinesBeforeNewPage) begin_page();
  // The title here is the program title from the report setup, not the current section's title_.
  for (const std::string& l : {std::string(), report::end_line(job_.report().setup().title)}) job_.line(l);
  job_.setup_string(normal_print);
  job_.new_page();
}

}  // namespace desk::fixed_assets::schedule
