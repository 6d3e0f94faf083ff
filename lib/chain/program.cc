// The program skeleton: start, title banner, error trap around the dialogue
// and end of program with the chain attempt.
#include "lib/chain/program.h"

#include <cmath>

#include "lib/chain/keys.h"
#include "lib/chain/program_files.h"
#include "lib/chain/registry.h"
#include "lib/format/rounding.h"
#include "lib/screen/help_texts.h"
#include "lib/records/record_layer.h"
#include "services/recfile/recfile.h"
#include "services/screen/screen_service.h"
#include "services/screen/terminal.h"

namespace desk::chain {

Program::Program(std::string code, std::string version)
    : code_(std::move(code)), version_(std::move(version)) {}

Program::~Program() = default;

double Program::cents(double amount) { return static_cast<double>(format::round_cents(amount)); }

std::string title_banner(std::string_view head, std::string_view code, std::string_view version,
                         std::string_view title) {
  // A title wider than the screen is cut to 80 columns, and the start
  // column kept at 1 or more, so that the banner is always a valid string.
  std::string t(title.substr(0, 80));
  int column = 40 - static_cast<int>(std::floor(t.size() * 0.5));
  if (column < 1) column = 1;
  std::string digits = std::to_string(column);
  if (digits.size() < 2) digits = "0" + digits;
  std::string fill = "[M0012S45M00" + digits.substr(digits.size() - 2) + "]";
  return std::string(head) + std::string(code) + " " + std::string(version) + fill + t + "<>";
}

void Program::show_title_banner(bool clear_below) {
  ui().display_screen_string(title_banner(banner_head(), code_, version_, title));
  if (clear_below) ui().display_screen_string("[M0101CL]<>");
}

// ---- run: start, dialogue, end ----------------------------------------------

Outcome Program::run(Session& session) {
  session_ = &session;
  ui_ = std::make_unique<ui::Ui>(session.screen);
  // Step 1.
  ui_->key = 0;
  ui_->field_count = 0;
  // Step 2: no file of the previous program stays open, and no window or
  // pending entry option either (left by an error there, they would reach
  // this program).
  close_all_files();
  session.screen.close_all_windows();
  session.screen.reset_entry_options();
  // F1 on a field without a help number shows this program's general help.
  session.screen.set_screen_help(ui::general_help_number(code_));
  // Help numbers are not unique across programs: this program's own texts.
  session.screen.set_help_provider([code = code_](int n) { return ui::program_help_text(code, n); });
  // Step 4 (step 3, the cents rounding, is cents()).
  next_file = std::string(kMenuProgram);
  pass_on.clear();

  // The trap is armed around everything the program does until end of
  // program; an error goes to the SYSTEM ERROR window, then either to end
  // of program or to a stop of the suite.
  if (std::optional<Outcome> stop = trapped([this] {
        set_up();                         // step 5
        title = context().program_title;  // step 6
        // A clean screen: the program's messages, even one that ends its
        // start, never show over what the program before it left.
        ui().display_screen_string("[W06M0101K][W00C]<>");
        records().initialise();           // step 7
        open_files();
        show_title_banner();
        dialogue();
      }))
    return *stop;
  return end_of_program();
}

std::optional<Outcome> Program::trapped(const std::function<void()>& stretch) {
  try {
    stretch();
  } catch (const EndOfProgram&) {
  } catch (const StopSuite& stop) {
    close_all_files();
    return Outcome::stop(stop.exit_status);
  } catch (const screen::KeyScriptExhausted&) {
    throw;
  } catch (...) {
    const ui::TrapError error = ui::Ui::capture(std::current_exception());
    drop_open_group();
    if (ui_->error_trap(error) == ui::TrapOutcome::kStop) {
      close_all_files();
      return Outcome::stop(kExitTrapStop);
    }
  }
  return std::nullopt;
}

Outcome Program::end_of_program() {
  // The trap is re-armed for the closing steps. After an error there the
  // rest of them is skipped (they would fail the same way) and the program
  // goes straight on to closing the files and chaining.
  if (std::optional<Outcome> stop = trapped([this] { closing_steps(); })) return *stop;
  close_all_files();
  // The trap is off from here on.
  const std::string head = closing_line_head();
  if (!head.empty()) ui().display_screen_string(head + title + "<>");
  return chain_attempt();
}

Outcome Program::chain_attempt() {
  ChainContext& c = context();
  // Steps 1-2.
  if (next_file.empty()) next_file = std::string(kMenuProgram);
  if (next_file == kMenuProgram) {
    c.key_slot.clear();
  } else if (!pass_on.empty()) {
    c.key_slot = pass_on;
  }
  for (;;) {
    // Step 3: the program file exists -> chain (the dispatcher runs it).
    if (program_file_exists(next_file)) return Outcome::chain(next_file);
    if (next_file == kMenuProgram) {
      // Step 4: without the menu there is nowhere to go.
      ui().show_message_and_wait(c.msg_cannot_locate_menu.empty()
                                     ? std::string(kCannotLocateMenu)
                                     : c.msg_cannot_locate_menu);
      return Outcome::stop(kExitStartup);
    }
    // Step 5: back to the menu, which receives no hand-off value.
    ui().show_message_and_wait(c.msg_cannot_locate_program.empty()
                                   ? std::string(kCannotLocateProgram)
                                   : c.msg_cannot_locate_program);
    next_file = std::string(kMenuProgram);
    c.key_slot.clear();
  }
}

void Program::drop_open_group() noexcept {
  // A posting cut short by an error is undone before anything else runs:
  // the closing steps that follow must not write into the broken group.
  try {
    if (session_->files.in_group()) {
      int16_t st = 0;
      session_->files.group_rollback(st);
    }
  } catch (...) {
  }
}

void Program::close_all_files() noexcept {
  // Closing drops an open group (the engine rolls it back), so a program
  // stopped mid-posting leaves none of the posting.
  try {
    records::RecordLayer& rl = records();
    const bool trap = rl.trap_errors;
    rl.trap_errors = false;
    rl.close_all_files();
    rl.trap_errors = trap;
  } catch (...) {
  }
}

// ---- leaving ---------------------------------------------------------------

void Program::end_program() { throw EndOfProgram{}; }

void Program::stop_suite(int exit_status) { throw StopSuite{exit_status}; }

void Program::file_open_failure_exit(int slot) {
  chain::file_open_failure_exit(context(), ui(), slot);
}

bool Program::program_file_exists(std::string_view file) const {
  return session_->registry.exists(file);
}

bool Program::find_exact(int slot, const std::string& key, int key_length) {
  records::RecordLayer& layer = records();
  layer.file_slot = slot;
  layer.find_mode = 0;
  layer.key_length = key_length;
  layer.key_text() = key;
  layer.find();
  return layer.status == 0;
}

int Program::find_at_or_after(int slot, const std::string& key, int key_length) {
  records::RecordLayer& layer = records();
  layer.file_slot = slot;
  layer.find_mode = 1;
  layer.key_length = key_length;
  layer.key_text() = key;
  layer.find();
  return layer.status;
}

int Program::find_next(int slot, int key_length) {
  records::RecordLayer& layer = records();
  layer.file_slot = slot;
  layer.find_mode = 2;
  layer.key_length = key_length;
  layer.find();
  return layer.status;
}

std::string Program::read_found(int slot) {
  records::RecordLayer& layer = records();
  layer.file_slot = slot;
  layer.read_record();
  ui().check_status(layer.status);
  return layer.record_text();
}

void Program::write_found(int slot, const std::string& record) {
  records::RecordLayer& layer = records();
  layer.file_slot = slot;
  layer.record_text() = record;
  layer.write_record();
  ui().check_status(layer.status);
}

bool Program::add_record(int slot, const std::string& key, int key_length, const std::string& record) {
  records::RecordLayer& layer = records();
  layer.file_slot = slot;
  layer.key_length = key_length;
  layer.key_text() = key;
  layer.record_text() = record;
  layer.add_record();
  ui().check_status(layer.status);
  // The layer leaves status 0 on a full file; no record number = not stored.
  return layer.record_number() != 0;
}

void Program::delete_found(int slot, const std::string& key, int key_length) {
  records::RecordLayer& layer = records();
  layer.file_slot = slot;
  layer.key_length = key_length;
  layer.key_text() = key;
  layer.delete_key();
  ui().check_status(layer.status);
}

// ---- select next program -------------------------------------------------------

bool Program::select_next_program() {
  ChainContext& c = context();
  const int16_t key = ui().key;
  next_file.clear();
  if (key == c.next_program_key) {
    return show_next_program_list();
  }
  if (key == c.selection_key + 8) {
    // The end key: back to the menu, clearing entries 2-5 of the small texts.
    for (int i = 2; i <= 5; ++i) c.small_texts[i].clear();
    next_file = std::string(kMenuProgram);
    return true;
  }
  if (key == 2) {
    // Backed out of a pick list that closed the program: the pending queue.
    std::string& queue = c.menu_files[0];
    if (!queue.empty()) {
      next_file = c.module_letters + queue.substr(0, 2) + "8.OVL";
      queue.erase(0, std::min<size_t>(2, queue.size()));
    }
    return true;
  }
  // A function key starts the program that has it, if any. Key values
  // below F1 are no function key at all (an entry without a key has 0).
  const int number = key - kFunctionKeyBase;
  if (number < 1) return false;
  for (int i = 1; i < kMenuEntries && !c.menu_files[i].empty(); ++i) {
    if (c.menu_keys[i] == number) {
      next_file = c.menu_files[i];
      c.program_title = c.menu_titles[i].size() > 4 ? c.menu_titles[i].substr(4) : "";
      return true;
    }
  }
  return false;
}

std::vector<std::string> build_next_program_list(const ChainContext& c) {
  std::vector<std::string> list(kMenuEntries);
  list[0] = std::string(kNextProgramDescriptor);
  std::string hot_keys;
  int i = 1;
  for (; i < kMenuEntries; ++i) {
    list[i].clear();
    if (c.menu_titles[i].empty()) {
      if (i > 1) break;
      continue;  // an empty first entry is skipped, but still counted
    }
    list[i] = " " + c.menu_titles[i] + " <000>";
    hot_keys += list[i][1];
  }
  const int n = i - 1;
  const int columns = std::stoi(list[0].substr(16, 2));
  const int top = std::stoi(list[0].substr(8, 2));
  const int rows = (n + 1) % columns == 0 ? n / columns + 1 : n / columns;
  const int bottom = rows + top + 1;
  auto two = [](int v) {
    std::string s = std::to_string(v % 100);
    return s.size() < 2 ? "0" + s : s;
  };
  list[0].replace(18, 2, two(n));
  list[0].replace(12, 2, two(bottom));
  list[0] += hot_keys + std::string(kNextProgramTitle);
  list.resize(n + 1);
  return list;
}

bool Program::show_next_program_list() {
  ChainContext& c = context();
  std::vector<std::string> list = build_next_program_list(c);
  const int row = ui().pick_from_list(list);
  ui().pick_from_list_close(list);
  if (ui().key > 1 || row < 1 || row >= static_cast<int>(list.size())) return false;
  next_file = c.menu_files[row];
  c.program_title = c.menu_titles[row].size() > 4 ? c.menu_titles[row].substr(4) : "";
  return true;
}

}  // namespace desk::chain
