// LDAC's control report: one line per account added, changed or deleted,
// and the account totals at the end (batch, actual and difference of the
// change in the number of accounts and of the account-number hash total).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/format/report/print_job.h"
#include "lib/ledger/account.h"

namespace desk::programs::ldac {

inline constexpr int kReportWidth = 80;
inline constexpr int kLinesBeforeNewPage = 55;
inline constexpr std::string_view kHeading =
    "ACTION  ACCOUNT  DESCRIPTION                TYPE  M/D  GROUP END  BAL. COL.";
inline constexpr std::string_view kRule =
    "------  -------  -------------------------  ----  ---  ---------  ---------";

enum class Action { kAdd, kChange, kDelete };

// The change a run made, counted as the accounts are written.
struct ControlTotals {
  int64_t accounts = 0;  // added minus deleted
  int64_t hash = 0;      // account numbers added minus those deleted

  void count(Action action, const std::string& number);
};

// "ADD", "CHANGE" or "DELETE" with the account's fields.
std::string account_line(Action action, const ledger::GlAccount& account);
// The closing lines: "   ACCOUNT TOTALS:", the column heading, and the
// BATCH, ACTUAL and DIFFERENCE lines (difference = batch - actual).
std::vector<std::string> totals_lines(const ControlTotals& batch, const ControlTotals& actual);

// The report title: the program title + " CONTROL REPORT".
std::string control_report_title(std::string_view program_title);

// The report's lines on a print job.
class ControlReport {
 public:
  explicit ControlReport(report::PrintJob& job) : job_(job) {}

  void account(Action action, const ledger::GlAccount& a);
  // The totals and "*** END OF - " + title + " ***", then a new page.
  void finish(const ControlTotals& batch, const ControlTotals& actual);

 private:
  void page_if_due();
  report::PrintJob& job_;
};

}  // namespace desk::programs::ldac
