// The 941A state wage report: one list per state tax code, laid out for a
// preprinted form (80 columns), with its page heading, the employee lines,
// the "STATE TOTALS" lines at the foot and the alignment (mask) page.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lib/format/report/report.h"
#include "programs/wgqr/tax_figures.h"

namespace desk::programs::wgqr {

// One employee under one state tax code.
struct StateEmployee {
  std::string ssn;   // 11 characters
  std::string name;  // 22 characters (part 0 positions 8-29)
  PayBlock quarter, year;
  char federal_status = 'A';
  int hire_day = 0;         // day numbers
  int termination_day = 0;
  // Per deduction 1-6 and tax-code row 1-4: the withholding flag is not "N".
  std::array<std::array<bool, 4>, 6> deduction_taxable{};
  int row = 0;  // the tax-code row (0-3) holding this code
};

// The state tax code's record.
struct StateCode {
  std::string name;      // characters 2-11
  std::string state_id;  // characters 12-26
  int64_t wage_base = 0;
};

// The quarter the report covers: its date text and first and last day.
struct ReportQuarter {
  std::string date;  // "MM/DD/YY"
  int first_day = 0, last_day = 0;
  bool year_to_date = false;
};

struct StateTotals {
  int64_t paid = 0, fica = 0, state = 0, excess = 0;
};

// The employee's line (two when both the hire and the termination date lie
// in the quarter); none when nothing was paid. Adds the printed figures to
// the totals.
std::vector<std::string> state_employee_lines(const StateEmployee& e, const StateCode& code,
                                              const FederalRules& r, const ReportQuarter& q,
                                              StateTotals& totals);

// The heading of one page.
std::vector<std::string> state_heading(const StateCode& code, const ReportQuarter& q, int page,
                                       const std::array<std::string, 4>& company_lines);
// The eight lines of the alignment page.
std::vector<std::string> mask_lines();
// The two total lines.
std::vector<std::string> state_total_lines(const StateTotals& t);

inline constexpr int kStateLastDetailLine = 58;  // a new page starts after it
inline constexpr int kStateTotalsAfterLine = 60;  // the totals follow line 60

// Prints the lists, one state after the other, through a report whose
// set-up line is the normal-print string.
class StateWageReport {
 public:
  StateWageReport(report::Report& report, std::array<std::string, 4> company_lines,
                  ReportQuarter quarter)
      : report_(report), company_(std::move(company_lines)), quarter_(std::move(quarter)) {}

  // The alignment page with the first state's heading.
  void mask_page(const StateCode& code);
  // One state's list: its employees, then its totals at the foot.
  void state(const StateCode& code, const std::vector<StateEmployee>& employees,
             const FederalRules& r);

 private:
  void heading(const StateCode& code, int page);
  report::Report& report_;
  std::array<std::string, 4> company_;
  ReportQuarter quarter_;
};

}  // namespace desk::programs::wgqr
