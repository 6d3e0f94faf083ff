// The pages of a credit schedule: 132 columns, 66-line forms, a new page
// before the first line, at each new group or section and whenever more
// than 57 lines are used. The heading block of every page:
//
//   (compressed-print string)
//   (blank)
//   RUN DATE 08/15/87            company name centred             PAGE 1
//   group heading                 ("CLASS:  ..." / "RECOVERY PERIOD:  ...")
//   title centred                 ("INVESTMENT TAX CREDIT SCHEDULE - TAX - NEW ")
//   FOR FISCAL YEAR ENDING 06/30/87, centred
//   (blank)
//   the section's column headings
//
// Lines are printed without trailing blanks. Blocks (an asset with its
// blank line, a totals block) are kept together on one page.
#pragma once

#include <string>
#include <vector>

#include "lib/format/report/print_job.h"

namespace desk::fixed_assets::schedule {

inline constexpr int kReportWidth = 132;
inline constexpr int kLinesBeforeNewPage = 57;

class SchedulePage {
 public:
  // fiscal_year_end: the 8-character date of the year's last day.
  SchedulePage(report::PrintJob& job, const std::string& fiscal_year_end);

  // A new section (a pass, the invalid-class list): its title and column
  // headings; the next block starts a new page.
  void section(std::string title, std::vector<std::string> headings);
  // A new group: its heading; the next block starts a new page.
  void group(std::string heading);
  // Lines kept together, under a new page heading when one is due.
  void block(const std::vector<std::string>& lines);
  // The text centred on the 132 columns.
  std::string centred(const std::string& text) const;
  // The end of the report: a blank line, "*** END OF - " + title + " ***"
  // on the last page printed (a section or group that printed nothing
  // opens no page for it), the normal-print string and the form feed that
  // ejects the last page.
  void finish(const std::string& normal_print);

  bool started() const { return job_.page() > 0; }
  int page() const { return job_.page(); }

 private:
  void begin_page();
  report::PrintJob& job_;
  std::string fiscal_year_line_;
  std::string title_;
  std::vector<std::string> headings_;
  std::string group_;
  bool page_due_ = true;
};

// The report settings of a schedule from the chain context (run date, form
// feed, compressed print) with the program title for the end line.
report::ReportSetup schedule_setup(const chain::ChainContext& context, std::string company_name,
                                   std::string program_title);

// A line of `width` blanks with `text` at each 1-based column given
// (dashes and equals signs under the amount columns).
std::string rule_line(char fill, int width, const std::vector<int>& columns);

}  // namespace desk::fixed_assets::schedule
