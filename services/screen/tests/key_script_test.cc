// The key-script format and the snapshot file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "services/screen/tests/rig.h"

namespace desk::screen::testing {
namespace {

// Blank handling matters here: line ends, including \r\n, give no key, but the leading space of "
// C" does. A # hides its line only when it is the first character, so the one in "x#y" is a key.
// {{ stands for a literal {, while a lone } needs no escape.
TEST(KeyScript, Format) {
  std::vector<KeyCode> keys = parse_key_script(
      "AB{ENTER}\n"
      "# a comment {NOT A KEY}\n"
      " C{{D}\r\n"
      "{F1}{F10}{SEL}{NEXT}{SNAP}{ESC}{TAB}{BS}{DEL}{UP}{DOWN}{LEFT}{RIGHT}{HOME}{END}{PGUP}{PGDN}{INS}\n"
      "x#y\n");
  std::vector<KeyCode> want = {'A',           'B',          keys::kEnter,     ' ',         'C',         '{',
                               'D',           '}',          function_key(1),  function_key(10), keys::kSelect,
                               keys::kNext,   kSnapMarker,  keys::kEsc,       keys::kTab,  keys::kBackspace,
                               keys::kDelete, keys::kUp,    keys::kDown,      keys::kLeft, keys::kRight,
                               keys::kHome,   keys::kEnd,   keys::kPageUp,    keys::kPageDown, keys::kInsert,
                               'x',           '#',          'y'};
  EXPECT_EQ(keys, want);
}

TEST(KeyScript, Errors) {
  // Key names are upper case and closed by }, and function keys stop at {F10}.
  for (const char* bad : {"{FOO}", "{F11}", "AB{ENTER", "{enter}", "{}"}) {
    EXPECT_THROW(parse_key_script(bad), KeyScriptError) << bad;
  }
  try {
    parse_key_script("A\n# {X}\n{X}");
  } catch (const KeyScriptError& e) {
    EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
  }
}

TEST(KeyScript, SnapshotsToAFile) {
  std::string dir = ::testing::TempDir();
  std::string script = dir + "/screen_keys.txt", snaps = dir + "/screen_snaps.txt";
  {
    // The unnamed stream closes at the end of the statement, so the script is on disk before the
    // terminal reads it.
    std::ofstream(script) << "# type a name\nJOE{SNAP}{ENTER}\n{SNAP}";
  }
  // Declared before svc, which holds only the raw pointer, so the terminal is destroyed last.
  auto term = new_script_terminal(script, snaps);
  ScreenService svc(term.get(), {});
  int16_t key, rc;
  std::string name(6, ' ');
  svc.window_open("101015052275< NAME >", rc);
  svc.screen_entry("[W10M0202]NAME:<A000806>", key, name);
  EXPECT_EQ(name, "JOE   ");
  // The first entry ended at {ENTER}. This one consumes the remaining {SNAP}, which writes the
  // second snapshot, and then finds no key.
  EXPECT_THROW(svc.screen_entry("<A000806>", key, name), KeyScriptExhausted);
  term->write_snapshot();  // the final screen

  std::ifstream in(snaps);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 3u * 25 + 2) << "three snapshots, two separators";
  // Each snapshot is 25 rows, so the separators stand at index 25 and at 25 + 1 + 25 = 51.
  EXPECT_EQ(lines[25], std::string(80, '='));
  EXPECT_EQ(lines[51], std::string(80, '='));
  auto columns = [](const std::string& s) {
    size_t n = 0;
    // UTF-8 continuation bytes (10xxxxxx) are not counted, so a three-byte border character is one
    // column.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
  };
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(columns(lines[i]), 80u) << "line " << i;
  // Index 16 is screen row 17, which is row 2 inside the window whose top border is row 15. The
  // window starts at column 5, leaving four blank columns.
  EXPECT_EQ(lines[16].substr(0, 4), "    ");
  EXPECT_NE(lines[16].find("NAME: JOE"), std::string::npos) << lines[16];
  EXPECT_NE(lines[14].find("< NAME >"), std::string::npos);
  std::remove(script.c_str());
  std::remove(snaps.c_str());
}

TEST(KeyScript, MissingScriptFile) {
  EXPECT_THROW(new_script_terminal("/nonexistent/keys.txt", ""), KeyScriptError);
}

}  // namespace
}  // namespace desk::screen::testing
