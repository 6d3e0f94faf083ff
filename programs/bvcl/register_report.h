// The "GENERAL LEDGER TRANSACTION REGISTER": page headings, one line per
// G/L entry with its amount in the debit or credit column, the account
// totals of a summary register, the block of system-generated accounts,
// the total lines and the new generations' lines. 58 lines a page.
#pragma once

#include <string>
#include <string_view>

#include "lib/format/report/print_job.h"
#include "programs/bvcl/period_rules.h"

namespace desk::programs::bvcl {

inline constexpr std::string_view kRegisterTitle = "GENERAL LEDGER TRANSACTION REGISTER";
inline constexpr std::string_view kRegisterHeading =
    "ACCOUNT    DATE         DESCRIPTION       SC       DEBIT         CREDIT";
inline constexpr std::string_view kRegisterUnderline =
    "-------  --------  ---------------------  --   ------------   ------------";
inline constexpr std::string_view kLineMask = "######   \\      \\  \\                     \\ A ";
inline constexpr std::string_view kAmountMask = "$$#,###,###.##-";
inline constexpr std::string_view kSystemHeading = "* SYSTEM GENERATED G/L ACCOUNTS *";
inline constexpr std::string_view kTotalUnderline = "------------   ------------";
inline constexpr int kRegisterLinesPerPage = 58;
// Print columns: the debit amount starts right after the source code, the
// credit amount 15 columns further; the total underline over both.
inline constexpr int kDebitColumn = 46;
inline constexpr int kCreditColumn = 61;
inline constexpr int kTotalUnderlineColumn = 48;

// The entry line: account, date, description, "A", and the amount.
std::string register_line(const GlEntry& entry);
// The amount alone in its column, after `head` filled to the debit column.
std::string amount_columns(std::string head, int64_t cents);

// The register's page settings over the chain context's usual ones.
report::ReportSetup register_setup(const chain::ChainContext& context, std::string company_name);

class RegisterReport {
 public:
  explicit RegisterReport(report::PrintJob& job) : job_(job) {}

  void entry(const GlEntry& e);
  // "ACCOUNT ###### TOTAL" with the account's amount (summary registers).
  void account_total(const std::string& account, int64_t cents);
  // The total lines: the underline, then "TOTAL  " with the debits and the
  // credits printed since the last total.
  void totals();
  void system_heading();
  // A free line (the new generations' lines).
  void note(std::string_view text);
  void finish(std::string_view program_title);

 private:
  void page_if_due();
  report::PrintJob& job_;
  int64_t debits_ = 0, credits_ = 0;
};

}  // namespace desk::programs::bvcl
