// The pay figures read alike from a transaction (part 0), an employee's
// period (part 1) and the year block of the totals (part 2, "ytd_").
#include "lib/payroll/pay_figures.h"

#include <gtest/gtest.h>

#include "lib/records/layouts/pr_layouts.h"

namespace desk::payroll {
namespace {

// A record of `layout` holding distinct figures 1.01, 2.02, ... in the pay
// fields after `prefix`, in the order of period_figure_names().
std::string record_with_figures(const records::Layout& layout, const std::string& prefix) {
  std::string r(static_cast<size_t>(layout.record_length), ' ');
  int64_t cents = 101;
  for (const std::string& name : records::period_figure_names()) {
    records::set_money_cents(r, layout.field(prefix + name), cents);
    cents += 101;
  }
  return r;
}

TEST(PayFigures, EveryFigureFromItsFieldInEachRecordPart) {
  struct Case {
    const records::Layout* layout;
    const char* prefix;
  } cases[] = {
      {&records::pr_transaction_layout(), ""},
      {&records::employee_period_layout(), ""},
      {&records::employee_totals_layout(), "ytd_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout->name);
    const PayFigures p = read_pay_figures(record_with_figures(*c.layout, c.prefix), *c.layout, {}, c.prefix);
    EXPECT_EQ(p.regular, 101);
    EXPECT_EQ(p.overtime_1, 202);
    EXPECT_EQ(p.overtime_2, 303);
    EXPECT_EQ(p.commissions, 404);
    EXPECT_EQ(p.misc_income, (std::array<int64_t, 4>{505, 606, 707, 808}));  // tips first
    EXPECT_EQ(p.eic, 909);
    EXPECT_EQ(p.fica, 1010);
    EXPECT_EQ(p.federal, 1111);
    EXPECT_EQ(p.tax_withheld, (std::array<int64_t, 4>{1212, 1313, 1414, 1515}));
    EXPECT_EQ(p.deductions, (std::array<int64_t, 6>{1616, 1717, 1818, 1919, 2020, 2121}));
    EXPECT_EQ(p.hours, (std::array<int64_t, 3>{2222, 2323, 2424}));
  }
}

}  // namespace
}  // namespace desk::payroll
