// WGQR, the payroll tax reports: the work file of employees by tax code,
// the dialogue (run date, report list, quarter ending date, Q/Y, paper,
// 941A mask) and the 941A state wage report, the 941 worksheet with the
// record of federal tax deposits, or the chain to the FUTA report.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "lib/chain/program.h"
#include "programs/wgqr/tax_figures.h"

namespace desk::chain { class Registry; }

namespace desk::programs {
void register_wgqr(chain::Registry& registry);
}

namespace desk::programs::wgqr {

inline constexpr int kCompanySlot = 1;
inline constexpr int kEmployeeSlot = 2;
inline constexpr int kTaxSlot = 3;
inline constexpr int kWorkSlot = 4;
inline constexpr std::string_view kWorkFileName = "SCR.$$$";
inline constexpr std::string_view kFutaProgram = "WGQR81.OVL";

class Wgqr : public chain::Program {
 public:
  Wgqr() : Program("WGQR", "V4.22") {}

 protected:
  void open_files() override;
  void dialogue() override;
  void closing_steps() override;

 private:
  enum class Step { kRunDate, kReport, kQuarterDate, kQuarterOrYear, kPaper, kMask, kPrint };
  enum class Choice { kStateWages = 1, kWorksheet = 2, kFuta = 3 };

  [[noreturn]] void fail_start(const std::string& message);
  void open_keyed(int slot, int key_length);
  void open_all();
  void build_work_file();
  [[noreturn]] void work_file_full();
  void remove_work_file();
  std::string tax_record(int record);
  std::optional<std::string> employee_part(const std::string& id, char part);
  void print_state_wages(bool mask_only);
  void print_worksheet();

  std::string company_;
  std::array<std::string, 4> company_lines_;
  std::string path_, generation_;
  int employee_count_ = 0;
  bool work_file_open_ = false;
  FederalRules rules_;
  std::string employer_id_;
  // Dialogue answers.
  uint16_t run_day_ = 0;
  uint16_t quarter_day_ = 0;
  bool year_to_date_ = false;
  Choice choice_ = Choice::kWorksheet;
};

}  // namespace desk::programs::wgqr
