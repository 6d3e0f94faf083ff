// WGQR, the payroll tax reports: the work file of employees by tax code,
// the dialogue (run date, report list, quarter ending date, Q/Y, paper,
// 941A mask) and the 941A state wage report, the 941 worksheet with the
// record of federal tax deposits, or the chain to the FUTA report.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "lib/chain/program.h"
#include "lib/chain/program_files.h"
#include "lib/payroll/payroll_files.h"
#include "lib/records/layouts/pr_layouts.h"
#include "programs/wgqr/tax_figures.h"

namespace desk::chain { class Registry; }

namespace desk::programs {
void register_wgqr(chain::Registry& registry);
}

namespace desk::programs::wgqr {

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

  void build_work_file();
  [[noreturn]] void work_file_full();
  void remove_work_file();
  std::string tax_record(int record);
  std::optional<std::string> employee_part(const std::string& id, char part);
  void print_state_wages(bool mask_only);
  void print_worksheet();

  // The company file, then the employee file and the tax file; the work
  // file is opened after them.
  chain::ProgramFiles files_{"PR"};
  records::FileHandle& employees_ = files_.declare(payroll::employee_file_spec());
  records::FileHandle& taxes_ = files_.declare(payroll::tax_file_spec());
  records::FileHandle* work_ = nullptr;

  std::array<std::string, 4> company_lines_;
  int employee_count_ = 0;
  FederalRules rules_;
  std::string employer_id_;
  // Dialogue answers.
  uint16_t run_day_ = 0;
  uint16_t quarter_day_ = 0;
  bool year_to_date_ = false;
  Choice choice_ = Choice::kWorksheet;
};

}  // namespace desk::programs::wgqr
