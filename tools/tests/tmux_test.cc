// The suite in a real 80x25 terminal: tmux runs `desk`, the test types keys
// with send-keys and reads the screen with capture-pane: the menu, a field
// edited with the terminal's editing keys, a bordered message window, a
// resize below 80x25 and back, a program and its next-program list, and
// quitting. Skipped when tmux is not installed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "testkit/testkit.h"

namespace desk {
namespace {

std::string output_of(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

class TmuxSession {
 public:
  explicit TmuxSession(const std::string& command)
      : socket_("desk-test-" + std::to_string(getpid())) {
    run("-f /dev/null new-session -d -x 80 -y 25 -s desk '" + command + "'");
  }
  ~TmuxSession() { run("kill-server"); }

  void keys(const std::string& keys) { run("send-keys -t desk " + keys); }
  std::string screen() { return output_of(tmux("capture-pane -p -t desk")); }

  // Waits up to 15 s for text on the screen; the screen last seen in *seen.
  bool wait_for(const std::string& text, std::string* seen) {
    for (int i = 0; i < 150; ++i) {
      *seen = screen();
      if (seen->find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  // Waits up to 15 s for a screen line that is exactly `line` once its
  // trailing blanks are cut (a field's whole contents, not a prefix).
  bool wait_for_line(const std::string& line, std::string* seen) {
    for (int i = 0; i < 150; ++i) {
      *seen = screen();
      size_t start = 0;
      while (start < seen->size()) {
        size_t end = seen->find('\n', start);
        if (end == std::string::npos) end = seen->size();
        std::string l = seen->substr(start, end - start);
        l.erase(l.find_last_not_of(' ') + 1);
        if (l == line) return true;
        start = end + 1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  void resize(int columns, int rows) {
    run("resize-window -t desk -x " + std::to_string(columns) + " -y " + std::to_string(rows));
  }

 private:
  std::string tmux(const std::string& args) { return "tmux -L " + socket_ + " " + args + " 2>/dev/null"; }
  void run(const std::string& args) {
    if (std::system(tmux(args).c_str()) != 0) {
      // kill-server on an ended session is fine; other failures show in
      // the screens the test reads.
    }
  }
  std::string socket_;
};

TEST(Terminal, MenuProgramMessageAndFieldInARealTerminal) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  const char* binary = std::getenv("DESK_BINARY");
  if (binary == nullptr) GTEST_SKIP() << "DESK_BINARY is not set (run through ctest)";

  testkit::DataRoot root = testkit::DataRoot::demo();
  const std::string status_file = root.path() + "/exit-status";
  TmuxSession tmux("TERM=screen " + std::string(binary) + " --data " + root.path() +
                   " --date 03/15/86; echo $? > " + status_file);
  std::string seen;

  // The company code field, edited: type a one-character code.
  ASSERT_TRUE(tmux.wait_for("COMPANY CODE:", &seen)) << seen;
  EXPECT_NE(seen.find("DESK V4.22"), std::string::npos) << seen;
  EXPECT_NE(seen.find("ESC END"), std::string::npos) << seen;  // the status line
  tmux.keys("7");
  ASSERT_TRUE(tmux.wait_for("COMPANY CODE:    7", &seen)) << seen;
  // Refused in the bordered message window.
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.wait_for("INVALID COMPANY CODE", &seen)) << seen;
  EXPECT_NE(seen.find("\u250C"), std::string::npos) << seen;  // a box corner
  EXPECT_NE(seen.find("PRESS \u25C4\u2500\u2500\u2518 TO CONTINUE"), std::string::npos) << seen;
  tmux.keys("Enter");
  // The code edited in place with the terminal's editing keys: the field
  // holds "7 " with the cursor on its first character.
  const std::string code = "  COMPANY CODE:    ";
  ASSERT_TRUE(tmux.wait_for_line(code + "7", &seen)) << seen;
  tmux.keys("Right 1");  // overwrite the second character
  ASSERT_TRUE(tmux.wait_for_line(code + "71", &seen)) << seen;
  tmux.keys("Home DC");  // delete the first
  ASSERT_TRUE(tmux.wait_for_line(code + "1", &seen)) << seen;
  tmux.keys("IC 0");  // insert in front
  ASSERT_TRUE(tmux.wait_for_line(code + "01", &seen)) << seen;
  tmux.keys("End BSpace");
  ASSERT_TRUE(tmux.wait_for_line(code + "0", &seen)) << seen;
  tmux.keys("Left 9");  // still inserting
  ASSERT_TRUE(tmux.wait_for_line(code + "90", &seen)) << seen;
  tmux.keys("End BSpace BSpace 0 1");
  ASSERT_TRUE(tmux.wait_for_line(code + "01", &seen)) << seen;
  // The right code, the date, the menu.
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.wait_for("RUN DATE:", &seen)) << seen;
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.wait_for("SELECT PROGRAM", &seen)) << seen;
  EXPECT_NE(seen.find("A - SERVICE INVOICE ENTRY"), std::string::npos) << seen;

  // Too small a terminal says so; the menu comes back at 80x25.
  tmux.resize(70, 20);
  ASSERT_TRUE(tmux.wait_for("THE SCREEN MUST BE AT LEAST 80 COLUMNS BY 25 ROWS.", &seen)) << seen;
  tmux.resize(80, 25);
  ASSERT_TRUE(tmux.wait_for("SELECT PROGRAM", &seen)) << seen;
  EXPECT_NE(seen.find("A - SERVICE INVOICE ENTRY"), std::string::npos) << seen;

  // Pick invoice entry; the next-program key shows the list over it, ESC
  // there stays in the program, ESC in the program leaves to the menu.
  tmux.keys("A");
  ASSERT_TRUE(tmux.wait_for("KTEN", &seen)) << seen;
  EXPECT_NE(seen.find("SERVICE INVOICE ENTRY"), std::string::npos) << seen;
  tmux.keys("F12");
  ASSERT_TRUE(tmux.wait_for("< SELECT NEXT PROGRAM >", &seen)) << seen;
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.wait_for("KTEN V4.22", &seen)) << seen;  // the banner, under the list before
  EXPECT_EQ(seen.find("SELECT NEXT PROGRAM"), std::string::npos) << seen;
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.wait_for("SELECT PROGRAM", &seen)) << seen;

  // ESC at the menu ends the suite with status 0.
  tmux.keys("Escape");
  std::string status;
  for (int i = 0; i < 150 && status.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    status = testkit::read_file(status_file);
  }
  EXPECT_EQ(status, "0\n") << tmux.screen();
}

// F11 under terminals whose terminfo lists it (screen) and does not
// (vt100, where it arrives as an escape sequence): it opens the customer
// list in KTEN, and a lone ESC still leaves the program.
TEST(Terminal, SelectionKeyUnderTwoTerminalTypes) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  const char* binary = std::getenv("DESK_BINARY");
  if (binary == nullptr) GTEST_SKIP() << "DESK_BINARY is not set (run through ctest)";
  for (const char* term : {"screen", "vt100"}) {
    SCOPED_TRACE(term);
    testkit::DataRoot root = testkit::DataRoot::demo();
    TmuxSession tmux("TERM=" + std::string(term) + " " + std::string(binary) + " --data " +
                     root.path() + " --date 03/15/86 --start KTEN");
    std::string seen;
    ASSERT_TRUE(tmux.wait_for("CUSTOMER ID:", &seen)) << seen;
    tmux.keys("F11");
    ASSERT_TRUE(tmux.wait_for("< SELECT CUSTOMER >", &seen)) << seen;
    EXPECT_NE(seen.find("KTEN V4.22"), std::string::npos) << seen;
    tmux.keys("Escape");
    ASSERT_TRUE(tmux.wait_for("CUSTOMER ID:", &seen)) << seen;
    tmux.keys("Escape");
    ASSERT_TRUE(tmux.wait_for("SELECT PROGRAM", &seen)) << seen;
  }
}

// A terminal type that cannot place the cursor (TERM=dumb) would show
// nothing but the key row: desk refuses it at once and says why.
TEST(Terminal, TerminalThatCannotPlaceTheCursorIsRefused) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  const char* binary = std::getenv("DESK_BINARY");
  if (binary == nullptr) GTEST_SKIP() << "DESK_BINARY is not set (run through ctest)";
  testkit::DataRoot root = testkit::DataRoot::demo();
  TmuxSession tmux("TERM=dumb " + std::string(binary) + " --data " + root.path() +
                   " --date 03/15/86; echo EXIT=$?; sleep 30");
  std::string seen;
  ASSERT_TRUE(tmux.wait_for("EXIT=", &seen)) << seen;
  EXPECT_NE(seen.find("cannot place the cursor"), std::string::npos) << seen;
  EXPECT_NE(seen.find("EXIT=1"), std::string::npos) << seen;
}

}  // namespace
}  // namespace desk
