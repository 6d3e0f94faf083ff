// KTDC's print jobs on the session's printer device.
#include "programs/ktdc/print_job.h"

#include "lib/screen/ui.h"
#include "services/dos/printer.h"

namespace desk::ktdc {

report::ReportSetup invoice_report_setup(std::string form_feed, std::string* printing_flag) {
  report::ReportSetup setup;
  setup.form_feed = std::move(form_feed);
  setup.page_length = kFormLength;
  setup.new_page_rule = report::NewPageRule::kWhenTwoLinesUsed;
  setup.printing_flag = printing_flag;
  return setup;
}

void PrintJob::Target::print_line(std::string_view line) {
  session_.printer.print_line(std::string(line));
}

PrintJob::PrintJob(chain::Session& session, ui::Ui& ui, std::string form_feed)
    : session_(session),
      target_(session),
      report_(target_, invoice_report_setup(std::move(form_feed), &ui.printing_flag)),
      output_(report_) {
  ui.printing_flag = "Y";
}

PrintJob::~PrintJob() {
  if (!finished_) {
    try {
      session_.printer.end_job();
    } catch (...) {
      // Unwinding from another error: that one is reported.
    }
  }
}

void PrintJob::finish() {
  finished_ = true;
  session_.printer.end_job();
}

}  // namespace desk::ktdc
