// Field tables of the general ledger's record layouts and its file names.
#include "lib/records/layouts/gl_layouts.h"

#include "lib/records/layouts/company_layouts.h"

namespace desk::records {

// Every position of the set-up records is covered (reserved areas included),
// so a dump and load gives back the same bytes. The counts are money fields
// holding the count as an amount (150 accounts = 150.00).
const Layout& gl_system_layout() {
  // Built on the first call and handed out by reference from then on, so its address stays good
  // and gl_layouts can list it. The 1 and "GL" match the record_key text at position 1, which
  // tells this record from the others of COMPANY. Positions count from 1 and each field starts
  // where the one before it ends: data_path at 3 with length 30 is followed by reserved_33 at 33.
  // Consolidated company n stands at 187 + 2n, so the 32nd takes 251-252. To place a new field,
  // carve it out of a reserved area and leave the later positions alone.
  static const Layout layout{
      "gl_system", "COMPANY", kCompanyRecordLength, 1, "GL",
      {{"record_key"}},
      {
      {"record_key", 1, 2, Encoding::kText},
      {"data_path", 3, 30, Encoding::kText},
      {"reserved_33", 33, 30, Encoding::kText},
      // Blank = no password; otherwise the password store's marker.
      {"controller_password", 63, 8, Encoding::kText},
      {"operator_password", 71, 8, Encoding::kText},
      {"generation", 79, 3, Encoding::kText},
      {"allow_changes", 82, 1, Encoding::kText},
      {"force_control_reports", 83, 1, Encoding::kText},
      {"account_count", 84, 4, Encoding::kMoney},
      {"journal_entry_count", 88, 4, Encoding::kMoney},
      {"update_from_payroll", 92, 1, Encoding::kText},
      {"update_from_payables", 93, 1, Encoding::kText},
      {"update_from_receivables", 94, 1, Encoding::kText},
      {"force_balance", 95, 1, Encoding::kText},
      {"fiscal_periods", 96, 2, Encoding::kText},
      {"current_period", 98, 2, Encoding::kText},
      {"period_ending_date", 100, 8, Encoding::kDateText},
      {"department_income_statement", 108, 1, Encoding::kText},
      {"print_account_numbers", 109, 1, Encoding::kText},
      {"subsidiary_schedules", 110, 1, Encoding::kText},
      {"budget_account_count", 111, 4, Encoding::kMoney},
      {"update_from_fixed_assets", 115, 1, Encoding::kText},
      {"consolidate_companies", 116, 1, Encoding::kText},
      {"reserved_117", 117, 72, Encoding::kText},
      {"consolidated_company_1", 189, 2, Encoding::kText},
      {"consolidated_company_2", 191, 2, Encoding::kText},
      {"consolidated_company_3", 193, 2, Encoding::kText},
      {"consolidated_company_4", 195, 2, Encoding::kText},
      {"consolidated_company_5", 197, 2, Encoding::kText},
      {"consolidated_company_6", 199, 2, Encoding::kText},
      {"consolidated_company_7", 201, 2, Encoding::kText},
      {"consolidated_company_8", 203, 2, Encoding::kText},
      {"consolidated_company_9", 205, 2, Encoding::kText},
      {"consolidated_company_10", 207, 2, Encoding::kText},
      {"consolidated_company_11", 209, 2, Encoding::kText},
      {"consolidated_company_12", 211, 2, Encoding::kText},
      {"consolidated_company_13", 213, 2, Encoding::kText},
      {"consolidated_company_14", 215, 2, Encoding::kText},
      {"consolidated_company_15", 217, 2, Encoding::kText},
      {"consolidated_company_16", 219, 2, Encoding::kText},
      {"consolidated_company_17", 221, 2, Encoding::kText},
      {"consolidated_company_18", 223, 2, Encoding::kText},
      {"consolidated_company_19", 225, 2, Encoding::kText},
      {"consolidated_company_20", 227, 2, Encoding::kText},
      {"consolidated_company_21", 229, 2, Encoding::kText},
      {"consolidated_company_22", 231, 2, Encoding::kText},
      {"consolidated_company_23", 233, 2, Encoding::kText},
      {"consolidated_company_24", 235, 2, Encoding::kText},
      {"consolidated_company_25", 237, 2, Encoding::kText},
      {"consolidated_company_26", 239, 2, Encoding::kText},
      {"consolidated_company_27", 241, 2, Encoding::kText},
      {"consolidated_company_28", 243, 2, Encoding::kText},
      {"consolidated_company_29", 245, 2, Encoding::kText},
      {"consolidated_company_30", 247, 2, Encoding::kText},
      {"consolidated_company_31", 249, 2, Encoding::kText},
      {"consolidated_company_32", 251, 2, Encoding::kText},
      }};
  return layout;
}

// "G2": the seven account-number ranges (" 100000", a sign blank and six
// digits, as the ledger programs have always stored numbers as text), then
// the nine journal names.
const Layout& gl_system2_layout() {
  // The seven ranges stand 7 apart from position 3, and journal name n stands at 52 + 18 * (n -
  // 1): journal 9 at 196, ending at 213. The reserved area then runs to 252, the same end as the
  // "GL" record, since both share one record length.
  static const Layout layout{
      "gl_system2", "COMPANY", kCompanyRecordLength, 1, "G2",
      {{"record_key"}},
      {
      {"record_key", 1, 2, Encoding::kText},
      {"assets_low", 3, 7, Encoding::kText},
      {"liability_capital_low", 10, 7, Encoding::kText},
      {"income_low", 17, 7, Encoding::kText},
      {"expenses_low", 24, 7, Encoding::kText},
      {"expenses_high", 31, 7, Encoding::kText},
      {"retained_earnings", 38, 7, Encoding::kText},
      {"current_earnings", 45, 7, Encoding::kText},
      {"journal_name_1", 52, 18, Encoding::kText},
      {"journal_name_2", 70, 18, Encoding::kText},
      {"journal_name_3", 88, 18, Encoding::kText},
      {"journal_name_4", 106, 18, Encoding::kText},
      {"journal_name_5", 124, 18, Encoding::kText},
      {"journal_name_6", 142, 18, Encoding::kText},
      {"journal_name_7", 160, 18, Encoding::kText},
      {"journal_name_8", 178, 18, Encoding::kText},
      {"journal_name_9", 196, 18, Encoding::kText},
      {"reserved_214", 214, 39, Encoding::kText},
      }};
  return layout;
}

// The account number is six digits, zero-filled on the left (a five-digit
// company's accounts lead with 0). A department account's last two digits
// are its department; its master is the same number ending in "00".
// Amounts are in cents.
const Layout& gl_account_layout() {
  // Period n stands at 41 + 5 * (n - 1), so period 13 is at 101 and the prior-year amount follows
  // at 106. The reserved area ends at 111 + 44 - 1 = 154, the account record length; a field taken
  // from it must leave that sum unchanged. The selector is 0 and "" because the file holds one
  // kind of record.
  static const Layout layout{
      "gl_account", "GLMST", kGlAccountRecordLength, 0, "",
      {{"account_number"}},
      {
      {"account_number", 1, 6, Encoding::kText},
      {"description", 7, 25, Encoding::kText},
      {"account_type", 32, 1, Encoding::kText},
      // "M" master of department accounts, "D" department account, " " neither.
      {"master_dept", 33, 1, Encoding::kText},
      {"group_end", 34, 6, Encoding::kText},
      {"balance_column", 40, 1, Encoding::kText},
      {"period_1", 41, 5, Encoding::kPacked, 2},
      {"period_2", 46, 5, Encoding::kPacked, 2},
      {"period_3", 51, 5, Encoding::kPacked, 2},
      {"period_4", 56, 5, Encoding::kPacked, 2},
      {"period_5", 61, 5, Encoding::kPacked, 2},
      {"period_6", 66, 5, Encoding::kPacked, 2},
      {"period_7", 71, 5, Encoding::kPacked, 2},
      {"period_8", 76, 5, Encoding::kPacked, 2},
      {"period_9", 81, 5, Encoding::kPacked, 2},
      {"period_10", 86, 5, Encoding::kPacked, 2},
      {"period_11", 91, 5, Encoding::kPacked, 2},
      {"period_12", 96, 5, Encoding::kPacked, 2},
      {"period_13", 101, 5, Encoding::kPacked, 2},
      {"prior_year_to_last_period", 106, 5, Encoding::kPacked, 2},
      {"reserved_111", 111, 44, Encoding::kText},
      }};
  return layout;
}

// Budgets are kept apart from the accounts and joined to them by the same six-digit account
// number. There are twelve amounts against an account's thirteen periods, so period 13 has no
// budget field.
const Layout& gl_budget_layout() {
  // Budget n stands at 7 + 5 * (n - 1), which puts budget 12 at 62-66. The reserved 38 bytes from
  // 67 fill the record to 104.
  static const Layout layout{
      "gl_budget", "GLBGT", kGlBudgetRecordLength, 0, "",
      {{"account_number"}},
      {
      {"account_number", 1, 6, Encoding::kText},
      {"budget_1", 7, 5, Encoding::kPacked, 2},
      {"budget_2", 12, 5, Encoding::kPacked, 2},
      {"budget_3", 17, 5, Encoding::kPacked, 2},
      {"budget_4", 22, 5, Encoding::kPacked, 2},
      {"budget_5", 27, 5, Encoding::kPacked, 2},
      {"budget_6", 32, 5, Encoding::kPacked, 2},
      {"budget_7", 37, 5, Encoding::kPacked, 2},
      {"budget_8", 42, 5, Encoding::kPacked, 2},
      {"budget_9", 47, 5, Encoding::kPacked, 2},
      {"budget_10", 52, 5, Encoding::kPacked, 2},
      {"budget_11", 57, 5, Encoding::kPacked, 2},
      {"budget_12", 62, 5, Encoding::kPacked, 2},
      {"reserved_67", 67, 38, Encoding::kText},
      }};
  return layout;
}

// One posted or pending journal line; source code 1-9 names the journal
// ("G2" journal names).
const Layout& gl_transaction_layout() {
  // The inner braces make one key of three fields, 6 + 1 + 8 = 15 bytes, which is
  // kGlTransactionKeyLength. The three lie side by side from position 1, so the key is also the
  // first 15 bytes of the record. A changed length here must be carried into that constant.
  static const Layout layout{
      "gl_transaction", "GLTRN", kGlTransactionRecordLength, 0, "",
      {{"account_number", "source_code", "reference"}},
      {
      {"account_number", 1, 6, Encoding::kText},
      {"source_code", 7, 1, Encoding::kText},
      {"reference", 8, 8, Encoding::kText},
      {"transaction_date", 16, 2, Encoding::kDate},
      {"description", 18, 25, Encoding::kText},
      {"amount", 43, 5, Encoding::kPacked, 2},
      {"fiscal_period", 48, 2, Encoding::kText},
      {"reserved_50", 50, 65, Encoding::kText},
      }};
  return layout;
}

// The two-digit department number is what a department account carries as its last two digits, so
// account 400012 belongs to department 12.
const Layout& gl_department_layout() {
  static const Layout layout{
      "gl_department", "GLDPT", kGlDepartmentRecordLength, 0, "",
      {{"department_number"}},
      {
      {"department_number", 1, 2, Encoding::kText},
      {"department_name", 3, 24, Encoding::kText},
      {"reserved_27", 27, 6, Encoding::kText},
      }};
  return layout;
}

// Gives the layouts in the order the header declares them. A new ledger layout has to be added
// here as well, or code that walks this list will not see it.
const std::vector<const Layout*>& gl_layouts() {
  // The pointers stay valid because each one refers to a static inside its own function. The first
  // call therefore also builds any of the six layouts not yet built.
  static const std::vector<const Layout*> list = {
      &gl_system_layout(), &gl_system2_layout(), &gl_account_layout(),
      &gl_budget_layout(), &gl_transaction_layout(), &gl_department_layout(),
  };
  return list;
}

// These four build the names used in the field tables above and do not check the number. Period 7
// gives "period_7"; a number outside the header's range gives a name that no layout declares. The
// count starts at 1, not 0.
std::string gl_period_field(int period) { return "period_" + std::to_string(period); }
std::string gl_budget_field(int period) { return "budget_" + std::to_string(period); }
std::string gl_journal_field(int journal) { return "journal_name_" + std::to_string(journal); }
std::string gl_consolidated_field(int n) { return "consolidated_company_" + std::to_string(n); }

const std::vector<std::string_view>& gl_range_fields() {
  // The order is that of the "G2" record: entry i, counted from 0, stands at position 3 + 7 * i,
  // so "expenses_high" (i = 4) is at 31. The views refer to string literals and stay valid for the
  // whole run.
  static const std::vector<std::string_view> fields = {
      "assets_low", "liability_capital_low", "income_low", "expenses_low",
      "expenses_high", "retained_earnings", "current_earnings"};
  return fields;
}

std::string gl_data_path(std::string_view path_field) {
  // When the field has no blank, find gives npos and substr takes the whole text, so a path
  // filling all 30 characters works. A field that starts with a blank gives an empty path. Text
  // after an inner blank is dropped.
  return std::string(path_field.substr(0, path_field.find(' ')));
}

std::string gl_file_name(std::string_view data_path, std::string_view stem,
                         std::string_view company_code) {
  // Nothing is put between path and stem, so the path must bring its own closing separator:
  // "C:\GL\" with "GLBGT" and company "01" gives "C:\GL\GLBGT.D01".
  return std::string(data_path) + std::string(stem) + ".D" + std::string(company_code);
}

// The generation goes between stem and ".D": stem "GLMST", generation "003" and company "01" give
// "GLMST003.D01". All arguments are of one type, so the compiler won't notice generation and
// company being swapped.
std::string gl_file_name(std::string_view data_path, std::string_view stem,
                         std::string_view generation, std::string_view company_code) {
  return std::string(data_path) + std::string(stem) + std::string(generation) + ".D" +
         std::string(company_code);
}

const std::vector<std::string_view>& gl_worksheet_items() {
  // The names are those of "GL" record fields, so each item can be looked up in gl_system_layout.
  // The order is that of the text file, not of the record, where journal_entry_count (88) comes
  // before budget_account_count (111).
  static const std::vector<std::string_view> items = {
      "data_path", "account_count", "budget_account_count", "journal_entry_count"};
  return items;
}

}  // namespace desk::records
