// Names of keys, as written in key scripts.
#include "services/screen/keys.h"

namespace desk::screen {

std::string key_name(KeyCode k) {
  if (is_printable(k)) return std::string(1, static_cast<char>(k));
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

}  // namespace desk::screen
