// The ledger's two set-up records as the ledger programs work on them: the
// "GL" options and the "G2" account ranges and journal names, with their
// defaults and their placing into and out of the company file's records.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "lib/records/layouts/gl_layouts.h"
#include "lib/records/number_fields.h"

namespace desk::ledger {

// The "GL" record. Y/N options are held as the characters "Y"/"N".
struct GlSetup {
  std::string data_path;            // up to 30 characters, as entered
  std::string controller_password = std::string(8, ' ');  // blank or the store's marker
  std::string operator_password = std::string(8, ' ');
  std::string generation = "000";
  char allow_changes = 'Y';
  char force_control_reports = 'N';
  int account_count = 150;
  int journal_entry_count = 225;
  int budget_account_count = 150;
  char update_from_payroll = 'N';
  char update_from_payables = 'N';
  char update_from_receivables = 'N';
  char update_from_fixed_assets = 'N';
  char force_balance = 'N';
  std::string fiscal_periods = "12";
  std::string current_period = " 1";
  std::string period_ending_date = std::string(8, ' ');  // MM/DD/YY
  char department_income_statement = 'N';
  char print_account_numbers = 'N';
  char subsidiary_schedules = 'N';
  char consolidate_companies = 'N';
  std::array<std::string, records::kGlConsolidatedCompanies> consolidated{};  // 2 characters each

  GlSetup() { consolidated.fill("  "); }
};

// The "G2" record: the seven ranges in gl_range_fields() order, then the
// nine journal names.
struct GlRanges {
  std::array<std::string, records::kGlRanges> ranges = {
      " 100000", " 190000", " 300000", " 400000", " 999999", " 296000", " 297000"};
  std::array<std::string, records::kGlJournals> journal_names = {
      "CASH RECEIPTS     ", "CASH DISBURSEMENTS", "JOURNAL ENTRY 1   ",
      "JOURNAL ENTRY 2   ", "JOURNAL ENTRY 3   ", "REPEATING JE      ",
      "REVERSING JE      ", "REVERSED JE       ", "JOURNAL ENTRY 4   "};
};

// Where the ranges sit in GlRanges::ranges.
enum RangeIndex : int {
  kAssetsLow, kLiabilityCapitalLow, kIncomeLow, kExpensesLow, kExpensesHigh,
  kRetainedEarnings, kCurrentEarnings,
};

GlSetup read_gl_setup(const std::string& record, const records::MoneyForm& money = {});
// A complete "GL" record (blank-filled, key in place).
std::string gl_setup_record(const GlSetup& setup, const records::MoneyForm& money = {});
GlRanges read_gl_ranges(const std::string& record);
std::string gl_ranges_record(const GlRanges& ranges);

// The data path as the file names use it (up to its first blank).
std::string data_path_of(const GlSetup& setup);
// The chart-of-accounts file "GLMST" + generation, and the others.
std::string master_file_name(const GlSetup& setup, const std::string& company);
std::string transaction_file_name(const GlSetup& setup, const std::string& company);
std::string budget_file_name(const GlSetup& setup, const std::string& company);
std::string department_file_name(const GlSetup& setup, const std::string& company);

// The file titles used in messages.
inline constexpr const char* kMasterFileTitle = "G/L MASTER FILE";
inline constexpr const char* kDepartmentFileTitle = "G/L DEPT FILE";
inline constexpr const char* kTransactionFileTitle = "G/L TRANSACTION FILE";
inline constexpr const char* kBudgetFileTitle = "G/L BUDGET FILE";

}  // namespace desk::ledger
