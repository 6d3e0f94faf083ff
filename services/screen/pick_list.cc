// Pick lists: a window of rows, one highlighted; Enter or a hot-key letter
// chooses, ESC / PGUP / PGDN / the end key leave with 201-204.
#include <algorithm>
#include <cctype>

#include "services/screen/language.h"
#include "services/screen/renderer.h"
#include "services/screen/screen_service.h"
#include "services/screen/virtual_screen.h"

namespace desk::screen {

void ScreenService::pick_list(std::vector<std::string>& list, int16_t& rc) { rc = pick(list, false); }

// Starts on the row last chosen by Enter or a hot key instead of the descriptor's first row. That
// row is remembered across calls and lists alike, so pick clamps it to the rows of this list.
void ScreenService::pick_list_resume(std::vector<std::string>& list, int16_t& rc) { rc = pick(list, true); }

// Takes the same list as the pick, since the window number is read from its descriptor. rc is 1
// when that window was not open.
void ScreenService::pick_list_close(std::vector<std::string>& list, int16_t& rc) {
  if (list.empty()) throw ScreenStringError("pick list without a descriptor", "");
  rc = renderer_->close_window(parse_pick_descriptor(list[0]).window) ? 0 : 1;
  refresh();
}

// Returns the chosen row, counted from 1, or one of the kPick codes. The window stays open on
// return, so the caller ends with pick_list_close.
int16_t ScreenService::pick(std::vector<std::string>& list, bool resume) {
  if (list.empty()) throw ScreenStringError("pick list without a descriptor", "");
  const std::string& source = list[0];
  PickDescriptor p = parse_pick_descriptor(source);
  int n = p.rows ? *p.rows : static_cast<int>(list.size()) - 1;
  // Element 0 is the descriptor and holds no row. A count beyond the real rows must stop here,
  // because the loop below indexes the list up to n.
  if (n > static_cast<int>(list.size()) - 1)
    throw ScreenStringError("descriptor counts " + std::to_string(n) + " rows, the list has " +
                                std::to_string(list.size() - 1),
                            source);
  std::vector<PickRow> rows;
  for (int i = 1; i <= n; ++i) rows.push_back(split_pick_row(list[i]));

  WindowDescriptor w{p.window, p.attribute % 100, p.top, p.left, p.bottom, p.right, p.title};
  renderer_->open_window(w);
  Frame f = renderer_->frame(p.window, source);
  const int k = p.columns;
  // The division rounds down and the columns left over stay blank at the right: an inside width of
  // 20 with 3 columns gives cells of 6 and 2 spare.
  const int cell_width = f.width / k;
  const int lines = f.height;

  int hi = resume ? last_pick_row_ : p.first_row;
  // 0 stands for no highlight in an empty list. It is handled apart because std::clamp needs a
  // lower bound that is not above the upper one.
  hi = n == 0 ? 0 : std::clamp(hi, 1, n);
  int top_line = 0;  // first list line shown (rows are laid out k per line)

  while (true) {
    if (hi > 0) {
      int line = (hi - 1) / k;
      if (line < top_line) top_line = line;
      if (line >= top_line + lines) top_line = line - lines + 1;
    }
    renderer_->clear_area(p.window, 1, 1, f.height, f.width);
    for (int i = 0; i < n; ++i) {
      int line = i / k - top_line;
      if (line < 0 || line >= lines) continue;
      Attr a;
      a.colour = f.colour;
      a.reverse = (i + 1 == hi);
      std::u32string t = decode_text(rows[i].text);
      // Padding after decoding counts characters, not bytes, and makes the reversed highlight fill
      // the whole cell; longer text is cut so that it cannot run into the next column.
      t.resize(cell_width, U' ');
      renderer_->put(p.window, line + 1, (i % k) * cell_width + 1, t, a);
    }
    renderer_->compose(*screen_);
    if (hi > 0) {
      screen_->cursor_row = f.top + (hi - 1) / k - top_line;
      screen_->cursor_col = f.left + ((hi - 1) % k) * cell_width;
    }
    screen_->cursor_visible = false;
    terminal_->present(*screen_);

    KeyCode key = read_key();
    // The leaving keys are tested before the empty-list check, so a list without rows can still be
    // left. They do not touch last_pick_row_.
    if (key == keys::kEsc) return kPickEscape;
    if (key == keys::kPageUp) return kPickPrevious;
    if (key == keys::kPageDown) return kPickNext;
    if (key == pick_end_key_) return kPickEnd;
    if (n == 0) {
      terminal_->beep();
      continue;
    }
    switch (key) {
      // Up and Down move by a whole line, which is k rows, and stay put when no row lies there.
      // The continue goes back to the outer loop, which redraws.
      case keys::kUp: if (hi - k >= 1) hi -= k; continue;
      case keys::kDown: if (hi + k <= n) hi += k; continue;
      case keys::kLeft: if (hi > 1) --hi; continue;
      case keys::kRight: if (hi < n) ++hi; continue;
      case keys::kHome: hi = 1; continue;
      case keys::kEnd: hi = n; continue;
      case keys::kEnter:
        last_pick_row_ = hi;
        return static_cast<int16_t>(hi);
      case keys::kResize: continue;
      default: break;
    }
    if (key == keys::kF1) {
      show_help(rows[hi - 1].help);
      continue;
    }
    if (is_printable(key)) {
      // A hot-key letter chooses its row at once. The letters belong to the
      // rows that show something, in order: a blank row (the skipped empty
      // first entry of the next-program list) has no letter of its own.
      char c = static_cast<char>(std::toupper(key));
      size_t letter = 0;
      for (int i = 0; i < n && letter < p.hot_keys.size(); ++i) {
        if (rows[i].text.find_first_not_of(' ') == std::string::npos) continue;
        // The letter index advances only for rows that show something. With rows "", "SAVE",
        // "QUIT" and keys "SQ", the key Q returns row 3. If a letter occurs twice, its first row
        // is chosen.
        if (std::toupper(static_cast<unsigned char>(p.hot_keys[letter++])) == c) {
          last_pick_row_ = i + 1;
          return static_cast<int16_t>(i + 1);
        }
      }
    }
    terminal_->beep();
  }
}

}  // namespace desk::screen
