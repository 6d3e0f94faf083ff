// WGCK, the payroll register: the pre-check register (a proof list with
// warning codes) and the final register, which moves each printed employee
// from processing status 3 to 4.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "lib/chain/program.h"
#include "lib/chain/program_files.h"
#include "lib/format/report/print_job.h"
#include "lib/payroll/employee_selection.h"
#include "lib/payroll/payroll_files.h"
#include "lib/records/layouts/pr_layouts.h"
#include "programs/wgck/register_report.h"

namespace desk::chain { class Registry; }

namespace desk::programs {
void register_wgck(chain::Registry& registry);
}

namespace desk::programs::wgck {

class Wgck : public chain::Program {
 public:
  Wgck() : Program("WGCK", "V4.22") {}

 protected:
  void open_files() override;
  void dialogue() override;

 private:
  enum class Step { kPeriodDate, kPaper, kPreCheck, kSelect, kEndOfRun };

  std::string tax_name(int record);
  // One selected employee: read (and, for the final register, move to
  // status 4 in one posting group), then print.
  void register_employee(const payroll::Selected& s);
  // Reads record part `part` of an employee; the record number found.
  std::optional<std::string> read_part(const std::string& dept_code, char part, int32_t& rn);
  void start_report();
  void end_of_run();

  // The company file, then the employee file and the tax file.
  chain::ProgramFiles files_{"PR"};
  records::FileHandle& employees_ = files_.declare(payroll::employee_file_spec());
  records::FileHandle& taxes_ = files_.declare(payroll::tax_file_spec());

  std::string company_name_;
  bool departments_ = true;
  RegisterSetup setup_;
  std::map<int, std::string> tax_names_;
  bool paper_asked_ = false;
  std::unique_ptr<report::PrintJob> job_;
  std::unique_ptr<RegisterReport> register_;
};

}  // namespace desk::programs::wgck
