// The transaction file list: per selected employee the period transaction
// as entered (six masked lines), then its earnings rows and commission rows
// side by side under the detail table heading; 132 columns.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lib/format/report/report.h"
#include "lib/payroll/pay_figures.h"

namespace desk::programs::wghs {

inline constexpr std::string_view kListTitle = "TRANSACTION FILE LIST";

// One earnings row of transaction part 1, raw stored whole numbers.
struct EarningsRow {
  char shift = ' ';
  int64_t differential = 0;       // ten-thousandths
  int64_t base_rate = 0;          // thousandths
  char type = ' ';
  int64_t compensation_rate = 0;  // thousandths
  int64_t hours = 0;              // hundredths
  int64_t earnings = 0;           // cents
};

// One commission row of transaction part 0.
struct CommissionRow {
  int64_t sales_base = 0;  // cents
  int64_t percentage = 0;  // hundredths
  int64_t commission = 0;  // cents
};

// One transaction with what the list shows of its employee.
struct Transaction : payroll::PayFigures {
  std::string department, code;  // 2 and 4 characters
  std::string name;               // 24 characters
  std::string ssn;                // 11 characters
  char pay_type = 'H';
  int64_t sick_hours = 0, vacation_hours = 0;  // hundredths
  int64_t allocated = 0;
  int64_t prior_year_draw = 0;
  std::array<CommissionRow, 10> commission_rows{};
  std::array<EarningsRow, 10> earnings_rows{};
};

// The labels the six lines carry.
struct ListLabels {
  std::array<std::string, 6> deductions;  // 8-character name + " DED."
  std::array<std::string, 4> tax_codes;   // name + " WH." or "TAX CODE n WH."
  std::array<std::string, 4> incomes;     // names of incomes 2-4 in [1..3]; [0] unused
  std::array<bool, 4> disbursed{true, true, true, true};
};

// Labels from the record texts: deduction names of tax-file record 2, the
// tax-code names (empty for a code character 0), the income names of the
// payroll system record.
ListLabels list_labels(const std::array<std::string, 6>& deduction_names,
                       const std::array<std::string, 4>& tax_code_names,
                       const std::array<std::string, 4>& income_names,
                       const std::array<bool, 4>& disbursed);

// The six masked lines of a transaction.
std::vector<std::string> transaction_lines(const Transaction& t, const ListLabels& labels);
// The detail table rows: earnings rows (pay types H, S, C, up to the first
// row with earnings 0) beside commission rows (C, D, up to the first with
// commission 0), at most 10.
std::vector<std::string> detail_rows(const Transaction& t);

class TransactionList {
 public:
  TransactionList(report::Report& report, std::string normal_print)
      : report_(report), normal_print_(std::move(normal_print)) {}

  void transaction(const Transaction& t, const ListLabels& labels);
  // The end line, centred, and the normal-print string.
  void finish();
  bool started() const { return report_.page() > 0; }

 private:
  int line_count() const { return report_.lines_on_page() + 1; }
  void table_heading();
  report::Report& report_;
  std::string normal_print_;
};

// The report settings: 132 columns, "PAGE " at 120, two blanks before
// "RUN DATE", the wide-print string first, the title centred.
report::ReportSetup list_report_setup(std::string company_name, std::string run_date,
                                      std::string form_feed, std::string wide_print,
                                      std::string* printing_flag);

}  // namespace desk::programs::wghs
