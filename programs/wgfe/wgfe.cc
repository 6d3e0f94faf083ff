// WGFE: reads the "PR" record and the tax file's deductions and code list,
// writes the two hand-off files and chains to employee maintenance.
#include "programs/wgfe/wgfe.h"

#include <memory>

#include "lib/payroll/text_file.h"
#include "lib/records/layout.h"
#include "lib/records/terminal_files.h"
#include "lib/records/layouts/pr_layouts.h"
#include "services/dos/drives.h"

namespace desk::programs {

// Prepares the data that employee maintenance works from, then hands control to it. open_files
// gathers labels, record-part boundaries, deduction kinds and the tax code list into handoff_, and
// dialogue writes them out beside the screen texts. dialogue writes handoff_ as it stands, so
// open_files has to run first.
void register_wgfe(chain::Registry& registry) {
  chain::ProgramInfo info;
  info.file_name = "WGFE8.OVL";
  info.menu = {{"EMPLOYEE MASTER MAINTENANCE", ""}};
  registry.add(std::move(info), [] { return std::make_unique<wgfe::Wgfe>(); });
}

namespace wgfe {

namespace rl = desk::records;

Wgfe::Wgfe() : Program("WGFE", "V4.22") {}

void Wgfe::open_files() {
  files_.open(session(), ui());
  const std::string& record = files_.setup().record;

  // Labels 1-3: the names of incomes 2-4; 4-9 the deduction names.
  const rl::Layout& s = rl::pr_system_layout();
  for (int n = 2; n <= rl::kMiscIncomes; ++n)
    handoff_.labels[static_cast<size_t>(n - 2)] = rl::get_text(record, s, rl::pr_misc_field(n, "name"));
  handoff_.pr_record = record;
  for (int k = 0; k < rl::kEmployeeParts; ++k)
    handoff_.boundaries[static_cast<size_t>(k)] = rl::employee_boundaries(k);

  // A record that cannot be read becomes all blanks, and the resize gives it the full layout
  // length, so the field lookups below always have a whole record to work on.
  auto read = [&](int n) {
    std::string r;
    if (!tax_.read_direct(n, &r)) r.clear();
    r.resize(rl::kPrTaxRecordLength, ' ');
    return r;
  };
  const std::string deductions = read(rl::kTaxDeductionsRecord);
  const rl::Layout& d = rl::pr_tax_deductions_layout();
  handoff_.deduction_kinds.clear();
  for (int n = 1; n <= rl::kDeductions; ++n) {
    // Deduction 1 goes to index 3, right after the three income names at indexes 0 to 2.
    handoff_.labels[static_cast<size_t>(2 + n)] = rl::get_text(deductions, d, rl::tax_deduction_field(n, "name"));
    handoff_.deduction_kinds += rl::get_text(deductions, d, rl::tax_deduction_field(n, "kind"));
  }
  // Blanks come off the end in pairs, so an even length stays even: "A1B   " becomes "A1B ",
  // keeping its last blank.
  std::string list = rl::get_text(read(rl::kTaxCodeListRecord), rl::pr_tax_code_list_layout(), "code_list");
  while (list.size() >= 2 && list.substr(list.size() - 2) == "  ") list.resize(list.size() - 2);
  handoff_.tax_code_list = list;
}

void Wgfe::dialogue() {
  dos::Drives& drives = session().drives;
  if (!payroll::write_text_file(drives, rl::terminal_file_name(payroll::kScreenTextFile),
                                payroll::screen_text_file(screen_texts())) ||
      !payroll::write_text_file(drives, rl::terminal_file_name(payroll::kHandoffFile),
                                payroll::handoff_text(handoff_))) {
    // Reached when either write fails; this keeps the screen texts from staying behind without
    // their partner.
    payroll::delete_text_file(drives, rl::terminal_file_name(payroll::kScreenTextFile));
    ui().show_message_and_wait("CANNOT WRITE THE EMPLOYEE MAINTENANCE FILES SCR.$$$ AND SCR1.$$$");
    return;
  }
  // Set only once both files are written, since the failure branch returns before it.
  next_file = "WGMR8.OVL";
}

}  // namespace wgfe
}  // namespace desk::programs
