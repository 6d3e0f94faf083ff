// Test rig: a screen service on the headless terminal with a key script
// and an in-memory set of file names.
#pragma once

#include <set>
#include <string>

#include "services/screen/screen_service.h"
#include "services/screen/script_terminal.h"
#include "services/screen/virtual_screen.h"

namespace desk::screen::testing {

struct Rig {
  ScriptTerminal term{{}, nullptr};
  std::set<std::string> files;
  ScreenService svc{&term, FileOps{[this](const std::string& n) { return files.count(n) > 0; },
                                   [this](const std::string& n) { return files.erase(n) > 0; }}};

  // Queues keys written in the key-script form.
  void keys(const std::string& script) { term.add_keys(parse_key_script(script)); }
  // Screen row r (1-25) as text, trailing blanks removed.
  std::string row(int r) const {
    std::string t = svc.screen().row_text(r);
    return t.substr(0, t.find_last_not_of(' ') + 1);
  }
  // n characters of screen row r from column c, as UTF-8.
  std::string at(int r, int c, int n) const {
    std::string out;
    for (int i = c; i < c + n && i <= VirtualScreen::kCols; ++i) append_utf8(out, svc.screen().at(r, i).ch);
    return out;
  }
  char32_t ch(int r, int c) const { return svc.screen().at(r, c).ch; }
};

}  // namespace desk::screen::testing
