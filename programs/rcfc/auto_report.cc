// The listing and the control report of automatic transactions.
#include "programs/rcfc/auto_report.h"

#include <algorithm>

#include "lib/format/edit_mask.h"
#include "lib/format/text.h"
#include "lib/format/calendar.h"

namespace desk::programs::rcfc {

std::string control_report_title(std::string_view program_title) {
  return std::string(program_title) + " Control Report";
}

void append_record_line(std::string& out, const AutoTransaction& t) {
  using format::MaskArg;
  // The mask is built once, on the first call, and then shared. Listing lines are made on worker
  // threads, and a function-local static is initialised exactly once even when several of them
  // arrive together.
  static const format::EditMask mask(kRecordMask);
  char date[8];
  // A day that gives no date text prints as eight blanks, so the last column keeps its width. The
  // buffer has no terminating zero, which is why its length goes with it into the mask's values.
  if (!format::write_date_text(t.beginning_day, date)) std::fill(date, date + 8, ' ');
  const std::string type = t.type_code();
  mask.append(out, {MaskArg(t.customer_id), MaskArg(t.number), MaskArg(type), MaskArg(t.product_code),
                    MaskArg(t.status), MaskArg::cents(t.amount_cents), MaskArg(t.te_flag),
                    MaskArg::cents(t.tax_cents[0]), MaskArg::cents(t.tax_cents[1]),
                    MaskArg::cents(t.tax_cents[2]), MaskArg(t.terms_code), MaskArg(t.comment),
                    MaskArg(t.frequency), MaskArg(t.periods), MaskArg(std::string_view(date, 8))});
}

std::string record_line(const AutoTransaction& t) {
  std::string line;
  append_record_line(line, t);
  return line;
}

report::ReportSetup auto_report_setup(const chain::ChainContext& context,
                                      std::string company_name, std::string title) {
  report::ReportSetup setup =
      report::report_setup(context, std::move(company_name), std::move(title), kReportWidth);
  setup.page_length = 66;
  setup.page_column = kPageColumn;
  setup.centre_rule = format::CentreRule::kWholePart;
  setup.new_page_rule = report::NewPageRule::kAlways;
  setup.setup_line = context.compressed_print;
  setup.blank_before_run_date = true;
  setup.heading_line = context.report_heading;
  setup.title_centred = true;
  return setup;
}

AutoReport::AutoReport(report::PrintJob& job, std::string normal_print)
    : report_(job.report()), normal_print_(std::move(normal_print)) {}

bool AutoReport::page_if_due() {
  // The limit is tested before a line is printed: a page with 55 lines used still takes one more,
  // and the line after that opens a new page.
  if (report_.page() == 0 || report_.lines_on_page() > kLinesBeforeNewPage) {
    report_.begin_page(heading_lines_);
    return true;
  }
  return false;
}

void AutoReport::record(const AutoTransaction& t, bool customer_break) {
  record_line_text(record_line(t), customer_break);
}

void AutoReport::record_line_text(std::string_view line, bool customer_break) {
  const bool had_page = report_.page() > 0;
  const int page = report_.page();
  page_if_due();
  // The blank goes out only on a page that was open before this call and is still the current one;
  // otherwise the heading just printed separates the customers.
  if (customer_break && had_page && page == report_.page()) report_.blank();
  // The blank line may itself have filled the page.
  page_if_due();
  report_.line(line);
}

void AutoReport::record_lines(const report::LineBlock& block, const std::vector<bool>& breaks) {
  for (size_t i = 0, n = block.lines(); i < n;) {
    if (page_if_due() && breaks[i]) {
      ++i;  // no blank line at the top of a page
      continue;
    }
    // Lines go on the page while no more than kLinesBeforeNewPage are used.
    const size_t room = static_cast<size_t>(kLinesBeforeNewPage + 1 - report_.lines_on_page());
    // After a 10-line heading, room is 56 - 10 = 46, so up to 46 lines go out at once. It is at
    // least 1, because page_if_due has just replaced a fuller page, so the loop moves on.
    const size_t run = std::min(room, n - i);
    report_.lines(block.text(i, run), static_cast<int>(run));
    i += run;
  }
}

void AutoReport::customer_break() {
  if (!page_if_due()) report_.blank();
}

void AutoReport::note(std::string_view text) { report_.line(text); }

void AutoReport::finish() {
  page_if_due();
  report_.blank();
  report_.end(report::EndLineStyle::kPlain);
  report_.line(normal_print_);
  report_.new_page();
}

}  // namespace desk::programs::rcfc
