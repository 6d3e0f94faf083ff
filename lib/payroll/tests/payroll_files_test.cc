// The shared payroll file declarations: the employee file of the current
// generation keyed by its layout, the tax file by record number, and the
// titles their open messages show.
#include "lib/payroll/payroll_files.h"

#include <gtest/gtest.h>

#include "lib/records/layouts/pr_layouts.h"

namespace desk::payroll {
namespace {

TEST(PayrollFiles, EmployeeAndTaxFileDeclarations) {
  const chain::FileSpec employees = employee_file_spec();
  EXPECT_EQ(employees.stem, "PREMP");
  EXPECT_EQ(employees.naming, chain::Naming::kGeneration);
  EXPECT_EQ(employees.access, chain::Access::kKeyed);
  EXPECT_EQ(employees.layout, &records::employee_layout());
  EXPECT_EQ(employees.title, "EMPLOYEE FILE GEN#-{GEN} FOR COMPANY {CO}");

  const chain::FileSpec taxes = tax_file_spec();
  EXPECT_EQ(taxes.stem, "PRTAX");
  EXPECT_EQ(taxes.naming, chain::Naming::kModule);
  EXPECT_EQ(taxes.access, chain::Access::kDirect);
  EXPECT_EQ(taxes.record_length, records::kPrTaxRecordLength);
  EXPECT_EQ(taxes.title, "TAX FILE FOR COMPANY {CO}");
  for (const chain::FileSpec* s : {&employees, &taxes}) {
    EXPECT_FALSE(s->must_hold_records) << s->stem;
    EXPECT_FALSE(s->optional) << s->stem;
  }
}

}  // namespace
}  // namespace desk::payroll
