// Print jobs on the printer device.
#include "lib/format/report/print_job.h"

#include "lib/screen/ui.h"
#include "services/dos/printer.h"

namespace desk::report {
namespace {

// The setup gets the address of the Ui's flag, not a copy, so the Ui must outlive the report built
// from it.
ReportSetup with_flag(ReportSetup setup, ui::Ui* ui) {
  if (ui != nullptr) setup.printing_flag = &ui->printing_flag;
  return setup;
}

}  // namespace

ReportSetup report_setup(const chain::ChainContext& c, std::string company_name,
                         std::string title, int width) {
  ReportSetup setup;
  setup.title = std::move(title);
  setup.company_name = std::move(company_name);
  setup.run_date = c.run_date;
  setup.form_feed = c.form_feed;
  setup.width = width;
  // Below 132 columns setup_line keeps its default.
  if (width >= 132) setup.setup_line = c.compressed_print;
  if (!c.report_heading.empty()) setup.heading_line = c.report_heading;
  return setup;
}

// device_ must be built before report_, which prints into *device_; the members' declaration order
// in the class ensures that, not the order of this list.
PrintJob::PrintJob(dos::Printer& printer, ui::Ui& ui, ReportSetup setup)
    : printer_(&printer),
      ui_(&ui),
      device_(std::make_unique<PrinterTarget>(printer)),
      report_(*device_, with_flag(std::move(setup), &ui)) {
  begin_printing(ui);
}

PrintJob::PrintJob(PrintTarget& target, ReportSetup setup) : report_(target, std::move(setup)) {}

PrintJob::~PrintJob() {
  if (finished_ || printer_ == nullptr) return;
  try {
    printer_->end_job();
  } catch (...) {
    // Unwinding from another error: that one is reported.
  }
}

void PrintJob::print_laid_out(const LineBlock& block) { report_.print_laid_out(block.text()); }

void PrintJob::finish() {
  // Set before end_job() so that, if it throws, the destructor does not end the job a second time;
  // the flag then stays "Y" for the error trap.
  finished_ = true;
  if (printer_ == nullptr) return;
  printer_->end_job();
  if (ui_ != nullptr) ui_->printing_flag = "N";
}

}  // namespace desk::report
