// The tax reports' inputs read from their records by field name.
#include "programs/wgqr/tax_records.h"

#include "lib/format/text.h"
#include "lib/payroll/pay_figures.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/pr_layouts.h"

namespace desk::programs::wgqr {

namespace rl = desk::records;

namespace {

// Fields are read by position, so a short or empty record is filled with blanks first and its
// missing fields read as blank.
std::string padded(const std::string& s, int n) { return format::pad_right(s, static_cast<size_t>(n)); }
// Looks at the first character only, and an empty field matches nothing. A blank flag therefore
// acts as neither "Y" nor "N", and the caller's choice of letter decides the default.
bool flag_is(const std::string& rec, const rl::Layout& l, const std::string& field, char c) {
  const std::string t = rl::get_text(rec, l, field);
  return !t.empty() && t[0] == c;
}

}  // namespace

// The prefix is joined to each field name, so "qtd_" reads qtd_weeks_worked and "ytd_" reads
// ytd_weeks_worked from the same record.
PayBlock read_block(const std::string& part2_in, const std::string& prefix, const rl::MoneyForm& form) {
  const rl::Layout& l = rl::employee_totals_layout();
  const std::string part2 = padded(part2_in, rl::kEmployeeRecordLength);
  PayBlock b;
  // Assigns only the pay-figures base of the block; the weeks are not part of it and are read
  // separately below.
  static_cast<payroll::PayFigures&>(b) = payroll::read_pay_figures(part2, l, form, prefix);
  b.weeks_hundredths = rl::get_int(part2, l, prefix + "weeks_worked");
  return b;
}

FederalRules read_federal_rules(const std::string& federal_in, const std::string& deductions_in,
                                const rl::MoneyForm& form) {
  const rl::Layout& f = rl::pr_tax_federal_layout();
  const rl::Layout& d = rl::pr_tax_deductions_layout();
  const std::string federal = padded(federal_in, rl::kPrTaxRecordLength);
  const std::string deductions = padded(deductions_in, rl::kPrTaxRecordLength);
  FederalRules r;
  // Field names count from 1 and the arrays from 0. With a blank flag an income stays out of
  // withholding and FICA wages but is counted in state wages, since only "N" excludes it there.
  for (int n = 1; n <= 4; ++n) {
    r.misc_withholding[n - 1] = flag_is(federal, f, rl::federal_misc_flag(n, "withholding"), 'Y');
    r.misc_fica[n - 1] = flag_is(federal, f, rl::federal_misc_flag(n, "fica"), 'Y');
    r.misc_not_state[n - 1] = flag_is(federal, f, rl::federal_misc_flag(n, "state"), 'N');
  }
  // With blank flags a deduction leaves FICA wages alone but reduces withholding wages.
  for (int n = 1; n <= 6; ++n) {
    r.deduction_reduces_fica[n - 1] = flag_is(deductions, d, rl::tax_deduction_field(n, "fica_flag"), 'N');
    r.deduction_keeps_withholding[n - 1] =
        flag_is(deductions, d, rl::tax_deduction_field(n, "withholding_flag"), 'Y');
  }
  // Rates are percentages stored as amounts: 7.15 % is held as 715
  // hundredths, which is the rate in hundredths of a percent.
  r.employer_rate = rl::get_money_cents(federal, f.field("employer_fica_rate"), form);
  r.employee_rate = rl::get_money_cents(federal, f.field("employee_fica_rate"), form);
  r.wage_base = rl::get_money_cents(federal, f.field("fica_wage_base"), form);
  r.tip_hourly_wage = rl::get_money_cents(federal, f.field("tip_makeup_hourly_wage"), form);
  return r;
}

WorksheetEmployee read_worksheet_employee(const std::string& part0_in, const std::string& part2_in,
                                          bool year_to_date, const rl::MoneyForm& form) {
  const rl::Layout& p0 = rl::employee_layout();
  const rl::Layout& p2 = rl::employee_totals_layout();
  const std::string part0 = padded(part0_in, rl::kEmployeeRecordLength);
  const std::string part2 = padded(part2_in, rl::kEmployeeRecordLength);
  WorksheetEmployee e;
  e.year = read_block(part2, "ytd_", form);
  // The year must be read first, because it may be copied here. With both blocks equal, the wage
  // base rule becomes the smaller of base and year: base 7,000.00 and year 8,000.00 give 7,000.00.
  e.quarter = year_to_date ? e.year : read_block(part2, "qtd_", form);
  // Only the first character counts. Taking [0] of an empty string gives a zero character, which
  // matches none of the special statuses.
  e.federal_status = rl::get_text(part0, p0, "federal_filing_status")[0];
  e.activity = rl::get_text(part0, p0, "activity_status")[0];
  e.termination_day = rl::get_date(part0, p0, "termination_date");
  // Has to follow the same choice of period as the quarter block above, or the tips FICA would
  // cover a different span than the wages.
  e.uncollected_tips_fica = rl::get_money_cents(
      part2, p2.field(year_to_date ? "ytd_uncollected_fica_tips" : "qtd_uncollected_fica_tips"), form);
  return e;
}

// tax_record should not be 0: a row holding 0 carries no code, and searching for 0 would match
// such a row.
StateEmployee read_state_employee(const std::string& part0_in, const std::string& part1_in,
                                  const std::string& part2_in, int tax_record, bool year_to_date,
                                  const rl::MoneyForm& form) {
  const rl::Layout& p0 = rl::employee_layout();
  const rl::Layout& p1 = rl::employee_period_layout();
  const std::string part0 = padded(part0_in, rl::kEmployeeRecordLength);
  const std::string part1 = padded(part1_in, rl::kEmployeeRecordLength);
  const std::string part2 = padded(part2_in, rl::kEmployeeRecordLength);
  StateEmployee e;
  e.ssn = rl::get_text(part0, p0, "social_security_number");
  // Cut to the 22 characters the report line has for it; a shorter name is padded there.
  e.name = rl::get_text(part0, p0, "name").substr(0, 22);
  e.year = read_block(part2, "ytd_", form);
  e.quarter = year_to_date ? e.year : read_block(part2, "qtd_", form);
  e.federal_status = rl::get_text(part0, p0, "federal_filing_status")[0];
  e.hire_day = rl::get_date(part0, p0, "hire_date");
  e.termination_day = rl::get_date(part0, p0, "termination_date");
  // Replaces the default of 0, which would be a valid row. Check for -1 before handing the
  // employee to the wage computations, which use row as an index.
  e.row = -1;
  for (int r = 0; r < 4; ++r)
    if (rl::get_byte(part0, p0, rl::tax_row_field("tax_code", r + 1)) == tax_record) {
      // The first matching row wins, so a code entered in two rows uses the deduction flags of the
      // upper one.
      e.row = r;
      break;
    }
  for (int n = 0; n < 6; ++n) {
    // One text per deduction, with one character per tax-code row. "YNYY" makes the deduction
    // reduce state wages only under the code in the second row.
    const std::string flags = rl::get_text(part1, p1, rl::deduction_field(n + 1, "withholding_flags"));
    // Only an "N" that is present clears the flag. A text too short to reach this row leaves the
    // deduction taxable, so it is not subtracted.
    for (int r = 0; r < 4; ++r) e.deduction_taxable[n][r] = !(r < static_cast<int>(flags.size()) && flags[r] == 'N');
  }
  return e;
}

StateCodeRecord read_state_code(const std::string& record_in, const rl::MoneyForm& form) {
  const rl::Layout& l = rl::pr_tax_code_layout();
  const std::string record = padded(record_in, rl::kPrTaxRecordLength);
  StateCodeRecord s;
  s.code.name = rl::get_text(record, l, "name");
  s.code.state_id = rl::get_text(record, l, "state_id");
  s.code.wage_base = rl::get_money_cents(record, l.field("state_wage_base"), form);
  // Both conditions are needed: an undefined code is left out whatever its flag, and a defined one
  // is reported unless the flag is "N", so a blank flag means reported.
  s.reported = rl::get_byte(record, l, "defined") != 0 && !flag_is(record, l, "state_report_flag", 'N');
  return s;
}

// The result is one flat list, month after month with eight periods each, all counted from 0:
// month 2, period 3 is at 8 * 2 + 3 = 19.
std::array<int64_t, 24> read_liabilities(const std::string& block_in, const rl::MoneyForm& form) {
  const rl::Layout& l = rl::employee_header_layout();
  const std::string block = padded(block_in, rl::kEmployeeHeaderLength);
  std::array<int64_t, 24> out{};
  for (int m = 0; m < 3; ++m)
    for (int p = 0; p < 8; ++p)
      out[8 * m + p] = rl::get_money_cents(block, l.field(rl::liability_field(m, p)), form);
  return out;
}

std::vector<WorkRecord> work_records(const std::string& part0_in) {
  const rl::Layout& p0 = rl::employee_layout();
  const std::string part0 = padded(part0_in, rl::kEmployeeRecordLength);
  // Serves both as the record's data and as the end of its key, so the employee can be found again
  // from either.
  const std::string id = rl::get_text(part0, p0, "department") + rl::get_text(part0, p0, "employee_code");
  std::vector<WorkRecord> out;
  for (int r = 1; r <= 4; ++r) {
    const int code = rl::get_byte(part0, p0, rl::tax_row_field("tax_code", r));
    // 0 marks an unused row; it is skipped rather than ending the search, so later rows still
    // count.
    if (code == 0) continue;
    // Padding on the left makes the text order of the keys the numeric order of the codes: "  9"
    // comes before " 12". Without it, 12 would sort before 9.
    const std::string key = format::pad_left(std::to_string(code), 3) + id;
    bool seen = false;
    // The employee part is the same in every key, so equal keys mean a repeated code. It yields
    // one record, which matches read_state_employee taking only the first row.
    for (const WorkRecord& w : out) seen = seen || w.key == key;
    if (!seen) out.push_back({key, id});
  }
  return out;
}

int work_file_blocks(int employees) {
  // Per record: 6 characters + 2, and 30 per key; four codes an employee.
  const int per_employee = 4 * (6 + 2 + 30);
  // Adding 127 rounds up to whole blocks. Ten employees need 1520 characters, which is 12 blocks,
  // and 37 with the overhead; no employees gives 25.
  return (employees * per_employee + 127) / 128 + 25;
}

}  // namespace desk::programs::wgqr
