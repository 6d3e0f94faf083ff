// The schedules' selection dialogue, as an enum of steps and a loop: book,
// current or previous year, all or a range of classes, all or a range of
// assets, paper, printing, and back to the book question; and the
// unattended year-end run.
#include <algorithm>

#include "lib/fixed_assets/schedule/asset_pick.h"
#include "lib/fixed_assets/schedule/schedule_program.h"
#include "lib/fixed_assets/schedule_groups.h"
#include "lib/format/date_text.h"
#include "lib/format/text.h"
#include "lib/screen/key_result.h"
#include "lib/screen/ui.h"
#include "services/screen/screen_service.h"

namespace desk::fixed_assets::schedule {
namespace {

const char* const kBookTaxFinancial =
    "[M0301KL]TAX OR FINANCIAL (T/F)...................:[HS06]('ESC' TO END)<C034401>";
const char* const kBookWithOptional =
    "[M0301KL]TAX, FINANCIAL, OR OPT. TAX (T/F/O)......:[HS06]('ESC' TO END)<C034401>";
const char* const kCurrentYearAnswer = "<Y054401>";
const char* const kPreviousYearAnswer = "<Y074401>";
const char* const kFirstClass = "[M1001KL]BEGINNING CLASS CODE:[H]<A002306051>";
const char* const kLastClass = "[M1101KL]ENDING CLASS CODE...:[H]<A002306052>";
const char* const kFirstAsset = "[M1401KL]BEGINNING ASSET CODE:[H]<A002306054>";
const char* const kLastAsset = "[M1501KL]ENDING ASSET CODE...:[H]<A002306055>";
const char* const kPaperHead = "[M1901KL]";
const char* const kPaperField = "<I004301>";
const char* const kPaperText = "SET PAPER TO TOP OF FORM - PRESS 'ENTER'";
// The year-end chain's hand-off flag.
const char* const kYearEndChain = "Y";

Book book_of_choice(int n) {
  switch (n) {
    case 2: return Book::kFinancial;
    case 3: return Book::kOptionalTax;
    default: return Book::kTax;
  }
}

// Upper case, blank-filled or cut to 6: a code as the files hold it.
std::string code_of(const std::string& typed) {
  return format::pad_right(format::to_upper(typed), kAssetCodeWidth);
}

}  // namespace

void ScheduleProgram::show(const std::string& text) { ui().display_screen_string(text); }

void ScheduleProgram::dialogue() {
  if (context().year_end_chain == kYearEndChain) {
    run_unattended();
    return;
  }
  // Leaving without a choice of the next program goes to the default one.
  next_file = default_next_program();
  Step step = Step::kBook;
  while (step != Step::kLeave) {
    switch (step) {
      case Step::kBook: step = step_book(); break;
      case Step::kCurrentYear: step = step_current_year(); break;
      case Step::kPreviousYear: step = step_previous_year(); break;
      case Step::kClasses: step = step_classes(); break;
      case Step::kFirstClass: step = step_first_class(); break;
      case Step::kLastClass: step = step_last_class(); break;
      case Step::kAssets: step = step_assets(); break;
      case Step::kFirstAsset: step = step_first_asset(); break;
      case Step::kLastAsset: step = step_last_asset(); break;
      case Step::kPaper: step = step_paper(); break;
      case Step::kPrint: step = step_print(); break;
      case Step::kLeave: break;
    }
  }
}

// 1. Book: T or F, or T, F or O when the optional-tax book is used. ESC (or
// another special key) offers the next-program selection.
ScheduleProgram::Step ScheduleProgram::step_book() {
  show("[M0201Z]<>");
  selection_ = Selection{};
  ui().choices = system_.use_optional_tax ? "TFO" : "TF";
  ui().choice_width = 1;
  ui().enter_choice_field(system_.use_optional_tax ? kBookWithOptional : kBookTaxFinancial);
  if (ui().key_result().special()) {
    if (select_next_program()) return Step::kLeave;
    next_file = default_next_program();
    return Step::kBook;
  }
  selection_.book = book_of_choice(ui().choice_number);
  return Step::kCurrentYear;
}

bool ScheduleProgram::set_year(int year) {
  // The fiscal year named by the calendar year it ends in (12/31/99 for a
  // December end in 99; the window carries 00-49 on past 1999).
  std::optional<format::DaySpan> fy = format::fiscal_year_bounds(year, system_.last_month);
  if (!fy) {
    ui().show_message_and_wait("INVALID FISCAL YEAR");
    return false;
  }
  selection_.year = year;
  selection_.fiscal_year = *fy;
  return true;
}

// 2. The current year (last depreciation year + 1; after 99 comes 0),
// default N.
ScheduleProgram::Step ScheduleProgram::step_current_year() {
  int16_t year = static_cast<int16_t>((system_.last_depreciation_year + 1) % 100);
  screen().screen_entry(texts_.current_year, ui().key, year);
  ui().entry_yes = 0;
  ui().enter_yes_no_field(kCurrentYearAnswer);
  if (ui().key_result().special()) return Step::kBook;
  if (ui().entry_yes == 0) return Step::kPreviousYear;
  return set_year(year) ? Step::kClasses : Step::kBook;
}

// The previous year (the last depreciation year), default Y; N goes back to
// the current-year question.
ScheduleProgram::Step ScheduleProgram::step_previous_year() {
  int16_t year = static_cast<int16_t>(system_.last_depreciation_year);
  screen().screen_entry(texts_.previous_year, ui().key, year);
  ui().entry_yes = -1;
  ui().enter_yes_no_field(kPreviousYearAnswer);
  if (ui().key_result().special()) return Step::kBook;
  if (ui().entry_yes == 0) {
    show("[M0701K]<>");
    return Step::kCurrentYear;
  }
  return set_year(year) ? Step::kClasses : Step::kBook;
}

char ScheduleProgram::pick_all_or_range(int row, const std::string& what) {
  const std::string r = format::two_digits(row);
  const std::string rows[2] = {"A - ALL " + what, "R - RANGE OF " + what};
  std::vector<std::string> list = {
      "01Y00022" + r + "01" + format::two_digits(row + 3) + "30" + "0102AR< " + what + " >",
      " " + rows[0] + " <000>",
      " " + rows[1] + " <000>",
  };
  const int chosen = ui().pick_from_list(list);
  ui().pick_from_list_close(list);
  if (ui().key_result().special() || chosen < 1 || chosen > 2) return 0;
  show("[M" + r + "01KL]" + rows[chosen - 1] + "<>");
  return chosen == 1 ? 'A' : 'R';
}

// 3. Classes: all, or a range by slot order.
ScheduleProgram::Step ScheduleProgram::step_classes() {
  show("[M0901Z]<>");
  switch (pick_all_or_range(9, "CLASSES")) {
    case 'A':
      selection_.all_classes = true;
      selection_.first_slot = 0;
      selection_.last_slot = kClassSlots - 1;
      return Step::kAssets;
    case 'R':
      selection_.all_classes = false;
      return Step::kFirstClass;
    default: return Step::kBook;
  }
}

std::optional<int> ScheduleProgram::enter_class(const std::string& prompt) {
  ui().entry_text.clear();
  ui().enter_free_text(prompt, kClassCodeWidth);
  std::string code = ui().entry_text;
  if (ui().key_result().selection() || ui().key_result().kind == ui::KeyKind::kFunction) {
    std::optional<std::string> picked = pick_class(ui(), classes_);
    if (!picked) return -1;
    code = *picked;
  } else if (ui().key_result().special()) {
    return std::nullopt;
  }
  const int slot = find_class(classes_, code_of(code));
  if (slot < 0 || classes_[static_cast<size_t>(slot)].unused()) {
    // The message window covers the field: the message names the code.
    ui().show_message_and_wait("CLASS CODE NOT FOUND " + format::trim_right(format::to_upper(code)));
    return -1;
  }
  return slot;
}

ScheduleProgram::Step ScheduleProgram::step_first_class() {
  std::optional<int> slot = enter_class(kFirstClass);
  if (!slot) return Step::kClasses;
  if (*slot < 0) return Step::kFirstClass;
  selection_.first_slot = *slot;
  show("[M1023H]" + classes_[static_cast<size_t>(*slot)].code + "<>");
  return Step::kLastClass;
}

ScheduleProgram::Step ScheduleProgram::step_last_class() {
  std::optional<int> slot = enter_class(kLastClass);
  if (!slot) return Step::kClasses;
  if (*slot < 0) return Step::kLastClass;
  if (*slot < selection_.first_slot) {
    ui().show_message_and_wait("ENDING CLASS CODE PRECEDES BEGINNING CLASS CODE");
    return Step::kLastClass;
  }
  selection_.last_slot = *slot;
  show("[M1123H]" + classes_[static_cast<size_t>(*slot)].code + "<>");
  return Step::kAssets;
}

// 4. Assets: all (six blanks to six "~"), or a range of codes on file.
ScheduleProgram::Step ScheduleProgram::step_assets() {
  show("[M1301Z]<>");
  switch (pick_all_or_range(13, "ASSETS")) {
    case 'A':
      selection_.first_asset = std::string(kAssetCodeWidth, ' ');
      selection_.last_asset = std::string(kAssetCodeWidth, '~');
      return Step::kPaper;
    case 'R': return Step::kFirstAsset;
    default: return Step::kBook;
  }
}

std::optional<std::string> ScheduleProgram::enter_asset(const std::string& prompt) {
  ui().entry_text.clear();
  ui().enter_free_text(prompt, kAssetCodeWidth);
  std::string code = ui().entry_text;
  Channel& c = access_->channel(kAssetChannel);
  if (ui().key_result().selection() || ui().key_result().kind == ui::KeyKind::kFunction) {
    AssetPickSource source(*access_, kAssetChannel);
    std::optional<std::string> picked = ui::record_pick_list(ui(), source, asset_pick_spec());
    if (!picked) return std::string();
    code = *picked;
  } else if (ui().key_result().special()) {
    return std::nullopt;
  }
  code = code_of(code);
  c.key_number = kCodeIndex;
  c.key = code;
  access_->position(kAssetChannel, SearchMode::kReturnTo);
  access_->require_ordinary("POSITION ASSET");
  if (access_->error != 0) {
    ui().show_message_and_wait("ASSET NOT FOUND " + format::trim_right(code));
    return std::string();
  }
  return code;
}

ScheduleProgram::Step ScheduleProgram::step_first_asset() {
  std::optional<std::string> code = enter_asset(kFirstAsset);
  if (!code) return Step::kAssets;
  if (code->empty()) return Step::kFirstAsset;
  selection_.first_asset = *code;
  show("[M1423H]" + *code + "<>");
  return Step::kLastAsset;
}

ScheduleProgram::Step ScheduleProgram::step_last_asset() {
  std::optional<std::string> code = enter_asset(kLastAsset);
  if (!code) return Step::kAssets;
  if (code->empty()) return Step::kLastAsset;
  if (*code < selection_.first_asset) {
    ui().show_message_and_wait("ENDING ASSET CODE PRECEDES BEGINNING ASSET CODE");
    return Step::kLastAsset;
  }
  selection_.last_asset = *code;
  show("[M1523H]" + *code + "<>");
  return Step::kPaper;
}

// 5. Paper; ESC there ends the program.
ScheduleProgram::Step ScheduleProgram::step_paper() {
  ui().entry_text = " ";
  ui().enter_any_key(std::string(kPaperHead) + kPaperText + kPaperField);
  if (ui().key_result().special()) end_program();
  return Step::kPrint;
}

ScheduleProgram::Step ScheduleProgram::step_print() {
  show(texts_.printing);
  const std::unique_ptr<dos::LockFile> lock = lock_work_index();
  if (lock && !print_schedule(false)) ui().show_message_and_wait(kNoAssets);
  return Step::kBook;
}

// The year-end chain: the year being closed, every class and asset, each
// book in turn without a question; then the next program of the chain.
void ScheduleProgram::run_unattended() {
  const int year = (system_.last_depreciation_year + 1) % 100;
  std::vector<Book> books = {Book::kTax, Book::kFinancial};
  if (system_.use_optional_tax) books.push_back(Book::kOptionalTax);
  show(texts_.printing);
  for (Book b : books) {
    selection_ = Selection{};
    selection_.book = b;
    if (!set_year(year)) break;
    // Another terminal's schedule kept the work index: the chain stops
    // (to the menu) after the message rather than go on without this book.
    const std::unique_ptr<dos::LockFile> lock = lock_work_index();
    if (!lock) end_program();
    print_schedule(true);
  }
  if (access_->channel(kAssetChannel).open) access_->close(kAssetChannel);
  // The next program, with its title from the menu table when it has one.
  next_file = next_in_chain();
  context().program_title = next_in_chain_title();
  for (int i = 1; i < chain::kMenuEntries && !context().menu_files[i].empty(); ++i) {
    if (context().menu_files[i] == next_file && context().menu_titles[i].size() > 4) {
      context().program_title = context().menu_titles[i].substr(4);
      break;
    }
  }
}

}  // namespace desk::fixed_assets::schedule
