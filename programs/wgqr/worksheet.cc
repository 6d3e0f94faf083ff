// The 941 worksheet's totals, figures and lines.
#include "programs/wgqr/worksheet.h"

#include <cstdlib>

#include "lib/format/edit_mask.h"
#include "lib/format/ratio.h"
#include "lib/format/text.h"

namespace desk::programs::wgqr {

using format::MaskValue;
using format::place_at;

// Turns payroll blocks into the printed 941 worksheet. add_employee is called per employee to
// build up the totals; worksheet_lines then passes them to work_out and lays the resulting figures
// out in fixed columns. Amounts are whole cents throughout and become text just at printing,
// through amount_text. The same FederalRules must be used for adding and for printing, since both
// depend on its rates and switches.
void add_employee(WorksheetTotals& t, const WorksheetEmployee& e, const FederalRules& r,
                  int count_day) {
  const PayBlock& q = e.quarter;
  // Affects the head count alone; the employee's amounts are still added below. With count_day
  // 100, an inactive employee terminated on day 99 is not counted, one terminated on day 100 is.
  if (!(e.activity == 'I' && e.termination_day != 0 && e.termination_day < count_day))
    ++t.employees;
  t.withholding_wages +=
      q.earnings() + withholding_misc(q, r, e.federal_status) - withholding_deductions(q, r);
  t.federal += q.federal;
  t.fica_withheld += q.fica;
  t.uncollected += e.uncollected_tips_fica;
  t.eic += q.eic;
  // Such an employee has already been added to the withholding totals and leaves before the FICA
  // wages and tips.
  if (no_fica_status(e.federal_status)) return;
  const int64_t fw = fica_wages(q, e.year, r);
  const int64_t tips = taxable_tips(fw, q, r);
  // Tips are a part of fw and are taken out so that they are not taxed twice: 100000 with 20000 of
  // tips gives 80000 of wages and 20000 of tips.
  t.fica_wages += fw - tips;
  t.tips += tips;
  // Tips not reported apart: they stay in the wages of line 06.
  if (!r.misc_fica[0]) {
    // Under unchanged rules t.tips was zeroed at the previous employee, so this moves just the
    // present one's tips.
    t.fica_wages += t.tips;
    t.tips = 0;
  }
  t.make_up += tip_make_up(fw, q, r);
}

WorksheetFigures work_out(const WorksheetTotals& t, const FederalRules& r) {
  WorksheetFigures f;
  const int64_t rate = r.combined_rate();
  f.line_06_tax = format::percent_of_cents(t.fica_wages, rate);
  f.line_07_tax = format::percent_of_cents(t.tips, rate);
  // Line 08 is a line of taxes: the make-up wages enter it as their FICA tax.
  f.make_up_tax = format::percent_of_cents(t.make_up, rate);
  f.line_08 = f.line_06_tax + f.line_07_tax + f.make_up_tax;
  // What was really withheld, less the employee rate applied to the totals: 76512 withheld against
  // 76500 worked out leaves 12.
  f.line_09 = t.fica_withheld - format::percent_of_cents(t.fica_wages + t.tips, r.employee_rate);
  // Allows 13 cents per counted employee in either direction: with 10 employees 130 cents still
  // passes and 131 does not.
  f.fraction_only = std::llabs(f.line_09) <= 13LL * t.employees;
  f.line_10 = f.line_08 - t.uncollected + f.line_09;
  f.line_14 = t.federal + f.line_10;
  f.line_16 = f.line_14 - t.eic;
  return f;
}

std::string dot_leader(const std::string& label, int last_column) {
  std::string s = label;
  // The signed comparison comes first so that the unsigned subtraction cannot wrap; a label that
  // is already long enough is returned uncut.
  if (static_cast<int>(s.size()) < last_column) s.append(last_column - s.size(), '.');
  return s;
}

std::string amount_text(int64_t cents) {
  return format::format_using(kAmountMask, {MaskValue::cents(cents)});
}

namespace {

std::string amount_line(const std::string& label, int64_t cents) {
  std::string s = dot_leader(label, kAmountColumn - 1);
  return place_at(s, kAmountColumn, amount_text(cents));
}

std::string rate_text(int64_t rate_hundredths) {
  // Hundredths of a percent become thousandths for the mask, so 1530 prints as 15.300%.
  return format::format_using(kRateMask, {MaskValue(format::ScaledNumber{rate_hundredths * 10, 3})});
}

// Lines 06 and 07: wages, "TIMES " rate, " =TAX" and the tax.
std::string tax_line(const std::string& label, int64_t wages, int64_t rate, int64_t tax) {
  return label + amount_text(wages) + "TIMES " + rate_text(rate) + " =TAX" + amount_text(tax);
}

}  // namespace

std::vector<std::string> worksheet_lines(const WorksheetHeading& h, const WorksheetTotals& t,
                                         const FederalRules& r) {
  const WorksheetFigures f = work_out(t, r);
  std::vector<std::string> out;
  std::string date = dot_leader("DATE QUARTER ENDED", 70);
  out.push_back(place_at(date, 71, h.quarter_date));
  const std::string ein = format::trim_right(h.employer_id);
  // The start is worked back from the length so that the number ends in column 78: ten characters
  // start at 69. Trailing blanks are trimmed first, or they would shift it left.
  const int ein_column = 79 - static_cast<int>(ein.size());
  std::string id = dot_leader("EMPLOYER ID. NO", ein_column - 1);
  out.push_back(place_at(id, ein_column, ein));
  out.push_back("");
  std::string l01 = dot_leader("01. NUMBER OF EMPLOYEES (MAR. 12 PAY PERIOD)", kAmountColumn - 1);
  // Fifteen characters from column 64 end at 78, beneath the last cents digit of the amounts;
  // column 79 is their sign.
  if (h.march_quarter) place_at(l01, kAmountColumn, format::pad_left(std::to_string(t.employees), 15));
  out.push_back(l01);
  out.push_back(amount_line("02. TOTAL WAGES & TIPS SUBJECT TO WITHHOLDING", t.withholding_wages));
  out.push_back(amount_line("03. TOTAL INCOME TAX WITHHELD FROM WAGES & TIPS", t.federal));
  out.push_back(dot_leader("04. ADJ. OF WITHHELD INCOME TAX FROM PREV. QUARTERS", kAmountColumn - 1));
  out.push_back(amount_line("05. ADJUSTED TOTAL OF INCOME TAX WITHHELD", t.federal));
  const int64_t rate = r.combined_rate();
  out.push_back(tax_line("06. TAXABLE FICA WAGES PAID  ", t.fica_wages, rate, f.line_06_tax));
  out.push_back(tax_line("07. TAXABLE TIPS REPORTED    ", t.tips, rate, f.line_07_tax));
  out.push_back(amount_line("08. TOTAL FICA TAXES", f.line_08));
  std::string l09 = dot_leader("09. ADJUSTMENT OF FICA TAXES", kInnerAmountColumn - 1);
  l09 += amount_text(f.line_09);
  // Both endings are 16 characters, so the line fills out to column 79 either way.
  l09 += f.fraction_only ? " (FRACTION ONLY)" : std::string(16, '.');
  out.push_back(l09);
  std::string unc;
  place_at(unc, 15, "(UNCOLLECTED FICA TAX ON TIPS)");
  unc = dot_leader(unc, kInnerAmountColumn - 1);
  out.push_back(place_at(unc, kInnerAmountColumn, amount_text(-t.uncollected)));
  out.push_back(amount_line("10. ADJUSTED TOTAL OF FICA TAXES", f.line_10));
  out.push_back(amount_line("14. TOTAL TAXES", f.line_14));
  out.push_back(amount_line("15. ADVANCE EARNED INCOME CREDIT PAYMENTS", -t.eic));
  out.push_back(amount_line("16. NET TAXES", f.line_16));
  out.push_back(dot_leader("17. TOTAL DEPOSITS FOR QUARTER FROM YOUR RECORDS", kAmountColumn - 1));
  out.push_back(dot_leader("18. BALANCE DUE", kAmountColumn - 1));
  return out;
}

}  // namespace desk::programs::wgqr

#include "lib/format/report/report.h"

namespace desk::programs::wgqr {

report::ReportSetup worksheet_report_setup(std::string company_name, std::string run_date,
                                           std::string form_feed, std::string normal_print,
                                           bool year_to_date, std::string* printing_flag) {
  report::ReportSetup s;
  // Gives "941 WORKSHEET (Y-T-D)" or "941 WORKSHEET (Q-T-D)". The strings are moved into the
  // settings, but printing_flag stays the caller's and must outlive them.
  s.title = std::string(kWorksheetTitle) + (year_to_date ? "(Y-T-D)" : "(Q-T-D)");
  s.company_name = std::move(company_name);
  s.run_date = std::move(run_date);
  s.form_feed = std::move(form_feed);
  s.width = 80;
  s.run_date_indent = "  ";
  s.centre_rule = format::CentreRule::kHalfLength;
  s.setup_line = std::move(normal_print);
  s.blank_before_run_date = true;
  s.title_centred = true;
  s.printing_flag = printing_flag;
  return s;
}

}  // namespace desk::programs::wgqr
