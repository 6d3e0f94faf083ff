// The six screens of an employee: drawing them, entering their fields with
// the checks (the cursor back on a failing field), the tax-code rows and
// deductions of screen 3, the figure screens 4-6, the accept question and
// screen 1's commands, and the net amount after screen 6.
#include <cstdio>

#include "lib/format/rounding.h"
#include "lib/format/text.h"
#include "lib/records/layout.h"
#include "programs/wgmr/tax_codes.h"
#include "programs/wgmr/wgmr.h"
#include "services/screen/screen_service.h"

namespace desk::programs::wgmr {

namespace rl = desk::records;

namespace {

// The answer accept_answer() gives for the end key; run_screen() has no case for it and leaves
// through its default.
constexpr char kEscape = '\x1b';
constexpr const char* kAccept = "[M2140KL]ACCEPT (Y/N):[H]<Y005401>";
constexpr const char* kFailurePrompt = "Press RETURN to continue. <I003001>";
// Screen 3: tax-code rows on lines 6-9, the deductions on 14-19; their
// flags, one per tax-code row, stand in these columns.
constexpr int kFirstTaxLine = 6;
constexpr int kFirstDeductionLine = 14;
// Row r's flag stands 2 * (r - 1) columns further right: 29, 31, 33, 35 and 42, 44, 46, 48. The
// digits "1 2 3 4" that draw_screen() writes at [M1329] and [M1342] head these columns, so both
// must move together.
constexpr int kWithholdingColumn = 29, kUnemploymentColumn = 42;
// Screens 4-6: rows of the labels that are not in the screen texts.
constexpr int kIncomeLabelLine = 10, kTaxLabelLine = 8, kDeductionLabelLine = 12;

// Keeps line and column numbers at two digits, as the screen codes need: 6 becomes "06" in
// "[M0601L]".
std::string two(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

// Row 1 starts at field 32, row 2 at 38, row 4 at 50.
int tax_base(int row) { return kFirstTaxRow + 6 * (row - 1); }

// The field specifications of a field list ("<A000302A002001..." without
// its "<" and terminator): a type letter, six digits, an optional help
// number of three digits.
std::vector<std::string> split_specs(const std::string& list) {
  std::vector<std::string> specs;
  size_t i = 0;
  auto digit = [&](size_t at) { return at < list.size() && list[at] >= '0' && list[at] <= '9'; };
  // A rest shorter than 7 characters is no specification and is dropped, which also disposes of
  // the terminator.
  while (i + 7 <= list.size()) {
    size_t len = 7;
    // Three more digits can only be a help number, because the next specification starts with a
    // letter. "A000302A002001051" splits into "A000302" and "A002001051".
    if (digit(i + 7) && digit(i + 8) && digit(i + 9)) len = 10;
    specs.push_back(list.substr(i, len));
    i += len;
  }
  return specs;
}

// The specifications of a tax-code row (text 22) with the screen line in
// the row digits of each.
std::vector<std::string> tax_row_specs(const std::string& text22, int line) {
  // What stands before the "<" is left out; without a "<" the list is empty.
  const size_t open = text22.find('<');
  std::vector<std::string> specs = split_specs(open == std::string::npos ? "" : text22.substr(open + 1));
  for (std::string& s : specs) s.replace(1, 2, two(line));
  return specs;
}

// Takes specifications from up to, but not including, to: (0, 1) is the code alone, (1, 6) the
// rest of a tax-code row.
std::string join(const std::vector<std::string>& specs, size_t from, size_t to) {
  std::string s;
  for (size_t i = from; i < to && i < specs.size(); ++i) s += specs[i];
  return s;
}

}  // namespace

// --- one screen: shown, entered, accepted ---

Wgmr::ScreenEnd Wgmr::run_screen(int which, bool adding) {
  draw_screen(which);
  if (view_only_ && !adding) {
    message(text(9));
    return ScreenEnd::kAccepted;
  }
  // A new employee goes straight into entry; one on file is shown first and entered only after the
  // answer "N".
  if (adding && !enter_screen(which, true)) return ScreenEnd::kEscaped;
  for (;;) {
    const char answer = accept_answer(which, adding);
    switch (answer) {
      case 'Y':
        if (which == 6) {
          // The net amount is worked out when screen 6 is accepted, after its year figures are
          // final. It is stored only when it differs, so that accepting an unchanged screen does
          // not mark it as changed.
          const int64_t net = net_amount_cents(*employee_, income_flags_);
          if (net != employee_->amount_cents(2, kNetAmount)) {
            employee_->set_amount_cents(2, kNetAmount, net);
            changed_[6] = true;
          }
        }
        return ScreenEnd::kAccepted;
      case 'N':
        // Leaving the entry also leaves the screen; by then enter_screen() has put the earlier
        // values back.
        if (!enter_screen(which, adding)) return ScreenEnd::kEscaped;
        changed_[static_cast<size_t>(which)] = true;
        break;
      case 'T': terminate_employee(); break;
      case 'R': reactivate_employee(); break;
      // accept_answer() offers "D" or "E" depending on departments_, and both lead to the same
      // code change.
      case 'D':
      case 'E': change_code(); break;
      default: return ScreenEnd::kEscaped;
    }
    // After "N" enter_screen() has already shown the new values. The commands need the whole
    // screen again, its processing status line included.
    if (answer != 'N') draw_screen(which);
  }
}

void Wgmr::draw_screen(int which) {
  show("[M0501Z]<>");
  show("[M0349KL]TITLE..: [H]" + text(which) + "<>");
  show("[M0449L]PROCESSING STATUS...: " +
       processing_status_text(employee_->get(0, kProcessingStatus)[0]) + "<>");
  switch (which) {
    case 1: show(text(25)); show(text(26)); break;
    case 2:
      for (int n = 27; n <= 31; ++n) show(text(n));
      break;
    case 3: {
      show(text(32));
      show_tax_legend();
      show("[M1134L]TAXABLE (Y/N)[M1228]WITHHOLDING  UNEMPLOYMENT"
           "[M1301]DEDUCTIONS.........AMOUNT..[M1329]1 2 3 4[M1342]1 2 3 4<>");
      break;
    }
    // Screens 4-6 share their texts and labels; only the values differ.
    default:
      for (int n = 33; n <= 35; ++n) show(text(n));
      show_figure_labels();
      break;
  }
  show_values(which);
}

// The values of a screen, shown only.
void Wgmr::show_values(int which) {
  if (which == 3) {
    for (int r = 1; r <= rl::kTaxCodeRows; ++r) show_tax_row(r);
    for (int n = 1; n <= rl::kDeductions; ++n) show_deduction(n);
    return;
  }
  const std::vector<ScreenField>& fields = screen_fields(which);
  // Filled completely before field_refs() takes references, because a later push_back could move
  // the values and leave the references dangling.
  std::vector<EntryValue> values;
  for (const ScreenField& f : fields) values.push_back(load_value(*employee_, f));
  std::vector<screen::FieldRef> refs = field_refs(fields, values, fields.size());
  const std::string list = which == 1 ? text(36) : which == 2 ? text(37) + text(38) : text(39) + text(40);
  // The same list ends in "!" to show the values and in ">" to enter them, as in enter_fields().
  screen().screen_entry(list + "!", ui().key, std::span<screen::FieldRef>(refs));
}

// Labels of screens 4-6 that come from SCR.$$$ and the tax codes.
void Wgmr::show_figure_labels() {
  for (int k = 1; k <= 3; ++k)
    show("[M" + two(kIncomeLabelLine + k - 1) + "01L]" +
         format::pad_right(format::screen_safe(handoff_.labels[static_cast<size_t>(k - 1)]), 8) + ".......:<>");
  for (int r = 1; r <= rl::kTaxCodeRows; ++r)
    show("[M" + two(kTaxLabelLine + r - 1) + "40]" +
         format::pad_right(format::screen_safe(tax_names_[static_cast<size_t>(r - 1)]), 10) + " WH....:<>");
  // The first three labels are the income labels used above, so deduction n has label 2 + n
  // counted from 0: deduction 1 takes labels[3].
  for (int n = 1; n <= rl::kDeductions; ++n)
    show("[M" + two(kDeductionLabelLine + n - 1) + "40]" +
         format::pad_right(format::screen_safe(handoff_.labels[static_cast<size_t>(2 + n)]), 8) + "....:<>");
}

bool Wgmr::enter_screen(int which, bool adding) {
  // Screen 3 writes each row and deduction into employee_ as soon as it is finished. Only this
  // copy can undo them when the operator leaves at a later one.
  const Employee before = *employee_;
  // The tax-code rows come first because they decide which flags a deduction offers.
  const bool entered = which == 3 ? enter_tax_rows() && enter_deductions() : enter_fields(which, adding);
  if (!entered) {
    *employee_ = before;
    // The names are kept outside the employee, so restoring it does not restore them; they are
    // looked up again from the old codes.
    if (which == 3) refresh_tax_names();
    return false;
  }
  show_values(which);
  return true;
}

// Screens 1, 2 and 4-6: all fields in one entry, then the checks in order.
bool Wgmr::enter_fields(int which, bool adding) {
  const std::vector<ScreenField>& fields = screen_fields(which);
  // List and count must agree: text 49 goes with the 8 fields of an employee on file, text 36 with
  // all 14.
  const size_t count = which == 1 && !adding ? kScreen1FieldsOnFile : fields.size();
  const std::string list = which == 1 ? text(adding ? 36 : 49)
                           : which == 2 ? text(37) + text(38)
                                         : text(39) + text(40);
  values_.clear();
  for (const ScreenField& f : fields) values_.push_back(load_value(*employee_, f));
  // An employee whose EIC status is "N" may not have an earned-income credit, which is entered as
  // value 9 on screens 5 and 6 only.
  const bool eic_refused =
      (which == 5 || which == 6) && employee_->get(0, kEicStatus)[0] == 'N';
  int start = 0;
  for (;;) {
    std::vector<screen::FieldRef> refs = field_refs(fields, values_, count);
    // After a failure the entry starts on the failing field. start is cleared at once, so that a
    // special key afterwards does not send the cursor there again.
    if (start > 0) screen().entry_start_field(static_cast<int16_t>(start));
    start = 0;
    screen().screen_entry(list + ">", ui().key, std::span<screen::FieldRef>(refs));
    const ui::KeyResult key = ui().key_result();
    if (key.end()) return false;
    // The entry is repeated with what values_ holds, without checks.
    if (key.special()) continue;
    // Code letters are taken in either case.
    for (size_t i = 0; i < count; ++i)
      if (fields[i].check != Check::kNone) values_[i].text = format::to_upper(values_[i].text);
    if (std::optional<Failure> f = first_failure(fields, values_, count, eic_refused)) {
      show_failure(*f);
      start = f->field;
      continue;
    }
    // Reached only when every check has passed, so a refused screen leaves the employee as it was.
    for (size_t i = 0; i < count; ++i) store_value(*employee_, fields[i], values_[i]);
    return true;
  }
}

void Wgmr::show_failure(const Failure& f) {
  ui().show_three_line_message(f.line1, f.line2, kFailurePrompt);
}

// Returns a capital letter or kEscape. Special keys never reach the caller: they just ask the
// question again.
char Wgmr::accept_answer(int which, bool adding) {
  for (;;) {
    if (which == 1 && !adding) {
      ui().choices = departments_ ? "YNTRDyntrd" : "YNTREyntre";
      ui().choice_width = 1;
      ui().enter_choice_field(text(41) + (departments_ ? "D=CHANGE DEPARTMENT CODE" : "E=CHANGE EMPLOYEE CODE") +
                              ")[H]<C204501>");
      // Emptied after each use, so the list does not carry over to the next entry.
      ui().choices.clear();
      if (ui().end_key()) return kEscape;
      if (ui().key_result().special()) continue;
      show("[M2001KM2101K]<>");
      // The choices allow both cases, and the answer is folded to the capitals run_screen() tests
      // for. The cast is needed because toupper() is undefined for negative values.
      return static_cast<char>(std::toupper(static_cast<unsigned char>(ui().entry_text[0])));
    }
    if (which == 4) {
      ui().choices = "YNyn";
      ui().choice_width = 1;
      ui().enter_choice_field(text(15));
      ui().choices.clear();
      const bool end = ui().end_key(), special = ui().key_result().special();
      show("[M2040K]<>");
      if (end) return kEscape;
      if (special) continue;
      // The number is the place in "YNyn", counted from 1: Y is 1 and y is 3, so odd means yes.
      return ui().choice_number % 2 == 1 ? 'Y' : 'N';
    }
    // Presets the answer to yes.
    ui().entry_yes = -1;
    ui().enter_yes_no_field(kAccept);
    const bool end = ui().end_key(), special = ui().key_result().special();
    show("[M2140K]<>");
    if (end) return kEscape;
    if (special) continue;
    return ui().entry_yes != 0 ? 'Y' : 'N';
  }
}

// --- screen 3: the tax-code rows ---

// The descriptions of the four rows above the deduction flags.
void Wgmr::show_tax_legend() {
  std::string legend = "[M1001L]TAX CODES:";
  for (int r = 1; r <= rl::kTaxCodeRows; ++r)
    legend += "  " + std::to_string(r) + "=" + format::pad_right(format::screen_safe(tax_names_[static_cast<size_t>(r - 1)]), 10);
  show(legend + "<>");
}

void Wgmr::show_tax_row(int row) {
  const int line = kFirstTaxLine + row - 1;
  std::string start = text(23);
  // Characters 2 and 3 are the line digits behind "[M"; row 3 puts "08" there. A text too short to
  // hold them is shown as it is.
  if (start.size() >= 4) start.replace(2, 2, two(line));
  show(start);
  const int record = employee_->tax_record(row);
  if (record == 0) return;  // an empty row shows blanks
  // From base on, a row holds code, filing status, exemptions, percentage, additional amount and
  // fixed amount. Row 2 has its code in field 38 and its fixed amount in 43.
  const int base = tax_base(row);
  show("[M" + two(line) + "07L]" + format::pad_right(format::screen_safe(tax_names_[static_cast<size_t>(row - 1)]), 10) + "<>");
  // Shown from local copies; a percentage stored as 1250 appears as 12.50.
  std::string code = tax_code_shown(record, handoff_.tax_code_list);
  std::string status = employee_->get(0, base + 1);
  int16_t exemptions = static_cast<int16_t>(employee_->whole(0, base + 2));
  double percent = employee_->whole(0, base + 3) / 100.0;
  double additional = static_cast<double>(employee_->amount_cents(0, base + 4)) / 100.0;
  double fixed = static_cast<double>(employee_->amount_cents(0, base + 5)) / 100.0;
  const std::vector<std::string> specs = tax_row_specs(text(22), line);
  screen().screen_entry("[H]<" + join(specs, 0, 6) + "!", ui().key, code, status, exemptions, percent,
                        additional, fixed);
}

bool Wgmr::enter_tax_rows() {
  for (int r = 1; r <= rl::kTaxCodeRows; ++r)
    if (!enter_tax_row(r)) return false;
  return true;
}

// One row: the code first (looked up at once, its name shown), then the
// rest of the row with its checks. "0 " (or a blank code) empties the row.
bool Wgmr::enter_tax_row(int row) {
  const int line = kFirstTaxLine + row - 1;
  const int base = tax_base(row);
  const std::vector<std::string> specs = tax_row_specs(text(22), line);
  // The code before this entry. Zero means the row was empty, and its stored filler values are
  // then not offered as defaults.
  const int was = employee_->tax_record(row);
  std::string code = tax_code_shown(was, handoff_.tax_code_list);
  int record = 0;
  std::string tax;
  for (;;) {
    screen().screen_entry("[H]<" + join(specs, 0, 1) + ">", ui().key, code);
    const ui::KeyResult key = ui().key_result();
    if (key.end()) return false;
    if (key.special()) continue;
    code = format::to_upper(code);
    if (code == "0 " || format::trim_right(code).empty()) {
      // The same contents start_new_employee() gives an empty row. The zero byte is what marks it
      // as empty for tax_record().
      employee_->put(0, base, std::string(1, '\0'));
      employee_->put(0, base + 1, "A");
      employee_->set_whole(0, base + 2, 0);
      employee_->set_whole(0, base + 3, 0);
      employee_->set_amount_cents(0, base + 4, 0);
      employee_->set_amount_cents(0, base + 5, 0);
      tax_names_[static_cast<size_t>(row - 1)] = "TAX CODE" + std::to_string(row);
      show_tax_row(row);
      show_tax_legend();
      return true;
    }
    std::optional<int> found = tax_record_of(code, handoff_.tax_code_list);
    if (found) tax = tax_record(*found);
    // A code missing from the list and one whose tax record is not defined get the same refusal.
    // When the loop ends, tax holds the record that supplies the name and the permitted filing
    // statuses.
    if (!found || !tax_record_defined(tax)) {
      show_failure({1, tax_code_refusal(code), ""});
      continue;
    }
    record = *found;
    break;
  }
  // The name changes before the code is stored further down. If the operator leaves in between,
  // enter_screen() looks the old name up again.
  tax_names_[static_cast<size_t>(row - 1)] = rl::get_text(tax, rl::pr_tax_code_layout(), "name");
  show("[M" + two(line) + "07L]" + format::pad_right(format::screen_safe(tax_names_[static_cast<size_t>(row - 1)]), 10) + "<>");
  // A row that was in use offers its old values even under a new code; the status is then checked
  // against the new tax record. An empty row starts with a blank status instead of its filler "A".
  std::string status = was == 0 ? std::string(" ") : employee_->get(0, base + 1);
  int16_t exemptions = was == 0 ? 0 : static_cast<int16_t>(employee_->whole(0, base + 2));
  double percent = was == 0 ? 0 : employee_->whole(0, base + 3) / 100.0;
  double additional = was == 0 ? 0 : static_cast<double>(employee_->amount_cents(0, base + 4)) / 100.0;
  double fixed = was == 0 ? 0 : static_cast<double>(employee_->amount_cents(0, base + 5)) / 100.0;
  int start = 0;
  for (;;) {
    // Failures number the row's values from the code, which is 1, but this entry begins with the
    // status. A failing percentage is number 4 and therefore field 3 here.
    if (start > 0) screen().entry_start_field(static_cast<int16_t>(start - 1));
    start = 0;
    screen().screen_entry("[H]<" + join(specs, 1, 6) + ">", ui().key, status, exemptions, percent, additional,
                          fixed);
    const ui::KeyResult key = ui().key_result();
    if (key.end()) return false;
    if (key.special()) continue;
    status = format::to_upper(status);
    std::optional<Failure> f;
    // Each check runs only if those before it passed, so the leftmost failing value is the one
    // reported.
    if (!filing_status_valid(tax, status[0])) f = filing_status_refusal(2, filing_status_letters(tax));
    if (!f) f = check_value(Check::kWhole, {"", 0, exemptions}, 3);
    if (!f) f = check_value(Check::kHundredths, {"", percent, 0}, 4);
    if (!f) f = check_value(Check::kAmount, {"", additional, 0}, 5);
    if (!f) f = check_value(Check::kAmount, {"", fixed, 0}, 6);
    if (f) {
      show_failure(*f);
      start = f->field;
      continue;
    }
    break;
  }
  // The row is stored only now, after all its checks. The record number goes into a single
  // character, which tax_record() reads back.
  employee_->put(0, base, std::string(1, static_cast<char>(record)));
  employee_->put(0, base + 1, status);
  employee_->set_whole(0, base + 2, exemptions);
  employee_->set_whole(0, base + 3, static_cast<int>(format::round_cents(percent)));
  employee_->set_amount_cents(0, base + 4, format::round_cents(additional));
  employee_->set_amount_cents(0, base + 5, format::round_cents(fixed));
  show_tax_row(row);
  show_tax_legend();
  return true;
}

// --- screen 3: the deductions ---

namespace {

// The screen pieces of deduction n's line.
struct DeductionLine {
  std::string label;   // "[LM" + line + "01]" + n + "." + label + "[H]"
  std::string amount;  // the amount's field specification
  std::string flags;   // Y fields: withholding then unemployment, present rows only
  std::vector<size_t> flag_at;  // each flag's place among the 8 flag characters
};

DeductionLine deduction_line(int n, const payroll::Handoff& h, const Employee& e) {
  DeductionLine d;
  const int line = kFirstDeductionLine + n - 1;
  // A kinds string too short to cover deduction n counts as not a percentage.
  const bool percentage = static_cast<size_t>(n - 1) < h.deduction_kinds.size() &&
                          h.deduction_kinds[static_cast<size_t>(n - 1)] == 'P';
  d.label = "[LM" + two(line) + "01]" + std::to_string(n) + "." +
            format::pad_right(format::screen_safe(h.labels[static_cast<size_t>(2 + n)]), 8) + "[H]";
  // The kind changes only the field specification; either way the value is stored in hundredths.
  d.amount = percentage ? "Q002206050" : "Q001810050";
  for (int group = 0; group < 2; ++group)
    for (int r = 1; r <= rl::kTaxCodeRows; ++r) {
      // Empty rows get no flag, so flag_at has to remember where each one belongs. With rows 1 and
      // 3 in use the flags stand in columns 29, 33, 42 and 46 and belong to characters 0, 2, 4 and
      // 6.
      if (e.tax_record(r) == 0) continue;
      const int column = (group == 0 ? kWithholdingColumn : kUnemploymentColumn) + 2 * (r - 1);
      d.flags += "Y00" + two(column) + "01051";
      d.flag_at.push_back(static_cast<size_t>(4 * group + r - 1));
    }
  return d;
}

// Part 1: deduction n's amount (hundredths) and its 8 flag characters.
int deduction_amount_field(int n) { return 37 + n; }
// The six deductions use fields 38-43 for amounts and 44-49 for flags. The ranges touch, so a
// seventh amount would land on the first flags.
int deduction_flags_field(int n) { return 43 + n; }

}  // namespace

bool Wgmr::enter_deductions() {
  for (int n = 1; n <= rl::kDeductions; ++n)
    if (!enter_deduction(n)) return false;
  return true;
}

void Wgmr::show_deduction(int n) {
  const DeductionLine d = deduction_line(n, handoff_, *employee_);
  double amount = employee_->whole(1, deduction_amount_field(n)) / 100.0;
  show("[M" + two(kFirstDeductionLine + n - 1) + "01K]<>");
  screen().screen_entry(d.label + "<" + d.amount + "!", ui().key, amount);
  // Without an amount, or without a tax code in use, there are no flags to show.
  if (employee_->whole(1, deduction_amount_field(n)) == 0 || d.flag_at.empty()) return;
  const std::string flags = employee_->get(1, deduction_flags_field(n));
  std::vector<int16_t> values;
  // Only "N" means no; a blank flag is shown as yes.
  for (size_t at : d.flag_at) values.push_back(flags[at] == 'N' ? 0 : -1);
  std::vector<screen::FieldRef> refs;
  for (int16_t& v : values) refs.emplace_back(&v);
  screen().screen_entry("[H]<" + d.flags + "!", ui().key, std::span<screen::FieldRef>(refs));
}

// Deduction n: its amount (hundredths in a 2-byte number, so at most
// 320.00), then, when it is not zero, its Y/N flags for the tax codes
// present.
bool Wgmr::enter_deduction(int n) {
  // Built from the tax codes as they stand now, so the rows must have been entered before.
  const DeductionLine d = deduction_line(n, handoff_, *employee_);
  double amount = employee_->whole(1, deduction_amount_field(n)) / 100.0;
  for (;;) {
    screen().screen_entry(d.label + "<" + d.amount + ">", ui().key, amount);
    const ui::KeyResult key = ui().key_result();
    if (key.end()) return false;
    if (key.special()) continue;
    if (std::optional<Failure> f = check_value(Check::kHundredths, {"", amount, 0}, 1)) {
      show_failure(*f);
      continue;
    }
    break;
  }
  // Stored before the flags are asked for; leaving at the flags is undone by enter_screen().
  employee_->set_whole(1, deduction_amount_field(n), static_cast<int>(format::round_cents(amount)));
  // Tests the rounded amount, the one that is stored: 0.004 rounds to zero and asks for no flags.
  // The flags on file then stay as they are.
  if (format::round_cents(amount) != 0 && !d.flag_at.empty()) {
    // Starts from the stored characters, so the flags of empty rows are kept and only those
    // offered are replaced below.
    std::string flags = employee_->get(1, deduction_flags_field(n));
    std::vector<int16_t> values;
    for (size_t at : d.flag_at) values.push_back(flags[at] == 'N' ? 0 : -1);
    std::vector<screen::FieldRef> refs;
    for (int16_t& v : values) refs.emplace_back(&v);
    for (;;) {
      screen().screen_entry("[H]<" + d.flags + ">", ui().key, std::span<screen::FieldRef>(refs));
      if (ui().end_key()) return false;
      if (!ui().key_result().special()) break;
    }
    for (size_t i = 0; i < d.flag_at.size(); ++i) flags[d.flag_at[i]] = values[i] != 0 ? 'Y' : 'N';
    employee_->put(1, deduction_flags_field(n), flags);
  }
  // Shows the line again from the stored values, with the flags hidden if the amount is now zero.
  show_deduction(n);
  return true;
}

}  // namespace desk::programs::wgmr
