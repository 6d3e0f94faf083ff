// WGFE: reads the "PR" record and the tax file's deductions and code list,
// writes the two hand-off files and chains to employee maintenance.
#include "programs/wgfe/wgfe.h"

#include <memory>

#include "lib/payroll/text_file.h"
#include "lib/records/company_file.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/records/layouts/pr_layouts.h"
#include "lib/records/record_layer.h"
#include "services/dos/drives.h"

namespace desk::programs {

void register_wgfe(chain::Registry& registry) {
  chain::ProgramInfo info;
  info.file_name = "WGFE8.OVL";
  info.menu = {{"EMPLOYEE MASTER MAINTENANCE", ""}};
  registry.add(std::move(info), [] { return std::make_unique<wgfe::Wgfe>(); });
}

namespace wgfe {

namespace rl = desk::records;

namespace {
constexpr int kCompanySlot = 1;
}  // namespace

Wgfe::Wgfe() : Program("WGFE", "V4.22") {}

void Wgfe::open_files() {
  rl::RecordLayer& layer = records();
  chain::ChainContext& c = context();
  const std::string company = c.company_code;

  layer.file_slot = kCompanySlot;
  layer.describe_company_file(rl::kCompanyRecordLength);
  c.index_numbers[kCompanySlot] = 1;
  rl::OpenOutcome out = layer.open_files();
  if (out == rl::OpenOutcome::kFilesMissing) {
    ui().show_message_and_wait(layer.files_missing_message());
    end_program();
  }
  if (out != rl::OpenOutcome::kOpened || layer.open_keyed_file() != rl::OpenOutcome::kOpened) {
    layer.file_slot = kCompanySlot;
    ui().show_message_and_wait(layer.error_in_message());
    end_program();
  }
  rl::CompanyRecord pr = rl::read_setup_record(layer, "PR", "P/R SYSTEM RECORD FOR ");
  if (!pr.found) {
    ui().show_message_and_wait(pr.message);
    end_program();
  }
  std::string record = pr.record;
  record.resize(rl::kCompanyRecordLength, ' ');
  layer.close_all_files();

  // Labels 1-3: the names of incomes 2-4; 4-9 the deduction names.
  const rl::Layout& s = rl::pr_system_layout();
  for (int n = 2; n <= rl::kMiscIncomes; ++n)
    handoff_.labels[static_cast<size_t>(n - 2)] = rl::get_text(record, s, rl::pr_misc_field(n, "name"));
  handoff_.pr_record = record;
  for (int k = 0; k < rl::kEmployeeParts; ++k)
    handoff_.boundaries[static_cast<size_t>(k)] = rl::employee_boundaries(k);

  const std::string data_path = rl::pr_data_path(rl::get_text(record, s, "data_path"));
  // The tax file alone, in slot 1.
  layer.file_slot = kCompanySlot;
  layer.describe_file(rl::pr_tax_file_name(data_path, company), rl::pr_tax_file_title(company),
                      rl::kPrTaxRecordLength);
  if (layer.open_files() != rl::OpenOutcome::kOpened) file_open_failure_exit(kCompanySlot);
  layer.direct_length = rl::kPrTaxRecordLength;
  auto read = [&](int n) {
    layer.direct_numbers[kCompanySlot] = n;
    layer.direct_read();
    std::string r = c.record_texts[kCompanySlot];
    r.resize(rl::kPrTaxRecordLength, ' ');
    return r;
  };
  const std::string deductions = read(rl::kTaxDeductionsRecord);
  const rl::Layout& d = rl::pr_tax_deductions_layout();
  handoff_.deduction_kinds.clear();
  for (int n = 1; n <= rl::kDeductions; ++n) {
    handoff_.labels[static_cast<size_t>(2 + n)] = rl::get_text(deductions, d, rl::tax_deduction_field(n, "name"));
    handoff_.deduction_kinds += rl::get_text(deductions, d, rl::tax_deduction_field(n, "kind"));
  }
  std::string list = rl::get_text(read(rl::kTaxCodeListRecord), rl::pr_tax_code_list_layout(), "code_list");
  while (list.size() >= 2 && list.substr(list.size() - 2) == "  ") list.resize(list.size() - 2);
  handoff_.tax_code_list = list;
  layer.close_all_files();
}

void Wgfe::dialogue() {
  dos::Drives& drives = session().drives;
  if (!payroll::write_text_file(drives, std::string(payroll::kScreenTextFile),
                                payroll::screen_text_file(screen_texts())) ||
      !payroll::write_text_file(drives, std::string(payroll::kHandoffFile),
                                payroll::handoff_text(handoff_))) {
    payroll::delete_text_file(drives, std::string(payroll::kScreenTextFile));
    ui().show_message_and_wait("CANNOT WRITE THE EMPLOYEE MAINTENANCE FILES SCR.$$$ AND SCR1.$$$");
    return;
  }
  next_file = "WGMR8.OVL";
}

}  // namespace wgfe
}  // namespace desk::programs
