// The screen texts of employee maintenance, as the front end writes them
// into SCR1.$$$: titles, prompts, the layouts and field strings of the six
// screens, and the initial record parts of a new employee.
//
// Screen geometry (work-window rows): 3-4 the selection and title lines
// (titles fit the 23 columns after "TITLE..: "), 5-19 the screen's rows, 20
// the command or question line, 21 the accept line. Field strings carry no terminator; the program adds ">" to enter
// the fields or "!" to show them.
#include <cstdio>
#include <string>
#include <vector>

#include "lib/records/layout.h"
#include "lib/records/layouts/pr_layouts.h"
#include "programs/wgfe/wgfe.h"

namespace desk::programs::wgfe {
namespace {

// "[M" + row + col + "]" + label, with the row and column as two digits.
std::string at(int row, int col, const std::string& text, const char* attr = "") {
  char buf[16];
  std::snprintf(buf, sizeof buf, "[M%02d%02d%s]", row, col, attr);
  return buf + text;
}
// One field specification: type, row, column, width.
std::string spec(char type, int row, int col, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%c%02d%02d%02d", type, row, col, width);
  return buf;
}

// Screen 1: name and address (rows 5-12), status, dates and amounts (14-19).
constexpr int kS1Field = 17, kS1Field2 = 26;
const char* const kS1Labels1[] = {"NAME..........:", "ADDRESS.......:", "ADDRESS.......:",
                                  "CITY, STATE...:", "ZIP CODE......:", "SOC. SEC. NO..:",
                                  "TELEPHONE.....:", "JOB TITLE.....:"};
const int kS1Widths1[] = {24, 25, 25, 18, 10, 11, 12, 20};
const char* const kS1Labels2[] = {"ACTIVITY STATUS (A/I)..:", "HIRE/RE-ACTIVATION DATE:",
                                  "TERMINATION DATE.......:", "LAST REVIEW DATE.......:",
                                  "STARTING PAY RATE......:", "LAST RAISE AMOUNT......:"};

// Screen 2: left column part 0 fields 15-29, right column the part 1 and
// part 2 settings.
constexpr int kS2Left = 31, kS2Right = 68;
struct Row {
  const char* label;
  char type;
  int width;
};
const Row kS2LeftRows[] = {
    {"STATUTORY EMPLOYEE (Y/N)....:", 'Y', 1}, {"PENSION PLAN (Y/N)..........:", 'Y', 1},
    {"DEFERRED COMPENSATION (Y/N).:", 'Y', 1}, {"DECEASED (Y/N)..............:", 'Y', 1},
    {"LEAVE OFF STATE REPORT (Y/N):", 'Y', 1}, {"EIC STATUS (N/U/T)..........:", 'A', 1},
    {"SHIFT CODE (1/2/3)..........:", 'A', 1}, {"PAY PERIOD (W/S/B/M)........:", 'A', 1},
    {"PAY TYPE (H/S/D/C)..........:", 'A', 1}, {"PAY RATE....................:", 'Q', 10},
    {"STANDARD HOURS..............:", 'Q', 7},  {"DRAW AMOUNT.................:", 'Q', 10},
    {"FEDERAL FILING STATUS.......:", 'A', 1}, {"FEDERAL EXEMPTIONS..........:", 'N', 3},
    {"ADDITIONAL FEDERAL WH.......:", 'Q', 10},
};
const Row kS2RightRows[] = {
    {"DEDUCTIONS NOT COVERED..:", 'Q', 10}, {"EARNINGS ALLOCATED......:", 'Q', 10},
    {"NET PAY CHECK LIMIT.....:", 'Q', 10}, {"MINIMUM PAY.............:", 'Q', 10},
    {"DRAW BALANCE............:", 'Q', 10}, {"AUTOMATIC PAY (Y/N).....:", 'Y', 1},
    {"DIRECT DEPOSIT (Y/N)....:", 'Y', 1},  {"PRIOR YEAR DRAW.........:", 'Q', 10},
    {"SHIFT DIFFERENTIAL......:", 'Q', 10}, {"SICK HOURS ACCRUAL......:", 'Q', 7},
    {"SICK HOURS AVAILABLE....:", 'Q', 7},  {"SICK HOURS MAXIMUM......:", 'Q', 7},
    {"VACATION HOURS ACCRUAL..:", 'Q', 7},  {"VACATION HRS AVAILABLE..:", 'Q', 7},
    {"VACATION HOURS MAXIMUM..:", 'Q', 7},
};

// Screens 4-6: 27 values; left column labels at 1 (values at 24), right at
// 40 (values at 62).
constexpr int kAmountLeft = 24, kAmountRight = 62;
const char* const kLeftTop[] = {"REGULAR EARNINGS.....:", "OVERTIME 1 EARNINGS..:",
                                "OVERTIME 2 EARNINGS..:", "COMMISSIONS..........:",
                                "TIPS.................:"};
const char* const kLeftBottom[] = {"REGULAR HOURS........:", "OVERTIME 1 HOURS.....:",
                                   "OVERTIME 2 HOURS.....:", "WEEKS WORKED.........:",
                                   "UNCOLLECTED FICA TIPS:", "REIMBURSEMENTS.......:"};
const char* const kRightTop[] = {"EIC PAYMENT..........:", "FICA.................:",
                                 "FEDERAL WH...........:"};

std::string screen_1_fields(int count) {
  std::string s = "<";
  for (int i = 0; i < 8 && i < count; ++i) s += spec('A', 5 + i, kS1Field, kS1Widths1[i]);
  if (count > 8) {
    s += spec('A', 14, kS1Field2, 1);
    for (int r = 15; r <= 17; ++r) s += spec('D', r, kS1Field2, 8);
    s += spec('Q', 18, kS1Field2, 10) + spec('Q', 19, kS1Field2, 10);
  }
  return s;
}

// The values of screens 4-6 in entry order, with their rows and columns.
std::vector<std::string> amount_specs() {
  std::vector<std::string> v;
  for (int r = 5; r <= 12; ++r) v.push_back(spec('Q', r, kAmountLeft, 10));   // values 1-8
  for (int r = 5; r <= 17; ++r) v.push_back(spec('Q', r, kAmountRight, 10));  // values 9-21
  for (int r = 13; r <= 15; ++r) v.push_back(spec('Q', r, kAmountLeft, 10));  // hours
  v.push_back(spec('Q', 16, kAmountLeft, 7));                                 // weeks
  v.push_back(spec('Q', 17, kAmountLeft, 10));
  v.push_back(spec('Q', 18, kAmountLeft, 10));
  return v;
}

// Part k of a new employee as the layouts make it: number fields zero, the
// deduction flags "Y" (taxable), the Y/N settings "N".
std::string initial_part(int part) {
  namespace rl = desk::records;
  const rl::Layout& l = rl::employee_part_layout(part);
  std::string r = rl::new_record(l);
  if (part == 1) {
    for (int n = 1; n <= rl::kDeductions; ++n) {
      rl::set_text(r, l, rl::deduction_field(n, "withholding_flags"), "YYYY");
      rl::set_text(r, l, rl::deduction_field(n, "unemployment_flags"), "YYYY");
    }
    rl::set_text(r, l, "auto_pay", "N");
    rl::set_text(r, l, "direct_deposit", "N");
  }
  return r;
}

}  // namespace

std::vector<std::string> screen_texts() {
  std::vector<std::string> t(payroll::kScreenTextCount);
  auto text = [&](int n) -> std::string& { return t[static_cast<size_t>(n - 1)]; };
  text(1) = "NAME AND ADDRESS";
  text(2) = "PAY AND TAX SETTINGS";
  text(3) = "TAX CODES, DEDUCTIONS";
  text(4) = "CURRENT PERIOD FIGURES";
  text(5) = "QUARTER-TO-DATE FIGURES";
  text(6) = "YEAR-TO-DATE FIGURES";
  text(9) = "EMPLOYEES MAY ONLY BE VIEWED - NO CHANGES ARE ALLOWED";
  text(10) = "[M2001KHB]EMPLOYEE NOT ON FILE.  ADD (Y/N):[H]<Y003501>";
  text(11) = "[M2001KL]SHOW THE PERIOD, QUARTER AND YEAR FIGURES (Y/N):[H]<Y005001>";
  text(14) = "EMPLOYEE CANNOT BE TERMINATED IN THIS PROCESSING STATUS";
  text(15) = "[M2040KL]ACCEPT (Y/N):[H]<A005401>";
  text(16) = "[M2001KHB]TERMINATE THIS EMPLOYEE (Y/N):[H]<Y003201>";
  text(17) = "[M2001KL]TERMINATION DATE:[H]<D001908>";
  text(18) = "[M2001KL]RE-ACTIVATION DATE:[H]<D002108>";
  text(19) = "AN EMPLOYEE IS ALREADY ON FILE UNDER THIS CODE";
  text(20) = "[M0349KHB]NEW CODE - 'ESC' TO CANCEL<>";
  // Columns 28-37 hold the status word ("INACTIVE" or "ACTIVE").
  text(21) = "EMPLOYEE IS ALREADY MARKED INACTIVE  ";
  // One tax-code row: code, filing status, exemptions, percent, additional
  // and fixed withholding; the screen line goes into columns 6-7 and the
  // same place of each following field.
  text(22) = "[H]<" + spec('A', 0, 3, 2) + spec('A', 0, 20, 1) + spec('N', 0, 27, 3) +
             spec('Q', 0, 34, 7) + spec('Q', 0, 44, 10) + spec('Q', 0, 58, 10);
  // The start of a row of screen 3: the screen line goes into columns 3-4.
  text(23) = "[M0001KL]<>";
  text(24) = "[M2001KHB]RE-ACTIVATE THIS EMPLOYEE (Y/N):[H]<Y003401>";
  for (int i = 0; i < 8; ++i) text(25) += at(5 + i, 1, kS1Labels1[i], i == 0 ? "L" : "");
  text(25) += "<>";
  for (int i = 0; i < 6; ++i) text(26) += at(14 + i, 1, kS1Labels2[i], i == 0 ? "L" : "");
  text(26) += "<>";
  // Screen 2 in five texts: left rows 5-10, 11-16, 17-19 with right 5-8,
  // right 9-15, right 16-19.
  auto left = [&](int i) { return at(5 + i, 1, kS2LeftRows[i].label); };
  auto right = [&](int i) { return at(5 + i, 42, kS2RightRows[i].label); };
  text(27) = "[L]";
  for (int i = 0; i < 6; ++i) text(27) += left(i);
  for (int i = 6; i < 12; ++i) text(28) += left(i);
  for (int i = 12; i < 15; ++i) text(29) += left(i);
  for (int i = 0; i < 4; ++i) text(29) += right(i);
  for (int i = 4; i < 11; ++i) text(30) += right(i);
  for (int i = 11; i < 15; ++i) text(31) += right(i);
  for (int n = 27; n <= 31; ++n) text(n) += "<>";
  text(32) = "[M0501L]CODE[M0507]TAX NAME[M0518]STATUS[M0525]EXEMPT[M0534]PERCENT[M0544]ADDITIONAL"
             "[M0558]FIXED WH<>";
  text(33) = "[L]";
  for (int i = 0; i < 5; ++i) text(33) += at(5 + i, 1, kLeftTop[i]);
  text(33) += "<>";
  for (int i = 0; i < 6; ++i) text(34) += at(13 + i, 1, kLeftBottom[i]);
  text(34) += "<>";
  for (int i = 0; i < 3; ++i) text(35) += at(5 + i, 40, kRightTop[i]);
  text(35) += "<>";
  text(36) = screen_1_fields(14);
  text(37) = "<";
  for (int i = 0; i < 15; ++i)
    text(37) += spec(kS2LeftRows[i].type, 5 + i, kS2Left, kS2LeftRows[i].width);
  for (int i = 0; i < 15; ++i)
    text(38) += spec(kS2RightRows[i].type, 5 + i, kS2Right, kS2RightRows[i].width);
  std::vector<std::string> amounts = amount_specs();
  text(39) = "<";
  for (size_t i = 0; i < amounts.size(); ++i) text(i < 14 ? 39 : 40) += amounts[i];
  // The prompt ends at column 44: the command field stands in column 45.
  text(41) = "[M2001KL]ACCEPT OR COMMAND" + std::string(26, '.') +
             ":[M2101K](Y=ACCEPT N=RE-ENTER T=TERMINATE R=RE-ACTIVATE ";
  for (int part = 1; part <= 2; ++part) {
    std::string r = initial_part(part);
    text(43 + 2 * part) = r.substr(0, 160);
    text(44 + 2 * part) = r.substr(160, 91);
  }
  text(49) = screen_1_fields(8);
  return t;
}

}  // namespace desk::programs::wgfe
