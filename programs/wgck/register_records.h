// The register's view of an employee's record parts 0 and 1, and the
// tax-code names of the tax file.
#pragma once

#include <string>

#include "lib/records/number_fields.h"
#include "programs/wgck/register_figures.h"

namespace desk::programs::wgck {

// The employee as the register prints it, from part 0 (employee data) and
// part 1 (current period).
RegisterEmployee read_register_employee(const std::string& part0, const std::string& part1,
                                        const records::MoneyForm& form);

}  // namespace desk::programs::wgck
