// The routines every program talks to the operator with: display a screen
// string, enter integer/amount/yes-no/choice fields, show a message and wait,
// the three-line message, pick from list, windows, and the error trap.
// One Ui per running program (its work variables are program-local); it
// draws through the screen service.
//
// The routines work on public work variables, as the programs' dialogues
// do: preset `entry_int`, call enter_integer_field(), read `key` and
// `entry_int`. Overloads that take the screen string set screen_texts[0],
// point screen_index at it and then do the same.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "lib/screen/errors.h"
#include "lib/screen/key_result.h"

namespace desk::screen { class ScreenService; }

namespace desk::ui {

// "PRESS " + the Enter-key symbol (code-page 437 characters 17, 196, 196,
// 217, drawn as the Unicode characters that look the same) + " TO CONTINUE".
inline constexpr std::string_view kPressEnterPrompt = "PRESS \u25C4\u2500\u2500\u2518 TO CONTINUE";
inline constexpr std::string_view kPrintJobNotWritten = "PRINT JOB COULD NOT BE WRITTEN - THE REPORT WAS NOT PRINTED";
// The shared message window: window 10, rows 15-22, columns 5-75.
inline constexpr std::string_view kMessageWindow = "101015052275<>";
// The error window: window 10, rows 5-22, columns 5-75.
inline constexpr std::string_view kErrorWindow = "101005052275< SYSTEM ERROR >";

// An error as the trap captured it: `where` empty means no line reference
// (a status handed to check status), shown as -1.
struct TrapError {
  int code = 0;
  std::string where;
  std::string message;  // set: told the operator in the message window instead
};

// What the program does after the trap: go on with end of program (close
// files, chain), or stop the suite at once (the operator pressed ESC).
enum class TrapOutcome { kEndOfProgram, kStop };

class Ui {
 public:
  explicit Ui(screen::ScreenService& screen);

  // --- work variables (program-local) ---
  std::vector<std::string> screen_texts = std::vector<std::string>(1);  // grows on demand
  int screen_index = 0;
  int16_t key = 0;           // key value of the last entry
  int16_t field_count = 0;   // fields passed to the last screen_entry
  int16_t entry_int = 0;     // enter integer field (N or D fields)
  double entry_amount = 0;   // enter amount field (Q or R fields)
  int16_t entry_yes = 0;     // enter yes/no field: -1 yes, 0 no
  std::string entry_text;    // enter choice field
  std::string choices;       // allowed answers, choice_width each; empty = any
  int choice_width = 1;
  int choice_number = 0;     // number (from 1) of the answer chosen
  std::string message_line1, message_line2, message_prompt;
  std::string message_extra;     // put inside the prompt's field list; cleared after each message
  std::string printing_flag = "N";  // "Y" while the program prints
  int16_t status = 0;        // status of the last record-layer call, for check_status
  std::string window;        // the program's current window descriptor

  screen::ScreenService& screen() { return screen_; }
  // What the key of the last entry was (key as a named result).
  KeyResult key_result() const;
  // True when the last entry ended with ESC (the end key).
  bool end_key() const { return key_result().end(); }

  // --- display and field entry ---
  // screen_entry(screen_texts[screen_index]) with field count 0.
  void display_screen_string();
  void display_screen_string(std::string text);
  // One field each, preset variable shown as the default.
  void enter_integer_field();
  void enter_integer_field(std::string text);
  void enter_amount_field();
  void enter_amount_field(std::string text);
  void enter_yes_no_field();
  void enter_yes_no_field(std::string text);

  // Enter choice field, its three entry points. Each takes entry_text from
  // the screen string's one field; on a special key (key > 1) it returns at
  // once with entry_text as typed.
  // (1) width 1, no choices: any single key (key-press prompts).
  void enter_any_key();
  void enter_any_key(std::string text);
  // (2) no choices, the caller's width: any answer, returned unchanged.
  void enter_free_text(int width);
  void enter_free_text(std::string text, int width);
  // (3) the caller's `choices` and `choice_width`: entry_text starts as the
  // first answer; an answer that is none of the answers (answers are compared
  // at their own boundaries only) is asked again without a message;
  // choice_number = the number of the answer. Empty choices: as (2).
  void enter_choice_field();
  void enter_choice_field(std::string text);

  // --- messages ---
  // message_line1 in the message window, then "PRESS ◄──┘ TO CONTINUE" and
  // one key. message_extra goes into the prompt's field list. Like every
  // message it takes its answer through enter choice field: entry_text,
  // choices (emptied) and choice_width (1) change; key is the key pressed.
  void show_message_and_wait();
  void show_message_and_wait(std::string line1);
  // message_line1 (row 1), message_line2 (row 3) and message_prompt, a
  // screen-string piece ending in a field list (row 3 when line 2 is empty,
  // else row 5). An I field takes any key (entry_text); any other field is
  // a yes/no question (entry_yes).
  void show_three_line_message();
  void show_three_line_message(std::string line1, std::string line2, std::string prompt);

  // --- pick lists (list[0] the descriptor, list[1..n] the rows) ---
  // Returns the chosen row (rc); key = 2 when the operator left the list
  // with a special key (rc > 200), else 0.
  int pick_from_list(std::vector<std::string>& list);
  int pick_from_list_resume(std::vector<std::string>& list);
  void pick_from_list_close(std::vector<std::string>& list);

  // --- windows: the program's current descriptor `window` ---
  void open_window();
  void clear_window();
  void close_window();

  // --- the error trap ---
  // Check status: nothing when status is 0; otherwise raises StatusError,
  // which ends in the trap around the program.
  void check_status();
  void check_status(int status);
  // Turns an exception (RuntimeError, a record-layer error, a screen-string
  // error, anything else) into the code and line reference the trap shows.
  static TrapError capture(std::exception_ptr error);
  // The trap itself: error 72 while printing ends the program quietly
  // (printing_flag back to "N"); otherwise the SYSTEM ERROR window shows the
  // code and where it happened and waits for a key: ESC -> kStop, any other
  // key -> kEndOfProgram. Errors raised while it runs are ignored.
  TrapOutcome error_trap(const TrapError& error);

 private:
  void entry_with_text(std::string& text, bool any_key);
  screen::ScreenService& screen_;
};

}  // namespace desk::ui
