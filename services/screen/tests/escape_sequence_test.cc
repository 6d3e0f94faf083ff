// Escape sequences a terminal sends for its keys, read where the terminfo
// entry does not list them (TERM=vt100 has no F11): each names its key.
#include <gtest/gtest.h>

#include <string>

#include "services/screen/keys.h"

namespace desk::screen {
namespace {

TEST(EscapeSequences, EachNamesItsKey) {
  struct Case {
    const char* seq;  // the bytes after ESC
    KeyCode key;
  } cases[] = {
      {"[23~", keys::kSelect},    {"[24~", keys::kNext},       {"[11~", function_key(1)},
      {"OP", function_key(1)},    {"OS", function_key(4)},     {"[15~", function_key(5)},
      {"[21~", function_key(10)}, {"[[A", function_key(1)},    {"[A", keys::kUp},
      {"OD", keys::kLeft},        {"[1;5C", keys::kRight},     {"[H", keys::kHome},
      {"[4~", keys::kEnd},        {"[5~", keys::kPageUp},      {"[6~", keys::kPageDown},
      {"[2~", keys::kInsert},     {"[3~", keys::kDelete},      {"[99~", 0},
      {"[Z", 0},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(escape_sequence_complete(c.seq)) << c.seq;
    EXPECT_EQ(escape_sequence_key(c.seq), c.key) << c.seq;
  }
  for (const char* partial : {"", "[", "[2", "[23", "O", "[["})
    EXPECT_FALSE(escape_sequence_complete(partial)) << partial;
}

}  // namespace
}  // namespace desk::screen
