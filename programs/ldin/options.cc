// LDIN step 2: the options screen, the account ranges and journal names,
// the consolidated companies, then the department screen.
#include <cctype>

#include "lib/format/text.h"
#include "lib/records/layouts/gl_layouts.h"
#include "lib/screen/ui.h"
#include "programs/ldin/ldin.h"
#include "services/screen/screen_service.h"

namespace desk::programs::ldin {

namespace rl = desk::records;

namespace {

// Day number an unreadable period ending date is shown as (01/01/81).
constexpr int16_t kFallbackPeriodEnd = 11323;

// The seventeen labels run down rows 3 to 19, one for each field of kOptionFields, whose codes
// hold the row, column and width: I033108 is row 3, column 31, eight characters wide. A new option
// needs its label and its field at the same place in both strings.
constexpr const char* kOptionLabels =
    "[CM0201KH]* *  GENERAL LEDGER MODULE OPTIONS  * *[L]"
    "[M0301]CONTROLLER PASSWORD........:[R]OPERATOR PASSWORD..........:"
    "[R]ALLOW CHANGES/DELETIONS....:[R]FORCE CONTROL REPORTS......:"
    "[R]FORCE BALANCE TRANSACTIONS.:[R]UPDATE G/L FROM PAYROLL....:"
    "[R]UPDATE G/L FROM A/P........:[R]UPDATE G/L FROM A/R........:"
    "[R]UPDATE G/L FROM F/A........:[R]DATA FILE GENERATION.......:"
    "[R]NUMBER OF FISCAL PERIODS...:[R]CURRENT FISCAL PERIOD......:"
    "[R]PERIOD ENDING DATE.........:[R]DEPT. INCOME STATEMENT.....:"
    "[R]PRINT ACCOUNT NUMBERS......:[R]SUBSIDIARY SCHEDULES.......:"
    "[R]CONSOLIDATE COMPANIES......:<>";
// Passwords are I fields wider than one character: never echoed.
constexpr const char* kOptionFields =
    "[H]<I033108I043108Y053101Y063101Y073101Y083101Y093101Y103101Y113101C123103"
    "N133102N143102D153108Y163101Y173101Y183101Y193101>";
// The prompt stands on row 20, the row accept_screen clears afterwards, just below the last option
// row. Move both together.
constexpr const char* kAcceptPrompt = "[M2001KL]ACCEPT (Y/N):[H]<Y001501>";

constexpr const char* kRangeLabels =
    "[CM0201KH]* *  ACCOUNT NUMBER RANGES AND JOURNALS  * *[L]"
    "[M0301]ASSETS LOW.............:[R]LIABILITY & CAPITAL LOW:[R]INCOME LOW.............:"
    "[R]EXPENSES LOW...........:[R]EXPENSES HIGH..........:[R]RETAINED EARNINGS......:"
    "[R]CURRENT EARNINGS.......:<>";
constexpr const char* kRangeFields = "[H]<C032606C042606C052606C062606C072606C082606C092606>";
// The journal names' fields; ">" enters them, "!" shows them.
constexpr const char* kJournalFields =
    "[H]<A035718A045718A055718A065718A075718A085718A095718A105718A115718";

constexpr const char* kConsolidationHeading =
    "[CM0101]ENTER THE COMPANY ID'S WHICH WILL BE CONSOLIDATED INTO THIS CHART OF ACCOUNTS."
    "[M0205]COMPANY[S13]COMPANY[S13]COMPANY[S13]COMPANY<>";

// The Y fields work on 0 and -1 while the records keep letters. Anything but 'Y', a blank
// included, counts as no.
int16_t yes(char c) { return c == 'Y' ? int16_t{-1} : int16_t{0}; }
char flag(int16_t v) { return v != 0 ? 'Y' : 'N'; }

// An empty string, a blank or a sign fails, so callers trim first: " 12" is refused, "12" passes.
bool digits(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// The limit of four digits keeps std::stoi from throwing and the result within int16_t (at most
// 9999). Unreadable text gives 0, which the option screen's checks then refuse.
int16_t number_of(const std::string& s) {
  const std::string t = format::trim_left(format::trim_right(s));
  return digits(t) && t.size() <= 4 ? static_cast<int16_t>(std::stoi(t)) : int16_t{0};
}

// Padded with a blank, not a zero: period 1 is stored as " 1".
std::string two_places(int n) { return format::pad_left(std::to_string(n), 2); }

}  // namespace

// "ACCEPT (Y/N)" under a screen, then the row cleared; false on ESC. The
// key is taken before the row is cleared: showing a screen string resets it.
bool Ldin::accept_screen() {
  // Presetting yes lets a plain Enter accept. An answer of N still returns true with entry_yes at
  // 0, so callers test the result for ESC first and entry_yes after it.
  ui().entry_yes = -1;
  ui().enter_yes_no_field(kAcceptPrompt);
  const bool escaped = ui().key_result().special();
  show("[M2001K]<>");
  return !escaped;
}

// 2. Module options: three screens and the departments. ESC on a screen
// goes back to the main selection without completing the step.
Ldin::Step Ldin::step_options() {
  // Each screen stores its values as soon as it is accepted. ESC on a later screen therefore keeps
  // what the earlier ones stored and only leaves the step uncounted.
  if (!enter_option_screen()) return Step::kMain;
  if (!enter_ranges_screen()) return Step::kMain;
  if (!enter_consolidation_screen()) return Step::kMain;
  department_screen();
  // The maximum keeps a 3 already reached when step 2 is run again. The department screen returns
  // nothing, so leaving it always completes the step.
  steps_done_ = std::max(steps_done_, 2);
  return Step::kMain;
}

// 2.1 The options screen; checks in field order, the cursor on the field
// that failed.
bool Ldin::enter_option_screen() {
  ledger::GlSetup& s = setup_;
  // Both buffers stay exactly eight characters wide: "BOSS1" overwrites five of the eight blanks,
  // and a longer text is cut at eight.
  std::string controller(8, ' '), operator_pw(8, ' ');
  controller.replace(0, std::min<size_t>(8, controller_typed_.size()), controller_typed_.substr(0, 8));
  operator_pw.replace(0, std::min<size_t>(8, operator_typed_.size()), operator_typed_.substr(0, 8));
  // Editing works on local copies, so ESC leaves setup_ as it was.
  int16_t changes = yes(s.allow_changes), reports = yes(s.force_control_reports),
          balance = yes(s.force_balance), payroll = yes(s.update_from_payroll),
          payables = yes(s.update_from_payables), receivables = yes(s.update_from_receivables),
          assets = yes(s.update_from_fixed_assets), departments = yes(s.department_income_statement),
          numbers = yes(s.print_account_numbers), subsidiary = yes(s.subsidiary_schedules),
          consolidate = yes(s.consolidate_companies);
  std::string generation = format::pad_right(s.generation, 3);
  int16_t periods = number_of(s.fiscal_periods), current = number_of(s.current_period);
  int16_t period_end = 0, bad = 0;
  screen().date_to_days(s.period_ending_date, period_end, bad);
  if (bad != 0) period_end = kFallbackPeriodEnd;

  show(kOptionLabels);
  // The locals live outside the loop, so a failed check or an N at the prompt shows the operator's
  // entries again.
  for (;;) {
    // The arguments follow the order of kOptionFields. The numbers put in failed are positions in
    // that list, counted from 1: generation is 10, periods 11, current period 12.
    screen().screen_entry(kOptionFields, ui().key, controller, operator_pw, changes, reports,
                          balance, payroll, payables, receivables, assets, generation, periods,
                          current, period_end, departments, numbers, subsidiary, consolidate);
    if (ui().key_result().special()) return false;
    int failed = 0;
    const std::string gen = format::trim_right(generation);
    // Three digits are required, zeros included: "004" passes, "4" does not. The number of periods
    // is checked before the current period, which uses it as its upper limit.
    if (gen.size() != 3 || !digits(gen)) {
      failed = 10;
      message("INVALID DATA FILE GENERATION");
    } else if (periods < 1 || periods > rl::kGlFiscalPeriods) {
      failed = 11;
      message("INVALID NUMBER OF FISCAL PERIODS");
    } else if (current < 1 || current > periods) {
      failed = 12;
      message("INVALID CURRENT FISCAL PERIOD");
    }
    if (failed != 0) {
      // The next screen_entry starts at this field, so the call has to come before the loop goes
      // round.
      screen().entry_start_field(failed);
      continue;
    }
    if (!accept_screen()) return false;
    if (ui().entry_yes != 0) break;
  }
  controller_typed_ = format::trim_right(controller);
  operator_typed_ = format::trim_right(operator_pw);
  s.allow_changes = flag(changes);
  s.force_control_reports = flag(reports);
  s.force_balance = flag(balance);
  s.update_from_payroll = flag(payroll);
  s.update_from_payables = flag(payables);
  s.update_from_receivables = flag(receivables);
  s.update_from_fixed_assets = flag(assets);
  s.generation = generation;
  s.fiscal_periods = two_places(periods);
  s.current_period = two_places(current);
  // The day number goes back to text here. If the fallback date was shown and accepted, it is
  // stored as "01/01/81".
  std::string date(8, ' ');
  screen().days_to_date(period_end, date, bad);
  s.period_ending_date = date;
  s.department_income_statement = flag(departments);
  s.print_account_numbers = flag(numbers);
  s.subsidiary_schedules = flag(subsidiary);
  s.consolidate_companies = flag(consolidate);
  return true;
}

// 2.2 The seven account ranges (six digits each) and the nine journal names.
bool Ldin::enter_ranges_screen() {
  std::array<std::string, rl::kGlRanges> range;
  // Stored ranges carry a leading blank, as in " 296000". It is removed so that the number fits
  // the six-character field.
  for (size_t i = 0; i < range.size(); ++i)
    range[i] = format::pad_right(format::trim_left(ranges_.ranges[i]), 6);
  std::array<std::string, rl::kGlJournals> names = ranges_.journal_names;
  std::string journal_heading;
  // Journal j is labelled on row j + 2, so the nine headings fall on rows 3 to 11 beside the rows
  // in kJournalFields.
  for (int j = 1; j <= rl::kGlJournals; ++j)
    journal_heading += "[M" + format::pad_left(std::to_string(j + 2), 2, '0') + "42]SOURCE CODE " +
                       std::to_string(j) + ":";
  show(kRangeLabels);
  show(journal_heading + "<>");
  // The names are only shown here, so they are visible while the ranges are entered first.
  screen().screen_entry(std::string(kJournalFields) + "!", ui().key, names[0], names[1], names[2], names[3],
                        names[4], names[5], names[6], names[7], names[8]);
  for (;;) {
    screen().screen_entry(kRangeFields, ui().key, range[0], range[1], range[2], range[3], range[4],
                          range[5], range[6]);
    if (ui().key_result().special()) return false;
    int failed = 0;
    // The loop stops at the first bad range, and i + 1 is its field number. A blank field fails
    // too.
    for (size_t i = 0; i < range.size() && failed == 0; ++i)
      if (!digits(format::trim_right(range[i]))) failed = static_cast<int>(i) + 1;
    if (failed != 0) {
      message("INVALID ACCOUNT SIZE");
      screen().entry_start_field(failed);
      continue;
    }
    // The names are asked for only once all ranges pass. N at the prompt returns to the ranges
    // with both sets of entries kept.
    screen().screen_entry(std::string(kJournalFields) + ">", ui().key, names[0], names[1], names[2], names[3],
                          names[4], names[5], names[6], names[7], names[8]);
    if (ui().key_result().special()) return false;
    if (!accept_screen()) return false;
    if (ui().entry_yes != 0) break;
  }
  // The trailing blanks go first, otherwise they would fill the width and no zeros would be added:
  // "1000  " becomes " 001000".
  for (size_t i = 0; i < range.size(); ++i)
    ranges_.ranges[i] = " " + format::pad_left(format::trim_right(range[i]), 6, '0');
  for (size_t j = 0; j < names.size(); ++j)
    ranges_.journal_names[j] = format::pad_right(format::to_upper(names[j]), rl::kGlJournalNameLength);
  return true;
}

// 2.3 The 32 companies consolidated into this chart (asked when the
// option is set): four columns of eight.
bool Ldin::enter_consolidation_screen() {
  // With the option off the list is blanked, so codes from an earlier pass do not stay in the
  // record.
  if (setup_.consolidate_companies != 'Y') {
    setup_.consolidated.fill("  ");
    return true;
  }
  show(kConsolidationHeading);
  std::array<std::string, rl::kGlConsolidatedCompanies> codes = setup_.consolidated;
  std::string fields = "[H]<";
  // Each reference points into codes, which must outlive the entry loop and stay in place.
  std::vector<screen::FieldRef> refs;
  for (int n = 0; n < rl::kGlConsolidatedCompanies; ++n) {
    // Fields fill row by row: n = 5 gives row 4, column 28, and the last, n = 31, row 10, column
    // 68.
    const int row = 3 + n / 4, column = 8 + (n % 4) * 20;
    fields += "C" + format::pad_left(std::to_string(row), 2, '0') +
              format::pad_left(std::to_string(column), 2, '0') + "02";
    refs.emplace_back(&codes[static_cast<size_t>(n)]);
  }
  fields += ">";
  for (;;) {
    screen().screen_entry(fields, ui().key, std::span<screen::FieldRef>(refs));
    if (ui().key_result().special()) return false;
    if (!accept_screen()) return false;
    if (ui().entry_yes != 0) break;
  }
  // Blank entries become two blanks and keep their position, so gaps in the list are not closed
  // up.
  for (std::string& c : codes) c = format::pad_right(format::to_upper(format::trim_right(c)), 2);
  setup_.consolidated = codes;
  return true;
}

}  // namespace desk::programs::ldin
