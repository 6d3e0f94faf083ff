// LDAC start-up (the company header, the "GL" record, the chart, budget
// and department files), its closing steps and the program's registration.
#include "programs/ldac/ldac.h"

#include "lib/format/text.h"
#include "lib/records/company_file.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/records/layouts/gl_layouts.h"
#include "lib/screen/ui.h"

namespace desk::programs {

void register_ldac(chain::Registry& registry) {
  chain::ProgramInfo info;
  info.file_name = "LDAC8.OVL";
  info.menu = {{"CHART OF ACCOUNTS MAINTENANCE", ""}};
  registry.add(std::move(info), [] { return std::make_unique<ldac::Ldac>(); });
}

namespace ldac {

namespace rl = desk::records;

Ldac::Ldac() : Program("LDAC", "M4.22") {}

void Ldac::open_files() {
  company_ = context().company_code;
  files_.open(session(), ui());
  read_company_records();
}

void Ldac::read_company_records() {
  const std::string& co = files_.company_header();
  company_name_ = format::trim_left(format::trim_right(rl::get_text(co, rl::company_header, "company_name")));
  setup_ = ledger::read_gl_setup(files_.setup().record, rl::money_form(context()));
  budgets_used_ = setup_.budget_account_count > 0;
}

void Ldac::closing_steps() {
  // A control report still running (the program is left through the
  // error trap) gets its totals and end line.
  try {
    end_control_report();
  } catch (...) {
    control_report_.reset();
    control_job_.reset();
  }
}

void Ldac::report_line(Action action) {
  actual_.count(action, account_.number);
  if (control_report_) control_report_->account(action, account_);
}

void Ldac::end_control_report() {
  if (!control_report_) return;
  std::unique_ptr<ControlReport> report = std::move(control_report_);
  std::unique_ptr<report::PrintJob> job = std::move(control_job_);
  report->finish(batch_, actual_);
  job->finish();
}

}  // namespace ldac
}  // namespace desk::programs
