// The printed payroll register (132 columns): page heading, one line per
// employee with its two extra lines, department breaks with totals and the
// breakdown of miscellaneous income and tax codes, the company totals and
// breakdown, the warning-code legend of the pre-check register, the end.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "lib/format/report/report.h"
#include "programs/wgck/register_figures.h"

namespace desk::programs::wgck {

inline constexpr std::string_view kRegisterTitle = "PAYROLL REGISTER";
inline constexpr int kRegisterWidth = 132;

struct RegisterSetup {
  std::string period_date;     // "MM/DD/YY"
  bool final_register = false;
  bool departments = true;     // the heading's department line
  // Breakdown labels of the four incomes ("TIPS", then the names of the
  // payroll system record), without the "*" of a non-disbursed income.
  std::array<std::string, 4> income_names{"TIPS", "", "", ""};
  std::array<bool, 4> disbursed{};
  // Characters 2-11 of a tax code's tax-file record.
  std::function<std::string(int code)> tax_name;
  std::string normal_print;    // printed after the end line
};

// The report settings of the register: 132 columns, "PAGE " at 120, two
// blanks before "RUN DATE", the wide-print string as the first line.
report::ReportSetup register_report_setup(std::string company_name, std::string run_date,
                                          std::string form_feed, std::string wide_print,
                                          std::string* printing_flag);

// One employee's line.
std::string detail_line(const RegisterEmployee& e, const LineValues& v, bool final_register);
// The twelve totals at column 22, the net pay at `net_column`.
std::string totals_line(const LineValues& v, int net_column);
// The breakdown block: blank, title, blank, the seven lines, the further
// tax-code slots. `company` selects the company's shorter labels.
std::vector<std::string> breakdown_lines(const Breakdown& b, const RegisterSetup& s,
                                         const std::string& title, bool company);

class RegisterReport {
 public:
  RegisterReport(report::Report& report, RegisterSetup setup);

  // Prints an employee's line (and extra lines) and counts it, with a
  // department break first when the department changed. For the final
  // register the caller calls this only once the employee's move to
  // processing status 4 has been committed.
  void employee(const RegisterEmployee& e);
  // The end of a run: the last department break, the company totals and
  // breakdown, the legend (pre-check), the end line. Nothing when no
  // employee was printed.
  void end_of_run();
  bool printed_any() const { return company_.employees > 0; }
  int page() const { return report_.page(); }

 private:
  int line_count() const { return report_.lines_on_page() + 1; }
  void heading(const std::string& department);
  void department_break();

  report::Report& report_;
  RegisterSetup setup_;
  std::string department_;
  bool new_page_due_ = true;
  RegisterTotals department_totals_;
  RegisterTotals company_;
};

}  // namespace desk::programs::wgck
