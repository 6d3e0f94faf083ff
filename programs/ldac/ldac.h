// LDAC, chart-of-accounts maintenance: accounts added, changed and deleted
// with their budget amounts, and a control report of the changes with the
// control totals the operator confirms at the end.
#pragma once

#include <memory>
#include <string>

#include "lib/chain/program.h"
#include "lib/chain/program_files.h"
#include "lib/chain/registry.h"
#include "lib/format/report/print_job.h"
#include "lib/records/layouts/gl_layouts.h"
#include "lib/ledger/account.h"
#include "lib/ledger/gl_setup.h"
#include "programs/ldac/control_report.h"

namespace desk::programs {

// Registers "LDAC8.OVL".
void register_ldac(chain::Registry& registry);

namespace ldac {

class Ldac : public chain::Program {
 public:
  Ldac();

 protected:
  std::string banner_head() const override { return "[W06][M0101H]"; }
  void open_files() override;
  void dialogue() override;
  void closing_steps() override;

 private:
  // --- start-up (ldac.cc) ---
  void read_company_records();

  // --- the dialogue (maintenance.cc) ---
  enum class Step { kControlReport, kPaper, kAccountNumber, kNewAccount, kExisting, kChange,
                    kDelete, kEnd, kLeave };
  Step step_control_report();
  Step step_paper();
  Step step_account_number();
  Step step_new_account();
  Step step_existing();
  Step step_change();
  Step step_delete();
  Step step_end();
  bool choose_account();
  // Field entry of the account (add or change); false on ESC.
  bool enter_account_fields();
  bool enter_budget();
  bool check_department();
  void show_account(bool with_amounts);
  void write_account(bool is_new);
  bool find_account(const std::string& number, std::string* record);
  bool find_budget(const std::string& number, std::string* record);
  bool department_on_file(const std::string& number);

  // --- printing (ldac.cc) ---
  void report_line(Action action);
  void end_control_report();

  // --- the files: the chart of accounts (GLMST + generation), the budgets
  // and, when it exists, the department file ---
  chain::ProgramFiles files_{"GL"};
  records::FileHandle& master_ = files_.declare({.stem = "GLMST",
                                                 .naming = chain::Naming::kGeneration,
                                                 .title = ledger::kMasterFileTitle,
                                                 .layout = &records::gl_account_layout()});
  records::FileHandle& budgets_ = files_.declare({.stem = "GLBGT",
                                                  .naming = chain::Naming::kModule,
                                                  .title = ledger::kBudgetFileTitle,
                                                  .layout = &records::gl_budget_layout()});
  records::FileHandle& departments_ = files_.declare({.stem = "GLDPT",
                                                      .naming = chain::Naming::kModule,
                                                      .title = ledger::kDepartmentFileTitle,
                                                      .layout = &records::gl_department_layout(),
                                                      .optional = true});

  // --- program-wide state ---
  std::string company_;
  std::string company_name_;
  ledger::GlSetup setup_;
  bool budgets_used_ = false;
  std::unique_ptr<report::PrintJob> control_job_;
  std::unique_ptr<ControlReport> control_report_;
  ControlTotals actual_;
  ControlTotals batch_;

  // --- the account on the screen ---
  ledger::GlAccount account_;
  ledger::GlBudget budget_;
  bool budget_on_file_ = false;
};

}  // namespace ldac
}  // namespace desk::programs
