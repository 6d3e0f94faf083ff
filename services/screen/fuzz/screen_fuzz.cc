// Fuzz target: random screen strings, window descriptors and pick lists
// drawn on the virtual screen with random keys. Malformed strings must
// raise ScreenStringError and nothing else may go wrong.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "services/screen/language.h"
#include "services/screen/screen_service.h"
#include "services/screen/script_terminal.h"

namespace {

using namespace desk::screen;

// The order is part of the input format: key_of picks by index, so moving or adding an entry
// changes what a saved input replays.
const KeyCode kKeys[] = {keys::kEnter, keys::kEsc,    keys::kTab,    keys::kBackspace, keys::kDelete,
                         keys::kUp,    keys::kDown,   keys::kLeft,   keys::kRight,     keys::kHome,
                         keys::kEnd,   keys::kPageUp, keys::kPageDown, keys::kInsert,  keys::kSelect,
                         keys::kNext,  keys::kF1,     function_key(5)};

// Byte b of the key line: printable characters stand for themselves,
// others pick a special key.
KeyCode key_of(unsigned char b) {
  if (b >= 0x20 && b < 0x7F) return b;
  // With 18 entries, byte 0 gives Enter, 0x1B (27) gives index 9, Home, and 0x7F (127) gives index
  // 1, Esc.
  return kKeys[b % (sizeof kKeys / sizeof kKeys[0])];
}

// One variable of the right kind for each field of a screen string.
struct Vars {
  std::vector<int16_t> ints;
  std::vector<double> amounts;
  std::vector<std::string> texts;
  std::vector<FieldRef> refs;

  // refs holds pointers into the three vectors, so each reserves room for all fields first; a
  // reallocation during the loop would leave earlier pointers dangling. A copied Vars would still
  // point into the original.
  explicit Vars(const ScreenString& s, unsigned seed) {
    ints.reserve(s.fields.size());
    amounts.reserve(s.fields.size());
    texts.reserve(s.fields.size());
    for (const FieldSpec& f : s.fields) {
      switch (f.type) {
        case 'N': case 'D': case 'Y':
          // The product wraps and is cut to 16 bits, so negative numbers and days outside the
          // window turn up as well.
          ints.push_back(static_cast<int16_t>(seed * 7919u));
          refs.emplace_back(&ints.back());
          break;
        case 'Q': case 'R':
          // The cast to int makes large seeds negative, and dividing by 7 gives values with long
          // fractions.
          amounts.push_back(static_cast<double>(static_cast<int>(seed)) / 7.0);
          refs.emplace_back(&amounts.back());
          break;
        default:
          // Lengths run from 0 to 8, so empty text variables are covered too.
          texts.emplace_back(seed % 9, 'T');
          refs.emplace_back(&texts.back());
      }
      seed = seed * 31 + 7;
    }
  }
};

// The first character picks the operation and the rest is its argument. Any other character, or an
// empty line, makes the whole line a screen string.
void run_line(ScreenService& svc, const std::string& line, unsigned seed) {
  int16_t rc = 0, key = 0;
  char op = line.empty() ? ' ' : line[0];
  std::string rest = line.empty() ? line : line.substr(1);
  switch (op) {
    case 'o': svc.window_open(rest, rc); return;
    case 'c': svc.window_close(rest, rc); return;
    case 'x': svc.window_clear(rest, rc); return;
    case 'p': {
      // Only the first entry comes from the input; the others are fixed, and the last lacks the
      // number in angle brackets.
      std::vector<std::string> list = {rest, " A - ONE <001>", " B - TWO <000>", " C - THREE<012>", "D"};
      if (seed & 1) svc.pick_list(list, rc);
      else svc.pick_list_resume(list, rc);
      if (seed & 2) svc.pick_list_close(list, rc);
      return;
    }
    case 's': svc.status_show(static_cast<int16_t>(seed), rc, rest); return;
    default: {
      ScreenString parsed;
      try {
        // This parse only finds out which variables to build. If it throws, parsed keeps its
        // default state, and screen_entry below parses the line again and raises the error for the
        // caller.
        parsed = parse_screen_string(line);
      } catch (const ScreenStringError&) {
      }
      Vars vars(parsed, seed);
      if (seed & 4) svc.entry_keep_value();
      // Gives 0 to 4, which may lie outside the fields of the screen; screen_entry clamps it.
      if (seed & 8) svc.entry_start_field(static_cast<int16_t>(seed % 5));
      svc.screen_entry(line, key, std::span<FieldRef>(vars.refs));
      return;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  size_t pos = 0;
  // The <= yields at least one line even for empty input, so lines[0] below exists. "ab\n" gives
  // "ab" and an empty line.
  while (pos <= input.size()) {
    size_t end = input.find('\n', pos);
    if (end == std::string::npos) end = input.size();
    lines.push_back(input.substr(pos, end - pos));
    pos = end + 1;
  }
  std::vector<KeyCode> keys;
  for (unsigned char b : lines[0]) keys.push_back(key_of(b));
  ScriptTerminal term(keys, nullptr);
  // One service runs all lines, so windows and lists left by one line are there for the next.
  ScreenService svc(&term, {});
  int refills = 4;  // bounds the keys read per input
  for (size_t i = 1; i < lines.size(); ++i) {
    try {
      // The seed depends only on the line's position and length, so an input replays identically.
      run_line(svc, lines[i], static_cast<unsigned>(i * 2654435761u + lines[i].size()));
    } catch (const ScreenStringError&) {
    } catch (const KeyScriptExhausted&) {
      // The line that ran out of keys is abandoned, not retried; the new keys serve the lines
      // after it.
      if (refills-- > 0) term.add_keys(keys);
    }
  }
  return 0;
}
