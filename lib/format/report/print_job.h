// One print job: the object every program prints through. It owns the page
// mechanics (lib/format/report/report.h: headings, line counting, new pages
// by the form-feed string or blank lines to 66, widths 80 and 132 with
// their set-up strings) over the printer device, sets the error trap's
// printing flag while it runs, and ends the device's job when finished.
//
//   if (report::paper_prompt(ui(), "[M2001KH]", "<I004401>") == report::PaperOutcome::kEscape)
//     return Step::kMenu;
//   report::PrintJob job(session().printer, ui(),
//                        report::report_setup(context(), company_name, "CUSTOMER LIST", 132));
//   job.begin_page({heading_1, heading_2});
//   for (...) { if (job.lines_on_page() > 55) job.begin_page({...}); job.line(text); }
//   job.end();        // "*** END OF - " + title + " ***"
//   job.finish();     // the job file is complete; printing flag back to "N"
//
// A job not finished (an error, the end of the program) is ended by the
// destructor. A printer failure throws dos::PrinterError (code 72): while
// printing, the error trap ends the program quietly.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lib/chain/context/chain_context.h"
#include "lib/format/report/line_block.h"
#include "lib/format/report/paper_prompt.h"
#include "lib/format/report/print_target.h"
#include "lib/format/report/printer_target.h"
#include "lib/format/report/report.h"

namespace desk::ui { class Ui; }

namespace desk::report {

// The usual settings from the chain context: run date, form feed, the
// report heading line, width 80 or 132 ("PAGE " at width - 12), and for
// 132 columns the compressed-print string as the first line of each page.
// Programs adjust the rest (centring rule, page column, end-line style).
ReportSetup report_setup(const chain::ChainContext& context, std::string company_name,
                         std::string title, int width = 80);

class PrintJob {
 public:
  // A job on the printer device; printing starts (printing flag "Y").
  PrintJob(dos::Printer& printer, ui::Ui& ui, ReportSetup setup);
  // A job into a target of the caller's (tests, previews); no device, no flag.
  PrintJob(PrintTarget& target, ReportSetup setup);
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  Report& report() { return report_; }

  // The page mechanics (see Report).
  void line(std::string_view text) { report_.line(text); }
  void blank(int n = 1) { report_.blank(n); }
  bool new_page() { return report_.new_page(); }
  void begin_page(const std::vector<std::string>& program_lines = {}) {
    report_.begin_page(program_lines);
  }
  void end(EndLineStyle style = EndLineStyle::kDashed, bool centre = false) {
    report_.end(style, centre);
  }
  int page() const { return report_.page(); }
  int lines_on_page() const { return report_.lines_on_page(); }
  // Lines a worker already laid out on their pages (a Report of its own
  // into the block), printed as they stand; the job's line count stays.
  void print_laid_out(const LineBlock& block);
  // Prints a printer set-up string (normal or compressed print) as a line.
  void setup_string(std::string_view text) { report_.line(text); }

  // Ends the device's job (its file is complete) and clears the printing
  // flag. Throws dos::PrinterError when the job cannot be completed.
  void finish();
  bool finished() const { return finished_; }

 private:
  dos::Printer* printer_ = nullptr;
  ui::Ui* ui_ = nullptr;
  std::unique_ptr<PrinterTarget> device_;  // the lines to the printer device
  Report report_;
  bool finished_ = false;
};

}  // namespace desk::report
