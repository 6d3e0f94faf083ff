// The payroll programs' declarations of the employee and tax files.
#include "lib/payroll/payroll_files.h"

#include "lib/records/layouts/pr_layouts.h"

namespace desk::payroll {

chain::FileSpec employee_file_spec() {
  return {.stem = "PREMP", .naming = chain::Naming::kGeneration,
          .title = "EMPLOYEE FILE GEN#-{GEN} FOR COMPANY {CO}", .layout = &records::employee_layout()};
}

chain::FileSpec tax_file_spec() {
  return {.stem = "PRTAX", .naming = chain::Naming::kModule, .title = "TAX FILE FOR COMPANY {CO}",
          .access = chain::Access::kDirect, .record_length = records::kPrTaxRecordLength};
}

}  // namespace desk::payroll
