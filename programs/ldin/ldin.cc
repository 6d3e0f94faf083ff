// LDIN start-up (the company's records and the worksheet file), the main
// selection of the three steps, leaving with steps undone, screen helpers
// and the program's registration.
#include "programs/ldin/ldin.h"

#include <memory>

#include "lib/format/text.h"
#include "lib/records/company_file.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/records/layouts/gl_layouts.h"
#include "lib/records/file_handle.h"
#include "lib/records/record_layer.h"
#include "lib/records/single_file.h"
#include "lib/screen/ui.h"
#include "lib/security/password_field.h"
#include "programs/ldin/shipped_files.h"
#include "services/dos/drives.h"
#include "services/screen/screen_service.h"

namespace desk::programs {

// The factory builds a new Ldin on each call, so the steps done and the options typed in one run
// do not carry over to the next.
void register_ldin(chain::Registry& registry) {
  chain::ProgramInfo info;
  info.file_name = "LDIN8.OVL";
  info.menu = {{"GENERAL LEDGER INSTALLATION", ""}};
  info.shipped = ldin::shipped_files();
  registry.add(std::move(info), [] { return std::make_unique<ldin::Ldin>(); });
}

namespace ldin {

namespace rl = desk::records;

namespace {

constexpr const char* kLeaveWindow = "030210101670<>";
constexpr const char* kLeaveText =
    "[W03M0101KL]You have not completed all three steps necessary to install"
    "[W03M0201KL]this module.  [W03M0401KL]DO YOU WANT TO END ANYWAY (Y/N):[H]<Y003301>";
constexpr const char* kRunStepOneFirst = "CALCULATE DISK SPACE SELECTION MUST BE RUN FIRST";
constexpr const char* kRunStepTwoFirst = "SET MODULE OPTIONS SELECTION MUST BE RUN FIRST";

// Nine digits at most, so the largest value, 999999999, fits an int and std::stoi cannot overflow.
// On failure *out is left as it was.
bool whole_number(const std::string& s, int* out) {
  std::string t = format::trim_left(format::trim_right(s));
  if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos) return false;
  *out = std::stoi(t);
  return true;
}

}  // namespace

// Writes the next step's number as two digits over the start of the descriptor, which puts the
// pick list on that row. With no steps done it is "01", after two "03", and after all three the
// cap keeps it at "03" instead of a fourth row.
std::vector<std::string> main_list(int steps_done) {
  std::string descriptor = kMainDescriptor;
  const int next = std::min(steps_done + 1, 3);
  descriptor[0] = static_cast<char>('0' + next / 10);
  descriptor[1] = static_cast<char>('0' + next % 10);
  return {descriptor, kStepRows[0], kStepRows[1], kStepRows[2]};
}

// The values are read as one run regardless of line breaks: path, accounts, budget accounts,
// journal entries. Fewer than four, or a count that is not a whole number, fails the parse, and
// *out is not written until everything has passed.
bool parse_worksheet(const std::string& text, Worksheet* out) {
  std::vector<std::string> items;
  for (const std::vector<std::string>& line : quoted_lines(text))
    for (const std::string& i : line) items.push_back(i);
  if (items.size() < 4) return false;
  Worksheet w;
  if (!whole_number(items[1], &w.accounts) || !whole_number(items[2], &w.budget_accounts) ||
      !whole_number(items[3], &w.journal_entries))
    return false;
  // Only a subdirectory name the path field could take: letters and digits.
  std::string path = format::to_upper(format::trim_left(format::trim_right(items[0])));
  // A drive prefix goes first, then the separators at both ends: "c:\gldata\" ends up as "GLDATA".
  // An inner separator, as in "A\B", survives to the test below and fails it.
  if (path.size() > 2 && path[1] == ':') path = path.substr(2);
  while (!path.empty() && (path.front() == '\\' || path.front() == '/')) path.erase(0, 1);
  while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  bool plain = path.size() <= 30;
  for (char ch : path)
    if (!std::isalnum(static_cast<unsigned char>(ch))) plain = false;
  // An unusable path does not fail the worksheet; it becomes empty and the three counts are still
  // used.
  w.data_path = plain ? path : "";
  *out = w;
  return true;
}

Ldin::Ldin() : Program("LDIN", "V4.22") {}

// The company file is read here and opened again by each step that needs
// it; no file stays open while the operator answers.
void Ldin::open_files() {
  // The order matters here: the company's stored options are loaded first, and the worksheet, if
  // there is one, then replaces the data path and the counts. The passwords and the other options
  // keep their stored values.
  company_ = context().company_code;
  std::string gl, g2, header;
  bool found = false;
  if (!read_company_file(company_, &gl, &g2, &header, &found)) {
    ui().show_message_and_wait(records().files_missing_message());
    end_program();
  }
  if (header.empty()) {
    ui().show_message_and_wait("COMPANY FILE HEADER FOR " + company_ + " NOT FOUND");
    end_program();
  }
  // A partial earlier installation shows its options in step 2.
  if (!gl.empty()) setup_ = ledger::read_gl_setup(gl, rl::money_form(context()));
  if (!g2.empty()) ranges_ = ledger::read_gl_ranges(g2);
  // The stored passwords are kept apart from setup_, and the typed fields start from a preset
  // derived from them.
  existing_controller_ = setup_.controller_password;
  existing_operator_ = setup_.operator_password;
  controller_typed_ = security::password_entry_preset(existing_controller_);
  operator_typed_ = security::password_entry_preset(existing_operator_);

  std::string text;
  // A missing or malformed worksheet is not an error: worksheet_read_ is not set, and the path and
  // counts stay as the company file gave them.
  if (read_data_file(session().drives, std::string(rl::kGlWorksheetStem) + company_, &text) &&
      parse_worksheet(text, &worksheet_)) {
    worksheet_read_ = true;
    // The worksheet's path has no separator at its end, so one is added: "GLDATA" becomes
    // "GLDATA\". An empty path stays empty, because a lone backslash would mean the root
    // directory.
    setup_.data_path = worksheet_.data_path.empty() ? "" : worksheet_.data_path + "\\";
    setup_.account_count = worksheet_.accounts;
    setup_.budget_account_count = worksheet_.budget_accounts;
    setup_.journal_entry_count = worksheet_.journal_entries;
    sizes_ = ledger_sizes(worksheet_.accounts, worksheet_.budget_accounts, worksheet_.journal_entries);
  }
}

// *found tells a missing company file from one that exists but could not be opened; both return
// false. The three record strings are set only on success, and a record that is absent comes back
// empty, which is how open_files tells what has been installed so far.
bool Ldin::read_company_file(const std::string& company, std::string* gl, std::string* g2,
                             std::string* header, bool* found) {
  const std::string name = "COMPANY.D" + company;
  *found = session().drives.exists(name);
  if (!*found) return false;
  rl::FileHandle file(&rl::company_header);
  if (rl::open_alone(records(), file, name, "COMPANY FILE FOR " + company) != rl::OpenOutcome::kOpened)
    return false;
  // The find positions the file and read() returns that record, so the two must stay together for
  // each key.
  auto record_of = [&](std::string_view key) {
    return file.find_exact(key) == rl::Found::kFound ? file.read() : std::string();
  };
  *header = record_of(rl::kCompanyHeaderKey);
  *gl = record_of("GL");
  *g2 = record_of("G2");
  records().close_all_files();
  return true;
}

// Each step returns the step to run next, so moving between screens is a loop and not nested
// calls. kLeave ends the loop; its case is there to complete the switch.
void Ldin::dialogue() {
  Step step = Step::kMain;
  while (step != Step::kLeave) {
    switch (step) {
      case Step::kMain: step = step_main(); break;
      case Step::kDiskSpace: step = step_disk_space(); break;
      case Step::kOptions: step = step_options(); break;
      case Step::kCreateFiles: step = step_create_files(); break;
      case Step::kLeaving: step = step_leaving(); break;
      case Step::kLeave: break;
    }
  }
}

// The main selection: the step pick list, its first row the next step.
Ldin::Step Ldin::step_main() {
  show("[M0101CL]<>");
  std::vector<std::string> list = main_list(steps_done_);
  const int row = ui().pick_from_list(list);
  ui().pick_from_list_close(list);
  // Tested after the list is closed and before the row is used, since a special key means no row
  // was chosen.
  if (ui().key_result().special()) return Step::kLeaving;
  switch (row) {
    case 1: return Step::kDiskSpace;
    case 2:
      // Steps may be repeated but not skipped. Step 3 tests both earlier ones in order, so the
      // message names the first step missing: with one step done, row 3 passes the first test and
      // is told to run step 2.
      if (steps_done_ < 1) {
        message(kRunStepOneFirst);
        return Step::kMain;
      }
      return Step::kOptions;
    case 3:
      if (steps_done_ < 1) {
        message(kRunStepOneFirst);
        return Step::kMain;
      }
      if (steps_done_ < 2) {
        message(kRunStepTwoFirst);
        return Step::kMain;
      }
      return Step::kCreateFiles;
    default: return Step::kMain;
  }
}

// Escape at the main list: a warning when steps are undone.
Ldin::Step Ldin::step_leaving() {
  if (steps_done_ >= 3) return Step::kLeave;
  ui().window = kLeaveWindow;
  ui().open_window();
  // Cleared before the question so that a yes left from an earlier one cannot count as the answer
  // to this one.
  ui().entry_yes = 0;
  ui().enter_yes_no_field(kLeaveText);
  // Leaving needs both a normal key and a yes. A special key at this question returns to the main
  // list, the choice that loses nothing.
  const bool end_anyway = ui().key_result().normal() && ui().entry_yes != 0;
  ui().close_window();
  return end_anyway ? Step::kLeave : Step::kMain;
}

// --- helpers -------------------------------------------------------------------

void Ldin::show(const std::string& text) { ui().display_screen_string(text); }

void Ldin::message(const std::string& line) { ui().show_message_and_wait(line); }

// The middle of the three lines is left blank. As in step_leaving, a special key counts as no.
bool Ldin::yes_no(const std::string& line1, const std::string& prompt) {
  ui().show_three_line_message(line1, "", prompt);
  return ui().key_result().normal() && ui().entry_yes != 0;
}



}  // namespace ldin
}  // namespace desk::programs
