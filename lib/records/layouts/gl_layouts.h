// Record layouts of the general ledger: the "GL" and "G2" set-up records of
// the company file, the chart of accounts, budget, transaction and
// department files, with the ledger's file names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lib/records/layout.h"

namespace desk::records {

// Record lengths. The account, budget and transaction lengths are fixed
// (LDIN's size arithmetic uses them); the department record's is ours.
inline constexpr int kGlAccountRecordLength = 154;
inline constexpr int kGlBudgetRecordLength = 104;
inline constexpr int kGlTransactionRecordLength = 114;
inline constexpr int kGlDepartmentRecordLength = 32;

// Key lengths.
inline constexpr int kGlAccountKeyLength = 6;
inline constexpr int kGlDepartmentKeyLength = 2;
inline constexpr int kGlTransactionKeyLength = 15;

// Counts of the repeated fields.
inline constexpr int kGlFiscalPeriods = 13;      // period_1 .. period_13 of an account
inline constexpr int kGlBudgetPeriods = 12;      // budget_1 .. budget_12
inline constexpr int kGlJournals = 9;            // journal_name_1 .. journal_name_9
inline constexpr int kGlConsolidatedCompanies = 32;
inline constexpr int kGlRanges = 7;              // the account-number ranges of "G2"
inline constexpr int kGlJournalNameLength = 18;
inline constexpr int kGlRangeLength = 7;         // " 100000": a sign blank and six digits

const Layout& gl_system_layout();       // "GL" record of COMPANY.D
const Layout& gl_system2_layout();      // "G2" record of COMPANY.D
const Layout& gl_account_layout();      // GLMST + generation: the chart of accounts
const Layout& gl_budget_layout();       // GLBGT.D
const Layout& gl_transaction_layout();  // GLTRN + generation
const Layout& gl_department_layout();   // GLDPT.D

// Every layout above, for the list of all layouts.
const std::vector<const Layout*>& gl_layouts();

// Names of the repeated fields: "period_7", "budget_12", "journal_name_3",
// "consolidated_company_32", and the G2 range fields in their order.
std::string gl_period_field(int period);          // 1..13
std::string gl_budget_field(int period);          // 1..12
std::string gl_journal_field(int journal);        // 1..9
std::string gl_consolidated_field(int n);         // 1..32
const std::vector<std::string_view>& gl_range_fields();  // assets_low .. current_earnings

// File names: data path + stem [+ generation] + ".D" + company.
//   GLMST + generation   chart of accounts
//   GLTRN + generation   transactions
//   GLBGT, GLDPT          budgets, departments
// The data path is the "GL" record's path field up to its first blank.
std::string gl_data_path(std::string_view path_field);
std::string gl_file_name(std::string_view data_path, std::string_view stem,
                         std::string_view company_code);
std::string gl_file_name(std::string_view data_path, std::string_view stem,
                         std::string_view generation, std::string_view company_code);

// The worksheet program's sizing file, a text file of four items (data
// path, number of accounts, number of budget accounts, number of journal
// entries), read from the current directory: "GLTXT.D" + company.
inline constexpr std::string_view kGlWorksheetStem = "GLTXT.D";
const std::vector<std::string_view>& gl_worksheet_items();

}  // namespace desk::records
