// WGMR, employee master maintenance: adds, shows and changes the employees
// of the payroll module over six screens, from the hand-off files of the
// payroll front end.
#pragma once

#include <memory>
#include <string>

#include "lib/chain/program.h"
#include "lib/chain/registry.h"
#include "lib/payroll/handoff.h"
#include "programs/wgmr/employee.h"

namespace desk::programs {

// Registers "WGMR8.OVL".
void register_wgmr(chain::Registry& registry);

namespace wgmr {

enum Slot : int { kEmployeeSlot = 1, kTaxSlot = 2 };

class Wgmr : public chain::Program {
 public:
  Wgmr();

 protected:
  void open_files() override;
  void dialogue() override;
  void closing_steps() override;
  std::string closing_line_head() const override { return "[M0301KM2001L]*)END OF - "; }

 private:
  bool read_handoff();
  void read_employee_count();
  void write_employee_count();

  bool started_ = false;  // SCR.$$$ was there: the files are open
  payroll::Handoff handoff_;
  std::string screen_texts_;  // SCR1.$$$
  PositionTable table_;
  std::unique_ptr<Employee> employee_;
  std::string data_path_, generation_;
  bool view_only_ = false;
  bool departments_ = false;
  std::string income_flags_;
  int employee_count_ = 0;
};

}  // namespace wgmr
}  // namespace desk::programs
