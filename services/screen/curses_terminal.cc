// The ncursesw terminal: draws the virtual screen with UTF-8 characters and
// colour pairs, reads keys through terminfo, waits while the terminal is
// smaller than 80x25 and redraws after a resize.
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <langinfo.h>
#include <unistd.h>

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <ncurses.h>

#include "services/screen/keys.h"
#include "services/screen/terminal.h"
#include "services/screen/virtual_screen.h"

namespace desk::screen {
namespace {

// Colour attributes 00-99 of windows map onto eight pairs.
constexpr short kPairs = 8;
const short kForeground[kPairs] = {COLOR_WHITE, COLOR_WHITE, COLOR_BLACK, COLOR_BLACK,
                                   COLOR_WHITE, COLOR_BLACK, COLOR_WHITE, COLOR_YELLOW};
const short kBackground[kPairs] = {-1,          COLOR_BLUE,   COLOR_CYAN, COLOR_GREEN,
                                   COLOR_MAGENTA, COLOR_YELLOW, COLOR_RED, COLOR_BLUE};

class CursesTerminal : public Terminal {
 public:
  CursesTerminal() {
    // Wide characters need a UTF-8 character type; numbers keep the C
    // locale so that amounts always print with a decimal point.
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
      throw TerminalError("the screen needs a terminal (use --keys for a headless run)");
    screen_ = newterm(nullptr, stdout, stdin);
    if (!screen_) throw TerminalError("cannot set up the terminal (TERM not known?)");
    set_term(screen_);
    // Every screen is drawn by placing the cursor; a terminal type without
    // cursor addressing (TERM=dumb) would show nothing but the key row.
    const char* cup = tigetstr("cup");
    if (cup == nullptr || cup == reinterpret_cast<char*>(-1)) {
      endwin();
      delscreen(screen_);
      const char* term = std::getenv("TERM");
      throw TerminalError("the terminal cannot place the cursor (TERM=" +
                          std::string(term ? term : "") + "); use a type such as xterm");
    }
    // Raw mode: Ctrl-C, Ctrl-Z and the flow-control keys arrive as keys
    // (and are refused), so no interrupt stops a program in the middle of
    // a file update; ESC is the way out.
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(25);
    if (has_colors()) {
      start_color();
      use_default_colors();
      for (short i = 1; i < kPairs; ++i) init_pair(i, kForeground[i], kBackground[i]);
      colours_ = true;
    }
  }

  ~CursesTerminal() override {
    endwin();
    delscreen(screen_);
  }

  KeyCode read_key() override {
    while (true) {
      if (!big_enough()) {
        show_too_small();
      }
      wint_t ch;
      int r = wget_wch(stdscr, &ch);
      if (r == ERR) continue;
      if (r == KEY_CODE_YES) {
        if (ch == KEY_RESIZE) {
          redraw();
          continue;
        }
        if (!big_enough()) continue;
        KeyCode k = map_function(ch);
        if (k != 0) return k;
        continue;
      }
      if (!big_enough()) continue;
      switch (ch) {
        case '\r': case '\n': return keys::kEnter;
        case 27: {
          // A sequence the terminfo entry does not list arrives byte by
          // byte: what follows at once belongs to it; a lone ESC is ESC.
          const KeyCode k = read_escape_sequence();
          if (k != 0) return k;
          continue;
        }
        case '\t': return keys::kTab;
        case 8: case 127: return keys::kBackspace;
        case 16: return keys::kSelect;  // Ctrl-P: pick list
        case 14: return keys::kNext;    // Ctrl-N: next program
        case 22: return keys::kView;    // Ctrl-V: the print viewer
        case 12: redraw(); continue;    // Ctrl-L: redraw
        default:
          if (ch >= 0x20 && ch < 0x7F) return static_cast<KeyCode>(ch);
          beep();
          continue;
      }
    }
  }

  void present(const VirtualScreen& screen) override {
    last_ = screen;
    have_last_ = true;
    if (big_enough()) draw();
  }

  void beep() override { ::beep(); }
  void flush_input() override { flushinp(); }

 private:
  // The bytes after ESC, each waited for a short while (a sequence arrives
  // in one piece; a person typing ESC then "[" takes far longer).
  KeyCode read_escape_sequence() {
    std::string seq;
    wtimeout(stdscr, 50);
    while (seq.size() < 8) {
      wint_t ch;
      const int r = wget_wch(stdscr, &ch);
      if (r == ERR) break;
      if (r != OK || ch > 0x7E || (seq.empty() && ch != '[' && ch != 'O')) {
        // Not a sequence: ESC, and the key after it stays to be read.
        if (r == KEY_CODE_YES) ungetch(static_cast<int>(ch));
        else unget_wch(static_cast<wchar_t>(ch));
        break;
      }
      seq += static_cast<char>(ch);
      if (escape_sequence_complete(seq)) break;
    }
    wtimeout(stdscr, -1);
    if (seq.empty()) return keys::kEsc;
    const KeyCode k = escape_sequence_key(seq);
    if (k == 0) ::beep();  // an unknown sequence: no key
    return k;
  }

  static bool big_enough() { return COLS >= VirtualScreen::kCols && LINES >= VirtualScreen::kRows; }

  static KeyCode map_function(wint_t ch) {
    if (ch >= static_cast<wint_t>(KEY_F(1)) && ch <= static_cast<wint_t>(KEY_F(10)))
      return function_key(static_cast<int>(ch - KEY_F0));
    switch (ch) {
      case KEY_F(11): return keys::kSelect;
      case KEY_F(12): return keys::kNext;
      case KEY_ENTER: return keys::kEnter;
      case KEY_BACKSPACE: return keys::kBackspace;
      case KEY_DC: return keys::kDelete;
      case KEY_UP: return keys::kUp;
      case KEY_DOWN: return keys::kDown;
      case KEY_LEFT: return keys::kLeft;
      case KEY_RIGHT: return keys::kRight;
      case KEY_HOME: return keys::kHome;
      case KEY_END: return keys::kEnd;
      case KEY_PPAGE: return keys::kPageUp;
      case KEY_NPAGE: return keys::kPageDown;
      case KEY_IC: return keys::kInsert;
      case KEY_BTAB: return keys::kTab;
      default: return 0;
    }
  }

  void show_too_small() {
    erase();
    mvaddstr(0, 0, "THE SCREEN MUST BE AT LEAST 80 COLUMNS BY 25 ROWS.");
    mvaddstr(1, 0, "PLEASE ENLARGE THE WINDOW.");
    refresh();
  }

  void redraw() {
    if (!big_enough()) {
      show_too_small();
      return;
    }
    clearok(curscr, TRUE);
    if (have_last_) draw();
  }

  attr_t attributes(const Attr& a, short* pair) const {
    attr_t at = A_NORMAL;
    if (a.high) at |= A_BOLD;
    if (a.attention) at |= A_BLINK;
    if (a.reverse) at |= A_REVERSE;
    *pair = colours_ ? static_cast<short>(a.colour % kPairs) : 0;
    return at;
  }

  void draw() {
    for (int r = 1; r <= VirtualScreen::kRows; ++r) {
      for (int c = 1; c <= VirtualScreen::kCols; ++c) {
        const Cell& cell = last_.at(r, c);
        wchar_t wc[2] = {static_cast<wchar_t>(cell.ch), 0};
        // Characters that do not take exactly one column would shift the
        // rest of the row.
        if (wcwidth(wc[0]) != 1) wc[0] = L'?';
        short pair;
        attr_t at = attributes(cell.attr, &pair);
        cchar_t cc;
        setcchar(&cc, wc, at, pair, nullptr);
        mvadd_wch(r - 1, c - 1, &cc);
      }
    }
    if (last_.cursor_visible) {
      curs_set(1);
      move(last_.cursor_row - 1, last_.cursor_col - 1);
    } else {
      curs_set(0);
    }
    refresh();
  }

  SCREEN* screen_ = nullptr;
  bool colours_ = false;
  VirtualScreen last_;
  bool have_last_ = false;
};

}  // namespace

std::unique_ptr<Terminal> new_curses_terminal() { return std::make_unique<CursesTerminal>(); }

}  // namespace desk::screen
