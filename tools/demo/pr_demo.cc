// The demo payroll. Every figure is computed by paying each employee check
// by check through the first half of 1986 with the demo's tax rules, so the
// period, quarter and year figures, the net pay, the FICA wage base and the
// eighth-month liabilities agree with one another:
//   gross        = regular + overtime 1 + overtime 2 + commissions
//   net pay      = gross + disbursed incomes + EIC - FICA - federal - tax rows - deductions
//   liabilities  = per eighth-month period of the check date: federal + 2 x FICA
// All amounts are whole cents.
#include "tools/demo/pr_demo.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "lib/records/layouts/pr_layouts.h"
#include "services/screen/dates.h"

namespace desk::demo {
namespace {

using records::Layout;
using records::set_int;
using records::set_money_cents;
using records::set_text;

// The employee file's name, the titles and the payroll system record all take the generation from
// here, so they cannot disagree.
constexpr const char* kGeneration = "000";
constexpr int kEmployeeBlocks = 800;     // room for about 100 employees
constexpr int kTransactionBlocks = 400;

// The demo's tax rules.
constexpr int64_t kFicaRate = 715;               // 7.15 %, in hundredths of a percent
constexpr int64_t kFicaWageBase = 4200000;       // 42,000.00
constexpr int64_t kExemptionPerYear = 108000;    // 1,080.00 per federal exemption
constexpr int64_t kFederalRateMarried = 12;      // percent of withholding wages
constexpr int64_t kFederalRateSingle = 15;

// Misc incomes 1-4: tips (not paid with the check), bonus, mileage, awards.
constexpr std::array<const char*, 4> kMiscNames = {"TIPS", "BONUS", "MILEAGE", "AWARDS"};
// Read by position, with tips first. pay_one, the system record and the yearly net amount all use
// this table, so a change here reaches all three.
constexpr std::array<char, 4> kDisbursed = {'N', 'Y', 'Y', 'Y'};
// Federal record flags per income: withholding, FICA, state wages.
constexpr std::array<char, 4> kWithholdingFlags = {'Y', 'Y', 'N', 'Y'};
constexpr std::array<char, 4> kFicaFlags = {'Y', 'Y', 'N', 'Y'};
constexpr std::array<char, 4> kStateFlags = {'Y', 'Y', 'N', 'Y'};

// The flags work in opposite senses to their names at first sight: N means the deduction lowers
// the wages that tax is figured on. A kind other than P is taken as a fixed amount in cents.
struct DeductionKind {
  const char* name;
  char fica_flag;         // "N": reduces FICA wages
  char withholding_flag;  // "Y": does not reduce withholding wages
  char kind;              // "P": percentage of gross
};
// The position plus one is the deduction number used in the employee list. It is also the order in
// which deductions are taken when pay runs short, and employee_records relies on HEALTH and 401K
// being numbers 1 and 2.
constexpr std::array<DeductionKind, 6> kDeductionKinds = {{
    {"HEALTH", 'N', 'N', 'A'},
    {"401K", 'Y', 'N', 'P'},
    {"CREDIT U", 'Y', 'Y', 'A'},
    {"UNION", 'Y', 'Y', 'A'},
    {"SAVBOND", 'Y', 'Y', 'A'},
    {"LOAN", 'Y', 'Y', 'A'},
}};

// Entries are in record order, and the two-letter codes are later joined in that order, so the
// first code, IL, goes with record 5 and the fifth, IA, with record 9. Numbered codes sit 64 above
// their number: code 12 is record 76.
struct TaxCode {
  int record;           // tax-file record number
  const char* list_code;  // "" for numbered codes
  const char* name;
  const char* state_id;
  char state_report;    // "N": no state wage report
  int64_t rate;         // hundredths of a percent
  // Written to the tax file only; pay_one applies the rate without a limit, which agrees with the
  // figures as long as the bases are 0.
  int64_t wage_base;    // cents, 0 = none
  const char* letters;  // valid filing-status letters
};
const std::vector<TaxCode>& tax_codes() {
  static const std::vector<TaxCode> list = {
      {5, "IL", "ILLINOIS", "IL-3704-1186", 'Y', 250, 0, ""},
      {6, "IN", "INDIANA", "IN-0049-2231", 'Y', 300, 0, ""},
      {7, "MO", "MISSOURI", "MO-1177-0520", 'Y', 200, 0, "SMH"},
      {8, "WI", "WISCONSIN", "WI-0036-8841", 'Y', 400, 0, "SM"},
      {9, "IA", "IOWA", "IA-5521-0093", 'Y', 300, 0, "SM"},
      {65, "", "SPRINGFLD", "", 'N', 50, 0, ""},   // numbered code 1: city tax
      {76, "", "CHICAGO", "", 'N', 100, 0, ""},    // numbered code 12
  };
  return list;
}
// The reference stays valid because the list is a static that lives until the program ends. An
// unknown record number stops the demo instead of paying without the tax.
const TaxCode& tax_code(int record) {
  for (const TaxCode& t : tax_codes())
    if (t.record == record) return t;
  throw DemoError("NO DEMO TAX CODE " + std::to_string(record));
}

// Holds the tax-file record number, not the code number: the Springfield city tax is 65 here, not
// 1. The filing status is stored with the employee but does not affect the tax that pay_one
// figures.
struct TaxRow {
  int record;
  char filing_status;
};
// The meaning of the amount depends on the kind: {2, 500} is 5.00 % of gross for 401K, while {1,
// 2500} is 25.00 for HEALTH.
struct Deduction {
  int n;           // 1..6
  int64_t amount;  // cents, or hundredths of a percent for "P" kinds
};

// The table below fills this by position. Many neighbours share the type int64_t, so moving a
// field without moving its column would still compile and put amounts in the wrong place.
struct EmployeeSpec {
  const char* department;
  const char* code;
  const char* name;
  const char* address;
  const char* city_state;
  const char* zip;
  const char* ssn;
  const char* telephone;
  const char* job;
  char pay_type, pay_period, shift;
  char filing_status;  // as stored: B married, A single
  // Used for the federal allowance and also stored as the exemptions of each state or city tax
  // row.
  int exemptions;
  int64_t rate;             // H: cents per hour; S: cents per period; D: draw per period
  int64_t differential;     // cents per hour added to the rate (shifts 2 and 3)
  int64_t standard_hours;   // hundredths per period
  int64_t overtime_hours;   // hundredths per period, at 1.5
  int64_t tips;             // cents per period (income 1)
  int64_t mileage;          // cents per period (income 3)
  int64_t eic;              // cents per period
  char eic_status;
  std::array<int64_t, 2> sales;  // C and D: sales per period on two commission rows
  int64_t commission_percent;    // hundredths of a percent
  int64_t additional_federal;
  int64_t check_limit;
  std::vector<TaxRow> taxes;
  std::vector<Deduction> deductions;
  char processing_status, warning_code, activity;
  const char* hired;       // MM/DD/YY
  const char* terminated;  // "" = none
};

// The order matters twice: check numbers are handed out along it, and pr_demo matches each
// employee with the figures at the same index. The list also holds edge cases: E500 left on
// 04/18/86, S070 was hired after the last weekly check date, and P050 asks for more deductions
// than the pay covers.
const std::vector<EmployeeSpec>& employees() {
  static const std::vector<EmployeeSpec> list = {
      // department 01: office
      {"01", "A100", "ANDERSON, MARY", "118 WALNUT STREET", "SPRINGFIELD, IL", "62704", "331-40-1187", "217-555-2101", "OFFICE MANAGER",
       'S', 'S', '1', 'B', 2, 125000, 0, 8667, 0, 0, 0, 0, 'N', {0, 0}, 0, 0, 300000,
       {{5, ' '}, {65, ' '}}, {{1, 2500}, {2, 500}}, '4', ' ', 'A', "03/02/81", ""},
      {"01", "B200", "BAKER, THOMAS", "2207 S. GRAND AVE E", "SPRINGFIELD, IL", "62703", "344-12-9086", "217-555-2102", "SHIPPING CLERK",
       'H', 'W', '1', 'A', 1, 750, 0, 4000, 400, 0, 0, 0, 'N', {0, 0}, 0, 0, 100000,
       {{5, ' '}, {65, ' '}}, {{4, 1200}}, '3', ' ', 'A', "06/18/84", ""},
      {"01", "C300", "CHAVEZ, LINDA", "41 LAKESIDE DRIVE", "CHATHAM, IL", "62629", "310-55-4421", "217-555-2103", "BOOKKEEPER",
       'H', 'B', '1', 'B', 3, 925, 0, 8000, 0, 0, 0, 0, 'N', {0, 0}, 0, 0, 200000,
       {{6, ' '}, {5, ' '}}, {{1, 4000}, {3, 5000}}, '2', ' ', 'A', "09/03/85", ""},
      {"01", "D400", "DAVIS, ROBERT", "9 FOXCROFT LANE", "SPRINGFIELD, IL", "62707", "322-08-7713", "217-555-2104", "PRESIDENT",
       'S', 'M', '1', 'B', 4, 800000, 0, 17333, 0, 0, 0, 0, 'N', {0, 0}, 0, 10000, 500000,
       {{5, ' '}, {65, ' '}}, {{2, 600}, {1, 6000}}, '4', '0', 'A', "01/02/78", ""},
      {"01", "E500", "EVANS, SUSAN", "1630 N. 5TH STREET", "SPRINGFIELD, IL", "62702", "357-71-2038", "217-555-2105", "RECEPTIONIST",
       'H', 'W', '1', 'A', 1, 650, 0, 4000, 0, 0, 0, 0, 'N', {0, 0}, 0, 0, 100000,
       {{5, ' '}}, {}, '5', ' ', 'I', "02/04/85", "04/18/86"},
      // department 02: sales
      {"02", "F600", "FOSTER, JAMES", "77 CAPITOL HEIGHTS", "SPRINGFIELD, IL", "62704", "318-66-5502", "217-555-2201", "SALES REPRESENTATIVE",
       'D', 'S', '1', 'B', 2, 80000, 0, 8667, 0, 0, 0, 0, 'N', {1200000, 800000}, 500, 0, 300000,
       {{5, ' '}}, {{3, 2500}}, '3', ' ', 'A', "04/01/83", ""},
      {"02", "G700", "GARCIA, ELENA", "506 E. MAIN STREET", "KENOSHA, WI", "53140", "391-24-6075", "414-555-2202", "SALES REPRESENTATIVE",
       'C', 'W', '1', 'A', 1, 0, 0, 4000, 0, 0, 0, 0, 'N', {400000, 200000}, 600, 0, 100000,
       {{8, 'S'}}, {}, '4', ' ', 'A', "07/15/85", ""},
      {"02", "H800", "HARRIS, KEVIN", "3340 N. CLARK STREET", "CHICAGO, IL", "60657", "335-90-1264", "312-555-2203", "SALES TRAINEE",
       'D', 'B', '1', 'A', 0, 60000, 0, 8000, 0, 0, 0, 0, 'N', {500000, 300000}, 500, 0, 200000,
       {{5, ' '}, {76, ' '}}, {}, '2', '3', 'A', "01/06/86", ""},
      {"02", "J900", "JOHNSON, PAUL", "12 RIVERVIEW COURT", "ST. LOUIS, MO", "63105", "497-33-8190", "314-555-2204", "SALES MANAGER",
       'C', 'M', '1', 'B', 2, 0, 0, 17333, 0, 0, 0, 0, 'N', {2500000, 1500000}, 400, 0, 500000,
       {{7, 'M'}}, {{2, 400}}, '3', ' ', 'A', "05/01/82", ""},
      {"02", "K010", "KIM, GRACE", "880 W. JEFFERSON", "SPRINGFIELD, IL", "62702", "350-47-3329", "217-555-2205", "SALES ASSISTANT",
       'S', 'W', '1', 'A', 1, 45000, 0, 4000, 0, 0, 2500, 0, 'N', {0, 0}, 0, 0, 100000,
       {{5, ' '}}, {}, '4', ' ', 'A', "10/07/85", ""},
      // department 03: service
      {"03", "L020", "LEWIS, ANNA", "215 S. 11TH STREET", "SPRINGFIELD, IL", "62703", "361-82-0457", "217-555-2301", "SERVER",
       'H', 'W', '1', 'A', 1, 201, 0, 3000, 0, 15000, 0, 500, 'U', {0, 0}, 0, 0, 100000,
       {{5, ' '}}, {}, '3', '2', 'A', "05/20/85", ""},
      {"03", "M030", "MARTIN, CARLOS", "1918 E. CEDAR", "SPRINGFIELD, IL", "62703", "342-19-6681", "217-555-2302", "SERVICE TECHNICIAN",
       'H', 'B', '2', 'B', 2, 850, 25, 8000, 600, 0, 0, 0, 'N', {0, 0}, 0, 0, 200000,
       {{5, ' '}, {65, ' '}}, {{6, 3000}}, '4', ' ', 'A', "11/12/79", ""},
      {"03", "N040", "NELSON, RUTH", "407 MAPLE AVENUE", "DAVENPORT, IA", "52803", "483-50-7312", "319-555-2303", "NIGHT SUPERVISOR",
       'H', 'S', '3', 'A', 1, 1000, 50, 8667, 0, 0, 0, 0, 'N', {0, 0}, 0, 0, 200000,
       {{9, 'S'}}, {{1, 2000}}, '2', ' ', 'A', "08/01/83", ""},
      {"03", "P050", "PARKER, DAVID", "66 OLD ROUTE 66", "ROCHESTER, IL", "62563", "329-64-2295", "217-555-2304", "PART-TIME HELPER",
       'H', 'M', '1', 'B', 1, 700, 0, 4000, 0, 0, 0, 0, 'N', {0, 0}, 0, 0, 100000,
       {{5, ' '}}, {{6, 15000}, {3, 15000}}, '3', '1', 'A', "02/03/86", ""},
      {"03", "R060", "ROBERTS, KAREN", "5 BRIARWOOD CIRCLE", "SHERMAN, IL", "62684", "338-27-9940", "217-555-2305", "DISPATCHER",
       'S', 'B', '1', 'A', 2, 90000, 0, 8000, 0, 0, 0, 0, 'N', {0, 0}, 0, 0, 200000,
       {{5, ' '}}, {{5, 2500}}, '4', ' ', 'A', "03/11/84", ""},
      {"03", "S070", "SCOTT, BRIAN", "120 N. WALNUT", "SPRINGFIELD, IL", "62702", "366-05-4118", "217-555-2306", "APPRENTICE",
       'H', 'W', '1', 'A', 1, 600, 0, 4000, 0, 0, 0, 0, 'N', {0, 0}, 0, 0, 100000,
       {{5, ' '}}, {}, '0', ' ', 'A', "06/30/86", ""},
  };
  return list;
}

// Reads a date from the employee table and stops the demo if it is not valid.
int32_t day_of(const char* mdy) {
  std::optional<int32_t> d = screen::date_text_to_days(mdy);
  if (!d) throw DemoError(std::string("BAD DEMO DATE ") + mdy);
  return *d;
}
// Takes month and day in the payroll year. The result is used without a test, so callers must pass
// a real date.
int32_t day_of(int month, int day) {
  return *screen::days_from_mdy(month, day, kDemoPayrollYear);
}
int periods_per_year(char pay_period) {
  switch (pay_period) {
    case 'W': return 52;
    case 'B': return 26;
    case 'S': return 24;
  }
  // Monthly is the fallback, so M and any letter not listed above give 12.
  return 12;
}
// Weeks in one pay period, in hundredths.
int weeks_per_period(char pay_period) {
  switch (pay_period) {
    case 'W': return 100;
    case 'B': return 200;
    // 52 weeks over 24 periods are 2.17, and over 12 periods 4.33.
    case 'S': return 217;
  }
  return 433;
}

// Check dates of 1986 through 06/30: weekly every Friday from 01/03,
// bi-weekly every other Friday from 01/10, semi-monthly on the 15th and the
// last day, monthly on the last day.
std::vector<int32_t> check_dates(char pay_period) {
  // Dates come out in rising order, which pay_year needs for its running FICA wages and for
  // keeping the last check as the current one.
  std::vector<int32_t> out;
  int32_t end = day_of(6, 30);
  if (pay_period == 'W' || pay_period == 'B') {
    int step = pay_period == 'W' ? 7 : 14;
    // The Friday starting days fit 1986 only. Through 06/27 they give 26 weekly or 13 bi-weekly
    // checks.
    for (int32_t d = day_of(1, pay_period == 'W' ? 3 : 10); d <= end; d += step) out.push_back(d);
    return out;
  }
  // February has 28 days here, so the table fits a payroll year that is not a leap year.
  static const int kLast[] = {31, 28, 31, 30, 31, 30};
  for (int m = 1; m <= 6; ++m) {
    if (pay_period == 'S') out.push_back(day_of(m, 15));
    out.push_back(day_of(m, kLast[m - 1]));
  }
  return out;
}

// Adding half the divisor before dividing rounds to the nearest cent: 7.15 % of 1,250.00 is
// 89.375, and (125000 * 715 + 5000) / 10000 gives 8938.
int64_t percent_of(int64_t cents, int64_t hundredths_of_percent) {
  return (cents * hundredths_of_percent + 5000) / 10000;  // cents, half up (amounts >= 0)
}
// hours in hundredths x rate in thousandths, in cents, half up.
int64_t hours_pay(int64_t hours, int64_t rate_thousandths) {
  // Thousandths keep the half cents of a time-and-a-half rate until the final rounding. 86.67
  // hours at 10.50 are 8667 * 10500 = 91003500, which rounds to 91004, or 910.04.
  return (hours * rate_thousandths + 500) / 1000;
}

// One check's figures, in the order of the period block.
struct Check {
  // Indexed by the Figure values below and stored under the names from figure(), so the two orders
  // must stay the same. Amounts and hours share the array, which lets one loop add them all up.
  std::array<int64_t, records::kPeriodFigures> f{};  // period_figure_names() order
  int weeks = 0;
  int64_t net = 0;
  int64_t gross = 0;
  // Deductions asked for that the pay could not cover.
  int64_t not_covered = 0;
  int64_t commission_earned = 0;
  // pay_year adds this to its running total, so the next check knows how much of the wage base is
  // left.
  int64_t fica_wages = 0;  // after the wage base
  int64_t check_number = 0;
};
enum Figure {
  kRegular, kOvertime1, kOvertime2, kCommissions, kTips, kMisc2, kMisc3, kMisc4, kEic, kFica,
  // The gaps leave room for four tax rows and six deductions, which are reached by adding an
  // offset: kDeduction1 + 5 is the sixth deduction, just before the hours.
  kFederal, kTax1, kDeduction1 = kTax1 + 4, kRegularHours = kDeduction1 + 6, kOvertime1Hours,
  kOvertime2Hours
};

// Cents times 10 are thousandths: 8.50 plus 0.25 differential gives 8750. The result is a multiple
// of 10, so the overtime step * 3 / 2 loses nothing, here 13125.
int64_t regular_rate_thousandths(const EmployeeSpec& e) { return (e.rate + e.differential) * 10; }

// Figures one check without changing anything outside it; the caller keeps the running FICA wages.
// Gross comes first, then the deductions asked for, the taxable wages and the taxes, and last the
// deductions the remaining pay covers, because each stage needs the one before it.
Check pay_one(const EmployeeSpec& e, int64_t fica_wages_so_far) {
  Check c;
  if (e.pay_type == 'H') {
    c.f[kRegular] = hours_pay(e.standard_hours, regular_rate_thousandths(e));
    // Six overtime hours at 13.125 are 600 * 13125 / 1000 = 7875, or 78.75.
    c.f[kOvertime1] = hours_pay(e.overtime_hours, regular_rate_thousandths(e) * 3 / 2);
    c.f[kRegularHours] = e.standard_hours;
    c.f[kOvertime1Hours] = e.overtime_hours;
  } else if (e.pay_type == 'S') {
    c.f[kRegular] = e.rate;
    c.f[kRegularHours] = e.standard_hours;
  } else {
    // Each sales row is rounded by itself, in the same way as the rows of the transaction file, so
    // those rows add up to this sum.
    for (int64_t s : e.sales) c.commission_earned += percent_of(s, e.commission_percent);
    if (e.pay_type == 'D') {
      c.f[kRegular] = e.rate;  // the draw
      // Only commission above the draw is added, so gross is the larger of the two. FOSTER earns
      // 1,000.00 against a draw of 800.00 and gets 200.00 more; HARRIS earns 400.00 against 600.00
      // and keeps the draw alone.
      c.f[kCommissions] = std::max<int64_t>(0, c.commission_earned - e.rate);
    } else {
      c.f[kCommissions] = c.commission_earned;
    }
  }
  // The employee table has no bonus or award amounts, so those two figures stay zero.
  c.f[kTips] = e.tips;
  c.f[kMisc3] = e.mileage;
  c.f[kEic] = e.eic;
  // Tips, mileage and the other misc incomes are left out of gross; they enter the taxable wages
  // and the net pay separately below.
  c.gross = c.f[kRegular] + c.f[kOvertime1] + c.f[kOvertime2] + c.f[kCommissions];

  // Deductions asked for, before they are covered.
  std::array<int64_t, 6> wanted{};
  // Percentages are taken of gross, so this must follow it: 5.00 % of 1,250.00 asks for 62.50. A
  // second entry with the same number would replace the first, not add to it.
  for (const Deduction& d : e.deductions)
    wanted[static_cast<size_t>(d.n - 1)] =
        kDeductionKinds[static_cast<size_t>(d.n - 1)].kind == 'P' ? percent_of(c.gross, d.amount) : d.amount;

  // The three wage figures start equal and part as the flags add incomes and take off deductions.
  int64_t wh_wages = c.gross, fica_wages = c.gross, state_wages = c.gross;
  for (int i = 0; i < 4; ++i) {
    // Relies on the four misc incomes following one another in Figure, in the order of the flag
    // tables.
    int64_t m = c.f[static_cast<size_t>(kTips + i)];
    if (kWithholdingFlags[static_cast<size_t>(i)] == 'Y') wh_wages += m;
    if (kFicaFlags[static_cast<size_t>(i)] == 'Y') fica_wages += m;
    if (kStateFlags[static_cast<size_t>(i)] == 'Y') state_wages += m;
  }
  for (int n = 0; n < 6; ++n) {
    if (kDeductionKinds[static_cast<size_t>(n)].withholding_flag == 'N') {
      // The full amount asked for is taken off, since what the pay covers is known only after the
      // taxes. State wages follow the withholding flag because the table has no state flag of its
      // own.
      wh_wages -= wanted[static_cast<size_t>(n)];
      state_wages -= wanted[static_cast<size_t>(n)];
    }
    if (kDeductionKinds[static_cast<size_t>(n)].fica_flag == 'N') fica_wages -= wanted[static_cast<size_t>(n)];
  }
  // Taxes only the part of the wages still under the base. DAVIS has 7,940.00 a month, 39,700.00
  // after five checks, so the sixth is taxed on the remaining 2,300.00. Clamping needs its upper
  // bound at or above 0, so deductions must not exceed the FICA wages.
  c.fica_wages = std::clamp<int64_t>(kFicaWageBase - fica_wages_so_far, 0, fica_wages);
  c.f[kFica] = percent_of(c.fica_wages, kFicaRate);
  // Spreads the yearly exemptions over the periods: two exemptions on semi-monthly pay give 108000
  // * 2 / 24 = 9000, or 90.00. Multiplying first loses less to whole-number division.
  int64_t allowance = kExemptionPerYear * e.exemptions / periods_per_year(e.pay_period);
  int64_t rate = e.filing_status == 'B' ? kFederalRateMarried : kFederalRateSingle;
  // Wages below the allowance give no percentage tax, but the additional amount is withheld even
  // then. The percentage drops fractions of a cent, unlike percent_of.
  c.f[kFederal] = std::max<int64_t>(0, (wh_wages - allowance) * rate / 100) + e.additional_federal;
  // There are four tax slots; a fifth row would write into the first deduction.
  for (size_t r = 0; r < e.taxes.size(); ++r)
    c.f[kTax1 + r] = percent_of(std::max<int64_t>(0, state_wages), tax_code(e.taxes[r].record).rate);

  // This is what deductions may use up. EIC is money paid to the employee, so it is added.
  int64_t available = c.gross + c.f[kEic] - c.f[kFica] - c.f[kFederal];
  // Tips are skipped because they are taxed but not paid with the check. LEWIS has 60.30 gross,
  // 150.00 tips and 5.00 EIC; the taxes of 48.73 on wages and tips leave 16.57.
  for (int i = 0; i < 4; ++i)
    if (kDisbursed[static_cast<size_t>(i)] == 'Y') available += c.f[static_cast<size_t>(kTips + i)];
  for (size_t r = 0; r < 4; ++r) available -= c.f[kTax1 + r];
  // Deductions are taken in order while the pay covers them; the rest is
  // carried as deductions not covered by earnings.
  for (int n = 0; n < 6; ++n) {
    // PARKER has 230.18 left after taxes and asks for two deductions of 150.00. The credit union
    // gets 150.00, the loan 80.18, and 69.82 is carried as not covered. The inner maximum stops a
    // negative balance from turning into a negative deduction.
    int64_t take = std::min(wanted[static_cast<size_t>(n)], std::max<int64_t>(0, available));
    c.f[static_cast<size_t>(kDeduction1 + n)] = take;
    c.not_covered += wanted[static_cast<size_t>(n)] - take;
    available -= take;
  }
  c.net = available;
  c.weeks = weeks_per_period(e.pay_period);
  return c;
}

// The last check dated within the employment becomes the current one. When there was none, paid
// stays false and the figures stay zero, as for S070.
struct Paid {
  Check current;
  bool paid = false;
  std::array<int64_t, records::kPeriodFigures> qtd{}, ytd{};
  int qtd_weeks = 0, ytd_weeks = 0;
};

// Pays every check of the employee; liabilities[m * 8 + p] gets federal +
// employee and employer FICA of the checks dated in the quarter.
Paid pay_year(const EmployeeSpec& e, std::array<int64_t, 24>& liabilities, int64_t& next_check) {
  // First day of each of the eight periods of a month; the last one runs to the end of the month.
  static const int kPeriodStarts[] = {1, 4, 8, 12, 16, 20, 23, 26};
  Paid p;
  int32_t hired = day_of(e.hired);
  // Someone still employed is paid through the end of the half year.
  int32_t last = *e.terminated ? day_of(e.terminated) : day_of(6, 30);
  int64_t fica_wages = 0;
  for (int32_t d : check_dates(e.pay_period)) {
    // Both ends count: E500 left on Friday 04/18/86 and still gets the check of that day.
    if (d < hired || d > last) continue;
    Check c = pay_one(e, fica_wages);
    // The counter is shared by all employees, so numbers run on by employee and not by date: the
    // first one has twelve checks, 4001 to 4012, and the next starts at 4013.
    c.check_number = next_check++;
    // Adds the wages after the limit, so the total stops exactly at the wage base.
    fica_wages += c.fica_wages;
    for (size_t i = 0; i < p.ytd.size(); ++i) p.ytd[i] += c.f[i];
    p.ytd_weeks += c.weeks;
    std::optional<screen::Mdy> mdy = screen::days_to_mdy(d);
    // The check dates end on 06/30, so a month of 4 or more means the second quarter and the index
    // below stays within its 24 places.
    if (mdy->month >= 4) {
      for (size_t i = 0; i < p.qtd.size(); ++i) p.qtd[i] += c.f[i];
      p.qtd_weeks += c.weeks;
      // A check of the 15th falls in period 3, which starts on the 12th. One of 06/30 falls in
      // period 7 and goes to (6 - 4) * 8 + 7 = 23, the last place.
      int period = 0;
      while (period < 7 && mdy->day >= kPeriodStarts[period + 1]) ++period;
      // FICA counts twice because the employer pays the same amount as the employee.
      liabilities[static_cast<size_t>((mdy->month - 4) * 8 + period)] += c.f[kFederal] + 2 * c.f[kFica];
    }
    // Overwritten by each later check, so the last one remains.
    p.current = c;
    p.paid = true;
  }
  return p;
}

// Gives the field name of a Figure index, so records can be filled in a loop.
const std::string& figure(size_t i) { return records::period_figure_names()[i]; }

void pr_system_records(DemoContext& demo) {
  const Layout& s = records::pr_system_layout();
  std::string rec = records::new_record(s, demo.money());
  set_text(rec, s, "record_key", "PR");
  set_text(rec, s, "data_path", "");  // files in the data root
  // Must be the generation in the employee file's name.
  set_text(rec, s, "generation", kGeneration);
  set_text(rec, s, "maintenance_flag", "Y");
  set_text(rec, s, "department_flag", "Y");
  // Names are set from income 2 on, while the loop below sets the disbursed flag for all four.
  for (int n = 2; n <= 4; ++n)
    set_text(rec, s, records::pr_misc_field(n, "name"), kMiscNames[static_cast<size_t>(n - 1)]);
  for (int n = 1; n <= 4; ++n)
    set_text(rec, s, records::pr_misc_field(n, "disbursed"),
             std::string(1, kDisbursed[static_cast<size_t>(n - 1)]));
  demo.add_setup_record(s, rec, "pr_installed");

  const Layout& s2 = records::pr_system_2_layout();
  std::string rec2 = records::new_record(s2, demo.money());
  set_text(rec2, s2, "record_key", "P2");
  demo.add_setup_record(s2, rec2, "");
}

// Fills the tax file by record number: a blank record 1, then the deductions, the code list, the
// federal rules and one record per tax code. The rates come from the tables pay_one uses, so the
// file agrees with the figures in the employee records.
void tax_file(DemoContext& demo) {
  const std::string name = records::pr_tax_file_name("", demo.company());
  demo.create_direct_file(name);
  // Leaves no other file open before slot 1 is described and opened.
  demo.layer.close_all_files();
  demo.layer.file_slot = 1;
  demo.layer.describe_file(name, records::pr_tax_file_title(demo.company()),
                           records::kPrTaxRecordLength);
  if (demo.layer.open_files() != records::OpenOutcome::kOpened) throw DemoError("CANNOT OPEN " + name);
  demo.layer.direct_length = records::kPrTaxRecordLength;
  // The record number and the text both go into slot 1, the slot opened above, before the write is
  // called.
  auto write = [&](int n, const std::string& rec) {
    demo.layer.direct_numbers[1] = n;
    demo.ctx.record_texts[1] = rec;
    demo.layer.direct_write();
  };
  const records::MoneyForm form = demo.money();
  write(1, std::string(records::kPrTaxRecordLength, ' '));

  const Layout& d = records::pr_tax_deductions_layout();
  std::string ded = records::new_record(d, form);
  for (int n = 1; n <= 6; ++n) {
    const DeductionKind& k = kDeductionKinds[static_cast<size_t>(n - 1)];
    set_text(ded, d, records::tax_deduction_field(n, "name"), k.name);
    set_text(ded, d, records::tax_deduction_field(n, "fica_flag"), std::string(1, k.fica_flag));
    set_text(ded, d, records::tax_deduction_field(n, "withholding_flag"), std::string(1, k.withholding_flag));
    set_text(ded, d, records::tax_deduction_field(n, "kind"), std::string(1, k.kind));
  }
  write(records::kTaxDeductionsRecord, ded);

  const Layout& l = records::pr_tax_code_list_layout();
  std::string list_rec = records::new_record(l, form);
  std::string codes;
  // Numbered codes have an empty list code and are left out; the result is ILINMOWIIA.
  for (const TaxCode& t : tax_codes())
    if (*t.list_code) codes += t.list_code;
  set_text(list_rec, l, "code_list", codes);
  write(records::kTaxCodeListRecord, list_rec);

  const Layout& f = records::pr_tax_federal_layout();
  std::string fed = records::new_record(f, form);
  set_text(fed, f, "employer_id", "37-1468552");
  for (int n = 1; n <= 4; ++n) {
    size_t i = static_cast<size_t>(n - 1);
    set_text(fed, f, records::federal_misc_flag(n, "withholding"), std::string(1, kWithholdingFlags[i]));
    set_text(fed, f, records::federal_misc_flag(n, "fica"), std::string(1, kFicaFlags[i]));
    set_text(fed, f, records::federal_misc_flag(n, "state"), std::string(1, kStateFlags[i]));
  }
  // Rates go through the money routine as hundredths, so 715 stands for 7.15. The employer and
  // employee rates must stay equal, because the liabilities simply double the employee's FICA.
  set_money_cents(fed, f.field("employer_fica_rate"), kFicaRate, form);
  set_money_cents(fed, f.field("employee_fica_rate"), kFicaRate, form);
  set_money_cents(fed, f.field("fica_wage_base"), kFicaWageBase, form);
  set_money_cents(fed, f.field("tip_makeup_hourly_wage"), 335, form);  // 3.35 an hour
  set_money_cents(fed, f.field("futa_rate"), 80, form);                // 0.80 %
  set_money_cents(fed, f.field("futa_wage_base"), 700000, form);       // 7,000.00
  write(records::kTaxFederalRecord, fed);

  const Layout& c = records::pr_tax_code_layout();
  // Every record in the range is written, also where no code exists, so that a lookup of an unused
  // number finds a record marked as not defined.
  for (int n = records::kFirstListTaxRecord; n <= records::kLastNumberedTaxRecord; ++n) {
    std::string rec = records::new_record(c, form);  // "defined" 0: no such code
    for (const TaxCode& t : tax_codes()) {
      if (t.record != n) continue;
      records::set_byte(rec, c, "defined", 1);
      set_text(rec, c, "name", t.name);
      set_text(rec, c, "state_id", t.state_id);
      set_text(rec, c, "state_report_flag", std::string(1, t.state_report));
      set_money_cents(rec, c.field("state_rate"), t.rate, form);
      set_money_cents(rec, c.field("state_wage_base"), t.wage_base, form);
      // Derived from the letters themselves, so the two cannot disagree: SMH gives 3 and an empty
      // text 0.
      records::set_byte(rec, c, "filing_status_count", static_cast<int64_t>(std::string(t.letters).size()));
      set_text(rec, c, "filing_status_letters", t.letters);
    }
    write(n, rec);
  }
  demo.close_files();
}

// A new record of an employee-keyed layout with its key in place.
std::string keyed_record(const Layout& l, const EmployeeSpec& e, const char* part,
                         const records::MoneyForm& form) {
  // Starts from a blank record of the layout, then sets the three fields that tell an employee's
  // records apart.
  std::string r = records::new_record(l, form);
  set_text(r, l, "department", e.department);
  set_text(r, l, "employee_code", e.code);
  set_text(r, l, "part", part);
  return r;
}

// Fills three records with one key apart from the part: 0 for the master data, 1 for the current
// period, 2 for the quarter and year totals.
void employee_records(DemoContext& demo, const EmployeeSpec& e, const Paid& p,
                      std::string parts[3]) {
  const records::MoneyForm form = demo.money();
  const Layout& l0 = records::employee_layout();
  std::string& r0 = parts[0];
  r0 = keyed_record(l0, e, "0", form);
  set_text(r0, l0, "name", e.name);
  set_text(r0, l0, "address_line_1", e.address);
  set_text(r0, l0, "city_state", e.city_state);
  set_text(r0, l0, "zip_code", e.zip);
  set_text(r0, l0, "social_security_number", e.ssn);
  set_text(r0, l0, "telephone", e.telephone);
  set_text(r0, l0, "job_title", e.job);
  set_text(r0, l0, "activity_status", std::string(1, e.activity));
  records::set_date(r0, l0, "hire_date", day_of(e.hired));
  // Without a termination date the field keeps what the new record holds.
  if (*e.terminated) records::set_date(r0, l0, "termination_date", day_of(e.terminated));
  set_money_cents(r0, l0.field("starting_pay_rate"), e.rate, form);
  for (const char* flag : {"statutory_employee", "pension_plan", "deferred_compensation", "deceased",
                           "state_report_exclusion"})
    set_text(r0, l0, flag, "N");
  set_text(r0, l0, "pension_plan", e.deductions.empty() || e.deductions[0].n != 2 ? "N" : "Y");
  set_text(r0, l0, "eic_status", std::string(1, e.eic_status));
  set_text(r0, l0, "shift_code", std::string(1, e.shift));
  set_text(r0, l0, "pay_period", std::string(1, e.pay_period));
  set_text(r0, l0, "pay_type", std::string(1, e.pay_type));
  // For draw and commission employees the table's rate is not a pay rate, so 0 is stored; the draw
  // goes to its own field below. FOSTER has pay rate 0 and draw 800.00.
  set_money_cents(r0, l0.field("pay_rate"), e.pay_type == 'D' || e.pay_type == 'C' ? 0 : e.rate, form);
  set_int(r0, l0, "standard_hours", e.standard_hours);
  set_money_cents(r0, l0.field("draw_amount"), e.pay_type == 'D' ? e.rate : 0, form);
  set_text(r0, l0, "federal_filing_status", std::string(1, e.filing_status));
  set_int(r0, l0, "federal_exemptions", e.exemptions);
  set_money_cents(r0, l0.field("additional_federal_withholding"), e.additional_federal, form);
  set_text(r0, l0, "processing_status", std::string(1, e.processing_status));
  set_text(r0, l0, "warning_code", std::string(1, e.warning_code));
  for (int r = 1; r <= 4; ++r) {
    using records::tax_row_field;
    if (static_cast<size_t>(r) <= e.taxes.size()) {
      const TaxRow& t = e.taxes[static_cast<size_t>(r - 1)];
      // Stores the tax-file record number, the same number tax_code() looks up.
      records::set_byte(r0, l0, tax_row_field("tax_code", r), t.record);
      set_text(r0, l0, tax_row_field("tax_filing_status", r), std::string(1, t.filing_status));
      set_int(r0, l0, tax_row_field("tax_exemptions", r), e.exemptions);
    } else {
      set_text(r0, l0, tax_row_field("tax_filing_status", r), "A");  // the empty row
    }
  }

  const Layout& l1 = records::employee_period_layout();
  std::string& r1 = parts[1];
  r1 = keyed_record(l1, e, "1", form);
  // An employee without a check keeps the blank period figures, but the limits and deduction
  // settings after this block are still stored.
  if (p.paid) {
    for (size_t i = 0; i < p.current.f.size(); ++i)
      set_money_cents(r1, l1.field(figure(i)), p.current.f[i], form);
    set_int(r1, l1, "weeks_worked", p.current.weeks);
    set_money_cents(r1, l1.field("net_pay"), p.current.net, form);
    set_money_cents(r1, l1.field("deductions_not_covered"), p.current.not_covered, form);
    set_money_cents(r1, l1.field("gross_pay"), p.current.gross, form);
    set_money_cents(r1, l1.field("check_number"), p.current.check_number, form);
  }
  set_money_cents(r1, l1.field("check_limit"), e.check_limit, form);
  set_money_cents(r1, l1.field("minimum_pay"), 0, form);
  for (int n = 1; n <= 6; ++n) {
    int64_t amount = 0;
    // Amounts are stored as they stand in the table, cents or hundredths of a percent; a deduction
    // the employee does not have is stored as 0.
    for (const Deduction& d : e.deductions)
      if (d.n == n) amount = d.amount;
    set_int(r1, l1, records::deduction_field(n, "amount"), amount);
    // Health and 401K reduce the state wages of every row; the others do not.
    std::string taxable = n <= 2 ? "NNNN" : "YYYY";
    set_text(r1, l1, records::deduction_field(n, "withholding_flags"), taxable);
    set_text(r1, l1, records::deduction_field(n, "unemployment_flags"), n == 1 ? "NNNN" : "YYYY");
  }
  set_text(r1, l1, "auto_pay", e.pay_type == 'S' ? "Y" : "N");
  set_text(r1, l1, "direct_deposit", "N");

  const Layout& l2 = records::employee_totals_layout();
  std::string& r2 = parts[2];
  r2 = keyed_record(l2, e, "2", form);
  // The total fields are the period names with a prefix, so the one index serves both.
  for (size_t i = 0; i < p.qtd.size(); ++i) {
    set_money_cents(r2, l2.field("qtd_" + figure(i)), p.qtd[i], form);
    set_money_cents(r2, l2.field("ytd_" + figure(i)), p.ytd[i], form);
  }
  set_int(r2, l2, "qtd_weeks_worked", p.qtd_weeks);
  set_int(r2, l2, "ytd_weeks_worked", p.ytd_weeks);
  // Net amount as employee maintenance computes it: year earnings, EIC and
  // the disbursed incomes, less the year's taxes and deductions.
  int64_t net = 0;
  // Of the four misc incomes only the disbursed ones count, so tips are left out; the earnings
  // before them and EIC after them are taken in full.
  for (size_t i = kRegular; i <= kEic; ++i)
    if (i < kTips || i > kMisc4 || kDisbursed[i - kTips] == 'Y') net += p.ytd[i];
  // Runs over FICA, federal tax, the four tax rows and the six deductions, and stops before the
  // hours, which are not money. The deductions are the amounts taken, so the result equals the sum
  // of the net pay on the checks.
  for (size_t i = kFica; i < kRegularHours; ++i) net -= p.ytd[i];
  set_money_cents(r2, l2.field("net_amount"), std::max<int64_t>(0, net), form);
  set_money_cents(r2, l2.field("shift_differential"), e.differential, form);
  set_int(r2, l2, "sick_hours_accrual", 308);  // 3.08 hours a period
  set_int(r2, l2, "sick_hours_available", 4000);
  set_int(r2, l2, "sick_hours_maximum", 24000);
  set_int(r2, l2, "vacation_hours_accrual", 308);
  set_int(r2, l2, "vacation_hours_available", 8000);
  set_int(r2, l2, "vacation_hours_maximum", 16000);
}

// The period's transaction: the figures of part 1 and the rows they came from.
void transaction_records(DemoContext& demo, const EmployeeSpec& e, const Check& c,
                         std::string parts[2]) {
  const records::MoneyForm form = demo.money();
  const Layout& t0 = records::pr_transaction_layout();
  std::string& r0 = parts[0];
  r0 = keyed_record(t0, e, "0", form);
  // Copies the same check that part 1 of the employee record holds, so the transaction and the
  // employee file agree.
  for (size_t i = 0; i < c.f.size(); ++i) set_money_cents(r0, t0.field(figure(i)), c.f[i], form);
  using records::row_field;
  for (size_t s = 0; s < e.sales.size(); ++s) {
    // An employee without sales gets no commission rows.
    if (e.sales[s] == 0) continue;
    int row = static_cast<int>(s) + 1;
    set_money_cents(r0, t0.field(row_field("sales_base", row)), e.sales[s], form);
    set_money_cents(r0, t0.field(row_field("commission_percent", row)), e.commission_percent, form);
    // The rows show the full commission even for an employee with a draw: FOSTER has rows of
    // 600.00 and 400.00, while the commission figure above is only the 200.00 beyond the draw.
    set_money_cents(r0, t0.field(row_field("commission", row)),
                    percent_of(e.sales[s], e.commission_percent), form);
  }

  const Layout& t1 = records::pr_transaction_rows_layout();
  std::string& r1 = parts[1];
  r1 = keyed_record(t1, e, "1", form);
  int row = 0;
  // Adds one earnings row; the counter is raised first, so rows start at 1.
  auto earnings_row = [&](char type, int64_t base_thousandths, int64_t comp_thousandths,
                          int64_t hours, int64_t earnings) {
    ++row;
    set_text(r1, t1, row_field("shift_code", row), std::string(1, e.shift));
    set_money_cents(r1, t1.field(row_field("differential", row)), e.differential * 100, form);
    set_money_cents(r1, t1.field(row_field("base_rate", row)), base_thousandths, form);
    set_text(r1, t1, row_field("earnings_type", row), std::string(1, type));
    set_money_cents(r1, t1.field(row_field("compensation_rate", row)), comp_thousandths, form);
    set_money_cents(r1, t1.field(row_field("hours", row)), hours, form);
    set_money_cents(r1, t1.field(row_field("earnings", row)), earnings, form);
  };
  if (e.pay_type == 'H') {
    // The base rate leaves out the shift differential and the compensation rate includes it:
    // MARTIN has 8500 and 8750, and 13125 on the overtime row.
    earnings_row('R', e.rate * 10, regular_rate_thousandths(e), e.standard_hours, c.f[kRegular]);
    if (e.overtime_hours > 0)
      earnings_row('O', e.rate * 10, regular_rate_thousandths(e) * 3 / 2, e.overtime_hours, c.f[kOvertime1]);
  } else if (e.pay_type == 'S') {
    // Salary is not figured from an hourly rate, so both rates are 0 and the hours are for
    // information beside the fixed amount.
    earnings_row('S', 0, 0, e.standard_hours, c.f[kRegular]);
  } else if (e.pay_type == 'D') {
    earnings_row('D', 0, 0, 0, c.f[kRegular]);  // the draw (not listed for pay type D)
  }
}

}  // namespace

// Everyone is paid before the employee file is written, because its header needs the liabilities
// of all employees. The transaction file comes last and uses the current checks kept from that
// pass.
void pr_demo(DemoContext& demo) {
  pr_system_records(demo);
  tax_file(demo);

  std::array<int64_t, 24> liabilities{};
  int64_t next_check = 4001;
  std::vector<Paid> paid;
  // Keeps the order of employees(), so index i means the same person in both lists from here on.
  for (const EmployeeSpec& e : employees()) paid.push_back(pay_year(e, liabilities, next_check));

  const std::string emp = records::employee_file_name("", kGeneration, demo.company());
  const std::string emp_title = records::employee_file_title(kGeneration, demo.company());
  demo.create_keyed_file(emp, emp_title, kEmployeeBlocks);
  demo.open_keyed(emp, emp_title, records::kEmployeeRecordLength);
  for (size_t i = 0; i < employees().size(); ++i) {
    std::string parts[3];
    employee_records(demo, employees()[i], paid[i], parts);
    // The layout and the text must have the same part number.
    for (int k = 2; k >= 0; --k) demo.add_record(records::employee_part_layout(k), parts[k]);
  }
  const Layout& h = records::employee_header_layout();
  std::string header = records::new_record(h, demo.money());
  // Counts all 16 employees on file, including the inactive one and the one not yet paid.
  set_int(header, h, "employee_count", static_cast<int64_t>(employees().size()));
  for (int m = 0; m < 3; ++m)
    for (int p = 0; p < 8; ++p)
      set_money_cents(header, h.field(records::liability_field(m, p)),
                      liabilities[static_cast<size_t>(8 * m + p)], demo.money());
  int16_t st = 0;
  // Goes through the handle of the employee file, so it must come before the files are closed.
  demo.service.rf_write_control(demo.ctx.file_handles[1], header, st);
  if (st != 0) throw DemoError("CANNOT WRITE THE HEADER OF " + emp);
  demo.close_files();

  const std::string trn = records::pr_transaction_file_name("", demo.company());
  const std::string trn_title = records::pr_transaction_file_title(kGeneration, demo.company());
  demo.create_keyed_file(trn, trn_title, kTransactionBlocks);
  demo.open_keyed(trn, trn_title, records::kPrTransactionRecordLength);
  for (size_t i = 0; i < employees().size(); ++i) {
    const EmployeeSpec& e = employees()[i];
    // Leaves out S070, who has no check yet, and E500, who was paid but is inactive, so 14
    // employees get a transaction of two records each.
    if (!paid[i].paid || e.activity != 'A') continue;
    std::string parts[2];
    transaction_records(demo, e, paid[i].current, parts);
    demo.add_record(records::pr_transaction_layout(), parts[0]);
    demo.add_record(records::pr_transaction_rows_layout(), parts[1]);
  }
  demo.close_files();
}

}  // namespace desk::demo
