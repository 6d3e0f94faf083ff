// LDAC, chart-of-accounts maintenance: accounts added, changed and deleted
// with their budget amounts, and a control report of the changes with the
// control totals the operator confirms at the end.
#pragma once

#include <memory>
#include <string>

#include "lib/chain/program.h"
#include "lib/chain/registry.h"
#include "lib/format/report/print_target.h"
#include "lib/ledger/account.h"
#include "lib/ledger/gl_setup.h"
#include "programs/ldac/control_report.h"

namespace desk::programs {

// Registers "LDAC8.OVL".
void register_ldac(chain::Registry& registry);

namespace ldac {

// File slots, in the order the files are opened.
enum Slot : int {
  kCompanySlot = 1,
  kMasterSlot = 2,
  kBudgetSlot = 3,
  kDepartmentSlot = 4,
};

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
  void open_ledger_files();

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
  class PrinterOutput : public report::PrintTarget {
   public:
    explicit PrinterOutput(chain::Session& s) : session_(s) {}
    void print_line(std::string_view line) override;

   private:
    chain::Session& session_;
  };
  void report_line(Action action);
  void end_control_report();

  // --- program-wide state ---
  std::string company_;
  std::string company_name_;
  ledger::GlSetup setup_;
  bool budgets_used_ = false;
  bool has_departments_ = false;
  std::unique_ptr<PrinterOutput> printer_output_;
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
