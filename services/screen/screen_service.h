// The resident screen service: owns the screen and keyboard, draws screen
// strings, takes field entry, pick lists and windows. Every operation takes
// the caller's variables by reference and updates them in place.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "services/screen/errors.h"
#include "services/screen/keys.h"
#include "services/screen/terminal.h"

namespace desk::screen {

class VirtualScreen;
class Renderer;

// One variable handed to screen_entry: an integer (N, D, Y fields), an
// 8-byte amount (Q, R) or a text (A, C, I). The n-th reference belongs to
// the n-th field specification of the screen string.
using FieldRef = std::variant<int16_t*, double*, std::string*>;

// How the service reaches files for file_exists / file_delete (names are
// DOS names, for example "KTEN8.$$$" or "C:\DATA\SITSF.D01"). Adapted to
// the drive layer by the caller.
struct FileOps {
  std::function<bool(const std::string& name)> exists;
  // True when the file was deleted.
  std::function<bool(const std::string& name)> remove;
};

// The key values screen_entry reports. They are chosen by the menu program
// (chain context) and handed to the service.
struct KeyValues {
  int16_t selection_key = 3;      // the pick-list key
  int16_t next_program_key = 12;  // the select-next-program key
  // The end key (ESC) is selection_key + 8; function key n is 256 + n.
  int16_t end_key() const { return static_cast<int16_t>(selection_key + 8); }
};

// Pick-list return codes besides a chosen row.
inline constexpr int16_t kPickEscape = 201;    // ESC
inline constexpr int16_t kPickPrevious = 202;  // PGUP
inline constexpr int16_t kPickNext = 203;      // PGDN
inline constexpr int16_t kPickEnd = 204;       // the pick-list end key (END)

class ScreenService {
 public:
  // terminal is not owned and must outlive the service.
  ScreenService(Terminal* terminal, FileOps files);
  ~ScreenService();
  ScreenService(const ScreenService&) = delete;
  ScreenService& operator=(const ScreenService&) = delete;

  // ---- configuration -------------------------------------------------
  void set_key_values(const KeyValues& k) { keys_ = k; }
  void set_selection_key(int16_t v) { keys_.selection_key = v; }
  void set_next_program_key(int16_t v) { keys_.next_program_key = v; }
  const KeyValues& key_values() const { return keys_; }
  // Text shown by F1 for a field or pick-list row with help number n
  // (1-999). Without a provider F1 shows "HELP " + the three digits.
  void set_help_provider(std::function<std::string(int n)> p) { help_ = std::move(p); }
  // The help number F1 shows on a field or pick-list row without one (the
  // running program's general help; 0 by default).
  void set_screen_help(int number) { screen_help_ = number; }
  // Text of screen row 25, the key-help status line (kept across screens).
  void set_status_line(const std::string& text);
  // Shows `text` on row 25 in place of the status line until
  // restore_status_line() (a notice such as a wait for another terminal).
  void show_on_status_row(const std::string& text);
  void restore_status_line() { show_status_line(); }
  // Which terminal key leaves a pick list with kPickEnd (default END).
  void set_pick_end_key(KeyCode k) { pick_end_key_ = k; }

  // ---- the print viewer's key ----------------------------------------
  // While a handler is set, the view key (Ctrl-V; {VIEW} in key scripts)
  // pressed in any wait for a key (field entry, pick lists, the error
  // window) calls it; afterwards the screen is shown again as it was and
  // the wait goes on. The status row shows label after the status line.
  // An empty handler withdraws the key (and the label).
  void set_view_key(std::function<void()> handler, const std::string& label);
  bool view_key_set() const { return static_cast<bool>(view_handler_); }

  // One row of a full-screen overlay.
  struct OverlayRow {
    std::u32string text;  // cut at 80 columns
    bool bar = false;     // shown in reverse video (title and key rows)
  };
  // Shows rows 1..25 over the whole screen (missing rows blank), waits for
  // a key and returns it; the screen underneath is unchanged and shows
  // again at the next refresh. Here the view key is returned as a key.
  KeyCode show_overlay(const std::vector<OverlayRow>& rows);

  // ---- operations ----------------------------------------------------
  // Displays text; when fields is not empty, takes input into them in the
  // order of the field specifications and ends with a key: key = 0 after
  // Enter on the last field, else selection_key, end key (ESC),
  // next_program_key or 256 + n for function key n. With no fields the
  // text is only displayed (its field list, if any, is not drawn) and key
  // = 0. Throws ScreenStringError for a malformed string, a field count
  // that does not match the specifications, or a variable of the wrong
  // kind for its field type.
  void screen_entry(const std::string& text, int16_t& key, std::span<FieldRef> fields);
  void screen_entry(const std::string& text, int16_t& key) { screen_entry(text, key, {}); }
  // screen_entry(text, key, a, b, ...) with int16_t, double and
  // std::string variables.
  template <typename... Vars>
    requires(sizeof...(Vars) > 0 && ((std::is_same_v<Vars, int16_t> || std::is_same_v<Vars, double> ||
                                      std::is_same_v<Vars, std::string>) && ...))
  void screen_entry(const std::string& text, int16_t& key, Vars&... vars) {
    FieldRef refs[] = {FieldRef(&vars)...};
    screen_entry(text, key, std::span<FieldRef>(refs));
  }

  // Date text "MM/DD/YY" (or "MMDDYY") to day number. key = 0 when
  // converted; key = -1 for an impossible date (days unchanged). Day
  // numbers are unsigned: days holds the 16-bit pattern (02/28/40 = day
  // 32932 is stored as int16_t -32604).
  void date_to_days(const std::string& text, int16_t& days, int16_t& key);
  // Day number (unsigned 16-bit pattern) to "MM/DD/YY". key = 0, or -1
  // when the number is past 12/31/49 (text then unchanged).
  void days_to_date(int16_t days, std::string& text, int16_t& key);
  // The integer right-aligned and zero-filled into text's present length
  // (the last digits when it does not fit; a minus sign first when
  // negative).
  void number_to_digits(int16_t value, std::string& text);

  // rc = 0 when the file exists, 1 when not.
  void file_exists(const std::string& name, int16_t& rc);
  // rc = 0 when deleted, 1 when the file could not be deleted.
  void file_delete(const std::string& name, int16_t& rc);

  // list[0] is the pick-list descriptor, list[1..n] the rows. Shows the
  // list window and lets the user choose: rc = chosen row (1..n), or
  // kPickEscape / kPickPrevious / kPickNext / kPickEnd. A hot-key letter
  // chooses its row at once. The window stays open until pick_list_close
  // (a second call with the same window number redraws it in place).
  void pick_list(std::vector<std::string>& list, int16_t& rc);
  // As pick_list, with the previous choice highlighted first.
  void pick_list_resume(std::vector<std::string>& list, int16_t& rc);
  // Removes the pick-list window of list[0]. rc = 0, 1 when not open.
  void pick_list_close(std::vector<std::string>& list, int16_t& rc);

  // Opens the bordered window of a window descriptor over what is on the
  // screen. rc = 0. An open window of the same number is replaced.
  void window_open(const std::string& descriptor, int16_t& rc);
  // Clears the inside of the open window. rc = 0, 1 when not open.
  void window_clear(const std::string& descriptor, int16_t& rc);
  // Closes it; what it covered shows again. rc = 0, 1 when not open.
  void window_close(const std::string& descriptor, int16_t& rc);

  // Closes every open window, pick-list windows included: a program starts
  // on a screen without the windows the previous one left open (after an
  // error, say).
  void close_all_windows();
  // Forgets a pending entry_keep_value / entry_start_field, so that one set
  // just before a program ended does not reach the next program's first entry.
  void reset_entry_options();

  // Shows a status value (and, when where is not empty, where it happened)
  // in the most recently opened window and waits for a key: rc = the key's
  // character code (13 Enter, 27 ESC, 0 for keys without one).
  void status_show(int16_t status, int16_t& rc, const std::string& where = "");

  void keyboard_flush();
  // The next screen_entry with fields edits the variables' present values
  // in place instead of replacing them on the first typed character.
  void entry_keep_value();
  // The next screen_entry with fields starts in field n (1 = first).
  void entry_start_field(int16_t n);

  // Beeps (for "[B]<>" style bells raised by library code).
  void beep();
  // Refuses what was typed: beeps and shows the reason on the status row
  // (row 25) until the next key.
  void refuse(const std::string& reason);

  // ---- for tests and the dispatcher ----------------------------------
  const VirtualScreen& screen() const;
  Terminal* terminal() const { return terminal_; }
  // Presents the virtual screen to the terminal now.
  void refresh();

 private:
  int16_t pick(std::vector<std::string>& list, bool resume);
  // The key value screen_entry reports for a special key; -1 for keys
  // that do not end an entry.
  int map_special_key(KeyCode k) const;
  // Reads a key, taking down a help text shown by F1 first; the view key
  // runs the view handler in between.
  KeyCode read_key();
  void show_status_line();
  // Shows help text `number` (the screen's general help for 0) in the help
  // window until any key.
  void show_help(int number);

  Terminal* terminal_;
  FileOps files_;
  KeyValues keys_;
  std::function<std::string(int)> help_;
  std::string status_line_;
  std::function<void()> view_handler_;
  std::string view_label_;
  bool viewing_ = false;  // the handler or an overlay is waiting for keys
  KeyCode pick_end_key_ = keys::kEnd;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<VirtualScreen> screen_;
  bool keep_value_ = false;
  int start_field_ = 0;
  int last_pick_row_ = 1;
  int screen_help_ = 0;
};

}  // namespace desk::screen
