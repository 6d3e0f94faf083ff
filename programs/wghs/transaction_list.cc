// The transaction file list's lines and pages.
#include "programs/wghs/transaction_list.h"

#include "lib/format/edit_mask.h"
#include "lib/format/text.h"

namespace desk::programs::wghs {

using format::MaskValue;
using format::place_at;

namespace {

// Turns a decoded transaction into text and lays it out on report pages. Stored whole numbers are
// paired with their decimals and fitted into fixed-width masks, giving six summary lines and then
// a table that sets two separate row lists side by side. The line builders only return strings;
// TransactionList writes them to the report and decides the page breaks from the lines already on
// the page. That page state carries over from one transaction to the next, so finish comes after
// the last of them.
constexpr std::string_view kLine1 =
    "REG. EARNINGS  #######.##-!TIPS          ######.##- FICA           ######.##- \\             \\######.##- REG. HOURS     ######.##-";
constexpr std::string_view kLine2 =
    "OVT1 EARNINGS  #######.##-\\             \\######.##- FEDERAL WH     ######.##- \\             \\######.##- OVT1 HOURS     ######.##-";
constexpr std::string_view kLine3 =
    "OVT2 EARNINGS  #######.##-\\             \\######.##- \\             \\######.##- \\             \\######.##- OVT2 HOURS     ######.##-";
constexpr std::string_view kLine4 =
    "COMMISSIONS    #######.##-\\             \\######.##- \\             \\######.##- \\             \\######.##- SICK HRS TAKEN ######.##-";
// There is no earnings field here, so the first value is the EIC amount. The label at the left
// reads on into the next mask, as APPLIED TO / PRIOR YR DRAW.
constexpr std::string_view kLine5 =
    "APPLIED TO                 EIC           ######.##- \\             \\######.##- \\             \\######.##- VAC. HRS TAKEN ######.##-";
constexpr std::string_view kLine6 =
    "PRIOR YR DRAW  #######.##-                          \\             \\######.##- \\             \\######.##- CUR. ALLOC DED ######.##-";
constexpr std::string_view kTableHeading =
    "SHIFT    DIFFERENTIAL   BASE RATE   TYPE   COMP. RATE      HOURS       EARNINGS      SALES BASE      COMM. %      COMMISSION";
constexpr std::string_view kTableDashes =
    "-----    ------------   ---------   ----   ----------      -----     ------------   ------------     -------      ----------";
constexpr int kRows = 10;
constexpr int kLinesBeforeNewPage = 50;
// This limit is compared with lines_on_page() itself, the other two with line_count(), which is
// one higher. So a transaction does not start once 50 lines are used, a table once 51 are, and
// rows break off once 56 are.
constexpr int kLinesBeforeTable = 51;
constexpr int kLinesBeforeTableBreak = 56;
constexpr int kPageColumn = 120;

MaskValue c(int64_t cents) { return MaskValue::cents(cents); }
// The decimals are implied in the whole number: 12500 units with 4 decimals is 1.2500.
MaskValue scaled(int64_t units, int decimals) { return MaskValue(format::ScaledNumber{units, decimals}); }
std::string mark(bool disbursed) { return disbursed ? " " : "*"; }

// Counting stops at the first row with zero earnings, so rows behind a gap are left out: 500, 0,
// 300 gives 1. A negative amount still counts as a row. The bound is tested before the index,
// which keeps ten filled rows inside the array.
int earnings_row_count(const Transaction& t) {
  if (t.pay_type == 'D') return 0;
  int n = 0;
  while (n < kRows && t.earnings_rows[n].earnings != 0) ++n;
  return n;
}

// Pay type C can have both kinds of rows, while D has commissions only. For other pay types the
// result is 0 whatever the rows hold.
int commission_row_count(const Transaction& t) {
  if (t.pay_type != 'C' && t.pay_type != 'D') return 0;
  int n = 0;
  while (n < kRows && t.commission_rows[n].commission != 0) ++n;
  return n;
}

}  // namespace

ListLabels list_labels(const std::array<std::string, 6>& deduction_names,
                       const std::array<std::string, 4>& tax_code_names,
                       const std::array<std::string, 4>& income_names,
                       const std::array<bool, 4>& disbursed) {
  ListLabels l;
  // Padding keeps DED. in the same column for short names: UNION becomes "UNION    DED.", 13
  // characters.
  for (int i = 0; i < 6; ++i) l.deductions[i] = format::pad_right(deduction_names[i], 8) + " DED.";
  for (int i = 0; i < 4; ++i) {
    // An unnamed tax code gets its 1-based row number. "TAX CODE 1 WH." has 14 characters, the
    // same as a name padded to 10 plus the suffix, so both fit the 15-character mask field.
    l.tax_codes[i] = tax_code_names[i].empty() ? "TAX CODE " + std::to_string(i + 1) + " WH."
                                               : format::pad_right(tax_code_names[i], 10) + " WH.";
  }
  l.incomes = income_names;
  l.disbursed = disbursed;
  return l;
}

// Values fill each mask from left to right, so a list below must keep the order and number of its
// mask's fields; a label and its amount go in as a pair.
std::vector<std::string> transaction_lines(const Transaction& t, const ListLabels& l) {
  using format::format_using;
  // A draw employee's regular earnings of exactly -0.01 print as 0.
  const int64_t regular = (t.pay_type == 'D' && t.regular == -1) ? 0 : t.regular;
  // Called for incomes 1 to 3 only. Income 0 has TIPS fixed in the first mask and supplies just
  // its mark, an asterisk when it is not disbursed.
  auto income = [&](int i) { return mark(l.disbursed[i]) + l.incomes[i]; };
  return {
      format_using(kLine1, {c(regular), mark(l.disbursed[0]), c(t.misc_income[0]), c(t.fica),
                            l.deductions[0], c(t.deductions[0]), scaled(t.hours[0], 2)}),
      format_using(kLine2, {c(t.overtime_1), income(1), c(t.misc_income[1]), c(t.federal),
                            l.deductions[1], c(t.deductions[1]), scaled(t.hours[1], 2)}),
      format_using(kLine3, {c(t.overtime_2), income(2), c(t.misc_income[2]), l.tax_codes[0],
                            c(t.tax_withheld[0]), l.deductions[2], c(t.deductions[2]),
                            scaled(t.hours[2], 2)}),
      format_using(kLine4, {c(t.commissions), income(3), c(t.misc_income[3]), l.tax_codes[1],
                            c(t.tax_withheld[1]), l.deductions[3], c(t.deductions[3]),
                            scaled(t.sick_hours, 2)}),
      format_using(kLine5, {c(t.eic), l.tax_codes[2], c(t.tax_withheld[2]), l.deductions[4],
                            c(t.deductions[4]), scaled(t.vacation_hours, 2)}),
      format_using(kLine6, {c(t.prior_year_draw), l.tax_codes[3], c(t.tax_withheld[3]),
                            l.deductions[5], c(t.deductions[5]), c(t.allocated)}),
  };
}

std::vector<std::string> detail_rows(const Transaction& t) {
  using format::format_using;
  const int earnings = earnings_row_count(t);
  const int commissions = commission_row_count(t);
  std::vector<std::string> out;
  // The longer list sets the number of lines. With 3 earnings rows and 5 commission rows, the last
  // two lines carry commissions alone.
  for (int r = 0; r < std::max(earnings, commissions); ++r) {
    std::string line;
    if (r < earnings) {
      const EarningsRow& e = t.earnings_rows[r];
      line = "  " + std::string(1, e.shift);
      place_at(line, 13, format_using("###.##-", {scaled(e.differential, 4)}));
      line += "     " + format_using("#####.###-", {scaled(e.base_rate, 3)});
      place_at(line, 39, std::string(1, e.type));
      // A row with negative earnings is counted but shows zero, so -250 cents prints as 0.
      line += "     " + format_using("#####.###-", {scaled(e.compensation_rate, 3)}) + "    " +
              format_using("###.##-", {scaled(e.hours, 2)}) + "      " +
              format_using("######.##-", {c(e.earnings < 0 ? 0 : e.earnings)});
    }
    if (r < commissions) {
      const CommissionRow& k = t.commission_rows[r];
      // The fixed position keeps commissions under their headings even when the earnings half is
      // empty.
      place_at(line, 87, format_using("######.##-", {c(k.sales_base)}) + "      " +
                             format_using("###.##-", {scaled(k.percentage, 2)}) + "       " +
                             format_using("######.##-", {c(k.commission)}));
    }
    out.push_back(line);
  }
  return out;
}

// The setup keeps the printing_flag pointer, not a copy of the string, so the string must outlive
// the setup.
report::ReportSetup list_report_setup(std::string company_name, std::string run_date,
                                      std::string form_feed, std::string wide_print,
                                      std::string* printing_flag) {
  report::ReportSetup s;
  s.title = std::string(kListTitle);
  s.company_name = std::move(company_name);
  s.run_date = std::move(run_date);
  s.form_feed = std::move(form_feed);
  s.width = 132;
  s.page_column = kPageColumn;
  s.run_date_indent = "  ";
  s.centre_rule = format::CentreRule::kHalfLength;
  s.setup_line = std::move(wide_print);
  s.blank_before_run_date = true;
  s.title_centred = true;
  s.printing_flag = printing_flag;
  return s;
}

void TransactionList::table_heading() {
  report_.blank();
  report_.line(kTableHeading);
  report_.line(kTableDashes);
  report_.blank();
}

void TransactionList::transaction(const Transaction& t, const ListLabels& labels) {
  if (report_.page() == 0 || line_count() > kLinesBeforeNewPage) report_.begin_page();
  report_.blank();
  report_.line("EMPLOYEE: " + t.department + t.code + "    " + format::pad_right(t.name, 24) + "    " +
               t.ssn);
  report_.blank();
  for (const std::string& l : transaction_lines(t, labels)) report_.line(l);
  report_.blank();
  // The table moves to a new page as a whole if too little room is left. Its heading prints even
  // when there are no detail rows.
  if (report_.lines_on_page() >= kLinesBeforeTable) report_.begin_page();
  table_heading();
  const std::vector<std::string> rows = detail_rows(t);
  for (size_t r = 0; r < rows.size(); ++r) {
    report_.line(rows[r]);
    // The break comes after a row and only if another follows, so no page starts with a heading
    // and nothing under it.
    if (line_count() > kLinesBeforeTableBreak && r + 1 < rows.size()) {
      report_.begin_page();
      table_heading();
    }
  }
}

void TransactionList::finish() {
  // With nothing listed, a page is still begun so that the end line has one to stand on.
  if (report_.page() == 0) report_.begin_page();
  report_.blank();
  report_.end(report::EndLineStyle::kPlain, true);
  // Sent after the end line, because everything before it is laid out for wide print.
  report_.line(normal_print_);
  report_.new_page();
}

}  // namespace desk::programs::wghs
