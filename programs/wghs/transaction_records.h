// The transaction list's view of a transaction (parts "0" and "1" of the
// transaction file) and of its employee (part 0 of the employee file).
#pragma once

#include <string>

#include "lib/records/number_fields.h"
#include "programs/wghs/transaction_list.h"

namespace desk::programs::wghs {

// `employee` is the employee's part 0 (name, social security number, pay
// type); `part0` and `part1` the transaction's two records.
Transaction read_transaction(const std::string& employee, const std::string& part0,
                             const std::string& part1, const records::MoneyForm& form);

// The tax-code record number of each of the employee's four rows (0 = none).
std::array<int, 4> employee_tax_codes(const std::string& employee);

}  // namespace desk::programs::wghs
