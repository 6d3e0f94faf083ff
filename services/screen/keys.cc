// Names of keys, as written in key scripts.
#include "services/screen/keys.h"

namespace desk::screen {

std::string key_name(KeyCode k) {
  if (is_printable(k)) return std::string(1, static_cast<char>(k));
  // Function keys are a range, not cases of the switch: -103 becomes "F3". A code with no name,
  // such as -111, falls through to "KEY-111".
  if (is_function_key(k)) return "F" + std::to_string(function_key_number(k));
  switch (k) {
    case keys::kEnter: return "ENTER";
    case keys::kEsc: return "ESC";
    case keys::kTab: return "TAB";
    case keys::kBackspace: return "BS";
    case keys::kDelete: return "DEL";
    case keys::kUp: return "UP";
    case keys::kDown: return "DOWN";
    case keys::kLeft: return "LEFT";
    case keys::kRight: return "RIGHT";
    case keys::kHome: return "HOME";
    case keys::kEnd: return "END";
    case keys::kPageUp: return "PGUP";
    case keys::kPageDown: return "PGDN";
    case keys::kInsert: return "INS";
    case keys::kSelect: return "SEL";
    case keys::kNext: return "NEXT";
    case keys::kResize: return "RESIZE";
    case keys::kView: return "VIEW";
    default: return "KEY" + std::to_string(k);
  }
}

// Can be asked again as each byte arrives: "[", "[2" and "[23" are unfinished, "[23~" is whole.
bool escape_sequence_complete(std::string_view seq) {
  if (seq.empty()) return false;
  if (seq[0] == 'O') return seq.size() >= 2;
  if (seq[0] != '[') return true;  // ESC and one other character: no sequence
  // Must come before the loop, because the second '[' (0x5B) lies in the final-byte range and
  // would end the sequence one byte early.
  if (seq.size() >= 2 && seq[1] == '[') return seq.size() >= 3;  // Linux console F1-F5
  for (size_t i = 1; i < seq.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(seq[i]);
    // Digits and ';' are below 0x40, so parameters do not end the sequence.
    if (c >= 0x40 && c <= 0x7E) return true;
  }
  return false;
}

KeyCode escape_sequence_key(std::string_view seq) {
  // Guarantees the two bytes that the tests below index.
  if (seq.size() < 2) return 0;
  // "[A" and "OA" share one table, since terminals send either form depending on their cursor-key
  // mode.
  if (seq[0] == 'O' || (seq[0] == '[' && seq.size() == 2)) {
    switch (seq[1]) {
      case 'A': return keys::kUp;
      case 'B': return keys::kDown;
      case 'C': return keys::kRight;
      case 'D': return keys::kLeft;
      case 'H': return keys::kHome;
      case 'F': return keys::kEnd;
      case 'P': return function_key(1);
      case 'Q': return function_key(2);
      case 'R': return function_key(3);
      case 'S': return function_key(4);
      case 'M': return keys::kEnter;  // keypad Enter
      default: return 0;
    }
  }
  if (seq[0] != '[') return 0;
  if (seq[1] == '[') {
    if (seq.size() == 3 && seq[2] >= 'A' && seq[2] <= 'E') return function_key(seq[2] - 'A' + 1);
    return 0;
  }
  const char final = seq.back();
  // "[1;5A": the first parameter, the modifier dropped.
  std::string_view params = seq.substr(1, seq.size() - 2);
  // For "[1;5A" the parameters are "1;5", cut here to "1"; the final byte is 'A'.
  params = params.substr(0, params.find(';'));
  // Without '~' the final byte alone names the key, so the call is repeated with the short form:
  // "[1;5A" becomes "[A" and gives Up. The two-byte form is answered by the first switch, so this
  // goes only one level deep.
  if (final != '~') return escape_sequence_key(std::string("[") + final);
  int n = 0;
  for (char c : params) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  // The numbers skip 16 and 22, so function keys are listed one by one instead of computed. Home
  // and End have two numbers each because terminals differ.
  switch (n) {
    case 1: case 7: return keys::kHome;
    case 2: return keys::kInsert;
    case 3: return keys::kDelete;
    case 4: case 8: return keys::kEnd;
    case 5: return keys::kPageUp;
    case 6: return keys::kPageDown;
    case 11: return function_key(1);
    case 12: return function_key(2);
    case 13: return function_key(3);
    case 14: return function_key(4);
    case 15: return function_key(5);
    case 17: return function_key(6);
    case 18: return function_key(7);
    case 19: return function_key(8);
    case 20: return function_key(9);
    case 21: return function_key(10);
    case 23: return keys::kSelect;  // F11
    case 24: return keys::kNext;    // F12
    default: return 0;
  }
}

}  // namespace desk::screen
