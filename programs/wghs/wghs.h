// WGHS, the payroll transaction-file list: the paper prompt, the employee
// selection over the transaction file, and one list of the selected
// transactions with their earnings and commission rows. It changes no file.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "lib/chain/program.h"
#include "lib/format/report/printer_target.h"
#include "lib/payroll/employee_selection.h"
#include "lib/screen/record_pick_list.h"
#include "programs/wghs/transaction_list.h"

namespace desk::chain { class Registry; }

namespace desk::programs {
void register_wghs(chain::Registry& registry);
}

namespace desk::programs::wghs {

inline constexpr int kCompanySlot = 1;
inline constexpr int kTransactionSlot = 2;
inline constexpr int kEmployeeSlot = 3;
inline constexpr int kTaxSlot = 4;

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
    explicit ListSource(Wghs& program);
    int16_t find(int mode, std::string& key, int32_t& rn) override;
    std::string read(int32_t rn) override;
    void set_key(const std::string&) override {}
    int key_length() const override;

   private:
    Wghs& program_;
    ui::SlotPickSource transactions_;
  };

  [[noreturn]] void fail_start(const std::string& message);
  void open_keyed(int slot, int key_length);
  std::string tax_record(int record);
  std::optional<std::string> read_keyed(int slot, const std::string& key);
  void list_transaction(const payroll::Selected& s);

  std::string company_name_;
  bool departments_ = true;
  std::array<std::string, 4> income_names_{};
  std::array<bool, 4> disbursed_{};
  std::array<std::string, 6> deduction_names_{};
  std::map<int, std::string> tax_names_;
  std::unique_ptr<report::PrinterTarget> target_;
  std::unique_ptr<report::Report> report_;
  std::unique_ptr<TransactionList> list_;
};

}  // namespace desk::programs::wghs
