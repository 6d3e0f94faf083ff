// The demo company's payroll: system records, tax file, employees with
// their period, quarter and year figures, and the period's transactions.
#pragma once

#include "tools/demo/demo_context.h"

namespace desk::demo {

// The payroll demo figures are those of a year paid through 06/30/86: the
// quarter blocks hold the checks of April-June 1986, the year blocks every
// check of 1986, the current period the last check of each employee.
inline constexpr int kDemoPayrollYear = 86;

// Adds the "PR" and "P2" records (departments used, generation "000", tips
// not disbursed), marks payroll installed, and creates PRTAX.D (deductions,
// code list, federal record, 7 tax codes), PREMP000.D (16 employees in
// departments 01-03, their header with the count and the quarter's
// eighth-month liabilities) and PRTRN.D (the period's transaction of every
// employee paid in it).
void pr_demo(DemoContext& demo);

}  // namespace desk::demo
