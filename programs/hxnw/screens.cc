// HXNW's dialogue: the controller password, the main question and the six
// screens, each with its display / accept / edit cycle and its checks.
#include "lib/format/date_text.h"
#include "lib/format/text.h"
#include "lib/records/errors.h"
#include "lib/records/layouts/fa_layouts.h"
#include "lib/screen/password_prompt.h"
#include "lib/screen/ui.h"
#include "lib/security/password_field.h"
#include "programs/hxnw/hxnw.h"
#include "services/screen/dates.h"
#include "services/screen/screen_service.h"

namespace desk::programs::hxnw {

namespace fa = desk::fixed_assets;

namespace {

std::string two(int n) { return format::two_digits(n); }

const char* const kPasswordPrompt = "[M0301KL]ENTER PASSWORD:[H]<I031708060>";
const char* const kMainQuestion =
    "[M0201KM0301L]DISPLAY FIXED ASSETS OPTIONS  (Y/N)[HS06]('ESC' TO END)<Y033801>";
const char* const kAcceptQuestion = "[M2001KL]ACCEPT (Y/N):[H]<Y201501>";

// The labels stand in column 1 where the fields expect them (the values in
// column 34 on screen 1, the percentages in column 38 on the methods
// screen): a new row goes back to column 1, not to the column of the
// last label, which would put the values over the labels.
const char* const kPasswordsText =
    "[M0301KLM0701]FIXED ASSETS PASSWORDS.........:[M0805L]CONTROLLER PASSWORD........:"
    "[M0905L]OPERATOR PASSWORD..........:[M1001]INCORPORATED (Y/N).............:[R]FORCE CONTROL "
    "REPORT (Y/N).....:[R]ALLOW CHANGES/DELETIONS (Y/N)..:[R]REPORT TO GL (Y/N).............:<>";
// In display mode the passwords show as the record's marker (or blank); in
// edit mode they are entered in password fields, not echoed.
const char* const kPasswordsShown = "[H]<C083408024C093408025Y103401026Y113401027Y123401028Y133401029";
const char* const kPasswordsEdited = "[H]<I083408024I093408025Y103401026Y113401027Y123401028Y133401029";

// The pieces must be shown in this order: one that opens with [R] continues from the row where the
// previous piece stopped.
const char* const kFiscalText[] = {
    "[M0301KLM0601]LAST MONTH OF FISCAL YEAR......:[R]TAX/FINANCIAL THE SAME (Y/N)...:[R]SECTION "
    "179 - FINANCIAL (Y/N)..:",
    "[R]USE OPTIONAL TAX (Y/N).........:[R]DEPRECIATION CONVENTION (1-3)..:[R]USE DEPARTMENT CODE "
    "IN GL (Y/N):[R]FIRST BUSINESS MONTH...........:[R]FIRST ACCOUNTING YEAR..........:",
    "[R]LAST DEPRECIATION YEAR.........:[M1052]DEPRECIATION CONVENTION[M1155]1 - ACTUAL "
    "MONTHS[M1255]2 - SIX MONTHS[M1355]3 - WHOLE YEAR",
    "[M1501]GL TRANSFER ENDING DATE........:<>",
};
// Left without its closing character: show_fiscal_screen adds ">" to edit, or the transfer date
// field and "!" to display.
const char* const kFiscalFields =
    "[H]<N063402030Y073401031Y083401032Y093401033N103401034Y113401035N123402036N133402037N143402038";

const char* const kClassesText =
    "[M0232KL]CLASS DEFINITIONS[M0402]CLASS[M0441]PROPERTY[M0501] .CODE.    "
    ".......DESCRIPTION.......      TYPE[M0754]P - PERSONAL[M0854]A - LUXURY "
    "AUTOMOBILES[M0954]R - COMMERCIAL REAL[M1054]T - RESIDENTIAL REAL[M1154]L - LAND[M1254]N - "
    "LOW INCOME HOUSING<>";

const char* const kGlText =
    "[M0228KL]GENERAL LEDGER INTERFACE[M0401]CLASS:[M0601]CLASS    ......GL EXPENSE ACCOUNT "
    "DISTRIBUTION.....   ...GL CREDIT ACCOUNTS...[M0701].CODE.   .%.   ACCOUNT  .%.   ACCOUNT  "
    ".%.   ACCOUNT  .ACCUM   .LOSS.   .GAIN.<>";

const char* const kMethodsText[] = {
    "[M0201KM0230L]DEPRECIATION METHODS[M0401]METHOD  ..............DESCRIPTION..............[R]  1  "
    "   STRAIGHT LINE  (ST-L)[R]  2     SUM-OF-THE-YEARS-DIGITS  (SYD)[R]  3     ACCELERATED COST "
    "RECOVERY SYSTEM (ACRS)[R]",
    "  4     ACRS STRAIGHT LINE  (AST-L)[M1037] DB% [M1101]  5     DECLINING BALANCE  (DBA)     "
    "[H]200[RL]  6     DECLINING BALANCE  (DBB)     [H]175[RL]  7     DECLINING BALANCE  (DBC)    "
    " [H]150[RL]  8     DECLINING BALANCE  (DBD)     [H]125",
    "[RL]  9     DECLINING BALANCE  (DBE)[R] 10     DECLINING BALANCE  (DBF)[R] 11     DECLINING "
    "BALANCE  (DBG)[R] 12     DECLINING BALANCE  (DBH)[R] 13     DECLINING BALANCE  (DBI)<>",
};
const char* const kMethodsFields = "[M1537H]<N153803044N163803044N173803044N183803044N193803044";

const char* const kLimitsTitle = "DEPRECIATION LIMITATIONS FOR LUXURY AUTOMOBILES";
const char* const kLimitsHeadings[] = {
    "[M0503]EFFECTIVE[S10]FIRST YEAR[S10]REMAINING YEARS[S12]ITC<>",
    "[M0605]DATE[S12]DEPRECIATION[S11]DEPRECIATION[S10]LIMITATION<>",
};

// What a password field shows in display mode: blank, or the marker.
std::string shown_password(const std::string& entry) {
  return format::trim_right(entry).empty() ? std::string(entry.size(), ' ')
                                           : std::string(security::kPasswordMarker);
}

double dollars(int64_t cents) { return static_cast<double>(cents) / 100.0; }
// Rounds to the nearest cent, halves away from zero. Plain truncation would lose cents: 0.29 times
// 100 is slightly below 29 in binary floating point and would become 28.
int64_t to_cents(double amount) {
  double c = amount * 100.0;
  return static_cast<int64_t>(c < 0 ? c - 0.5 : c + 0.5);
}

}  // namespace

// Each step returns the step to run next. The normal path goes through the six screens to kSave
// and back to the main question; an escape on a screen also returns there, but without kSave.
void Hxnw::dialogue() {
  Step step = Step::kPassword;
  while (step != Step::kLeave) {
    switch (step) {
      case Step::kPassword: step = step_password(); break;
      case Step::kMainQuestion: step = step_main_question(); break;
      case Step::kPasswords: step = step_passwords(); break;
      case Step::kFiscalYear: step = step_fiscal_year(); break;
      case Step::kClasses: step = step_classes(); break;
      case Step::kGlInterface: step = step_gl_interface(); break;
      case Step::kMethods: step = step_methods(); break;
      case Step::kLimitations: step = step_limitations(); break;
      case Step::kSave: step = step_save(); break;
      case Step::kLeave: break;
    }
  }
}

// --- helpers ---------------------------------------------------------------

bool Hxnw::escaped() { return ui().key == context().selection_key + 8; }

void Hxnw::show(const std::string& text) { ui().display_screen_string(text); }

void Hxnw::clear_work_area() { show("[M0201Z]<>"); }

// The answer is preset to yes (-1). The key is tested before the answer, because entry_yes still
// holds a value after a special key; any special key counts as an escape here.
Hxnw::Answer Hxnw::ask_accept() {
  ui().entry_yes = -1;
  ui().enter_yes_no_field(kAcceptQuestion);
  if (ui().key_result().special()) return Answer::kEscape;
  return ui().entry_yes != 0 ? Answer::kYes : Answer::kNo;
}

// The field number counts the fields in the order of the screen string. It is meant for the entry
// that follows, so a caller shows the edit fields again after fail.
void Hxnw::fail(const Invalid& invalid) {
  ui().show_message_and_wait(invalid.message);
  screen().entry_start_field(static_cast<int16_t>(invalid.field));
}

// Controller password. Blank field, or the controller's access level: not
// asked. Otherwise three tries; the entry is never shown or kept.
Hxnw::Step Hxnw::step_password() {
  const security::PasswordKey key{company_, "FA", security::PasswordRole::kController};
  if (!security::password_field_set(stored_.controller_field) || context().access_level == "C")
    return Step::kMainQuestion;
  // The typed text is normalised just as step_passwords normalises a new password; without that,
  // the same password typed in lower case might not match. Any result other than kRefused is
  // accepted.
  auto accepts = [&](const std::string& typed) {
    return security::check_password(*passwords_, key, stored_.controller_field, normalise_password(typed)) !=
           security::PasswordCheck::kRefused;
  };
  const ui::PasswordOutcome outcome = ui::ask_password(ui(), accepts, {.screen_string = kPasswordPrompt});
  return outcome == ui::PasswordOutcome::kAccepted ? Step::kMainQuestion : Step::kLeave;
}

// Main question: Y starts a pass with fresh copies of every value.
Hxnw::Step Hxnw::step_main_question() {
  clear_work_area();
  ui().entry_yes = -1;
  ui().enter_yes_no_field(kMainQuestion);
  if (ui().key_result().special()) {
    if (select_next_program()) return Step::kLeave;
    return Step::kMainQuestion;
  }
  if (ui().entry_yes == 0) return Step::kLeave;
  // The screens edit work_ and leave stored_ alone, so the next Y after an escaped pass starts
  // again from the stored options. Percentages and limitations already written to the tax file on
  // that pass stay written.
  work_ = stored_;
  controller_entry_ = security::password_entry_preset(work_.controller_field);
  operator_entry_ = security::password_entry_preset(work_.operator_field);
  return Step::kPasswords;
}

// Screen 1, passwords and flags.
void Hxnw::show_passwords_screen(bool edit) {
  clear_work_area();
  show(kPasswordsText);
  // The last character selects the mode, ">" for entry and "!" for display, here and in the other
  // field strings.
  std::string text = std::string(edit ? kPasswordsEdited : kPasswordsShown) + (edit ? ">" : "!");
  if (edit) {
    // The entries themselves are passed, so what is typed lands in the members; the display call
    // below gets copies.
    screen().screen_entry(text, ui().key, controller_entry_, operator_entry_, work_.incorporated,
                          work_.force_control_report, work_.allow_changes, work_.report_to_gl);
    return;
  }
  // A password typed on this pass is shown as the marker, never as typed.
  std::string controller = shown_password(controller_entry_), op = shown_password(operator_entry_);
  screen().screen_entry(text, ui().key, controller, op, work_.incorporated, work_.force_control_report,
                        work_.allow_changes, work_.report_to_gl);
}

Hxnw::Step Hxnw::step_passwords() {
  // After an edit the screen is shown again for acceptance, so only a Y moves on to screen 2.
  for (;;) {
    show_passwords_screen(false);
    Answer a = ask_accept();
    if (a == Answer::kEscape) return Step::kMainQuestion;
    if (a == Answer::kYes) return Step::kFiscalYear;
    show_passwords_screen(true);
    if (escaped()) return Step::kMainQuestion;
    // An entry left as the marker keeps the password; anything else is
    // the new password (blank removes it), normalised as the record
    // keeps passwords.
    const std::string marker(security::kPasswordMarker);
    if (controller_entry_ != marker) controller_entry_ = normalise_password(controller_entry_);
    if (operator_entry_ != marker) operator_entry_ = normalise_password(operator_entry_);
  }
}

// Screen 2, fiscal year and conventions.
void Hxnw::show_fiscal_screen(bool edit) {
  clear_work_area();
  for (const char* t : kFiscalText) show(t);
  // The date is passed as a copy and in display mode only, so this screen cannot change it.
  int16_t gl_date = static_cast<int16_t>(work_.gl_transfer_date);
  if (edit) {
    screen().screen_entry(std::string(kFiscalFields) + ">", ui().key, work_.last_month,
                          work_.tax_financial_same, work_.section_179_financial,
                          work_.use_optional_tax, work_.convention, work_.department_in_gl,
                          work_.first_business_month, work_.first_accounting_year,
                          work_.last_depreciation_year);
  } else {
    screen().screen_entry(std::string(kFiscalFields) + "D153408039!", ui().key, work_.last_month,
                          work_.tax_financial_same, work_.section_179_financial,
                          work_.use_optional_tax, work_.convention, work_.department_in_gl,
                          work_.first_business_month, work_.first_accounting_year,
                          work_.last_depreciation_year, gl_date);
  }
}

Hxnw::Step Hxnw::step_fiscal_year() {
  // A run date that cannot be converted counts as kLastDay; the test for a transfer date after the
  // run day then refuses nothing up to that day.
  int run_day = static_cast<int>(screen::date_text_to_days(context().run_date).value_or(screen::kLastDay));
  for (;;) {
    show_fiscal_screen(false);
    Answer a = ask_accept();
    if (a == Answer::kEscape) return Step::kMainQuestion;
    if (a == Answer::kYes) return Step::kClasses;
    // Editing repeats until the values pass or the user escapes. The outer loop then shows the
    // checked values and asks for acceptance again.
    for (;;) {
      show_fiscal_screen(true);
      if (escaped()) return Step::kMainQuestion;
      std::optional<Invalid> bad = check_fiscal_screen(work_, run_day);
      if (!bad) break;
      fail(*bad);
    }
  }
}

// Screen 3, class definitions: one row at a time, each checked at once.
void Hxnw::load_classes() {
  // Neither message ends the step: screen 3 goes on with whatever table read_class_file left in
  // classes_.
  fa::ClassFileState st = fa::read_class_file(session().drives.env(), host_path(data_file("FACLS")), &classes_);
  if (st == fa::ClassFileState::kMissing) ui().show_message_and_wait("CLASS FILE NOT FOUND OR EMPTY");
  if (st == fa::ClassFileState::kDamaged) ui().show_message_and_wait("CLASS FILE DAMAGED");
}

void Hxnw::show_class_row(int slot, bool edit) {
  fa::AssetClass& c = classes_[static_cast<size_t>(slot)];
  // Slot 0 stands on row 6 and slot 7 on row 13; the rest of the string is the same for each slot.
  std::string text = "[M" + two(6 + slot) + "01H]<A000206049A001225040C004401041" + (edit ? ">" : "!");
  screen().screen_entry(text, ui().key, c.code, c.description, c.type);
}

Hxnw::Step Hxnw::step_classes() {
  // Read once per visit, outside the loop: reading it again after an edit would discard the typed
  // rows. A pass that is escaped and begun again gets the file's classes back.
  load_classes();
  for (;;) {
    clear_work_area();
    show(kClassesText);
    for (int s = 0; s < fa::kClassSlots; ++s) show_class_row(s, false);
    Answer a = ask_accept();
    if (a == Answer::kEscape) return Step::kMainQuestion;
    if (a == Answer::kYes) {
      // With no class in use, Y does not go on: after the message, control falls through to the
      // row editing below, as it does for N.
      if (std::optional<Invalid> bad = check_class_screen(classes_)) {
        ui().show_message_and_wait(bad->message);
      } else {
        return Step::kGlInterface;
      }
    }
    for (int s = 0; s < fa::kClassSlots; ++s) {
      for (;;) {
        show_class_row(s, true);
        if (escaped()) return Step::kMainQuestion;
        // The code is also compared with slots not yet edited in this round, so two classes cannot
        // exchange codes row by row; the first change is refused as a duplicate.
        std::optional<Invalid> bad = check_class_row(classes_, s);
        if (!bad) break;
        fail(*bad);
      }
      show_class_row(s, false);
    }
  }
}

// Screen 4, the G/L interface of each class.
void Hxnw::show_gl_row(int slot, bool edit) {
  fa::AssetClass& c = classes_[static_cast<size_t>(slot)];
  // The width goes into the six account fields, so companies with six-digit accounts can type six
  // digits and the others five.
  const std::string w = six_digit_accounts_ ? "6" : "5";
  const std::string row = two(8 + slot);
  // The class code is part of the string itself rather than a field, so it cannot be edited on
  // this screen.
  show("[M" + row + "01H]" + format::screen_safe(c.code) + "<>");
  std::string text = "[M" + row + "09H]<N001003042N00160" + w + "043N002503042N00310" + w +
                     "043N004003042N00460" + w + "043N00550" + w + "061N00640" + w + "062N00730" + w +
                     "063" + (edit ? ">" : "!");
  // The values are copied into the types the fields are given and back again. A double holds a
  // 32-bit account exactly, while 16 bits could not hold 123400.
  int16_t p1 = static_cast<int16_t>(c.percent[0]), p2 = static_cast<int16_t>(c.percent[1]),
          p3 = static_cast<int16_t>(c.percent[2]);
  double a1 = c.expense_account[0], a2 = c.expense_account[1], a3 = c.expense_account[2];
  double accum = c.accumulated_account, loss = c.loss_account, gain = c.gain_account;
  screen().screen_entry(text, ui().key, p1, a1, p2, a2, p3, a3, accum, loss, gain);
  // Written back before any check, so a refused row is shown again as typed. In display mode the
  // same values return unchanged.
  c.percent = {p1, p2, p3};
  c.expense_account = {static_cast<int32_t>(a1), static_cast<int32_t>(a2), static_cast<int32_t>(a3)};
  c.accumulated_account = static_cast<int32_t>(accum);
  c.loss_account = static_cast<int32_t>(loss);
  c.gain_account = static_cast<int32_t>(gain);
}

Hxnw::Step Hxnw::step_gl_interface() {
  // Unused slots carry no G/L values.
  for (fa::AssetClass& c : classes_)
    if (c.unused()) {
      // A class cleared on screen 3 may still have its old accounts; check_gl_row would refuse
      // that row with "CLASS CODE EMPTY" until they were zeroed by hand.
      c.percent = {};
      c.expense_account = {};
      c.accumulated_account = c.loss_account = c.gain_account = 0;
    }
  for (;;) {
    clear_work_area();
    show(kGlText);
    for (int s = 0; s < fa::kClassSlots; ++s) show_gl_row(s, false);
    Answer a = ask_accept();
    if (a == Answer::kEscape) return Step::kMainQuestion;
    if (a == Answer::kYes) return Step::kMethods;
    for (int s = 0; s < fa::kClassSlots; ++s) {
      show("[M0408KH]" + format::screen_safe(classes_[static_cast<size_t>(s)].description) + "<>");
      for (;;) {
        show_gl_row(s, true);
        if (escaped()) return Step::kMainQuestion;
        std::optional<Invalid> bad = check_gl_row(classes_, s, six_digit_accounts_);
        if (!bad) break;
        fail(*bad);
      }
      show_gl_row(s, false);  // the normalised numbers
    }
  }
}

// Screen 5, the declining-balance percentages; record 1 is written at once.
bool Hxnw::open_tax_file() {
  // A file still open from screen 5, or from an escaped pass, is used as it is. step_limitations
  // closes it, and step_save opens it again through here.
  if (tax_->is_open()) return true;
  // The callers do not test the result: a failure is not returned as false but goes to
  // end_program.
  if (!tax_->open(data_file("FATAX"))) {
    ui().show_message_and_wait("TAX FILE NOT FOUND ");
    end_program();
  }
  return true;
}

void Hxnw::show_methods_fields(bool edit) {
  screen().screen_entry(std::string(kMethodsFields) + (edit ? ">" : "!"), ui().key, db_percent_[0],
                        db_percent_[1], db_percent_[2], db_percent_[3], db_percent_[4]);
}

Hxnw::Step Hxnw::step_methods() {
  open_tax_file();
  fa::TaxRates rates = fa::read_tax_rates(tax_->read(records::kFaTaxRatesRecord));
  // A failed read throws before anything is taken over, so db_percent_ gets no values from it.
  if (tax_->status != 0) throw records::RecordStatusError(tax_->status, "READ", "FATAX");
  // The array starts at the first user method: 9 goes to index 0, 11 to index 2 and 13 to index 4.
  for (int m = fa::kFirstUserMethod; m <= 13; ++m)
    db_percent_[static_cast<size_t>(m - fa::kFirstUserMethod)] = static_cast<int16_t>(rates.db_percent_of(m));
  for (;;) {
    clear_work_area();
    for (const char* t : kMethodsText) show(t);
    show_methods_fields(false);
    Answer a = ask_accept();
    if (a == Answer::kEscape) return Step::kMainQuestion;
    if (a == Answer::kYes) break;
    for (;;) {
      show_methods_fields(true);
      if (escaped()) return Step::kMainQuestion;
      std::optional<Invalid> bad = check_db_percentages(db_percent_);
      if (!bad) break;
      fail(*bad);
    }
  }
  for (int m = fa::kFirstUserMethod; m <= 13; ++m)
    rates.db_percent_of(m) = db_percent_[static_cast<size_t>(m - fa::kFirstUserMethod)];
  // The record as read is the base into which the rates are placed. db_percent_ must keep its
  // values after this, because step_save reads the record again and places the same percentages
  // once more.
  std::string rec = rates.record;
  fa::place_tax_rates(rates, &rec);
  tax_->write(records::kFaTaxRatesRecord, rec);
  if (tax_->status != 0) throw records::RecordStatusError(tax_->status, "WRITE", "FATAX");
  return Step::kLimitations;
}

// Screen 6, the luxury-automobile limitations: row 1 shown, row 2 edited.
void Hxnw::show_limit_rows(bool edit) {
  fa::AutoLimitRow& r1 = limits_.rows[0];
  fa::AutoLimitRow& r2 = limits_.rows[1];
  std::string date1 = screen::days_to_date_text(r1.date).value_or("        ");
  double f1 = dollars(r1.first_year_cents), m1 = dollars(r1.remaining_years_cents), i1 = dollars(r1.itc_cents);
  // Row 1 is displayed with "!" even while row 2 is edited; its amounts are local copies and are
  // not written back.
  screen().screen_entry("[M0803H]" + date1 + "<Q002211046Q004411047Q006511048!", ui().key, f1, m1, i1);
  // The unsigned day number goes through a signed 16-bit value and back: 40000 becomes -25536 here
  // and 40000 again below.
  int16_t d2 = static_cast<int16_t>(r2.date);
  double f2 = dollars(r2.first_year_cents), m2 = dollars(r2.remaining_years_cents), i2 = dollars(r2.itc_cents);
  screen().screen_entry(std::string("[M0905H]<D000308045Q002211046Q004411047Q006511048") + (edit ? ">" : "!"),
                        ui().key, d2, f2, m2, i2);
  r2.date = static_cast<uint16_t>(d2);
  // Runs in display mode too. The rounding in to_cents returns the same amount, 1234 cents being
  // shown as 12.34 and coming back as 1234.
  r2.first_year_cents = to_cents(f2);
  r2.remaining_years_cents = to_cents(m2);
  r2.itc_cents = to_cents(i2);
}

Hxnw::Step Hxnw::step_limitations() {
  open_tax_file();
  limits_ = fa::read_auto_limits(tax_->read(records::kFaAutoLimitsRecord));
  if (tax_->status != 0) throw records::RecordStatusError(tax_->status, "READ", "FATAX");
  // check_limit_row refuses the unused date, so an empty row 2 is given the offered date to start
  // from; this is undone below if no amount is entered.
  if (limits_.rows[1].unused()) limits_.rows[1].date = fa::kOfferedLimitDate;
  // Centres the title about column 40: its 47 characters, halved to 23, make it start in column
  // 17.
  const int title_column = 40 - static_cast<int>(std::string_view(kLimitsTitle).size() / 2);
  for (;;) {
    clear_work_area();
    show("[M02" + two(title_column) + "KL]" + kLimitsTitle + "<>");
    for (const char* t : kLimitsHeadings) show(t);
    show_limit_rows(false);
    Answer a = ask_accept();
    if (a == Answer::kEscape) return Step::kMainQuestion;
    if (a == Answer::kYes) break;
    for (;;) {
      show_limit_rows(true);
      if (escaped()) return Step::kMainQuestion;
      std::optional<Invalid> bad = check_limit_row(limits_.rows[1], limits_.rows[0].date);
      if (!bad) break;
      fail(*bad);
    }
  }
  fa::AutoLimitRow& r2 = limits_.rows[1];
  // With all three amounts zero the row goes back to unused, so accepting an untouched row stores
  // no effective date. With an amount in it, the offered date is kept and written.
  if (r2.date == fa::kOfferedLimitDate && r2.first_year_cents == 0 && r2.remaining_years_cents == 0 &&
      r2.itc_cents == 0)
    r2.date = fa::kUnusedLimitDate;
  // The limitations are written here and not in step_save, which rewrites only the percentages in
  // the tax file.
  std::string rec = limits_.record;
  fa::place_auto_limits(limits_, &rec);
  tax_->write(records::kFaAutoLimitsRecord, rec);
  if (tax_->status != 0) throw records::RecordStatusError(tax_->status, "WRITE", "FATAX");
  tax_->close();
  return Step::kSave;
}

}  // namespace desk::programs::hxnw
