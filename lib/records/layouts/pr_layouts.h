// Record layouts of the payroll files: the payroll system records "PR" and
// "P2", the employee file PREMP (control block, record parts 0, 1 and 2),
// the transaction file PRTRN.D (parts "0" and "1") and the tax file PRTAX.D
// (direct records: deductions, tax-code list, federal, tax codes).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lib/records/layout.h"

namespace desk::records {

inline constexpr int kEmployeeRecordLength = 251;     // each record part
inline constexpr int kEmployeeKeyLength = 7;          // department + code + part digit
inline constexpr int kEmployeeAlternateKeyLength = 15;
inline constexpr int kEmployeeHeaderLength = 128;     // the control block (record 2)
inline constexpr int kPrTransactionRecordLength = 251;
inline constexpr int kPrTaxRecordLength = 192;

// Tax file record numbers.
inline constexpr int kTaxDeductionsRecord = 2;
inline constexpr int kTaxCodeListRecord = 3;
inline constexpr int kTaxFederalRecord = 4;
inline constexpr int kFirstListTaxRecord = 5;      // the j-th code of the list: record j + 4
inline constexpr int kLastListTaxRecord = 64;
inline constexpr int kFirstNumberedTaxRecord = 65; // numbered codes 1..96: record code + 64
inline constexpr int kLastNumberedTaxRecord = 160;
inline constexpr int kListTaxCodes = kLastListTaxRecord - kFirstListTaxRecord + 1;  // 60
inline constexpr int kNumberedTaxCodes = kLastNumberedTaxRecord - kLastListTaxRecord;  // 96

inline constexpr int kDeductions = 6;
inline constexpr int kMiscIncomes = 4;
inline constexpr int kTaxCodeRows = 4;
inline constexpr int kLiabilityPeriods = 24;  // 3 months x 8 eighth-month periods
inline constexpr int kEarningsRows = 10;      // transaction part "1"
inline constexpr int kCommissionRows = 10;    // transaction part "0"

// Company file.
const Layout& pr_system_layout();    // "PR": data path, generation, flags, income names
const Layout& pr_system_2_layout();  // "P2": the second payroll system record

// Employee file PREMP + generation.
const Layout& employee_header_layout();  // control block: count, liabilities
const Layout& employee_layout();         // part "0": employee data (index 2 = alternate key)
const Layout& employee_period_layout();  // part "1": current period
const Layout& employee_totals_layout();  // part "2": quarter and year to date

// Transaction file PRTRN.D.
const Layout& pr_transaction_layout();       // part "0": period figures, commission rows
const Layout& pr_transaction_rows_layout();  // part "1": earnings rows

// Tax file PRTAX.D.
const Layout& pr_tax_deductions_layout();  // record 2
const Layout& pr_tax_code_list_layout();   // record 3
const Layout& pr_tax_federal_layout();     // record 4
const Layout& pr_tax_code_layout();        // records 5-160

const std::vector<const Layout*>& pr_layouts();

// --- Names of repeated fields (n, row and period numbers from 1) ---
// Employee part 0 tax-code row r (1..4): "tax_code_<r>" (the code character,
// kByte: its code is the tax-file record number, 0 = none),
// "tax_filing_status_<r>", "tax_exemptions_<r>", "tax_percent_<r>"
// (hundredths), "tax_additional_<r>", "tax_fixed_<r>".
std::string tax_row_field(std::string_view stem, int row);
// The period figures shared by employee part 1, the two blocks of part 2
// and transaction part 0, in their order at offsets 0, 4, ... 92 of the
// block: regular_earnings, overtime_1_earnings, overtime_2_earnings,
// commissions, tips (income 1), misc_income_2..4, eic_payment, fica,
// federal_withholding, tax_1..4_withholding, deduction_1..6, regular_hours,
// overtime_1_hours, overtime_2_hours; then weeks_worked (kInteger,
// hundredths) at offset 96. In part 2 the names carry "qtd_" or "ytd_".
inline constexpr int kPeriodFigures = 24;
const std::vector<std::string>& period_figure_names();
// Employee part 1: the standing deduction amount of deduction n
// ("deduction_<n>_amount", hundredths in a 2-byte whole number) and its
// flags, four withholding then four unemployment, one per tax-code row
// ("deduction_<n>_withholding_flags", "deduction_<n>_unemployment_flags").
std::string deduction_field(int n, std::string_view what);
// Header: federal liability of eighth-month period `period` (0..7) of month
// `month` (0..2) of the quarter: "liability_<8 x month + period + 1>".
std::string liability_field(int month, int period);
// Transaction rows: "<stem>_<row>" with row 1..10, e.g. "sales_base_1",
// "earnings_10" (stems in the layouts).
std::string row_field(std::string_view stem, int row);
// Tax record 2: "deduction_<n>_name", "_fica_flag", "_withholding_flag",
// "_kind"; "P" in kind = percentage deduction.
std::string tax_deduction_field(int n, std::string_view what);
// Federal record: "misc_<n>_withholding_flag", "misc_<n>_fica_flag",
// "misc_<n>_state_flag" (n = 1..4, income 1 = tips).
std::string federal_misc_flag(int n, std::string_view what);
// "PR" record: "misc_income_<n>_name" (n = 2..4), "misc_income_<n>_disbursed"
// (n = 1..4).
std::string pr_misc_field(int n, std::string_view what);

// --- The position table handed to the employee maintenance program ---
// Field j (0-based) of record part k starts at the layout field named at
// index j of employee_table_fields(k) and ends where field j + 1 begins
// (the last one at the record's end). Part 0 has 56 fields, part 1 58,
// part 2 66; boundaries() gives the 57, 59 or 67 numbers B(k, 0..n), the
// last being kEmployeeRecordLength + 1.
inline constexpr int kEmployeeParts = 3;
const std::vector<std::string_view>& employee_table_fields(int part);
std::vector<int> employee_boundaries(int part);
const Layout& employee_part_layout(int part);

// File names (data path from the "PR" record up to its first blank):
//   data path + "PREMP" + generation + ".D" + company
//   data path + "PRTRN.D" + company, data path + "PRTAX.D" + company
std::string pr_data_path(std::string_view path_field);
std::string employee_file_name(std::string_view data_path, std::string_view generation,
                               std::string_view company);
std::string employee_file_title(std::string_view generation, std::string_view company);
std::string pr_transaction_file_name(std::string_view data_path, std::string_view company);
std::string pr_transaction_file_title(std::string_view generation, std::string_view company);
std::string pr_tax_file_name(std::string_view data_path, std::string_view company);
std::string pr_tax_file_title(std::string_view company);

}  // namespace desk::records
