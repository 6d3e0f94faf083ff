// The printed payroll register.
#include "programs/wgck/register_report.h"

#include "lib/format/edit_mask.h"
#include "lib/format/text.h"

namespace desk::programs::wgck {

using format::MaskValue;
using format::place_at;

namespace {

// Prints the payroll register from employees handed over one at a time. Each employee() call
// prints a detail line and adds the same values to the department and company totals; a changed
// department first prints and clears the finished department's totals. Employees must therefore
// arrive grouped by department, or one department gets several totals blocks. end_of_run() comes
// last: it closes the open department and prints the company page.
constexpr const char* kEarningsMask = "######.##-";
// Same width as kTotalColumnMask, nine characters, so the deduction and tax columns of detail and
// totals lines stay aligned.
constexpr const char* kColumnMask = "#####.## ";
constexpr const char* kTotalColumnMask = "#####.##-";
constexpr const char* kCheckMask = "######";
constexpr int kPageColumn = 120;
constexpr int kPeriodColumn = 110;
constexpr int kLinesBeforeNewPage = 54;
// Lower than the limit for detail lines, because a totals block needs room for its dashes, totals
// line and breakdown.
constexpr int kLinesBeforeTotals = 45;
constexpr int kDepartmentNetColumn = 122;
constexpr int kCompanyNetColumn = 123;

constexpr std::string_view kHeading1 = "REGULAR     DISB.  NON-DISB     VOL.";
constexpr std::string_view kHeading2 =
    "EARNINGS  MISC.INC  MISC.INC   DEDUCT.  FED.WH.     FICA   TAX #1   TAX #2   TAX #3   TAX #4  NUMB   NET PAY";
constexpr std::string_view kHeadingDashes =
    "------ ------------- --------- --------- --------- -------- -------- -------- -------- -------- -------- -------- ------ ----------";
constexpr std::string_view kTotalDashes =
    "                     --------- --------- --------- -------- -------- -------- -------- -------- -------- --------        ---------";
constexpr std::string_view kOtherSlotLabel = "OTHER      WH.";

std::string money(const char* mask, int64_t cents) {
  return format::format_using(mask, {MaskValue::cents(cents)});
}

// The seven columns shared by detail and totals lines, 63 characters wide with either column mask.
std::string middle_columns(const LineValues& v, const char* mask) {
  std::string s = money(mask, v.deductions) + money(mask, v.federal) + money(mask, v.fica);
  for (int64_t t : v.tax) s += money(mask, t);
  return s;
}

}  // namespace

report::ReportSetup register_report_setup(std::string company_name, std::string run_date,
                                          std::string form_feed, std::string wide_print,
                                          std::string* printing_flag) {
  report::ReportSetup s;
  s.title = std::string(kRegisterTitle);
  s.company_name = std::move(company_name);
  s.run_date = std::move(run_date);
  s.form_feed = std::move(form_feed);
  s.width = kRegisterWidth;
  s.page_column = kPageColumn;
  s.run_date_indent = "  ";
  s.centre_rule = format::CentreRule::kHalfLength;
  s.setup_line = std::move(wide_print);
  s.blank_before_run_date = true;
  s.title_centred = false;
  // Only the pointer is kept, so the string it points to must outlive the report's use of this
  // setup.
  s.printing_flag = printing_flag;
  return s;
}

std::string detail_line(const RegisterEmployee& e, const LineValues& v, bool final_register) {
  // The name part ends at column 21, so the three ten-wide earnings columns start at 22, where
  // totals_line places its own. They end at 51, the middle columns at 114 and the check column at
  // 120; after one blank the net pay starts at 122, which is kDepartmentNetColumn.
  std::string s = format::pad_right(e.department + e.code, 6) + " " + format::pad_right(e.name, 13) +
                  " " + money(kEarningsMask, v.regular_earnings) + money(kEarningsMask, v.disbursed) +
                  money(kEarningsMask, v.non_disbursed) + middle_columns(v, kColumnMask);
  if (final_register) {
    s += format::format_using(kCheckMask, {MaskValue(e.check_number)});
  } else {
    // Six characters, like the check number mask, so the net pay column is the same in both kinds
    // of register.
    s += "  " + std::string(1, e.warning_code) + "   ";
  }
  return s + " " + money(kEarningsMask, v.net_pay);
}

std::string totals_line(const LineValues& v, int net_column) {
  std::string s;
  place_at(s, 22,
           money(kEarningsMask, v.regular_earnings) + money(kEarningsMask, v.disbursed) +
               money(kEarningsMask, v.non_disbursed) + middle_columns(v, kTotalColumnMask));
  return place_at(s, net_column, money(kEarningsMask, v.net_pay));
}

// Lays two lists side by side: seven rows of income amounts on the left, with tax slots 0 to 6
// beside them. The later tax slots follow on lines of their own.
std::vector<std::string> breakdown_lines(const Breakdown& b, const RegisterSetup& setup,
                                         const std::string& title, bool company) {
  std::vector<std::string> out{"", title, ""};
  auto slot_label = [&](int slot) {
    // The last slot collects several codes and has no single one to look up. Its fixed label has
    // the same 14 characters as a padded name plus " WH.".
    if (slot == kTaxSlots - 1) return std::string(kOtherSlotLabel);
    return format::pad_right(setup.tax_name ? setup.tax_name(b.slots[slot].code) : "", 10) + " WH.";
  };
  auto with_slot = [&](std::string line, int slot) {
    if (b.slots[slot].amount > 1) {
      place_at(line, 35, slot_label(slot));
      place_at(line, 50, money(kTotalColumnMask, b.slots[slot].amount));
    }
    return line;
  };
  std::array<std::string, 7> labels{"DRAW", "COMMISSION"};
  std::array<int64_t, 7> amounts{b.draw, b.commission};
  for (int i = 0; i < 4; ++i) {
    // The asterisk marks an income that is not paid with the check.
    labels[2 + i] = format::trim_right(setup.income_names[i]) + (setup.disbursed[i] ? "" : "*");
    amounts[2 + i] = b.misc_income[i];
  }
  labels[6] = "EIC";
  amounts[6] = b.eic;
  for (int i = 0; i < 7; ++i) {
    std::string line = labels[i];
    place_at(line, 15, money(kTotalColumnMask, amounts[i]));
    line = with_slot(line, i);
    if (i == 0) {
      // The label is 23 characters for the company and 25 for a department, so the amount starts
      // at column 93 or 95. The allocated row below keeps the same widths.
      place_at(line, 70, std::string(company ? "CURRENT DEF. DEDUCT.   " : "CURRENT DEF. DEDUCT.     ") +
                             money(kTotalColumnMask, b.deferred));
    } else if (i == 1) {
      place_at(line, 70, std::string(company ? "CURRENT ALLOC. DEDUCT. " : "CURRENT ALLOC. DEDUCT.   ") +
                             money(kTotalColumnMask, b.allocated));
    }
    out.push_back(line);
  }
  // Slots 0 to 6 were already placed beside the income rows; starting lower would print them
  // twice.
  for (int slot = 7; slot < kTaxSlots; ++slot) {
    if (b.slots[slot].amount > 1) out.push_back(with_slot("", slot));
  }
  return out;
}

RegisterReport::RegisterReport(report::Report& report, RegisterSetup setup)
    : report_(report), setup_(std::move(setup)) {}

// Starts a page and clears the pending page request, so the next employee does not start another
// one. An empty department leaves the department line blank, as on the company page.
void RegisterReport::heading(const std::string& department) {
  std::string title = report_.centred(kRegisterTitle);
  place_at(title, kPeriodColumn, "PERIOD ENDING " + setup_.period_date);
  std::string h1;
  place_at(h1, 23, kHeading1);
  place_at(h1, 116, "CHECK");
  std::string h2 = " CODE      NAME";
  place_at(h2, 22, kHeading2);
  report_.begin_page({title,
                      setup_.departments && !department.empty() ? "  DEPARTMENT " + department : "",
                      h1, h2, std::string(kHeadingDashes), ""});
  new_page_due_ = false;
}

void RegisterReport::employee(const RegisterEmployee& e) {
  // Must run before department_ is replaced, because the break prints its heading and breakdown
  // title with the old department. The first employee has nothing to close.
  if (company_.employees > 0 && e.department != department_) department_break();
  department_ = e.department;
  if (new_page_due_ || line_count() > kLinesBeforeNewPage) heading(department_);
  const LineValues v = line_values(e, setup_.disbursed);
  report_.line(detail_line(e, v, setup_.final_register));
  auto extra = [&](int64_t amount, std::string_view text) {
    // Zero and negative amounts print no extra line, matching RegisterTotals::add, which leaves
    // them out of the breakdown.
    if (amount <= 0) return;
    std::string line;
    place_at(line, 8, money(kEarningsMask, amount));
    report_.line(place_at(line, 22, text));
  };
  extra(e.not_covered, "DEDUCTIONS NOT COVERED BY EARNINGS");
  extra(e.allocated, "EARNINGS ALLOCATED TO DEFERRED DEDUCTIONS");
  department_totals_.add(e, v);
  company_.add(e, v);
}

void RegisterReport::department_break() {
  // Makes the break harmless when no employee has been added since the last one.
  if (department_totals_.employees == 0) return;
  if (line_count() > kLinesBeforeTotals) heading(department_);
  report_.line(kTotalDashes);
  report_.line(totals_line(department_totals_.values, kDepartmentNetColumn));
  for (const std::string& l :
       breakdown_lines(department_totals_.breakdown, setup_,
                       "BREAKDOWN OF MISCELLANEOUS INCOME AND TAX CODES FOR DEPARTMENT " + department_,
                       false))
    report_.line(l);
  // Only the department's figures start again; company_ keeps adding up to the end of the run.
  department_totals_ = RegisterTotals{};
  // The page is requested, not started, so a heading appears only once another employee is there
  // to print under it.
  new_page_due_ = true;
}

void RegisterReport::end_of_run() {
  // A run without employees prints nothing at all, not even the closing line.
  if (company_.employees == 0) return;
  // The last department has no following employee to trigger its break, so it is closed here,
  // before the company page starts.
  department_break();
  heading("");
  std::string totals = totals_line(company_.values, kCompanyNetColumn);
  report_.line(place_at(totals, 1, "COMPANY TOTALS"));
  for (const std::string& l : breakdown_lines(
           company_.breakdown, setup_, "BREAKDOWN OF MISCELLANEOUS INCOME AND TAX CODES FOR COMPANY", true))
    report_.line(l);
  // The legend explains the codes that detail_line prints in place of check numbers, so a final
  // register has no use for it.
  if (!setup_.final_register) {
    report_.blank(2);
    for (std::string_view l :
         {"WARNING CODES LEGEND", "", "CODE 0 = NET PAY OVER CHECK LIMIT",
          "CODE 1 = DEDUCTIONS EQUAL OR EXCEED EARNINGS", "CODE 2 = PAY MAY BE BELOW MINIMUM WAGE",
          "CODE 3 = DRAW EXCEEDS COMMISSION"})
      report_.line(l);
  }
  report_.blank();
  report_.end(report::EndLineStyle::kPlain, true);
  // Sent after the closing line so that the whole register, that line included, is printed before
  // the normal print setting goes out.
  report_.line(setup_.normal_print);
  report_.new_page();
}

}  // namespace desk::programs::wgck
