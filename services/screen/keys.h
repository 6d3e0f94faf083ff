// Keys as the screen service sees them: a typed character is its code
// (0x20-0x7E), every other key a negative constant.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace desk::screen {

using KeyCode = int32_t;

namespace keys {
inline constexpr KeyCode kEnter = -1;
inline constexpr KeyCode kEsc = -2;
inline constexpr KeyCode kTab = -3;
inline constexpr KeyCode kBackspace = -4;
inline constexpr KeyCode kDelete = -5;
inline constexpr KeyCode kUp = -6;
inline constexpr KeyCode kDown = -7;
inline constexpr KeyCode kLeft = -8;
inline constexpr KeyCode kRight = -9;
inline constexpr KeyCode kHome = -10;
inline constexpr KeyCode kEnd = -11;
inline constexpr KeyCode kPageUp = -12;
inline constexpr KeyCode kPageDown = -13;
inline constexpr KeyCode kInsert = -14;
inline constexpr KeyCode kSelect = -15;  // the pick-list (selection) key
inline constexpr KeyCode kNext = -16;    // the select-next-program key
inline constexpr KeyCode kResize = -17;  // terminal size changed: redraw
inline constexpr KeyCode kView = -18;    // the print-viewer key (Ctrl-V)
// Function keys F1..F10 are kF1 - (n - 1).
inline constexpr KeyCode kF1 = -101;
inline constexpr KeyCode kF10 = -110;
}  // namespace keys

inline constexpr KeyCode function_key(int n) { return keys::kF1 - (n - 1); }
inline constexpr bool is_function_key(KeyCode k) { return k <= keys::kF1 && k >= keys::kF10; }
inline constexpr int function_key_number(KeyCode k) { return keys::kF1 - k + 1; }
inline constexpr bool is_printable(KeyCode k) { return k >= 0x20 && k <= 0x7E; }

// The key an escape sequence stands for, given the bytes after ESC (for
// example "[23~" for F11, "OP" for F1, "[A" for Up, as xterm, the VT220,
// tmux and the Linux console send them); 0 when it names no key of the
// suite. A modifier parameter ("[1;5A") is ignored. The terminal reads such
// sequences itself where its terminfo entry does not list them.
KeyCode escape_sequence_key(std::string_view sequence);
// True when the bytes after ESC are a whole sequence (a final byte after
// "[" and its parameters, or one character after "O").
bool escape_sequence_complete(std::string_view sequence);

// The key-script name of a key ("ENTER", "F3", "A" for a character), for
// messages and test output.
std::string key_name(KeyCode k);

}  // namespace desk::screen
