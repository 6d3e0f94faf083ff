// LDAC start-up (the company header, the "GL" record, the chart, budget
// and department files), its closing steps and the program's registration.
#include "programs/ldac/ldac.h"

#include "lib/format/text.h"
#include "lib/records/company_file.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/records/layouts/gl_layouts.h"
#include "lib/records/record_layer.h"
#include "lib/screen/ui.h"
#include "services/dos/drives.h"
#include "services/dos/printer.h"
#include "services/recfile/recfile.h"

namespace desk::programs {

void register_ldac(chain::Registry& registry) {
  chain::ProgramInfo info;
  info.file_name = "LDAC8.OVL";
  info.menu = {{"CHART OF ACCOUNTS MAINTENANCE", ""}};
  registry.add(std::move(info), [] { return std::make_unique<ldac::Ldac>(); });
}

namespace ldac {

namespace rl = desk::records;
using records::OpenOutcome;

Ldac::Ldac() : Program("LDAC", "M4.22") {}

void Ldac::open_files() {
  rl::RecordLayer& layer = records();
  chain::ChainContext& c = context();
  company_ = c.company_code;
  layer.file_slot = kCompanySlot;
  layer.describe_company_file(rl::kCompanyRecordLength);
  c.index_numbers[kCompanySlot] = 1;
  OpenOutcome out = layer.open_files();
  if (out == OpenOutcome::kFilesMissing) {
    ui().show_message_and_wait(layer.files_missing_message());
    end_program();
  }
  if (out == OpenOutcome::kFailed ||
      (layer.file_slot = kCompanySlot, layer.open_keyed_file()) != OpenOutcome::kOpened) {
    layer.file_slot = kCompanySlot;
    ui().show_message_and_wait(layer.error_in_message());
    end_program();
  }
  read_company_records();
  layer.close_all_files();
  open_ledger_files();
}

void Ldac::read_company_records() {
  rl::RecordLayer& layer = records();
  rl::CompanyRecord header = rl::read_company_header(layer);
  if (!header.found) {
    ui().show_message_and_wait(header.message);
    end_program();
  }
  std::string co = header.record;
  co.resize(rl::kCompanyRecordLength, ' ');
  company_name_ = format::trim_left(format::trim_right(rl::get_text(co, rl::company_header, "company_name")));
  rl::CompanyRecord gl = rl::read_setup_record(layer, "GL", "G/L SYSTEM RECORD FOR ");
  if (!gl.found) {
    ui().show_message_and_wait(gl.message);
    end_program();
  }
  setup_ = ledger::read_gl_setup(gl.record, rl::money_form(context()));
  budgets_used_ = setup_.budget_account_count > 0;
}

// The company file, the chart and the budget file must open; the
// department file is used when it exists.
void Ldac::open_ledger_files() {
  rl::RecordLayer& layer = records();
  chain::ChainContext& c = context();
  const std::string& cc = company_;
  has_departments_ = session().drives.exists(ledger::department_file_name(setup_, cc));
  struct File {
    int slot;
    std::string name, title;
    int length;
  };
  std::vector<File> files = {
      {kCompanySlot, "COMPANY.D" + cc, "COMPANY FILE FOR " + cc, rl::kCompanyRecordLength},
      {kMasterSlot, ledger::master_file_name(setup_, cc), ledger::kMasterFileTitle,
       rl::kGlAccountRecordLength},
      {kBudgetSlot, ledger::budget_file_name(setup_, cc), ledger::kBudgetFileTitle,
       rl::kGlBudgetRecordLength},
  };
  if (has_departments_)
    files.push_back({kDepartmentSlot, ledger::department_file_name(setup_, cc), ledger::kDepartmentFileTitle,
                     rl::kGlDepartmentRecordLength});
  for (const File& f : files) {
    layer.file_slot = f.slot;
    layer.describe_file(f.name, f.title, f.length);
    c.index_numbers[f.slot] = 1;
  }
  OpenOutcome out = layer.open_files();
  if (out != OpenOutcome::kOpened) {
    if (out == OpenOutcome::kFilesMissing && layer.file_slot != kCompanySlot) {
      ui().show_message_and_wait(c.file_titles[layer.file_slot] + " NOT FOUND OR EMPTY");
      end_program();
    }
    if (out == OpenOutcome::kFilesMissing) {
      ui().show_message_and_wait(layer.files_missing_message());
      end_program();
    }
    file_open_failure_exit(layer.file_slot);
  }
  for (const File& f : files) {
    layer.file_slot = f.slot;
    if (layer.open_keyed_file() != OpenOutcome::kOpened) {
      ui().show_message_and_wait(layer.error_in_message());
      end_program();
    }
  }
}

void Ldac::closing_steps() {
  // A control report still running (the program is left through the
  // error trap) gets its totals and end line.
  try {
    end_control_report();
  } catch (...) {
    control_report_.reset();
    printer_output_.reset();
  }
}

void Ldac::PrinterOutput::print_line(std::string_view line) {
  session_.printer.print_line(std::string(line));
}

void Ldac::report_line(Action action) {
  actual_.count(action, account_.number);
  if (control_report_) control_report_->account(action, account_);
}

void Ldac::end_control_report() {
  if (!control_report_) return;
  std::unique_ptr<ControlReport> report = std::move(control_report_);
  report->finish(batch_, actual_);
  session().printer.end_job();
  printer_output_.reset();
  ui().printing_flag = "N";
}

}  // namespace ldac
}  // namespace desk::programs
