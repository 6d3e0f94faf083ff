// The narrow interface between the screen service and a display: keys in,
// the virtual screen out. One real implementation (curses_terminal), one
// for tests and headless runs (script_terminal).
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "services/screen/keys.h"

namespace desk::screen {

class VirtualScreen;

// The headless key script has no key left while a key is awaited. The
// dispatcher ends the run cleanly with exit status 3.
class KeyScriptExhausted : public std::runtime_error {
 public:
  KeyScriptExhausted() : std::runtime_error("key script exhausted") {}
};

// A terminal that cannot be used (not a tty, smaller than 80x25, no
// terminfo entry). what() is a one-line message for the operator.
class TerminalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Blocks until the next key. Throws KeyScriptExhausted (headless) when
  // there is none left.
  virtual KeyCode read_key() = 0;
  // Shows the virtual screen (cells, attributes and cursor) as it is now.
  // The terminal may keep a copy to redraw after a resize.
  virtual void present(const VirtualScreen& screen) = 0;
  // Sounds the bell.
  virtual void beep() = 0;
  // Discards keys typed ahead. The key script keeps its keys: every key
  // of a script is "typed ahead", so flushing would lose the script.
  virtual void flush_input() = 0;
  // Writes the screen as last presented to the snapshot sink, when the
  // terminal has one (headless runs); no-op otherwise.
  virtual void write_snapshot() {}
};

// The ncursesw terminal on the process's tty. Throws TerminalError when
// the terminal is smaller than 80x25 or cannot be set up; restores the
// terminal when destroyed.
std::unique_ptr<Terminal> new_curses_terminal();

}  // namespace desk::screen
