// The headless terminal: key-script parsing, keys from the script and
// plain-text snapshots.
#include "services/screen/script_terminal.h"

#include <fstream>
#include <map>
#include <sstream>

#include "services/screen/virtual_screen.h"

namespace desk::screen {
namespace {

// Turns key-script text into a queue of key codes and hands them out one per read, while keeping a
// copy of the screen last presented. A snapshot request waits in the same queue as the keys, so it
// is carried out only when a later read reaches it and shows what had been presented by then. The
// factory at the end parses the script first, then wires the snapshot file in as the sink.
const std::map<std::string, KeyCode>& key_names() {
  static const std::map<std::string, KeyCode> names = [] {
    std::map<std::string, KeyCode> m = {
        {"ENTER", keys::kEnter}, {"ESC", keys::kEsc},     {"TAB", keys::kTab},
        {"BS", keys::kBackspace}, {"DEL", keys::kDelete}, {"UP", keys::kUp},
        {"DOWN", keys::kDown},   {"LEFT", keys::kLeft},   {"RIGHT", keys::kRight},
        {"HOME", keys::kHome},   {"END", keys::kEnd},     {"PGUP", keys::kPageUp},
        {"PGDN", keys::kPageDown}, {"INS", keys::kInsert}, {"SEL", keys::kSelect},
        {"NEXT", keys::kNext},   {"VIEW", keys::kView},   {"SNAP", kSnapMarker}};
    for (int i = 1; i <= 10; ++i) m["F" + std::to_string(i)] = function_key(i);
    return m;
  }();
  return names;
}

const std::string kSeparator(80, '=');

}  // namespace

std::vector<KeyCode> parse_key_script(const std::string& text) {
  std::vector<KeyCode> out;
  size_t pos = 0;
  int line_no = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '#') continue;
    for (size_t i = 0; i < line.size(); ++i) {
      char c = line[i];
      if (c != '{') {
        out.push_back(static_cast<unsigned char>(c));
        continue;
      }
      // Tested before the search for '}', which would otherwise take the second brace as part of a
      // key name.
      if (i + 1 < line.size() && line[i + 1] == '{') {
        out.push_back('{');
        ++i;
        continue;
      }
      size_t close = line.find('}', i);
      if (close == std::string::npos)
        throw KeyScriptError("key script line " + std::to_string(line_no) + ": '{' without '}'");
      // For {F3} close is i + 3, so the name is the 2 characters between the braces. The match is
      // exact: {f3} is refused.
      std::string name = line.substr(i + 1, close - i - 1);
      auto it = key_names().find(name);
      if (it == key_names().end())
        throw KeyScriptError("key script line " + std::to_string(line_no) + ": unknown key {" + name + "}");
      out.push_back(it->second);
      i = close;
    }
  }
  return out;
}

std::string snapshot_text(const VirtualScreen& screen) {
  std::string out;
  for (int r = 1; r <= VirtualScreen::kRows; ++r) {
    out += screen.row_text(r);
    out += '\n';
  }
  return out;
}

ScriptTerminal::ScriptTerminal(std::vector<KeyCode> keys, Sink sink)
    : keys_(keys.begin(), keys.end()), sink_(std::move(sink)), last_(std::make_unique<VirtualScreen>()) {}

ScriptTerminal::~ScriptTerminal() = default;

std::string ScriptTerminal::last_screen() const { return snapshot_text(*last_); }

KeyCode ScriptTerminal::read_key() {
  // Markers in a row are all written before a key is returned. One at the end of the queue is
  // still written before the throw, provided another key is asked for.
  while (!keys_.empty() && keys_.front() == kSnapMarker) {
    keys_.pop_front();
    write_snapshot();
  }
  if (keys_.empty()) throw KeyScriptExhausted();
  KeyCode k = keys_.front();
  keys_.pop_front();
  return k;
}

void ScriptTerminal::present(const VirtualScreen& screen) { *last_ = screen; }

void ScriptTerminal::write_snapshot() {
  if (!sink_) return;
  std::string text = snapshot_text(*last_);
  // The separator goes before every snapshot but the first, so the output neither starts nor ends
  // with one.
  sink_(snapshots_++ == 0 ? text : kSeparator + "\n" + text);
}

void ScriptTerminal::add_keys(const std::vector<KeyCode>& more) { keys_.insert(keys_.end(), more.begin(), more.end()); }

std::unique_ptr<ScriptTerminal> new_script_terminal(const std::string& script_path,
                                                    const std::string& snap_path) {
  std::ifstream in(script_path, std::ios::binary);
  if (!in) throw KeyScriptError("cannot read key script " + script_path);
  std::stringstream ss;
  ss << in.rdbuf();
  // Parsed before the snapshot file is opened, so a script error leaves an existing snapshot file
  // untouched.
  std::vector<KeyCode> keys = parse_key_script(ss.str());
  ScriptTerminal::Sink sink;
  if (!snap_path.empty()) {
    // Shared because std::function needs a copyable callable and a stream cannot be copied; the
    // file closes when the last copy of the sink goes.
    auto file = std::make_shared<std::ofstream>(snap_path, std::ios::binary | std::ios::trunc);
    if (!*file) throw KeyScriptError("cannot write snapshot file " + snap_path);
    sink = [file](const std::string& text) {
      *file << text;
      file->flush();
    };
  }
  return std::make_unique<ScriptTerminal>(std::move(keys), std::move(sink));
}

}  // namespace desk::screen
