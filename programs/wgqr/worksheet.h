// The 941 worksheet: its totals gathered employee by employee, the figures
// of lines 01-18 worked from them, and the printed lines (80 columns).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "programs/wgqr/tax_figures.h"

namespace desk::programs::wgqr {

// One employee as the worksheet sees it; `quarter` is the block the run
// reports (the year block copied over it for a year-to-date run).
struct WorksheetEmployee {
  PayBlock quarter;
  PayBlock year;
  char federal_status = 'A';
  char activity = 'A';           // "I" = inactive
  int termination_day = 0;       // day number; 0 = none
  int64_t uncollected_tips_fica = 0;  // of the quarter or the year, as the run reports
};

struct WorksheetTotals {
  int employees = 0;              // counted as line 01 counts them
  int64_t withholding_wages = 0;  // line 02
  int64_t federal = 0;            // line 03
  int64_t fica_wages = 0;         // line 06 wages
  int64_t tips = 0;               // line 07 tips
  int64_t make_up = 0;            // tip make-up wages
  int64_t fica_withheld = 0;
  int64_t uncollected = 0;
  int64_t eic = 0;
};

// Adds one employee. `count_day` is the 12th of the quarter's last month:
// an inactive employee terminated before it is not counted.
void add_employee(WorksheetTotals& t, const WorksheetEmployee& e, const FederalRules& r,
                  int count_day);

// The figures printed on the worksheet.
struct WorksheetFigures {
  int64_t line_06_tax = 0, line_07_tax = 0;
  int64_t make_up_tax = 0;  // FICA tax on the tip make-up wages, part of line 08
  int64_t line_08 = 0, line_09 = 0, line_10 = 0, line_14 = 0, line_16 = 0;
  bool fraction_only = false;
};
WorksheetFigures work_out(const WorksheetTotals& t, const FederalRules& r);

struct WorksheetHeading {
  std::string quarter_date;  // "MM/DD/YY"
  std::string employer_id;
  bool march_quarter = false;  // line 01 printed only then
};

// The worksheet's lines, from "DATE QUARTER ENDED" to line 18.
std::vector<std::string> worksheet_lines(const WorksheetHeading& h, const WorksheetTotals& t,
                                         const FederalRules& r);

// Print columns of the worksheet.
inline constexpr int kAmountColumn = 64;       // outer amount column
inline constexpr int kInnerAmountColumn = 48;  // adjustments of lines 09
inline constexpr const char* kAmountMask = " $$#,###,###.##-";
inline constexpr const char* kRateMask = "##.###%";

// `label` followed by dots up to and including column `last_column`.
std::string dot_leader(const std::string& label, int last_column);
// An amount through the worksheet mask.
std::string amount_text(int64_t cents);

}  // namespace desk::programs::wgqr

namespace desk::report { class Report; struct ReportSetup; }

namespace desk::programs::wgqr {

// The worksheet's report settings: 80 columns, "PAGE " at 68, two blanks
// before "RUN DATE", the normal-print string first, the title centred
// ("941 WORKSHEET (Q-T-D)" or "(Y-T-D)").
report::ReportSetup worksheet_report_setup(std::string company_name, std::string run_date,
                                           std::string form_feed, std::string normal_print,
                                           bool year_to_date, std::string* printing_flag);
inline constexpr std::string_view kWorksheetTitle = "941 WORKSHEET ";

}  // namespace desk::programs::wgqr
