// LDAC's dialogue: the control-report question, the account loop with its
// pick list, the account screen, add with budget entry, change and delete
// with their checks, and the control totals at the end.
#include "lib/format/report/paper_prompt.h"
#include "lib/format/text.h"
#include "lib/records/cursor.h"
#include "lib/records/file_handle.h"
#include "lib/records/layouts/gl_layouts.h"
#include "lib/records/posting_group.h"
#include "lib/screen/ui.h"
#include "programs/ldac/ldac.h"
#include "services/screen/screen_service.h"

namespace desk::programs::ldac {

namespace rl = desk::records;

namespace {

constexpr const char* kControlQuestion =
    "[M0301KL]PRINT CONTROL REPORT (Y/N):      ('ESC' TO END)[H]<Y002901001>";
constexpr const char* kPaperHead = "[M0501KL]";
constexpr const char* kPaperField = "      ('ESC' TO END)[H]<I004401>";
constexpr const char* kAccountPrompt = "[M0101KL]ACCOUNT NUMBER:[HS11]('ESC' TO END)<A001706042>";
constexpr const char* kPickDescriptor = "01Y010210324166201XX< SELECT ACCOUNT NUMBER >";
// These labels stand on rows 3 to 7. show_account and enter_account_fields place their fields at
// column 21 of the same rows, so a label cannot move without its field specifications.
constexpr const char* kLabels =
    "[M0301ZL]DESCRIPTION.......:[M0401]ACCOUNT TYPE (1-9):[M0501]MASTER / DEPT.....:"
    "[M0601]GROUP END.........:[M0701]BALANCE COL (0-3).:  <>";
constexpr const char* kFiscalHeading = "[M0901L]---------------FISCAL---------------<>";
constexpr const char* kBudgetHeading = "[M0941L]---------------BUDGET---------------<>";
// Row 18 is also written into show_account, where the amount for this label is placed at column
// 21.
constexpr const char* kPriorLabel = "[M1801L]PRIOR FISCAL YTLP.:<>";
constexpr const char* kNotFound = "[M0140B]ACCOUNT NOT FOUND! ADD (Y/N):[H]<Y007001>";
constexpr const char* kBudgetQuestion = "[M2001ZL]ENTER BUDGET INFORMATION (Y/N):<Y003501050>";
constexpr const char* kAcceptExisting =
    "[M2001ZL]ACCEPT (Y/N):     (D=DELETE ACCOUNT)[H]<C001501028>";
constexpr const char* kDeleteQuestion = "[M2001KL]DELETE ACCOUNT (Y/N):[H]<Y002301088>";
constexpr const char* kQuantityPrompt = "[CM0701KL]CHANGE IN NUMBER OF ACCOUNTS:[H]<N003104040>";
constexpr const char* kHashPrompt = "[M0901KL]CHANGE IN ACCOUNT NUMBER HASH TOTAL:[H]<N003809041>";
constexpr const char* kTotalsAccept = "[M1101KL]ACCEPT (Y/N):[H]<Y001501028>";
constexpr const char* kClearAccount = "[M0140KM0301Z]<>";

constexpr const char* kChangesNotAllowed = "CHANGES OR DELETIONS NOT ALLOWED";
constexpr const char* kActive = "ACCOUNT IS ACTIVE - DELETE NOT ALLOWED";

// "T" + row + column + width: one field specification.
std::string spec(char type, int row, int column, int width) {
  // Each number takes exactly two digits, so spec('A', 3, 21, 25) gives "A032125". A value of 100
  // or more would shift the digits behind it.
  auto two = [](int n) { return format::pad_left(std::to_string(n), 2, '0'); };
  return std::string(1, type) + two(row) + two(column) + two(width);
}

// Where period p (1..13) of the fiscal block and budget period b (1..12)
// stand: two columns of seven and six rows.
int fiscal_row(int p) { return 10 + (p - 1) % 7; }
// Period 7 is the last of the left column, on row 16; period 8 starts the right one on row 10,
// column 23.
int fiscal_column(int p) { return p <= 7 ? 4 : 23; }
int budget_row(int b) { return 10 + (b - 1) % 6; }
// Budget period 7 goes back to row 10, at column 63.
int budget_column(int b) { return b <= 6 ? 44 : 63; }
// An amount from column 4 ends at 17, short of the label at column 20; one from column 63 ends at
// 76. A wider field has to be checked against both neighbours.
constexpr int kAmountWidth = 14;

// Each label stands three columns left of its amount: two digits and a blank. Period 8 gives
// "[M1020]08".
std::string period_labels() {
  std::string s;
  for (int p = 1; p <= rl::kGlFiscalPeriods; ++p)
    s += "[M" + format::pad_left(std::to_string(fiscal_row(p)), 2, '0') +
         format::pad_left(std::to_string(fiscal_column(p) - 3), 2, '0') + "]" +
         format::pad_left(std::to_string(p), 2, '0');
  return s + "<>";
}

// Same layout as period_labels, with the budget positions: period 7 gives "[M1060]07".
std::string budget_labels() {
  std::string s;
  for (int b = 1; b <= rl::kGlBudgetPeriods; ++b)
    s += "[M" + format::pad_left(std::to_string(budget_row(b)), 2, '0') +
         format::pad_left(std::to_string(budget_column(b) - 3), 2, '0') + "]" +
         format::pad_left(std::to_string(b), 2, '0');
  return s + "<>";
}

// Amounts are kept as whole cents and become doubles only for the screen fields; enter_budget
// turns them back with cents().
double dollars(int64_t cents) { return static_cast<double>(cents) / 100.0; }

bool digits(const std::string& s) {
  // An empty string is not a number here, so a caller that allows blanks has to test for them
  // first.
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

void Ldac::dialogue() {
  // Each step returns the one to run next instead of calling it, so keying many accounts does not
  // nest calls. The account steps all come back to kAccountNumber; only ESC or another special key
  // there leads on to kEnd.
  Step step = Step::kControlReport;
  while (step != Step::kLeave) {
    switch (step) {
      case Step::kControlReport: step = step_control_report(); break;
      case Step::kPaper: step = step_paper(); break;
      case Step::kAccountNumber: step = step_account_number(); break;
      case Step::kNewAccount: step = step_new_account(); break;
      case Step::kExisting: step = step_existing(); break;
      case Step::kChange: step = step_change(); break;
      case Step::kDelete: step = step_delete(); break;
      case Step::kEnd: step = step_end(); break;
      // Not reached, as the loop ends on kLeave; it keeps the switch complete over the enum.
      case Step::kLeave: break;
    }
  }
}

// 1. Print a control report? Forced by the "GL" option: no question.
Ldac::Step Ldac::step_control_report() {
  if (setup_.force_control_reports == 'Y') return Step::kPaper;
  // entry_yes is shared by all the questions, so it is set before each one; otherwise the reply to
  // an earlier question would still stand in it.
  ui().entry_yes = 0;
  ui().enter_yes_no_field(kControlQuestion);
  // ESC, the next-program key or a function key: the next program is
  // chosen as at any program's first prompt (or the question again).
  if (ui().key_result().special())
    return select_next_program() ? Step::kLeave : Step::kControlReport;
  // Without a report control_report_ stays null. report_line then only counts, and step_end leaves
  // without asking for totals.
  return ui().entry_yes != 0 ? Step::kPaper : Step::kAccountNumber;
}

// 1b. The paper; ESC ends the program.
Ldac::Step Ldac::step_paper() {
  if (report::paper_prompt(ui(), kPaperHead, kPaperField) == report::PaperOutcome::kEscape)
    return Step::kLeave;
  // The report holds a reference to this job, so the job is made first and has to outlive it.
  control_job_ = std::make_unique<report::PrintJob>(
      session().printer, ui(),
      report::report_setup(context(), company_name_, control_report_title(title), kReportWidth));
  control_report_ = std::make_unique<ControlReport>(*control_job_);
  return Step::kAccountNumber;
}

// 2. The account number; the selection key opens the pick list.
Ldac::Step Ldac::step_account_number() {
  ui().display_screen_string(kClearAccount);
  std::string typed(6, ' ');
  screen().screen_entry(kAccountPrompt, ui().key, typed);
  if (ui().key_result().selection()) {
    // choose_account fills in only the number. The picked number then passes the same checks and
    // lookup as a typed one.
    if (!choose_account()) return Step::kAccountNumber;
    typed = account_.number;
    screen().screen_entry("[H]<A011706!", ui().key, typed);
  } else if (ui().key_result().special()) {
    // Goes through kEnd rather than straight out, so that a running control report gets its
    // totals.
    return Step::kEnd;
  }
  if (format::trim_right(typed).empty()) return Step::kAccountNumber;
  const std::string number = ledger::normal_account_number(typed);
  if (number.empty()) {
    ui().show_message_and_wait("INVALID ACCOUNT NUMBER");
    return Step::kAccountNumber;
  }
  std::string record;
  // Not on file: account and budget start empty except for the number, so nothing of the account
  // shown before carries over. No record is written until write_account.
  if (!find_account(number, &record)) {
    account_ = ledger::GlAccount{};
    account_.number = number;
    budget_ = ledger::GlBudget{};
    budget_.number = number;
    budget_on_file_ = false;
    return Step::kNewAccount;
  }
  account_ = ledger::read_account(record);
  // The record string is used again for the budget, so the account has to be read out of it first.
  budget_on_file_ = find_budget(number, &record);
  // Without a budget record the amounts start empty, and budget_on_file_ later presets the budget
  // question in step_change.
  budget_ = budget_on_file_ ? ledger::read_budget(record) : ledger::GlBudget{};
  budget_.number = number;
  return Step::kExisting;
}

bool Ldac::choose_account() {
  std::vector<std::string> list = {kPickDescriptor};
  // Walks the whole chart, so the list is as long as the number of accounts.
  rl::Cursor walk(master_, rl::KeyRange::all());
  while (walk.next()) {
    const ledger::GlAccount a = ledger::read_account(walk.record());
    // The number has to stay at offset 1 and six characters long, because the picked entry is cut
    // apart again with substr(1, 6) below.
    list.push_back(" " + a.number + " - " + format::screen_safe(a.description) + "<000>");
  }
  // Entry 0 is the descriptor, so a size of 1 means that the chart is empty.
  if (list.size() == 1) {
    ui().show_message_and_wait("NO SELECTIONS AVAILABLE");
    return false;
  }
  const int row = ui().pick_from_list(list);
  ui().pick_from_list_close(list);
  // Accounts start at index 1, so the row picked is used directly as the index; any other row
  // counts as no choice.
  if (ui().key_result().special() || row < 1 || row >= static_cast<int>(list.size())) return false;
  account_.number = list[static_cast<size_t>(row)].substr(1, 6);
  return true;
}

// 4. A number not on file: add it.
Ldac::Step Ldac::step_new_account() {
  ui().entry_yes = 0;
  ui().enter_yes_no_field(kNotFound);
  if (ui().key_result().special() || ui().entry_yes == 0) return Step::kAccountNumber;
  // A new account has no amounts yet, so only the labels are drawn.
  show_account(false);
  if (!enter_account_fields()) return Step::kAccountNumber;
  if (budgets_used_) {
    ui().entry_yes = 0;
    ui().enter_yes_no_field(kBudgetQuestion);
    if (ui().key_result().special()) return Step::kAccountNumber;
    // ESC in the budget fields gives up the whole new account, not just its budget; nothing has
    // been written by then.
    if (ui().entry_yes != 0 && !enter_budget()) return Step::kAccountNumber;
  }
  write_account(true);
  return Step::kAccountNumber;
}

// 6. An account on file: accept, change or delete.
Ldac::Step Ldac::step_existing() {
  show_account(true);
  // The reply comes back as a position in this string: 1 is Y, 2 is N and 3 is D.
  ui().choices = "YND";
  ui().choice_width = 1;
  ui().enter_choice_field(kAcceptExisting);
  ui().choices.clear();
  // Y accepts the account as it stands, so nothing is written or reported. N goes on to the change
  // and D to the delete.
  if (ui().key_result().special() || ui().choice_number == 1) return Step::kAccountNumber;
  // Tested only after the reply, so accounts can still be looked up where changes are not allowed.
  if (setup_.allow_changes == 'N') {
    ui().show_message_and_wait(kChangesNotAllowed);
    return Step::kAccountNumber;
  }
  return ui().choice_number == 3 ? Step::kDelete : Step::kChange;
}

Ldac::Step Ldac::step_change() {
  ui().display_screen_string("[M2001K]<>");
  // On ESC here or below account_ may already hold new values, but only in memory; the next number
  // entered replaces them.
  if (!enter_account_fields()) return Step::kAccountNumber;
  if (budgets_used_) {
    // Preset to yes (-1) when a budget is on file and to no otherwise. Answering no does not
    // delete the budget: write_account writes it back with the amounts read.
    ui().entry_yes = budget_on_file_ ? int16_t{-1} : int16_t{0};
    ui().enter_yes_no_field(kBudgetQuestion);
    if (ui().key_result().special()) return Step::kAccountNumber;
    if (ui().entry_yes != 0 && !enter_budget()) return Step::kAccountNumber;
  }
  write_account(false);
  return Step::kAccountNumber;
}

Ldac::Step Ldac::step_delete() {
  ui().entry_yes = 0;
  ui().enter_yes_no_field(kDeleteQuestion);
  if (ui().key_result().special() || ui().entry_yes == 0) return Step::kAccountNumber;
  // Read again inside the group: the amounts another terminal posted count.
  rl::PostingGroup group(records(), {&master_, &budgets_});
  std::string record;
  if (!find_account(account_.number, &record)) return Step::kAccountNumber;
  account_ = ledger::read_account(record);
  // Tests the record just read, not the copy on the screen, so an amount posted while the question
  // was open stops the delete.
  if (account_.active()) {
    // The group is ended before the message, so it is not held open while the operator reads.
    group.rollback();
    ui().show_message_and_wait(kActive);
    return Step::kAccountNumber;
  }
  master_.delete_key(account_.number);
  // The budget goes in the same group as its account, so neither is deleted without the other.
  // This does not depend on budgets_used_.
  if (find_budget(account_.number, &record)) budgets_.delete_key(account_.number);
  group.commit();
  // Reported after the commit, so the actual totals count only deletions that were carried out.
  report_line(Action::kDelete);
  return Step::kAccountNumber;
}

// 7. The end: the batch totals confirmed and printed with the difference.
Ldac::Step Ldac::step_end() {
  if (!control_report_) return Step::kLeave;
  // The hash total runs past 16 bits: both are 8-byte whole numbers.
  double quantity = static_cast<double>(batch_.accounts), hash = static_cast<double>(batch_.hash);
  // Answering no asks for both figures again, with the last entries still in them. ESC at either
  // figure leaves batch_ as it was before this round, which is zero in the first.
  for (;;) {
    screen().screen_entry(kQuantityPrompt, ui().key, quantity);
    if (ui().key_result().special()) break;
    screen().screen_entry(kHashPrompt, ui().key, hash);
    if (ui().key_result().special()) break;
    // Taken over only when both figures are entered. Keying 2 and 3500 against an actual change of
    // 1 and 2500 prints a difference of 1 and 1000.
    batch_ = {static_cast<int64_t>(quantity), static_cast<int64_t>(hash)};
    ui().entry_yes = -1;
    ui().enter_yes_no_field(kTotalsAccept);
    if (ui().key_result().special() || ui().entry_yes != 0) break;
  }
  // Every way out of the loop comes here, so the report is closed with its totals after ESC too.
  end_control_report();
  return Step::kLeave;
}

// --- the account screen --------------------------------------------------------

void Ldac::show_account(bool with_amounts) {
  ui().display_screen_string(kLabels);
  ui().display_screen_string(kFiscalHeading);
  ui().display_screen_string(period_labels());
  if (budgets_used_) {
    ui().display_screen_string(kBudgetHeading);
    ui().display_screen_string(budget_labels());
  }
  ui().display_screen_string(kPriorLabel);
  // The labels are drawn in either case; enter_account_fields puts its fields beside them.
  if (!with_amounts) return;
  std::string description = format::screen_safe(account_.description), type(1, account_.type),
              md(1, account_.master_dept), group = account_.group_end,
              column(1, account_.balance_column);
  // Specifications and variables are matched by position, so the two lists must keep the same
  // order.
  screen().screen_entry("[H]<" + spec('A', 3, 21, 25) + spec('A', 4, 21, 1) + spec('A', 5, 21, 1) +
                            spec('A', 6, 21, 6) + spec('A', 7, 21, 1) + "!",
                        ui().key, description, type, md, group, column);
  std::vector<double> amounts;
  std::string fields = "[H]<";
  for (int p = 1; p <= rl::kGlFiscalPeriods; ++p) {
    amounts.push_back(dollars(account_.periods[static_cast<size_t>(p - 1)]));
    fields += spec('Q', fiscal_row(p), fiscal_column(p), kAmountWidth);
  }
  // The amounts must be added in the order of their fields: the 13 fiscal periods, this one, then
  // the 12 budget periods if budgets are used.
  amounts.push_back(dollars(account_.prior_year_to_last_period));
  fields += spec('Q', 18, 21, kAmountWidth);
  if (budgets_used_) {
    for (int b = 1; b <= rl::kGlBudgetPeriods; ++b) {
      amounts.push_back(dollars(budget_.periods[static_cast<size_t>(b - 1)]));
      fields += spec('Q', budget_row(b), budget_column(b), kAmountWidth);
    }
  }
  std::vector<screen::FieldRef> refs;
  // The references point into the vector, so they are taken only after the last push_back; growing
  // it later could move the amounts away from under them.
  for (double& a : amounts) refs.emplace_back(&a);
  screen().screen_entry(fields + "!", ui().key, std::span<screen::FieldRef>(refs));
}

// The five fields of the account, checked in their order; the cursor goes
// back to the field that failed.
bool Ldac::enter_account_fields() {
  std::string description = format::pad_right(account_.description, 25);
  // A stored type outside 1 to 9 becomes 0, which the check below refuses, so it cannot be saved
  // again unchanged.
  int16_t type = account_.type >= '1' && account_.type <= '9' ? static_cast<int16_t>(account_.type - '0') : 0;
  std::string md(1, account_.master_dept);
  std::string group = account_.group_end;
  int16_t column = account_.balance_column >= '0' && account_.balance_column <= '9'
                       ? static_cast<int16_t>(account_.balance_column - '0')
                       : 0;
  const std::string fields = "[H]<" + spec('A', 3, 21, 25) + spec('N', 4, 21, 1) + spec('C', 5, 21, 1) +
                             spec('C', 6, 21, 6) + spec('N', 7, 21, 1) + ">";
  // The entry variables live outside the loop, so after an error the operator finds what was typed
  // and corrects only the wrong field.
  for (;;) {
    screen().screen_entry(fields, ui().key, description, type, md, group, column);
    if (ui().key_result().special()) return false;
    md = format::to_upper(md);
    const std::string g = format::trim_left(format::trim_right(group));
    // Holds the position of the field in the entry, counted from 1. The description is field 1 and
    // has no check, so the values run from 2 to 5.
    int failed = 0;
    if (type < 1 || type > 9) {
      ui().show_message_and_wait("INVALID ACCOUNT TYPE");
      failed = 2;
    } else if (md != "M" && md != "D" && md != " ") {
      ui().show_message_and_wait("INVALID MASTER/DEPT.");
      failed = 3;
    } else if (!g.empty() && (!digits(g) || g.size() > 6)) {
      ui().show_message_and_wait("INVALID GROUP END");
      failed = 4;
    } else if (column < 0 || column > 3) {
      ui().show_message_and_wait("INVALID BALANCE COLUMN");
      failed = 5;
    } else {
      // account_ is filled only when all five fields pass, and before check_department, which
      // works on account_ and not on the entry variables.
      account_.description = format::pad_right(format::to_upper(description), 25);
      account_.type = static_cast<char>('0' + type);
      account_.master_dept = md[0];
      // A group end is stored as six digits: "4999" becomes "004999". None is stored as six
      // blanks.
      account_.group_end = g.empty() ? std::string(6, ' ') : format::pad_left(g, 6, '0');
      account_.balance_column = static_cast<char>('0' + column);
      // Only type D needs a department and a master; a failure there sends the cursor back to the
      // master/dept. field.
      if (account_.master_dept != 'D' || check_department()) return true;
      failed = 3;
    }
    screen().entry_start_field(failed);
  }
}

// A department account: its department set up, its master on file.
bool Ldac::check_department() {
  // Without an open department file this fails for every number, so no account can then be made a
  // department account.
  if (!department_on_file(account_.department())) {
    ui().show_three_line_message("INVALID DEPARTMENT.  THIS DEPARTMENT HAS NOT BEEN SET UP IN YOUR",
                                 "GENERAL LEDGER.", context().msg_prompt_line);
    return false;
  }
  std::string record;
  // An account that is its own master is refused without a lookup, since it cannot be a department
  // of itself.
  if (account_.master_number() == account_.number || !find_account(account_.master_number(), &record)) {
    ui().show_message_and_wait("DEPARTMENT MASTER NOT ON FILE");
    return false;
  }
  return true;
}

bool Ldac::enter_budget() {
  std::vector<double> amounts;
  std::string fields = "[H]<";
  for (int b = 1; b <= rl::kGlBudgetPeriods; ++b) {
    amounts.push_back(dollars(budget_.periods[static_cast<size_t>(b - 1)]));
    fields += spec('Q', budget_row(b), budget_column(b), kAmountWidth);
  }
  std::vector<screen::FieldRef> refs;
  for (double& a : amounts) refs.emplace_back(&a);
  screen().screen_entry(fields + ">", ui().key, std::span<screen::FieldRef>(refs));
  // The fields work on copies, so ESC leaves the amounts in budget_ untouched.
  if (ui().key_result().special()) return false;
  for (int b = 0; b < rl::kGlBudgetPeriods; ++b)
    budget_.periods[static_cast<size_t>(b)] = static_cast<int64_t>(cents(amounts[static_cast<size_t>(b)]));
  return true;
}

// Writes the account (and its budget) in one group that looks the number
// up again, so that an account another terminal added or changed meanwhile
// is neither doubled nor lost.
void Ldac::write_account(bool is_new) {
  rl::PostingGroup group(records(), {&master_, &budgets_});
  std::string record;
  // Decides between writing over and adding. is_new is not enough, as it tells only what the file
  // held when the number was keyed.
  const bool on_file = find_account(account_.number, &record);
  if (on_file) {
    ledger::GlAccount now = ledger::read_account(record);
    // If 50.00 was posted to a period while the account was on the screen, writing the screen's
    // copy would take it out again.
    account_.periods = now.periods;  // amounts are posted elsewhere; keep them
    account_.prior_year_to_last_period = now.prior_year_to_last_period;
    master_.write(ledger::account_record(account_));
  } else if (master_.add(account_.number, ledger::account_record(account_)) == rl::Found::kFileFull) {
    // Ends the group before the message, so it is not open while the operator reads. Nothing is
    // counted or reported for this account.
    group.rollback();
    ui().show_message_and_wait(std::string(ledger::kMasterFileTitle) + " IS FULL");
    return;
  }
  const bool budget_there = budgets_used_ && find_budget(account_.number, &record);
  // An inactive budget gets no new record, but it does replace one on file; otherwise amounts
  // cleared by the operator would stay.
  if (budgets_used_ && (budget_.active() || budget_there)) {
    budget_.number = account_.number;
    if (budget_there) {
      budgets_.write(ledger::budget_record(budget_));
    } else if (budgets_.add(account_.number, ledger::budget_record(budget_)) == rl::Found::kFileFull) {
      // The group covers both files, so this takes back the account written above as well.
      group.rollback();
      ui().show_message_and_wait(std::string(ledger::kBudgetFileTitle) + " IS FULL");
      return;
    }
  }
  group.commit();
  // A number that another terminal added meanwhile is reported as a change, so the account and
  // hash totals do not count an account this run did not add.
  report_line(is_new && !on_file ? Action::kAdd : Action::kChange);
}

bool Ldac::find_account(const std::string& number, std::string* record) {
  // The caller's record is left alone when the number is not found.
  if (master_.find_exact(number) != rl::Found::kFound) return false;
  *record = master_.read();
  return true;
}

bool Ldac::find_budget(const std::string& number, std::string* record) {
  if (budgets_.find_exact(number) != rl::Found::kFound) return false;
  *record = budgets_.read();
  return true;
}

bool Ldac::department_on_file(const std::string& number) {
  // The department file is declared optional, so it may not be open; that is tested before the
  // search.
  return departments_.is_open() && departments_.find_exact(number) == rl::Found::kFound;
}

}  // namespace desk::programs::ldac
