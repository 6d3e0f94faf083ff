// The printer's job-end hook for a run of the suite.
#include "lib/chain/print_output.h"

#include <exception>

#include "lib/format/report/pdf_job.h"
#include "lib/format/report/print_settings.h"
#include "lib/screen/print_view.h"
#include "services/dos/print_jobs.h"
#include "services/dos/printer.h"

namespace desk::chain {

PrintOutput::PrintOutput(dos::Env& env, dos::Printer& printer, screen::ScreenService& screen,
                         const RunOptions& options, std::ostream& err)
    : printer_(printer) {
  report::PrintSettings settings;
  std::string error;
  if (!report::read_print_settings(env, options.data_root, &settings, &error))
    err << "desk: " << error << "\n";
  if (settings.send && !settings.command.empty()) printer.set_command(settings.command);
  const bool pdf = options.pdf || settings.pdf;
  printer.set_job_end_hook([&env, &screen, &err, pdf](const std::string& path) {
    if (pdf) {
      try {
        report::write_job_pdf(env, path, dos::job_pdf_path(path));
      } catch (const std::exception& e) {
        err << "desk: no PDF of " << path << ": " << e.what() << "\n";
      }
    }
    try {
      ui::offer_print_view(screen, path);
    } catch (const std::exception&) {
      // The screen cannot show the offer: the job is printed all the same.
    }
  });
}

PrintOutput::~PrintOutput() { printer_.set_job_end_hook({}); }

}  // namespace desk::chain
