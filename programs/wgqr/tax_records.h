// Reading the tax reports' inputs from their records: an accumulated block
// of employee part 2, the federal and deduction rules of tax records 4 and
// 2, an employee's worksheet and state-report figures, the state code, the
// eighth-month liabilities of the employee file's control block, and the
// work file's keys.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "lib/records/number_fields.h"
#include "programs/wgqr/state_report.h"
#include "programs/wgqr/worksheet.h"

namespace desk::programs::wgqr {

// The block of part 2 with field prefix "qtd_" or "ytd_".
PayBlock read_block(const std::string& part2, const std::string& prefix,
                    const records::MoneyForm& form);

// Tax record 4 (federal) and record 2 (deductions).
FederalRules read_federal_rules(const std::string& federal, const std::string& deductions,
                                const records::MoneyForm& form);

// The worksheet's view of an employee; `year_to_date` copies the year block
// over the quarter block and takes the year's uncollected FICA on tips.
WorksheetEmployee read_worksheet_employee(const std::string& part0, const std::string& part2,
                                          bool year_to_date, const records::MoneyForm& form);

// The state report's view of an employee under the tax code of record
// `tax_record`; nullopt-like `row` -1 when the employee does not carry it.
StateEmployee read_state_employee(const std::string& part0, const std::string& part1,
                                  const std::string& part2, int tax_record, bool year_to_date,
                                  const records::MoneyForm& form);

// A tax-code record; `reported` false for an undefined code or one whose
// flag at 34 is "N".
struct StateCodeRecord {
  StateCode code;
  bool reported = false;
};
StateCodeRecord read_state_code(const std::string& record, const records::MoneyForm& form);

// The 24 eighth-month liabilities of the control block.
std::array<int64_t, 24> read_liabilities(const std::string& control_block,
                                         const records::MoneyForm& form);

// The work file's records for one employee: key = tax-file record number
// right-aligned in 3 characters + department + code, data = department +
// code; one per distinct code the employee carries.
struct WorkRecord {
  std::string key, data;
};
std::vector<WorkRecord> work_records(const std::string& part0);

// Work file size in 128-byte blocks for `employees` employees: room for
// four codes each (a record of 6 characters under a 9-character key) and
// the 25 blocks of the file's own overhead.
int work_file_blocks(int employees);

}  // namespace desk::programs::wgqr
