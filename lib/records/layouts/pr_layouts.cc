// Field tables of the payroll record layouts and the employee position table.
//
// Fixed positions are those every payroll program reads (names, pay type,
// filing status, processing status, tax-code rows, the period figures,
// check number, deduction flags, the quarter and year blocks). The other
// fields of the employee parts are placed here once; the position table
// that the payroll front end hands to employee maintenance is derived from
// these layouts (employee_table_fields), so both always agree.
#include "lib/records/layouts/pr_layouts.h"

#include <deque>

#include "lib/records/errors.h"
#include "lib/records/layouts/company_layouts.h"

namespace desk::records {
namespace {

// Generated field names live as long as the layouts.
std::string_view keep(std::string name) {
  // A deque leaves its elements in place when it grows at the end, so views handed out earlier
  // stay valid. In a vector, growth would move the strings, and the characters of short ones with
  // them, leaving those views dangling. Entries are not removed, and the layouts that use them are
  // themselves built only once.
  static std::deque<std::string> names;
  names.push_back(std::move(name));
  return names.back();
}

// Appends fields one after the other from a start position.
class FieldRun {
 public:
  // The run writes into the caller's vector and must not outlive it. Fields already in the vector
  // are not looked at, so the start position has to be chosen to follow them.
  explicit FieldRun(std::vector<FieldDef>& out, int position) : out_(out), at_(position) {}
  // Returning the run itself lets calls be chained, and the order of the calls is the order in the
  // record. Two decimals are the default; a field with another scale must say so.
  FieldRun& add(std::string name, int length, Encoding e, int decimals = 2) {
    out_.push_back({keep(std::move(name)), at_, length, e, decimals});
    // Every later field of the run moves when a length changes. From position 8, a 24-byte name
    // puts the next field at 32; a 30-byte name would put it at 38.
    at_ += length;
    return *this;
  }
  // The next free position, one past the last field added. Passed to reserve as its start, it
  // fills the gap up to the next fixed field.
  int at() const { return at_; }

 private:
  std::vector<FieldDef>& out_;
  int at_;
};

// Reserved text from `from` up to the position `to` (exclusive).
void reserve(std::vector<FieldDef>& out, int from, int to) {
  // An empty gap adds no field, so callers need not test for one. With from = 33 and to = 79 this
  // adds "reserved_33" of 46 bytes, covering 33-78. The name follows from the start position: if a
  // neighbouring field changes length, the area gets another name, and employee_table_fields looks
  // several of them up by name ("reserved_142", "reserved_220").
  if (to > from) out.push_back({keep("reserved_" + std::to_string(from)), from, to - from, Encoding::kText});
}

std::vector<FieldDef> key_fields() {
  // These take positions 1-7, so the employee and transaction records start their own fields at 8.
  // The part digit at 7 is the position those layouts give as selector, with "0", "1" or "2" as
  // its text.
  return {{"department", 1, 2, Encoding::kText},
          {"employee_code", 3, 4, Encoding::kText},
          {"part", 7, 1, Encoding::kText}};
}

// The 24 money fields and the weeks value of a period block at `start`.
void period_block(std::vector<FieldDef>& out, int start, const std::string& prefix) {
  // The order of period_figure_names decides the positions: the first figure is at start, the last
  // of the 24 at start + 92, and weeks_worked at start + 96, 98 bytes in all. A block at 8 thus
  // ends at 105 and one at 106 ends at 203. The prefix keeps two blocks in one record apart; an
  // empty one leaves the plain names.
  FieldRun run(out, start);
  for (const std::string& n : period_figure_names()) run.add(prefix + n, 4, Encoding::kMoney);
  run.add(prefix + "weeks_worked", 2, Encoding::kInteger);
}

const std::vector<std::vector<std::string_view>>& employee_keys_part0() {
  // Part 0 has a second key because the pay period, pay type, status and tax-code fields are found
  // in that part alone; parts 1 and 2 use only the first key. The names must match those
  // employee_layout generates. The four tax codes are written out, so a change of kTaxCodeRows
  // does not reach this key.
  static const std::vector<std::vector<std::string_view>> keys = {
      {"department", "employee_code", "part"},
      {"department", "employee_code", "pay_period", "pay_type", "processing_status", "warning_code",
       "tax_code_1", "tax_code_2", "tax_code_3", "tax_code_4", "activity_status"}};
  return keys;
}

}  // namespace

// Row counts start at 1: stem "tax_code" and row 3 give "tax_code_3", the form the second employee
// key spells out.
std::string tax_row_field(std::string_view stem, int row) {
  return std::string(stem) + "_" + std::to_string(row);
}
// The suffix keeps these apart from the period figures: "deduction_2" is the amount withheld in
// the period block, "deduction_2_amount" the standing amount in the same record.
std::string deduction_field(int n, std::string_view what) {
  return "deduction_" + std::to_string(n) + "_" + std::string(what);
}
// Month and period both count from 0, the field number from 1. With 8 periods to a month, month 1
// and period 3 give 8 + 3 + 1 = 12, "liability_12"; month 2 and period 7 give the last, 24. A
// period of 8 would name the first field of the next month.
std::string liability_field(int month, int period) {
  return "liability_" + std::to_string(8 * month + period + 1);
}
std::string row_field(std::string_view stem, int row) {
  return std::string(stem) + "_" + std::to_string(row);
}
// Same spelling as deduction_field, but these names belong to the deductions record of PRTAX, with
// "name", "fica_flag", "withholding_flag" and "kind" as the suffixes.
std::string tax_deduction_field(int n, std::string_view what) {
  return "deduction_" + std::to_string(n) + "_" + std::string(what);
}
// For example, 2 and "fica" give "misc_2_fica_flag"; callers pass the bare word without "_flag".
std::string federal_misc_flag(int n, std::string_view what) {
  return "misc_" + std::to_string(n) + "_" + std::string(what) + "_flag";
}
std::string pr_misc_field(int n, std::string_view what) {
  return "misc_income_" + std::to_string(n) + "_" + std::string(what);
}

const std::vector<std::string>& period_figure_names() {
  // This one list sets the field order of the period, quarter and year blocks and of the
  // transaction record, and the field numbers in employee_table_fields. Moving a name here moves
  // the data in all of them, so records already written would be read wrongly.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v = {"regular_earnings", "overtime_1_earnings", "overtime_2_earnings",
                                  "commissions",      "tips",                "misc_income_2",
                                  "misc_income_3",    "misc_income_4",       "eic_payment",
                                  "fica",             "federal_withholding"};
    // The tax and deduction names follow the row counts: 11 + 4 + 6 + 3 = 24 names. Another count
    // would lengthen every block and push it into the fixed fields behind it, such as those at 106
    // in part 1.
    for (int t = 1; t <= kTaxCodeRows; ++t) v.push_back("tax_" + std::to_string(t) + "_withholding");
    for (int d = 1; d <= kDeductions; ++d) v.push_back("deduction_" + std::to_string(d));
    v.insert(v.end(), {"regular_hours", "overtime_1_hours", "overtime_2_hours"});
    return v;
  }();
  return names;
}

const Layout& pr_system_layout() {
  static const Layout layout = [] {
    // The field list starts empty and is filled by the steps below, since generated names and
    // positions cannot be written as a plain table. The lambda runs once, when the static is first
    // needed.
    Layout l{"pr_system", "COMPANY", kCompanyRecordLength, 1, "PR", {{"record_key"}}, {}};
    std::vector<FieldDef>& f = l.fields;
    f.push_back({"record_key", 1, 2, Encoding::kText});
    f.push_back({"data_path", 3, 30, Encoding::kText});
    reserve(f, 33, 79);
    f.push_back({"generation", 79, 3, Encoding::kText});
    // "N": employees may only be viewed in employee maintenance
    f.push_back({"maintenance_flag", 82, 1, Encoding::kText});
    reserve(f, 83, 96);
    f.push_back({"department_flag", 96, 1, Encoding::kText});  // "Y": departments used
    reserve(f, 97, 98);
    // One run carries both groups, so the flags start right after the last name. Income 1 has a
    // flag but no name here: the names begin with income 2 at 98, income 3 at 106.
    FieldRun names(f, 98);
    for (int n = 2; n <= kMiscIncomes; ++n) names.add(pr_misc_field(n, "name"), 8, Encoding::kText);
    // "Y": the income is paid with the check and is part of net pay
    for (int n = 1; n <= kMiscIncomes; ++n) names.add(pr_misc_field(n, "disbursed"), 1, Encoding::kText);
    // The end is exclusive, hence the + 1 to take in the record's last byte. The start follows the
    // run, so the area shrinks by itself if kMiscIncomes grows.
    reserve(f, names.at(), kCompanyRecordLength + 1);
    return l;
  }();
  return layout;
}

const Layout& pr_system_2_layout() {
  // Only the key is told apart; the rest is one reserved text from 3 to the end, which is why its
  // length is the record length less the 2 key bytes.
  static const Layout layout{"pr_system_2", "COMPANY", kCompanyRecordLength, 1, "P2",
                             {{"record_key"}},
                             {{"record_key", 1, 2, Encoding::kText},
                              {"reserved_3", 3, kCompanyRecordLength - 2, Encoding::kText}}};
  return layout;
}

const Layout& employee_header_layout() {
  static const Layout layout = [] {
    Layout l{"employee_header", "PREMP", kEmployeeHeaderLength, 0, "", {}, {}};
    // This record is found by its number, 2, and not by a key or selector, both left empty above.
    // It shares PREMP with the employee records but has a length constant of its own.
    l.first_record = l.last_record = 2;
    l.control_block = true;
    std::vector<FieldDef>& f = l.fields;
    f.push_back({"employee_count", 1, 2, Encoding::kInteger});
    reserve(f, 3, 12);
    FieldRun run(f, 12);
    // The months are the outer loop, so the numbers from liability_field rise with the position:
    // field n stands at 12 + 4 * (n - 1). Month 0 takes 12-43, and liability_24 ends at 107, where
    // the reserved area takes over.
    for (int m = 0; m < 3; ++m)
      for (int p = 0; p < 8; ++p) run.add(liability_field(m, p), 4, Encoding::kMoney);
    reserve(f, run.at(), kEmployeeHeaderLength + 1);
    return l;
  }();
  return layout;
}

// Part 0. Positions 32-109, 121-152, 154-195 beyond the fixed ones are
// this suite's choice (address, telephone, job title, dates, the second
// screen's flags and amounts).
const Layout& employee_layout() {
  // Apart from the key, all positions here come from adding up lengths from 8, so the ones in the
  // remarks below hold only while the lengths before them do. Adding 24, 25, 25, 18, 10, 11, 12
  // and 20 to 8 puts activity_status at 153. When a length changes, another before the next fixed
  // position has to make up for it.
  static const Layout layout = [] {
    Layout l{"employee", "PREMP", kEmployeeRecordLength, 7, "0", employee_keys_part0(), key_fields()};
    FieldRun run(l.fields, 8);
    run.add("name", 24, Encoding::kText)
        .add("address_line_1", 25, Encoding::kText)
        .add("address_line_2", 25, Encoding::kText)
        .add("city_state", 18, Encoding::kText)
        .add("zip_code", 10, Encoding::kText)
        .add("social_security_number", 11, Encoding::kText)
        .add("telephone", 12, Encoding::kText)
        .add("job_title", 20, Encoding::kText)
        .add("activity_status", 1, Encoding::kText)  // "A" active, "I" inactive
        .add("hire_date", 2, Encoding::kDate)        // hire or re-activation
        .add("termination_date", 2, Encoding::kDate)
        .add("last_review_date", 2, Encoding::kDate)
        .add("starting_pay_rate", 4, Encoding::kMoney)
        .add("last_raise_amount", 4, Encoding::kMoney)
        .add("statutory_employee", 1, Encoding::kText)
        .add("pension_plan", 1, Encoding::kText)
        .add("deferred_compensation", 1, Encoding::kText)
        .add("deceased", 1, Encoding::kText)
        .add("state_report_exclusion", 1, Encoding::kText)  // 172, "Y" = left off the state report
        .add("eic_status", 1, Encoding::kText)              // N, U, T
        .add("shift_code", 1, Encoding::kText)              // 1, 2, 3
        .add("pay_period", 1, Encoding::kText)              // W, S, B, M
        .add("pay_type", 1, Encoding::kText)                // 176: H, S, D, C
        .add("pay_rate", 4, Encoding::kMoney)               // hourly rate, or pay per period
        .add("standard_hours", 2, Encoding::kInteger)       // hundredths, per period
        .add("draw_amount", 4, Encoding::kMoney)
        .add("federal_filing_status", 1, Encoding::kText)   // 187: B, A, *, !, #, @, &
        .add("federal_exemptions", 2, Encoding::kInteger)
        .add("additional_federal_withholding", 4, Encoding::kMoney)
        .add("processing_status", 1, Encoding::kText)       // 194: 0-9
        .add("warning_code", 1, Encoding::kText);           // 195: 0-3, blank = none
    // A row takes 1 + 1 + 2 + 2 + 4 + 4 = 14 bytes, so row r starts at 196 + 14 * (r - 1). Row 4
    // covers 238-251, which fills the record, and no reserved area follows.
    for (int r = 1; r <= kTaxCodeRows; ++r)
      run.add(tax_row_field("tax_code", r), 1, Encoding::kByte)
          .add(tax_row_field("tax_filing_status", r), 1, Encoding::kText)
          .add(tax_row_field("tax_exemptions", r), 2, Encoding::kInteger)
          .add(tax_row_field("tax_percent", r), 2, Encoding::kInteger)  // hundredths
          .add(tax_row_field("tax_additional", r), 4, Encoding::kMoney)
          .add(tax_row_field("tax_fixed", r), 4, Encoding::kMoney);
    return l;
  }();
  return layout;
}

// Part 1. Period figures at 8-105; net pay 110, deductions not covered
// 118, earnings allocated 122, check number 160 (a money field holding the
// number / 100, shown whole), deduction flags 178-225.
const Layout& employee_period_layout() {
  static const Layout layout = [] {
    Layout l{"employee_period", "PREMP", kEmployeeRecordLength, 7, "1",
             {{"department", "employee_code", "part"}}, key_fields()};
    std::vector<FieldDef>& f = l.fields;
    // With no prefix the figures carry the same names as in pr_transaction_layout, so a figure can
    // be carried from one record to the other by name.
    period_block(f, 8, "");
    FieldRun run(f, 106);
    run.add("sick_hours_taken", 2, Encoding::kInteger)      // hundredths
        .add("vacation_hours_taken", 2, Encoding::kInteger)
        .add("net_pay", 4, Encoding::kMoney)
        .add("uncollected_fica_tips", 4, Encoding::kMoney)
        .add("deductions_not_covered", 4, Encoding::kMoney)
        .add("earnings_allocated", 4, Encoding::kMoney)
        .add("check_limit", 4, Encoding::kMoney)
        .add("minimum_pay", 4, Encoding::kMoney)
        .add("draw_balance", 4, Encoding::kMoney)
        .add("gross_pay", 4, Encoding::kMoney);
    // The run has reached 142 after gross_pay, so this area is "reserved_142", a name the position
    // table asks for. A field added to the run would change it, and the table would have to
    // follow.
    reserve(f, run.at(), 160);
    FieldRun check(f, 160);
    // Zero decimals is what shows the number whole: check 1234 is held as the amount 12.34.
    check.add("check_number", 4, Encoding::kMoney, 0);
    reserve(f, check.at(), 166);
    // Standing deduction amounts: percent for "P" deductions, else the
    // amount per period; hundredths in a 2-byte whole number.
    FieldRun amounts(f, 166);
    // Deduction n stands at 166 + 2 * (n - 1), and six of them end at 177, just before the flags.
    // The flags start at a fixed 178 rather than at this run's end, so a seventh deduction would
    // overlap them.
    for (int n = 1; n <= kDeductions; ++n) amounts.add(deduction_field(n, "amount"), 2, Encoding::kInteger);
    FieldRun flags(f, 178);
    // Each deduction takes 8 bytes, four withholding flags and then four unemployment flags:
    // deduction 1 at 178 and 182, deduction 6 at 218 and 222.
    for (int n = 1; n <= kDeductions; ++n)
      flags.add(deduction_field(n, "withholding_flags"), 4, Encoding::kText)
          .add(deduction_field(n, "unemployment_flags"), 4, Encoding::kText);
    // These land on 226, 230 and 234, which leaves 238-249 for the spares. Those are three areas
    // of 4 bytes and not one of 12 because the position table numbers each of them.
    flags.add("sick_pay", 4, Encoding::kMoney)
        .add("vacation_pay", 4, Encoding::kMoney)
        .add("reimbursements", 4, Encoding::kMoney);
    // Three spare fields of the position table (53-55).
    for (int at = flags.at(); at < 250; at += 4) reserve(f, at, at + 4);
    f.push_back({"auto_pay", 250, 1, Encoding::kText});        // Y/N
    f.push_back({"direct_deposit", 251, 1, Encoding::kText});  // Y/N
    return l;
  }();
  return layout;
}

// Part 2. Quarter block 8-105, year block 106-203, uncollected FICA on
// tips 208 (quarter) and 212 (year), net amount 216.
const Layout& employee_totals_layout() {
  static const Layout layout = [] {
    Layout l{"employee_totals", "PREMP", kEmployeeRecordLength, 7, "2",
             {{"department", "employee_code", "part"}}, key_fields()};
    std::vector<FieldDef>& f = l.fields;
    // Both blocks are built from the same list, so a year figure stands exactly 98 bytes after its
    // quarter figure: qtd_regular_earnings at 8, ytd_regular_earnings at 106.
    period_block(f, 8, "qtd_");
    period_block(f, 106, "ytd_");
    FieldRun run(f, 204);
    run.add("prior_year_draw", 4, Encoding::kMoney)
        .add("qtd_uncollected_fica_tips", 4, Encoding::kMoney)
        .add("ytd_uncollected_fica_tips", 4, Encoding::kMoney)
        .add("net_amount", 4, Encoding::kMoney);
    // Four bytes, "reserved_220", which the position table lists as a field. The area after
    // ytd_reimbursements, "reserved_248", is listed too, so both names must stay as they are.
    reserve(f, run.at(), 224);
    FieldRun more(f, 224);
    more.add("shift_differential", 4, Encoding::kMoney)
        .add("sick_hours_accrual", 2, Encoding::kInteger)       // hundredths
        .add("sick_hours_available", 2, Encoding::kInteger)
        .add("sick_hours_maximum", 2, Encoding::kInteger)
        .add("vacation_hours_accrual", 2, Encoding::kInteger)
        .add("vacation_hours_available", 2, Encoding::kInteger)
        .add("vacation_hours_maximum", 2, Encoding::kInteger)
        .add("qtd_reimbursements", 4, Encoding::kMoney)
        .add("ytd_reimbursements", 4, Encoding::kMoney);
    reserve(f, more.at(), kEmployeeRecordLength + 1);
    return l;
  }();
  return layout;
}

const Layout& pr_transaction_layout() {
  static const Layout layout = [] {
    Layout l{"pr_transaction", "PRTRN", kPrTransactionRecordLength, 7, "0",
             {{"department", "employee_code", "part"}}, key_fields()};
    std::vector<FieldDef>& f = l.fields;
    FieldRun run(f, 8);
    // The figures are added directly and not through period_block, which would put weeks_worked at
    // 104; here sick_hours_taken stands there instead.
    for (const std::string& n : period_figure_names()) run.add(n, 4, Encoding::kMoney);
    run.add("sick_hours_taken", 2, Encoding::kInteger)  // hundredths
        .add("vacation_hours_taken", 2, Encoding::kInteger)
        .add("allocated_deductions", 4, Encoding::kMoney);
    // A commission row takes 12 bytes from position 112 on, so row 2 starts at 124. The draw field
    // comes after the last row and moves with kCommissionRows.
    for (int c = 1; c <= kCommissionRows; ++c)
      run.add(row_field("sales_base", c), 4, Encoding::kMoney)
          .add(row_field("commission_percent", c), 4, Encoding::kMoney)
          .add(row_field("commission", c), 4, Encoding::kMoney);
    run.add("prior_year_draw_applied", 4, Encoding::kMoney);
    reserve(f, run.at(), kPrTransactionRecordLength + 1);
    return l;
  }();
  return layout;
}

const Layout& pr_transaction_rows_layout() {
  static const Layout layout = [] {
    Layout l{"pr_transaction_rows", "PRTRN", kPrTransactionRecordLength, 7, "1",
             {{"department", "employee_code", "part"}}, key_fields()};
    std::vector<FieldDef>& f = l.fields;
    FieldRun run(f, 8);
    // A row takes 22 bytes, so row r starts at 8 + 22 * (r - 1): row 2 at 30. The money fields of
    // a row differ in scale: four decimals for the differential, three for the two rates, two for
    // hours and earnings. Code that multiplies them has to bring the scales together.
    for (int r = 1; r <= kEarningsRows; ++r)
      run.add(row_field("shift_code", r), 1, Encoding::kText)
          .add(row_field("differential", r), 4, Encoding::kMoney, 4)  // ten-thousandths
          .add(row_field("base_rate", r), 4, Encoding::kMoney, 3)     // thousandths
          .add(row_field("earnings_type", r), 1, Encoding::kText)
          .add(row_field("compensation_rate", r), 4, Encoding::kMoney, 3)
          .add(row_field("hours", r), 4, Encoding::kMoney)
          .add(row_field("earnings", r), 4, Encoding::kMoney);
    reserve(f, run.at(), kPrTransactionRecordLength + 1);
    return l;
  }();
  return layout;
}

const Layout& pr_tax_deductions_layout() {
  static const Layout layout = [] {
    Layout l{"pr_tax_deductions", "PRTAX", kPrTaxRecordLength, 0, "", {}, {}};
    // Tax records are picked by record number, so key and selector stay empty. First and last are
    // equal because this layout fits a single record.
    l.first_record = l.last_record = kTaxDeductionsRecord;
    std::vector<FieldDef>& f = l.fields;
    for (int n = 1; n <= kDeductions; ++n) {
      // The names stand 17 bytes apart, 8 of text and 9 reserved: deduction 1 at 1, deduction 2 at
      // 18, deduction 6 at 86. Six of them end at 102, and the reserve after the loop fills the
      // one byte left before 104.
      int at = 17 * (n - 1) + 1;
      f.push_back({keep(tax_deduction_field(n, "name")), at, 8, Encoding::kText});
      reserve(f, at + 8, at + 17);
    }
    reserve(f, 17 * kDeductions + 1, 104);
    for (int n = 1; n <= kDeductions; ++n) {
      // The flags are a second table over the same deductions, 4 bytes each with the last one
      // reserved: deduction 2 has its flags at 108, 109 and 110.
      int at = 104 + 4 * (n - 1);
      // "N": reduces FICA wages; "Y": does not reduce withholding wages;
      // kind "P": a percentage of gross pay, else an amount per period.
      f.push_back({keep(tax_deduction_field(n, "fica_flag")), at, 1, Encoding::kText});
      f.push_back({keep(tax_deduction_field(n, "withholding_flag")), at + 1, 1, Encoding::kText});
      f.push_back({keep(tax_deduction_field(n, "kind")), at + 2, 1, Encoding::kText});
      reserve(f, at + 3, at + 4);
    }
    reserve(f, 104 + 4 * kDeductions, kPrTaxRecordLength + 1);
    return l;
  }();
  return layout;
}

// The 2-character codes of the tax-code list, concatenated: the j-th names
// tax record j + 4. Blank pairs are unused.
const Layout& pr_tax_code_list_layout() {
  static const Layout layout = [] {
    Layout l{"pr_tax_code_list", "PRTAX", kPrTaxRecordLength, 0, "", {}, {}};
    l.first_record = l.last_record = kTaxCodeListRecord;
    // Held as one text field, so a reader cuts out the pairs itself: code j is at 2j - 1. The
    // third code is at 5-6 and names tax record 7. A blank pair has to keep its place, as closing
    // the gap would renumber every code after it.
    l.fields.push_back({"code_list", 1, 2 * kListTaxCodes, Encoding::kText});
    reserve(l.fields, 2 * kListTaxCodes + 1, kPrTaxRecordLength + 1);
    return l;
  }();
  return layout;
}

// Rates are percent as amounts (7.15 = 7.15 %).
const Layout& pr_tax_federal_layout() {
  static const Layout layout = [] {
    Layout l{"pr_tax_federal", "PRTAX", kPrTaxRecordLength, 0, "", {}, {}};
    l.first_record = l.last_record = kTaxFederalRecord;
    std::vector<FieldDef>& f = l.fields;
    reserve(f, 1, 2);
    f.push_back({"employer_id", 2, 12, Encoding::kText});
    FieldRun flags(f, 14);
    // The flags are grouped by kind, not by income: first the withholding flag of every income,
    // then the FICA flags, then the state flags. The first FICA flag is therefore at 14 +
    // kMiscIncomes. All three groups must end before employer_fica_rate at 30.
    for (const char* what : {"withholding", "fica", "state"})
      for (int n = 1; n <= kMiscIncomes; ++n) flags.add(federal_misc_flag(n, what), 1, Encoding::kText);
    reserve(f, flags.at(), 30);
    f.push_back({"employer_fica_rate", 30, 4, Encoding::kMoney});
    f.push_back({"futa_rate", 34, 4, Encoding::kMoney});
    f.push_back({"futa_wage_base", 38, 4, Encoding::kMoney});
    f.push_back({"tip_makeup_hourly_wage", 42, 4, Encoding::kMoney});
    reserve(f, 46, 95);
    // The employee's FICA rate stands apart from the employer's at 30, so the two can differ; the
    // wage base at 136 is a single field.
    f.push_back({"employee_fica_rate", 95, 4, Encoding::kMoney});
    reserve(f, 99, 136);
    f.push_back({"fica_wage_base", 136, 4, Encoding::kMoney});
    reserve(f, 140, kPrTaxRecordLength + 1);
    return l;
  }();
  return layout;
}

const Layout& pr_tax_code_layout() {
  static const Layout layout = [] {
    Layout l{"pr_tax_code", "PRTAX", kPrTaxRecordLength, 0, "", {}, {}};
    // One layout serves a whole range of records, one tax code to a record, so the record number
    // alone tells which code is being read. Records in the range may be unused, which is what
    // "defined" is for.
    l.first_record = kFirstListTaxRecord;
    l.last_record = kLastNumberedTaxRecord;
    std::vector<FieldDef>& f = l.fields;
    f.push_back({"defined", 1, 1, Encoding::kByte});  // 0 = no such code
    f.push_back({"name", 2, 10, Encoding::kText});
    f.push_back({"state_id", 12, 15, Encoding::kText});
    reserve(f, 27, 34);
    f.push_back({"state_report_flag", 34, 1, Encoding::kText});  // "N": no state wage report
    reserve(f, 35, 50);
    f.push_back({"state_rate", 50, 4, Encoding::kMoney});  // percent
    f.push_back({"state_wage_base", 54, 4, Encoding::kMoney});
    f.push_back({"filing_status_count", 58, 1, Encoding::kByte});
    // Room for ten one-letter statuses, so the count before it can't usefully go above 10.
    f.push_back({"filing_status_letters", 59, 10, Encoding::kText});
    reserve(f, 69, kPrTaxRecordLength + 1);
    return l;
  }();
  return layout;
}

const std::vector<const Layout*>& pr_layouts() {
  // The first call builds every payroll layout not yet built. The pointers stay valid because each
  // layout is a static of its own function; a new one must be added here to be listed.
  static const std::vector<const Layout*> list = {
      &pr_system_layout(),         &pr_system_2_layout(),      &employee_header_layout(),
      &employee_layout(),          &employee_period_layout(),  &employee_totals_layout(),
      &pr_transaction_layout(),    &pr_transaction_rows_layout(), &pr_tax_deductions_layout(),
      &pr_tax_code_list_layout(),  &pr_tax_federal_layout(),   &pr_tax_code_layout(),
  };
  return list;
}

const Layout& employee_part_layout(int part) {
  // The number is the digit stored in the "part" field, so part 1 is the record whose position 7
  // holds "1". Any other number ends in the FieldError below and not in some default layout.
  switch (part) {
    case 0: return employee_layout();
    case 1: return employee_period_layout();
    case 2: return employee_totals_layout();
  }
  throw FieldError("NO EMPLOYEE RECORD PART " + std::to_string(part));
}

// Field numbers as employee maintenance uses them: part 0 fields 1-14 are
// screen 1, 15-29 screen 2, 32-55 the tax-code rows; part 1 fields 1-25 the
// period figures and weeks, 38-43 the deduction amounts, 44-49 their flags;
// part 2 fields 1-25 and 26-50 the two blocks, 54 the net amount.
const std::vector<std::string_view>& employee_table_fields(int part) {
  // The index in the vector is the field number. "department" takes index 0 and stands for the
  // whole key, which makes name field 1 and last_raise_amount field 14. All three tables are built
  // on the first call, whichever part is asked for.
  static const std::vector<std::string_view> part0 = [] {
    std::vector<std::string_view> v = {"department", "name", "address_line_1", "address_line_2",
                                       "city_state", "zip_code", "social_security_number",
                                       "telephone", "job_title", "activity_status", "hire_date",
                                       "termination_date", "last_review_date", "starting_pay_rate",
                                       "last_raise_amount", "statutory_employee", "pension_plan",
                                       "deferred_compensation", "deceased", "state_report_exclusion",
                                       "eic_status", "shift_code", "pay_period", "pay_type",
                                       "pay_rate", "standard_hours", "draw_amount",
                                       "federal_filing_status", "federal_exemptions",
                                       "additional_federal_withholding", "processing_status",
                                       "warning_code"};
    // The name is taken from the layout's own field and not from tax_row_field, whose string is
    // gone at the end of the statement and would leave a dangling view. Row r starts at field 32 +
    // 6 * (r - 1), so tax_code_2 is field 38.
    for (int r = 1; r <= kTaxCodeRows; ++r)
      for (const char* s : {"tax_code", "tax_filing_status", "tax_exemptions", "tax_percent",
                            "tax_additional", "tax_fixed"})
        v.push_back(employee_layout().field(tax_row_field(s, r)).name);
    return v;
  }();
  static const std::vector<std::string_view> part1 = [] {
    std::vector<std::string_view> v = {"department"};
    const Layout& l = employee_period_layout();
    // The figures take fields 1-24 and weeks_worked 25, so net_pay becomes 28 and check_number 37.
    // The unnamed area "reserved_142" holds number 36; leaving it out would shift every number
    // after it.
    for (const std::string& n : period_figure_names()) v.push_back(l.field(n).name);
    for (const char* n : {"weeks_worked", "sick_hours_taken", "vacation_hours_taken", "net_pay",
                          "uncollected_fica_tips", "deductions_not_covered", "earnings_allocated",
                          "check_limit", "minimum_pay", "draw_balance", "gross_pay", "reserved_142",
                          "check_number"})
      v.push_back(l.field(n).name);
    for (int n = 1; n <= kDeductions; ++n) v.push_back(l.field(deduction_field(n, "amount")).name);
    // Only the withholding flags are listed. The unemployment flags follow them directly, so the
    // stretch up to the next listed field, 8 bytes, takes in both.
    for (int n = 1; n <= kDeductions; ++n)
      v.push_back(l.field(deduction_field(n, "withholding_flags")).name);
    for (const char* n : {"sick_pay", "vacation_pay", "reimbursements", "reserved_238",
                          "reserved_242", "reserved_246", "auto_pay", "direct_deposit"})
      v.push_back(l.field(n).name);
    return v;
  }();
  static const std::vector<std::string_view> part2 = [] {
    std::vector<std::string_view> v = {"department"};
    const Layout& l = employee_totals_layout();
    for (const char* block : {"qtd_", "ytd_"}) {
      // The quarter block gives fields 1-25 and the year block 26-50, in the same order, so adding
      // 25 to a quarter field's number gives its year field.
      for (const std::string& n : period_figure_names()) v.push_back(l.field(block + n).name);
      v.push_back(l.field(std::string(block) + "weeks_worked").name);
    }
    for (const char* n : {"prior_year_draw", "qtd_uncollected_fica_tips", "ytd_uncollected_fica_tips",
                          "net_amount", "reserved_220", "shift_differential", "sick_hours_accrual",
                          "sick_hours_available", "sick_hours_maximum", "vacation_hours_accrual",
                          "vacation_hours_available", "vacation_hours_maximum",
                          "qtd_reimbursements", "ytd_reimbursements", "reserved_248"})
      v.push_back(l.field(n).name);
    return v;
  }();
  switch (part) {
    case 0: return part0;
    case 1: return part1;
    case 2: return part2;
  }
  throw FieldError("NO EMPLOYEE RECORD PART " + std::to_string(part));
}

// Gives the start of each table field plus one closing position, so field i covers b[i] up to b[i
// + 1] - 1. In part 0 the list begins 1, 8, 32: field 0 is the 7-byte key and field 1 the 24-byte
// name. This depends on the tables naming their fields in rising position order.
std::vector<int> employee_boundaries(int part) {
  const Layout& l = employee_part_layout(part);
  std::vector<int> b;
  for (std::string_view name : employee_table_fields(part)) b.push_back(l.field(name).position);
  // Without this closing entry the last field would have no end.
  b.push_back(kEmployeeRecordLength + 1);
  return b;
}

std::string pr_data_path(std::string_view path_field) {
  size_t blank = path_field.find(' ');
  // A path without a blank gives npos, and the whole field is taken; a blank field gives an empty
  // path.
  return std::string(path_field.substr(0, blank));
}

std::string employee_file_name(std::string_view data_path, std::string_view generation,
                               std::string_view company) {
  // The path must end in its own separator, as none is added: "C:\PAY\", generation "004" and
  // company "01" give "C:\PAY\PREMP004.D01".
  return std::string(data_path) + "PREMP" + std::string(generation) + ".D" + std::string(company);
}
std::string employee_file_title(std::string_view generation, std::string_view company) {
  return "EMPLOYEE FILE GEN#-" + std::string(generation) + " FOR COMPANY " + std::string(company);
}
// Unlike the employee file, the name carries no generation, so one path and company have a single
// transaction file. The generation appears only in the title built below, which is where a reader
// can tell which one the file belongs to.
std::string pr_transaction_file_name(std::string_view data_path, std::string_view company) {
  return std::string(data_path) + "PRTRN.D" + std::string(company);
}
std::string pr_transaction_file_title(std::string_view generation, std::string_view company) {
  return "TRANSACTION FILE GEN#-" + std::string(generation) + " FOR COMPANY " + std::string(company);
}
// The tax file has no generation in its name or its title, so the same file serves the company
// across generations of the employee file.
std::string pr_tax_file_name(std::string_view data_path, std::string_view company) {
  return std::string(data_path) + "PRTAX.D" + std::string(company);
}
std::string pr_tax_file_title(std::string_view company) {
  return "TAX FILE FOR COMPANY " + std::string(company);
}

}  // namespace desk::records
