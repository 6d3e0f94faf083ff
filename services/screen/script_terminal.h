// The headless terminal: keys come from a key script, screens go to a
// snapshot sink as plain text. No tty is touched.
//
// Key-script format: the characters are typed as they stand; newlines are
// ignored; a line whose first character is '#' is a comment; {ENTER} {ESC}
// {TAB} {BS} {DEL} {UP} {DOWN} {LEFT} {RIGHT} {HOME} {END} {PGUP} {PGDN}
// {INS} {F1}..{F10} {SEL} (selection key) {NEXT} (next-program key) {VIEW}
// (the print-viewer key) stand for keys; {SNAP} writes a snapshot; {{ is a literal '{'.
//
// Snapshot format: 25 lines of exactly 80 columns (UTF-8), snapshots
// separated by a line of 80 '='.
#pragma once

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/screen/terminal.h"

namespace desk::screen {

// A key script that cannot be read: unknown {NAME}, a '{' without '}'.
class KeyScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One item of a parsed key script: a key, or a snapshot request (key ==
// kSnapMarker).
inline constexpr KeyCode kSnapMarker = -1000;

// Parses a key script; throws KeyScriptError naming the line.
std::vector<KeyCode> parse_key_script(const std::string& text);

// The plain-text form of a screen: 25 lines of 80 columns, each ending in
// '\n'.
std::string snapshot_text(const VirtualScreen& screen);

class ScriptTerminal : public Terminal {
 public:
  // sink receives each snapshot's text (25 lines); separators are added
  // here. An empty sink drops snapshots.
  using Sink = std::function<void(const std::string&)>;
  ScriptTerminal(std::vector<KeyCode> keys, Sink sink);
  ~ScriptTerminal() override;

  KeyCode read_key() override;
  void present(const VirtualScreen& screen) override;
  void beep() override { ++beeps_; }
  void flush_input() override {}
  void write_snapshot() override;

  // Test helpers.
  int beeps() const { return beeps_; }
  size_t keys_left() const { return keys_.size(); }
  // The screen as last presented, in the snapshot form.
  std::string last_screen() const;
  void add_keys(const std::vector<KeyCode>& more);

 private:
  std::deque<KeyCode> keys_;
  Sink sink_;
  std::unique_ptr<VirtualScreen> last_;  // copied at present, formatted on demand
  int snapshots_ = 0;
  int beeps_ = 0;
};

// A script terminal reading the key script from script_path and appending
// snapshots to snap_path (created or truncated; empty = no snapshots).
// Throws KeyScriptError when the script cannot be read or parsed.
std::unique_ptr<ScriptTerminal> new_script_terminal(const std::string& script_path,
                                                    const std::string& snap_path);

}  // namespace desk::screen
