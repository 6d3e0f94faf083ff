// Payroll layouts: the positions every payroll program relies on, the
// employee parts tiled without gaps, the position table handed to employee
// maintenance, and the alternate key.
#include <gtest/gtest.h>

#include "lib/records/layouts/pr_layouts.h"

namespace desk::records {
namespace {

// Positions and lengths fixed for every payroll program.
TEST(PrLayouts, FixedPositions) {
  struct Case {
    const Layout& layout;
    const char* field;
    int position, length;
  };
  // Positions count from 1. Repeated groups are written as start + stride x (row - 1) + offset
  // within the row, so the arithmetic shows the row. Commission 10 is 112 + 12 x 9 + 8 = 228, and
  // its four characters end at 231, right before prior_year_draw_applied at 232. For deduction 6
  // the flags sit five rows of eight after 178, at 218, and the second group of four follows at
  // 222.
  const Case cases[] = {
      {pr_system_layout(), "data_path", 3, 30},
      {pr_system_layout(), "generation", 79, 3},
      {pr_system_layout(), "maintenance_flag", 82, 1},
      {pr_system_layout(), "department_flag", 96, 1},
      {pr_system_layout(), "misc_income_2_name", 98, 8},
      {pr_system_layout(), "misc_income_4_name", 114, 8},
      {pr_system_layout(), "misc_income_1_disbursed", 122, 1},
      {pr_system_layout(), "misc_income_4_disbursed", 125, 1},
      {employee_header_layout(), "employee_count", 1, 2},
      {employee_header_layout(), "liability_1", 12, 4},           // 12 + 4 x 0
      {employee_header_layout(), "liability_24", 12 + 4 * 23, 4},  // month 2, period 7
      {employee_layout(), "name", 8, 24},
      {employee_layout(), "social_security_number", 110, 11},
      {employee_layout(), "activity_status", 153, 1},
      {employee_layout(), "hire_date", 154, 2},
      {employee_layout(), "termination_date", 156, 2},
      {employee_layout(), "last_review_date", 158, 2},
      {employee_layout(), "state_report_exclusion", 172, 1},
      {employee_layout(), "pay_type", 176, 1},
      {employee_layout(), "federal_filing_status", 187, 1},
      {employee_layout(), "processing_status", 194, 1},
      {employee_layout(), "warning_code", 195, 1},
      {employee_layout(), "tax_code_1", 196, 1},
      {employee_layout(), "tax_code_4", 238, 1},
      {employee_layout(), "tax_fixed_4", 248, 4},  // the last money field of row 4
      {employee_period_layout(), "regular_earnings", 8, 4},
      {employee_period_layout(), "tips", 24, 4},
      {employee_period_layout(), "eic_payment", 40, 4},
      {employee_period_layout(), "fica", 44, 4},
      {employee_period_layout(), "federal_withholding", 48, 4},
      {employee_period_layout(), "tax_4_withholding", 64, 4},
      {employee_period_layout(), "deduction_6", 88, 4},
      {employee_period_layout(), "overtime_2_hours", 100, 4},
      {employee_period_layout(), "net_pay", 110, 4},
      {employee_period_layout(), "deductions_not_covered", 118, 4},
      {employee_period_layout(), "earnings_allocated", 122, 4},
      {employee_period_layout(), "check_number", 160, 4},
      {employee_period_layout(), "deduction_1_withholding_flags", 178, 4},
      {employee_period_layout(), "deduction_6_unemployment_flags", 178 + 40 + 4, 4},
      {employee_totals_layout(), "qtd_regular_earnings", 8, 4},
      {employee_totals_layout(), "qtd_deduction_6", 8 + 80, 4},
      {employee_totals_layout(), "qtd_weeks_worked", 8 + 96, 2},
      {employee_totals_layout(), "ytd_regular_earnings", 106, 4},
      {employee_totals_layout(), "ytd_weeks_worked", 106 + 96, 2},
      {employee_totals_layout(), "qtd_uncollected_fica_tips", 208, 4},
      {employee_totals_layout(), "ytd_uncollected_fica_tips", 212, 4},
      {pr_transaction_layout(), "overtime_2_hours", 100, 4},
      {pr_transaction_layout(), "sick_hours_taken", 104, 2},
      {pr_transaction_layout(), "vacation_hours_taken", 106, 2},
      {pr_transaction_layout(), "allocated_deductions", 108, 4},
      {pr_transaction_layout(), "sales_base_1", 112, 4},
      {pr_transaction_layout(), "commission_10", 112 + 12 * 9 + 8, 4},
      {pr_transaction_layout(), "prior_year_draw_applied", 232, 4},
      {pr_transaction_rows_layout(), "shift_code_1", 8, 1},
      {pr_transaction_rows_layout(), "differential_1", 9, 4},
      {pr_transaction_rows_layout(), "base_rate_1", 13, 4},
      {pr_transaction_rows_layout(), "earnings_type_1", 17, 1},
      {pr_transaction_rows_layout(), "compensation_rate_1", 18, 4},
      {pr_transaction_rows_layout(), "hours_1", 22, 4},
      {pr_transaction_rows_layout(), "earnings_10", 8 + 22 * 9 + 18, 4},
      {pr_tax_deductions_layout(), "deduction_1_name", 1, 8},
      {pr_tax_deductions_layout(), "deduction_6_name", 86, 8},
      {pr_tax_deductions_layout(), "deduction_1_fica_flag", 104, 1},
      {pr_tax_deductions_layout(), "deduction_6_withholding_flag", 125, 1},
      {pr_tax_federal_layout(), "employer_id", 2, 12},
      {pr_tax_federal_layout(), "misc_1_withholding_flag", 14, 1},
      {pr_tax_federal_layout(), "misc_1_fica_flag", 18, 1},
      {pr_tax_federal_layout(), "misc_4_state_flag", 25, 1},
      {pr_tax_federal_layout(), "employer_fica_rate", 30, 4},
      {pr_tax_federal_layout(), "tip_makeup_hourly_wage", 42, 4},
      {pr_tax_federal_layout(), "employee_fica_rate", 95, 4},
      {pr_tax_federal_layout(), "fica_wage_base", 136, 4},
      {pr_tax_code_layout(), "name", 2, 10},
      {pr_tax_code_layout(), "state_id", 12, 15},
      {pr_tax_code_layout(), "state_report_flag", 34, 1},
      {pr_tax_code_layout(), "state_rate", 50, 4},
      {pr_tax_code_layout(), "state_wage_base", 54, 4},
      {pr_tax_code_layout(), "filing_status_count", 58, 1},
      {pr_tax_code_layout(), "filing_status_letters", 59, 10},
  };
  for (const Case& c : cases) {
    // The trace names layout and field, because the checks below would otherwise report only two
    // differing numbers. They are EXPECTs, so one run lists every row that has moved.
    SCOPED_TRACE(std::string(c.layout.name) + "." + c.field);
    const FieldDef& f = c.layout.field(c.field);
    EXPECT_EQ(f.position, c.position);
    EXPECT_EQ(f.length, c.length);
  }
}

// Every position of each employee part and of the files belongs to exactly
// one field, so a dump and load gives the record back whole.
TEST(PrLayouts, RecordsAreTiledWithoutGapsOrOverlaps) {
  // The walk relies on each layout listing its fields in rising position order; a field listed out
  // of order fails here even if the positions themselves would tile.
  for (const Layout* l : pr_layouts()) {
    SCOPED_TRACE(std::string(l->name));
    // This holds the first position no field has covered yet. A field that starts above it leaves
    // a gap, and one that starts below it overlaps its predecessor.
    int next = 1;
    for (const FieldDef& f : l->fields) {
      EXPECT_EQ(f.position, next) << f.name;
      // Going on from the field's own position, not from the expected one, keeps a single
      // misplaced field from making every later field fail as well.
      next = f.position + f.length;
    }
    // The last field must end exactly at the record length. Without this check, a layout that
    // stops short or runs past the record would still pass the loop.
    EXPECT_EQ(next, l->record_length + 1);
  }
}

// The position table: 57, 59 and 67 boundaries from 1 to 252, rising, and
// the field numbers employee maintenance works with land on their fields.
TEST(PrLayouts, PositionTableMatchesTheLayouts) {
  // Indexed by part number. Each table has one entry more than it has fields, because the last
  // entry only closes the last field: 57 boundaries delimit fields 0 to 55.
  const size_t sizes[] = {57, 59, 67};
  for (int part = 0; part < kEmployeeParts; ++part) {
    SCOPED_TRACE(part);
    std::vector<int> b = employee_boundaries(part);
    // This has to stop the test, since front() and back() on an empty vector are undefined.
    ASSERT_EQ(b.size(), sizes[part]);
    EXPECT_EQ(b.front(), 1);
    // The closing entry is one past the record's end. For part 0 the last field, 55, starts at 248
    // and is 4 long, so the closing entry is 252 and the record length 251.
    EXPECT_EQ(b.back(), kEmployeeRecordLength + 1);
    // Strictly rising means that no table field has length zero.
    for (size_t j = 1; j < b.size(); ++j) EXPECT_LT(b[j - 1], b[j]) << j;
  }
  // The field number is a zero-based index into the boundary table, so number 1 is the second
  // field of the record; the name is looked up in the layout of the same part.
  struct Case {
    int part, field;
    const char* name;
    int length;  // of the table field
  };
  // A table field may span several layout fields. The flags of deduction 1 are one table field of
  // 8 characters here, while the layout has a field of 4 under that name at position 178, with the
  // second group of four behind it.
  const Case cases[] = {
      {0, 1, "name", 24},
      {0, 6, "social_security_number", 11},
      {0, 9, "activity_status", 1},
      {0, 10, "hire_date", 2},
      {0, 11, "termination_date", 2},
      {0, 22, "pay_period", 1},
      {0, 23, "pay_type", 1},
      {0, 25, "standard_hours", 2},  // hundredths
      {0, 27, "federal_filing_status", 1},
      {0, 30, "processing_status", 1},
      {0, 31, "warning_code", 1},
      {0, 32, "tax_code_1", 1},
      {0, 35, "tax_percent_1", 2},
      {0, 38, "tax_code_2", 1},
      {0, 50, "tax_code_4", 1},
      {0, 55, "tax_fixed_4", 4},
      {1, 1, "regular_earnings", 4},
      {1, 24, "overtime_2_hours", 4},
      {1, 25, "weeks_worked", 2},
      {1, 29, "uncollected_fica_tips", 4},
      {1, 38, "deduction_1_amount", 2},
      {1, 43, "deduction_6_amount", 2},
      {1, 44, "deduction_1_withholding_flags", 8},  // both groups of four
      {1, 49, "deduction_6_withholding_flags", 8},
      {1, 52, "reimbursements", 4},
      {1, 56, "auto_pay", 1},
      {1, 57, "direct_deposit", 1},
      {2, 1, "qtd_regular_earnings", 4},
      {2, 25, "qtd_weeks_worked", 2},
      {2, 26, "ytd_regular_earnings", 4},
      {2, 30, "ytd_tips", 4},
      {2, 34, "ytd_eic_payment", 4},
      {2, 46, "ytd_deduction_6", 4},
      {2, 50, "ytd_weeks_worked", 2},
      {2, 52, "qtd_uncollected_fica_tips", 4},
      {2, 53, "ytd_uncollected_fica_tips", 4},
      {2, 54, "net_amount", 4},
      {2, 58, "sick_hours_available", 2},
      {2, 61, "vacation_hours_available", 2},
      {2, 63, "qtd_reimbursements", 4},
      {2, 64, "ytd_reimbursements", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.part) + "/" + std::to_string(c.field) + " " + c.name);
    std::vector<int> b = employee_boundaries(c.part);
    // Only the start is compared with the layout. The length comes from the distance to the next
    // boundary, as the layout's own length is shorter where the table joins two fields.
    EXPECT_EQ(b[static_cast<size_t>(c.field)], employee_part_layout(c.part).field(c.name).position);
    // The + 1 stays in range even for a part's last field because of the closing entry: for part
    // 0, field 55, it reads entry 56, and 252 - 248 gives 4.
    EXPECT_EQ(b[static_cast<size_t>(c.field) + 1] - b[static_cast<size_t>(c.field)], c.length);
  }
}

// The alternate key: department, code, pay period, pay type, processing
// status, field 31, the four tax-code characters, activity status.
TEST(PrLayouts, AlternateKeyIsBuiltFromItsIngredients) {
  // The two keys draw on different fields of one record: key 1 is department, code and part (2 + 4
  // + 1 = 7 characters), while key 2 leaves the part out and adds the status fields.
  const Layout& l = employee_layout();
  EXPECT_EQ(l.key_length(1), kEmployeeKeyLength);
  EXPECT_EQ(l.key_length(2), kEmployeeAlternateKeyLength);
  std::string r = new_record(l);
  set_text(r, l, "department", "02");
  set_text(r, l, "employee_code", "K010");
  set_text(r, l, "part", "0");
  set_text(r, l, "pay_period", "W");
  set_text(r, l, "pay_type", "S");
  set_text(r, l, "processing_status", "4");
  set_text(r, l, "warning_code", " ");
  // Tax codes are set as byte values, not text, and go into the key unchanged: 5 appears as \x05
  // and 76 as the letter L. Codes 2 and 4 are left as new_record made them, and the expected key
  // has zero bytes in their places.
  set_byte(r, l, "tax_code_1", 5);
  set_byte(r, l, "tax_code_3", 76);
  set_text(r, l, "activity_status", "A");
  EXPECT_EQ(build_key(l, r, 1), "02K0100");
  // The explicit length 15 is needed because the literal contains zero bytes; without it the
  // string would end after \x05, at 11 characters, and the last four would go unchecked.
  EXPECT_EQ(build_key(l, r, 2), std::string("02K010WS4 \x05\0L\0A", 15));
}

TEST(PrLayouts, FileNamesAndTitles) {
  // The path comes from a fixed-length, blank-filled field, so trailing blanks must go before a
  // file name is joined to it; a field of nothing but blanks becomes an empty path.
  EXPECT_EQ(pr_data_path("B:\\PAY      "), "B:\\PAY");
  EXPECT_EQ(pr_data_path("   "), "");
  // The employee file carries its generation in the name itself, so each generation is a separate
  // file. The transaction file's name takes no generation, and only its title shows one.
  EXPECT_EQ(employee_file_name("", "000", "01"), "PREMP000.D01");
  EXPECT_EQ(employee_file_title("000", "01"), "EMPLOYEE FILE GEN#-000 FOR COMPANY 01");
  // The path is put in front just as given, with the backslash it already ends in.
  EXPECT_EQ(pr_transaction_file_name("C:\\P\\", "01"), "C:\\P\\PRTRN.D01");
  EXPECT_EQ(pr_transaction_file_title("000", "01"), "TRANSACTION FILE GEN#-000 FOR COMPANY 01");
  EXPECT_EQ(pr_tax_file_name("", "01"), "PRTAX.D01");
  EXPECT_EQ(pr_tax_file_title("01"), "TAX FILE FOR COMPANY 01");
}

}  // namespace
}  // namespace desk::records
