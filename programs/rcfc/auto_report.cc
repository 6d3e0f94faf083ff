// The listing and the control report of automatic transactions.
#include "programs/rcfc/auto_report.h"

#include "lib/format/edit_mask.h"
#include "lib/format/text.h"
#include "services/screen/dates.h"

namespace desk::programs::rcfc {

std::string control_report_title(std::string_view program_title) {
  return std::string(program_title) + " Control Report";
}

std::string record_line(const AutoTransaction& t) {
  using format::MaskValue;
  std::string date = screen::days_to_date_text(t.beginning_day).value_or(std::string(8, ' '));
  return format::format_using(
      kRecordMask,
      {MaskValue(t.customer_id), MaskValue(t.number), MaskValue(t.type_code()),
       MaskValue(t.product_code), MaskValue(t.status), MaskValue::cents(t.amount_cents),
       MaskValue(t.te_flag), MaskValue::cents(t.tax_cents[0]), MaskValue::cents(t.tax_cents[1]),
       MaskValue::cents(t.tax_cents[2]), MaskValue(t.terms_code), MaskValue(t.comment),
       MaskValue(t.frequency), MaskValue(t.periods), MaskValue(date)});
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

void AutoReport::page_if_due() {
  if (report_.page() == 0 || report_.lines_on_page() > kLinesBeforeNewPage) {
    report_.begin_page({"", std::string(kHeading1), std::string(kHeading2),
                        std::string(kHeading3), ""});
  }
}

void AutoReport::record(const AutoTransaction& t, bool customer_break) {
  record_line_text(record_line(t), customer_break);
}

void AutoReport::record_line_text(std::string_view line, bool customer_break) {
  const bool had_page = report_.page() > 0;
  const int page = report_.page();
  page_if_due();
  if (customer_break && had_page && page == report_.page()) report_.blank();
  // The blank line may itself have filled the page.
  page_if_due();
  report_.line(line);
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
