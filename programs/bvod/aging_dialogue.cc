// The dialogue of BVOD: aging date, the A/P account code, all vendors or a
// range, acceptance, the paper once per run, then the report.
#include "lib/format/report/paper_prompt.h"
#include "lib/format/text.h"
#include "lib/records/ap_transaction.h"
#include "lib/screen/record_pick_list.h"
#include "lib/screen/ui.h"
#include "programs/bvod/bvod.h"
#include "services/screen/screen_service.h"

namespace desk::programs::bvod {

namespace rl = desk::records;

namespace {

constexpr const char* kAgingDate = "[M0301KL]AGEING DATE:[M0325H]('ESC' TO END)<D031408>";
constexpr const char* kByAccount = "[M0501KL]SELECT BY A/P ACCOUNT (Y/N)<Y002901048>";
constexpr const char* kAccountCode = "[M0701KL]ENTER A/P ACCOUNT CODE (1-9)<C003001049>";
constexpr const char* kBeginningId = "[M1101KL]BEGINNING VENDOR ID.:[H]<A002406047>";
constexpr const char* kEndingId = "[M1301KL]ENDING VENDOR ID....:[H]<A002406052>";
constexpr const char* kAccept = "[M1501KL]ACCEPT (Y/N)<Y001401>";
constexpr const char* kPrinting = "[M1701KL]REPORT PRINTING...<>";
// The account list's descriptor: its rows and hot keys are the codes set up.
constexpr const char* kAccountListHead = "01Y000210730184701@@";
constexpr const char* kAccountListTitle = "<< SELECT ACCOUNT >";
constexpr const char* kPrintOptions = "03Y00021102513570102AR<< PRINT OPTIONS >";
constexpr const char* kAllVendors = "A - ALL VENDORS";
constexpr const char* kRangeOfVendors = "R - RANGE OF VENDORS";

// Six nines, or five nines and a blank, stand for a code without an account.
bool code_set_up(const std::string& account) { return account != "99999 " && account != "999999"; }

// The field of an entry string shown with the value only ("...>" -> "...!").
std::string shown(std::string field) {
  // The test for empty must come first, as back() on an empty string is undefined.
  if (!field.empty() && field.back() == '>') field.back() = '!';
  return field;
}

}  // namespace

// Each step method handles one prompt and returns the step to run next; returning its own step
// asks again. The answers are kept in members, so going back finds the earlier values. Only the
// aging date step can return kLeave.
void Bvod::dialogue() {
  Step step = Step::kAgingDate;
  while (step != Step::kLeave) {
    switch (step) {
      case Step::kAgingDate: step = step_aging_date(); break;
      case Step::kByAccount: step = step_by_account(); break;
      case Step::kAccountCode: step = step_account_code(); break;
      case Step::kVendors: step = step_vendors(); break;
      case Step::kBeginningId: step = step_beginning_id(); break;
      case Step::kEndingId: step = step_ending_id(); break;
      case Step::kAccept: step = step_accept(); break;
      case Step::kPaper: step = step_paper(); break;
      case Step::kPrint: step = step_print(); break;
      case Step::kLeave: break;
    }
  }
}

// 1. Aging date, the processing date first; ESC or a function key offers
// the next program and comes back here.
Bvod::Step Bvod::step_aging_date() {
  ui().display_screen_string("[M0501Z]<>");
  // A date from an earlier pass is offered again; 0 means none has been entered yet. The int16_t
  // cast here and the uint16_t cast on the way back carry day numbers above 32767 through: 40000
  // goes in as -25536 and comes out as 40000.
  ui().entry_int = static_cast<int16_t>(aging_day_ != 0 ? aging_day_ : context().run_day);
  ui().enter_integer_field(kAgingDate);
  if (ui().key_result().special()) {
    // If no next program is chosen, the date is asked for again.
    if (select_next_program()) return Step::kLeave;
    return Step::kAgingDate;
  }
  aging_day_ = static_cast<uint16_t>(ui().entry_int);
  return Step::kByAccount;
}

// 2. All A/P account codes or one.
Bvod::Step Bvod::step_by_account() {
  ui().entry_yes = 0;
  ui().enter_yes_no_field(kByAccount);
  if (ui().key_result().end()) return Step::kAgingDate;
  if (ui().key_result().special()) return Step::kByAccount;
  by_account_ = ui().entry_yes != 0;
  if (by_account_) return Step::kAccountCode;
  // Clears a code left from an earlier pass; is_aged takes 0 as all accounts.
  account_code_ = 0;
  ui().display_screen_string("[M0701K]<>");
  return Step::kVendors;
}

// The code is either typed or picked from a list, and both ways meet in the same check before
// account_code_ is set.
Bvod::Step Bvod::step_account_code() {
  ui().entry_text = " ";
  ui().enter_free_text(kAccountCode, 1);
  const ui::KeyResult k = ui().key_result();
  if (k.end()) return Step::kByAccount;
  int code = 0;
  // The selection key and a blank field both open the list.
  if (k.selection() || format::trim_right(ui().entry_text).empty()) {
    bool any = false;
    // Looks for at least one usable code first, so the list is not opened without rows. Index 0 of
    // accounts_ is not used, as codes run from 1 to 9.
    for (int c = 1; c <= 9; ++c) any = any || code_set_up(accounts_[static_cast<size_t>(c)]);
    if (!any) {
      ui().show_message_and_wait("ACCOUNTS PAYABLE CODES NOT SET UP");
      return Step::kByAccount;
    }
    std::optional<int> chosen = pick_account_code();
    if (!chosen) return Step::kAccountCode;
    code = *chosen;
  } else if (k.special()) {
    return Step::kAccountCode;
  } else {
    code = rl::account_code_number(ui().entry_text);
  }
  // The range must be tested before the lookup, because the code is used as an index into
  // accounts_.
  if (code < 1 || code > 9 || !code_set_up(accounts_[static_cast<size_t>(code)])) {
    ui().show_message_and_wait("INVALID ACCOUNTS PAYABLE CODE");
    return Step::kAccountCode;
  }
  account_code_ = code;
  std::string digit = std::to_string(code);
  // Shows the digit in the field, which matters after a pick from the list, when nothing was typed
  // there.
  screen().screen_entry(shown(kAccountCode), ui().key, digit);
  ui().display_screen_string("[M0735]" + accounts_[static_cast<size_t>(code)] + "<>");
  return Step::kVendors;
}

// Rows and codes differ when some codes are not set up, so codes keeps the code of each row. With
// 1, 3 and 7 set up the hot keys are "137", and row 2 gives codes[1], which is 3.
std::optional<int> Bvod::pick_account_code() {
  // Element 0 is held free for the descriptor, which needs the number of rows and the hot keys and
  // so can only be built after the loop.
  std::vector<std::string> list(1);
  std::vector<int> codes;
  std::string hot_keys;
  for (int c = 1; c <= 9; ++c) {
    const std::string& account = accounts_[static_cast<size_t>(c)];
    if (!code_set_up(account)) continue;
    codes.push_back(c);
    hot_keys += static_cast<char>('0' + c);
    list.push_back(" " + std::to_string(c) + " - " + account + " <000>");
  }
  list[0] = ui::pick_descriptor(kAccountListHead, static_cast<int>(codes.size())) + hot_keys +
            kAccountListTitle;
  const int row = ui().pick_from_list(list);
  ui().pick_from_list_close(list);
  // Rows count from 1; the check keeps row - 1 inside codes.
  if (ui().key == 2 || row < 1 || row > static_cast<int>(codes.size())) return std::nullopt;
  return codes[static_cast<size_t>(row - 1)];
}

// 3. All vendors or a range.
Bvod::Step Bvod::step_vendors() {
  ui().display_screen_string("[M0901Z]<>");
  std::vector<std::string> list = {kPrintOptions, std::string(kAllVendors) + "<046>",
                                   std::string(kRangeOfVendors) + "<046>"};
  const int row = ui().pick_from_list(list);
  ui().pick_from_list_close(list);
  // Leaving the list goes back to the aging date, past the account question.
  if (ui().key == 2 || row < 1 || row > 2) return Step::kAgingDate;
  // Kept for later steps: range_ decides where a refused acceptance returns to and whether the
  // totals follow the report at once.
  range_ = row == 2;
  ui().display_screen_string(std::string("[M0901KL]") + (range_ ? kRangeOfVendors : kAllVendors) + "<>");
  return range_ ? Step::kBeginningId : Step::kAccept;
}

// Works directly on the caller's ID, which is changed even when the outcome is kAgain. The next
// try therefore starts with what was last typed or picked. Only kChosen means the vendor is on the
// master file.
Bvod::IdOutcome Bvod::enter_vendor_id(const std::string& field, std::string& id) {
  id = format::pad_right(id, 6);
  screen().screen_entry(field, ui().key, id);
  const ui::KeyResult k = ui().key_result();
  if (k.end()) return IdOutcome::kEscape;
  // Upper case comes before both the list and the lookup, so "ab12" is searched for as "AB12".
  id = format::to_upper(id);
  if (k.selection() || format::trim_right(id).empty()) {
    ui::RecordPickSpec spec = ui::vendor_pick_spec();
    // What was typed so far becomes the start key of the list; a blank field gives an empty one.
    spec.start_key = format::trim_right(id);
    ui::FilePickSource source(master_);
    std::optional<std::string> chosen = ui::record_pick_list(ui(), source, spec);
    if (!chosen) return IdOutcome::kAgain;
    // Padded again to six characters, the form used for the lookup and for comparing the two IDs.
    id = format::pad_right(*chosen, 6);
    screen().screen_entry(shown(field), ui().key, id);
  } else if (k.special()) {
    return IdOutcome::kAgain;
  }
  // A picked ID goes through the same lookup as a typed one.
  if (master_.find_exact(id) != rl::Found::kFound) {
    ui().show_message_and_wait("VENDOR NOT FOUND");
    return IdOutcome::kAgain;
  }
  return IdOutcome::kChosen;
}

// ESC at the beginning ID ends the range: its report gets its totals.
Bvod::Step Bvod::step_beginning_id() {
  switch (enter_vendor_id(kBeginningId, beginning_id_)) {
    case IdOutcome::kEscape:
      // Ranges printed one after another share one report, so the totals wait until no further
      // range is wanted. Without a printed range there is nothing to total.
      if (report_open_) report_totals();
      ui().display_screen_string("[M1101Z]<>");
      return Step::kVendors;
    case IdOutcome::kAgain: return Step::kBeginningId;
    case IdOutcome::kChosen: break;
  }
  return Step::kEndingId;
}

Bvod::Step Bvod::step_ending_id() {
  switch (enter_vendor_id(kEndingId, ending_id_)) {
    case IdOutcome::kEscape: return Step::kBeginningId;
    case IdOutcome::kAgain: return Step::kEndingId;
    case IdOutcome::kChosen: break;
  }
  // Comparing as text works because both IDs are in upper case and padded to six. Equal IDs are
  // allowed and select a single vendor.
  if (ending_id_ < beginning_id_) {
    ui().show_message_and_wait("ENDING ID MAY NOT BE LESS THAN BEGINNING ID ");
    return Step::kEndingId;
  }
  return Step::kAccept;
}

// 4. Acceptance; N or ESC goes back to the vendor choice (the ending ID of
// a range).
Bvod::Step Bvod::step_accept() {
  // Starts as nonzero, which reads as yes below, while the account question starts at 0, which
  // reads as no.
  ui().entry_yes = -1;
  ui().enter_yes_no_field(kAccept);
  if (ui().key_result().special() || !ui().entry_yes) return range_ ? Step::kEndingId : Step::kVendors;
  // A print job exists once the paper step has succeeded, so later reports go straight to
  // printing.
  return job_ ? Step::kPrint : Step::kPaper;
}

// 5. The paper before the first report of the run only.
Bvod::Step Bvod::step_paper() {
  // Escape leaves before job_ is created, so the next acceptance asks for the paper again.
  if (report::paper_prompt(ui(), "[M1701KL]", "[H]<I174401>") == report::PaperOutcome::kEscape)
    return Step::kAccept;
  report::ReportSetup setup = report::report_setup(context(), company_name_, title, 132);
  setup.page_column = 110;
  setup.run_date_label = report::RunDateLabel::kColon;
  setup.centre_rule = format::CentreRule::kRounded;
  setup.heading_line = context().report_heading;
  job_ = std::make_unique<report::PrintJob>(session().printer, ui(), setup);
  return Step::kPrint;
}

// Every report starts with its own page heading, a further range of the same run included. All
// vendors are totalled at once and lead back to the vendor choice.
Bvod::Step Bvod::step_print() {
  ui().display_screen_string(kPrinting);
  page_heading();
  vendor_loop();
  ui().display_screen_string("[M1701K]<>");
  if (!range_) {
    report_totals();
    return Step::kVendors;
  }
  // Leaves the totals to the beginning ID step, which prints them on ESC.
  report_open_ = true;
  return Step::kBeginningId;
}

}  // namespace desk::programs::bvod
