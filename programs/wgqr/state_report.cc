// The 941A state wage report.
#include "programs/wgqr/state_report.h"

#include "lib/format/date_text.h"
#include "lib/format/edit_mask.h"
#include "lib/format/text.h"
#include "services/screen/dates.h"

namespace desk::programs::wgqr {

using format::MaskValue;
using format::place_at;

namespace {

// Nine characters wide, and the detail line counts on that width: the four amounts are joined one
// after another, so a wider mask would push the later ones out of their columns.
constexpr const char* kWageMask = "######.##";
// Twelve characters wide, too wide for neighbouring detail columns, so state_total_lines spreads
// the four totals over two lines.
constexpr const char* kTotalMask = "#,###,###.##";

std::string money(const char* mask, int64_t cents) {
  return format::format_using(mask, {MaskValue::cents(cents)});
}

// "H" or "T" + month and day, when the day lies in the quarter.
std::string dated(char letter, int day, const ReportQuarter& q) {
  // Day 0 means no date. Both ends of the quarter count as inside it, so a hire on the first day
  // is still shown.
  if (day == 0 || day < q.first_day || day > q.last_day) return "";
  const auto mdy = screen::days_to_mdy(day);
  if (!mdy) return "";
  return std::string(1, letter) + format::two_digits(mdy->month) + format::two_digits(mdy->day);
}

}  // namespace

std::vector<std::string> state_employee_lines(const StateEmployee& e, const StateCode& code,
                                              const FederalRules& r, const ReportQuarter& q,
                                              StateTotals& totals) {
  // In a year-to-date run the caller has already put the year's block into e.quarter, so the same
  // code serves both kinds of report.
  const PayBlock& b = e.quarter;
  int64_t paid = b.earnings();
  // All four miscellaneous incomes count as paid, whatever their tax flags say; the flags matter
  // only for the FICA and state figures below.
  for (int64_t m : b.misc_income) paid += m;
  // Leaves before the totals are touched, so a skipped employee adds nothing to them. Amounts that
  // cancel out to 0 are skipped too.
  if (paid == 0) return {};
  const int64_t fica = no_fica_status(e.federal_status) ? 0 : fica_wages(b, e.year, r);
  // e.row indexes the deduction flags and must be 0 to 3. read_state_employee gives -1 for an
  // employee without this code, so the caller has to leave such employees out.
  const int64_t q_subject = state_subject(b, r, e.deduction_taxable, e.row);
  const int64_t y_subject = state_subject(e.year, r, e.deduction_taxable, e.row);
  const int64_t state = state_wages(code.wage_base, y_subject, q_subject);
  // State wages and excess add up to the quarter's subject wages. With a base of 7,000.00, a year
  // of 8,000.00 and a quarter of 3,000.00, the state wages are 2,000.00 and the excess 1,000.00. A
  // negative quarter gives state wages of 0 and a negative excess.
  const int64_t excess = q_subject - state;
  totals.paid += paid;
  totals.fica += fica;
  totals.state += state;
  totals.excess += excess;

  std::string line = format::pad_right(e.ssn, 11);
  place_at(line, 14, format::pad_right(e.name, 22));
  // The name ends in column 35, so after the blank the amounts fill columns 37-45, 46-54 and
  // 55-63, and the excess fills 65-73, right before the date in 74.
  line += " " + money(kWageMask, paid) + money(kWageMask, fica) + money(kWageMask, state) + " " +
          money(kWageMask, excess);
  const std::string hired = dated('H', e.hire_day, q);
  const std::string left = dated('T', e.termination_day, q);
  // The hire date has first claim on column 74; the termination date takes it only when there is
  // no hire date to show.
  place_at(line, 74, hired.empty() ? left : hired);
  // Weeks are held in hundredths and printed without decimals, so 1300 shows as 13.
  place_at(line, 79, format::format_using("##", {MaskValue(format::ScaledNumber{b.weeks_hundredths, 2})}));
  std::vector<std::string> out{line};
  if (!hired.empty() && !left.empty()) {
    std::string second;
    out.push_back(place_at(second, 74, left));
  }
  return out;
}

std::vector<std::string> state_heading(const StateCode& code, const ReportQuarter& q, int page,
                                       const std::array<std::string, 4>& company_lines) {
  // The heading is always 15 lines long. Adding or removing one moves every employee line on the
  // preprinted form.
  std::vector<std::string> out{"", ""};
  std::string name;
  place_at(name, 6, "STATE NAME: " + format::trim_right(code.name));
  place_at(name, 52, q.date);
  out.push_back(place_at(name, 75, std::to_string(page)));
  out.push_back("");
  out.push_back("");
  for (const std::string& c : company_lines) {
    std::string l;
    out.push_back(place_at(l, 6, c));
  }
  out.push_back("");
  std::string id;
  place_at(id, 6, "STATE ID: " + format::trim_right(code.state_id));
  out.push_back(place_at(id, 51, std::string("PAID THIS ") + (q.year_to_date ? "YEAR" : "QUARTER")));
  std::string dashes, h1, h2;
  out.push_back(place_at(dashes, 47, std::string(27, '-')));
  out.push_back(place_at(h1, 50, "FICA    STATE   ST WAGES"));
  out.push_back(place_at(h2, 49, "WAGES    WAGES    EXCESS"));
  out.push_back("");
  return out;
}

std::vector<std::string> mask_lines() {
  std::string l = "XXX-XX-XXXX";
  place_at(l, 14, "XXXXXXXXXXXXXXXX");
  for (int c : {39, 48, 57, 67}) place_at(l, c, "XXXX.XX");
  place_at(l, 75, "XXXX");
  place_at(l, 82, "XX");
  return std::vector<std::string>(8, l);
}

// Each total ends in the same column as its detail amount: paid in 45, FICA in 54, state in 63,
// excess in 73. Paid would overlap FICA if both stood on one line (34-45 and 43-54).
std::vector<std::string> state_total_lines(const StateTotals& t) {
  std::string first, second;
  place_at(first, 15, "STATE TOTALS");
  place_at(first, 43, money(kTotalMask, t.fica));
  place_at(first, 62, money(kTotalMask, t.excess));
  place_at(second, 14, std::string(14, 'X'));
  place_at(second, 34, money(kTotalMask, t.paid));
  place_at(second, 52, money(kTotalMask, t.state));
  return {first, second};
}

void StateWageReport::heading(const StateCode& code, int page) {
  report_.new_page();
  report_.set_page(page);
  if (report_.setup().setup_line) report_.line(*report_.setup().setup_line);
  for (const std::string& l : state_heading(code, quarter_, page, company_)) report_.line(l);
}

// Prints page number 1, and state() starts again from 1, so the alignment page does not shift the
// numbering of the lists.
void StateWageReport::mask_page(const StateCode& code) {
  heading(code, 1);
  for (const std::string& l : mask_lines()) report_.line(l);
}

// Each call is a complete list with its own page numbers and totals. If no employee was paid, the
// heading and zero totals are still printed.
void StateWageReport::state(const StateCode& code, const std::vector<StateEmployee>& employees,
                            const FederalRules& r) {
  int page = 1;
  heading(code, page);
  StateTotals totals;
  for (const StateEmployee& e : employees) {
    const std::vector<std::string> lines = state_employee_lines(e, code, r, quarter_, totals);
    if (lines.empty()) continue;
    if (report_.lines_on_page() >= kStateLastDetailLine) heading(code, ++page);
    for (const std::string& l : lines) report_.line(l);
  }
  while (report_.lines_on_page() < kStateTotalsAfterLine) report_.blank();
  for (const std::string& l : state_total_lines(totals)) report_.line(l);
}

}  // namespace desk::programs::wgqr
