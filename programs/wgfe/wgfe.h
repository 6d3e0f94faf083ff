// WGFE, the payroll front end of employee maintenance: writes the hand-off
// files SCR.$$$ (labels, the employee position table, the tax-code list and
// deduction kinds, the "PR" record) and SCR1.$$$ (the screen texts) into
// the data root and chains to WGMR.
#pragma once

#include <string>
#include <vector>

#include "lib/chain/program.h"
#include "lib/chain/program_files.h"
#include "lib/chain/registry.h"
#include "lib/payroll/handoff.h"
#include "lib/payroll/payroll_files.h"
#include "lib/records/layouts/pr_layouts.h"

namespace desk::programs {

// Registers "WGFE8.OVL".
void register_wgfe(chain::Registry& registry);

namespace wgfe {

// The 49 texts of SCR1.$$$ (element 0 is text 1), including the initial
// record parts of a new employee (texts 45-48) made from the layouts.
std::vector<std::string> screen_texts();

class Wgfe : public chain::Program {
 public:
  Wgfe();

 protected:
  void open_files() override;
  void dialogue() override;

 private:
  chain::ProgramFiles files_{"PR"};
  records::FileHandle& tax_ = files_.declare(payroll::tax_file_spec());
  payroll::Handoff handoff_;
};

}  // namespace wgfe
}  // namespace desk::programs
