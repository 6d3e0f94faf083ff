// WGHS, the payroll transaction-file list: the paper prompt, the employee
// selection over the transaction file, and one list of the selected
// transactions with their earnings and commission rows. It changes no file.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "lib/chain/program.h"
#include "lib/chain/program_files.h"
#include "lib/format/report/print_job.h"
#include "lib/records/layouts/pr_layouts.h"
#include "lib/payroll/employee_selection.h"
#include "lib/payroll/payroll_files.h"
#include "lib/screen/record_pick_list.h"
#include "programs/wghs/transaction_list.h"

namespace desk::chain { class Registry; }

namespace desk::programs {
void register_wghs(chain::Registry& registry);
}

namespace desk::programs::wghs {

class Wghs : public chain::Program {
 public:
  Wghs() : Program("WGHS", "V4.22") {}

 protected:
  void open_files() override;
  void dialogue() override;
  void closing_steps() override;

 private:
  // The select-employee list over the transaction file, with the names of
  // the employee file.
  class ListSource : public ui::PickSource {
   public:
    explicit ListSource(Wghs& program) : program_(program), transactions_(program.transactions_) {}
    int16_t find(int mode, std::string& key, int32_t& rn) override {
      return transactions_.find(mode, key, rn);
    }
    std::string read(int32_t rn) override;
    void set_key(const std::string&) override {}
    int key_length() const override { return transactions_.key_length(); }

   private:
    Wghs& program_;
    ui::FilePickSource transactions_;
  };

  std::string tax_record(int record);
  std::optional<std::string> read_keyed(records::FileHandle& file, const std::string& key);
  void list_transaction(const payroll::Selected& s);
  // The end line of the list being printed, and the end of its job.
  void end_list();

  // The company file, then the transaction, employee and tax files.
  chain::ProgramFiles files_{"PR"};
  records::FileHandle& transactions_ = files_.declare(
      {.stem = "PRTRN", .title = "TRANSACTION FILE GEN#-{GEN} FOR COMPANY {CO}",
       .layout = &records::pr_transaction_layout()});
  records::FileHandle& employees_ = files_.declare(payroll::employee_file_spec());
  records::FileHandle& taxes_ = files_.declare(payroll::tax_file_spec());

  std::string company_name_;
  bool departments_ = true;
  std::array<std::string, 4> income_names_{};
  std::array<bool, 4> disbursed_{};
  std::array<std::string, 6> deduction_names_{};
  std::map<int, std::string> tax_names_;
  std::unique_ptr<report::PrintJob> job_;
  std::unique_ptr<TransactionList> list_;
};

}  // namespace desk::programs::wghs
