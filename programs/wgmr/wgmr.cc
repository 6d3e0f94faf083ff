// WGMR start-up (the hand-off files, the employee and tax files, the
// employee count), its closing steps and its registration.
#include "programs/wgmr/wgmr.h"

#include "lib/payroll/text_file.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/pr_layouts.h"
#include "lib/records/record_layer.h"
#include "services/dos/drives.h"
#include "services/recfile/recfile.h"

namespace desk::programs {

void register_wgmr(chain::Registry& registry) {
  chain::ProgramInfo info;
  info.file_name = "WGMR8.OVL";
  registry.add(std::move(info), [] { return std::make_unique<wgmr::Wgmr>(); });
}

namespace wgmr {

namespace rl = desk::records;

Wgmr::Wgmr() : Program("WGMR", "V4.22") {}

// SCR.$$$ is read and deleted; SCR1.$$$ is read whole (it stays until the
// end). false when SCR.$$$ is missing or unreadable.
bool Wgmr::read_handoff() {
  dos::Drives& drives = session().drives;
  std::string text;
  if (!payroll::read_text_file(drives, std::string(payroll::kHandoffFile), &text)) return false;
  payroll::delete_text_file(drives, std::string(payroll::kHandoffFile));
  std::string error;
  if (!payroll::parse_handoff(text, &handoff_, &error)) {
    ui().show_message_and_wait(error);
    return false;
  }
  payroll::read_text_file(drives, std::string(payroll::kScreenTextFile), &screen_texts_);
  table_ = PositionTable(handoff_.boundaries);
  std::string pr = handoff_.pr_record;
  pr.resize(rl::kCompanyRecordLength, ' ');
  const rl::Layout& s = rl::pr_system_layout();
  data_path_ = rl::pr_data_path(rl::get_text(pr, s, "data_path"));
  generation_ = rl::get_text(pr, s, "generation");
  view_only_ = rl::get_text(pr, s, "maintenance_flag") == "N";
  departments_ = rl::get_text(pr, s, "department_flag") == "Y";
  income_flags_.clear();
  for (int n = 1; n <= rl::kMiscIncomes; ++n) income_flags_ += rl::get_text(pr, s, rl::pr_misc_field(n, "disbursed"));
  return true;
}

void Wgmr::open_files() {
  if (!read_handoff()) return;  // straight to the end
  rl::RecordLayer& layer = records();
  chain::ChainContext& c = context();
  const std::string& co = c.company_code;
  layer.file_slot = kEmployeeSlot;
  layer.describe_file(rl::employee_file_name(data_path_, generation_, co),
                      rl::employee_file_title(generation_, co), rl::kEmployeeRecordLength);
  layer.file_slot = kTaxSlot;
  layer.describe_file(rl::pr_tax_file_name(data_path_, co), rl::pr_tax_file_title(co),
                      rl::kPrTaxRecordLength);
  c.index_numbers[kEmployeeSlot] = 1;
  rl::OpenOutcome out = layer.open_files();
  if (out != rl::OpenOutcome::kOpened) file_open_failure_exit(layer.file_slot);
  layer.file_slot = kEmployeeSlot;
  if (layer.open_keyed_file() != rl::OpenOutcome::kOpened) {
    ui().show_message_and_wait(layer.error_in_message());
    end_program();
  }
  employee_ = std::make_unique<Employee>(&table_, rl::money_form(c));
  read_employee_count();
  started_ = true;
}

void Wgmr::read_employee_count() {
  int16_t st = 0;
  std::string block;
  session().files.rf_read_control(context().file_handles[kEmployeeSlot], block, st);
  ui().check_status(st);
  block.resize(rl::kEmployeeHeaderLength, ' ');
  employee_count_ = rl::get_int(block, rl::employee_header_layout(), "employee_count");
}

// Re-read inside a group, so another terminal's additions are kept.
void Wgmr::write_employee_count() {
  recfile::RecordFileService& rf = session().files;
  int16_t h = context().file_handles[kEmployeeSlot];
  int16_t st = 0;
  std::string block;
  rf.rf_read_control(h, block, st);
  ui().check_status(st);
  block.resize(rl::kEmployeeHeaderLength, ' ');
  rl::set_int(block, rl::employee_header_layout(), "employee_count", employee_count_);
  rf.rf_write_control(h, block, st);
  ui().check_status(st);
}

void Wgmr::dialogue() {
  if (!started_) return;
  // The selection, add and change steps are not built yet: ESC leaves.
  ui().entry_int = 0;
  ui().enter_integer_field("[M0301KL]DEPARTMENT..:[H]<N031502001>");
}

void Wgmr::closing_steps() {
  if (started_) write_employee_count();
  records().close_all_files();
  payroll::delete_text_file(session().drives, std::string(payroll::kScreenTextFile));
}

}  // namespace wgmr
}  // namespace desk::programs
