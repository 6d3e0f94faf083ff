// The screen service operations other than field entry and pick lists:
// dates, digits, files, windows, status display, entry options.
#include "services/screen/screen_service.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "lib/format/text.h"
#include "services/screen/dates.h"
#include "services/screen/language.h"
#include "services/screen/renderer.h"
#include "services/screen/virtual_screen.h"

namespace desk::screen {

ScreenService::ScreenService(Terminal* terminal, FileOps files)
    : terminal_(terminal),
      files_(std::move(files)),
      renderer_(std::make_unique<Renderer>()),
      screen_(std::make_unique<VirtualScreen>()) {}

// Defined here, where Renderer and VirtualScreen are complete types, as the unique_ptr members
// need for deleting them.
ScreenService::~ScreenService() = default;

const VirtualScreen& ScreenService::screen() const { return *screen_; }

void ScreenService::refresh() {
  renderer_->compose(*screen_);
  terminal_->present(*screen_);
}

void ScreenService::beep() { terminal_->beep(); }

// The reason takes the place of the status line on row 25 until read_key gets a key other than F1.
void ScreenService::refuse(const std::string& reason) {
  terminal_->beep();
  renderer_->set_help_line(reason);
  refresh();
}

void ScreenService::set_status_line(const std::string& text) {
  status_line_ = text;
  show_status_line();
}

// Leaves status_line_ alone, so the next show_status_line brings the kept text back.
void ScreenService::show_on_status_row(const std::string& text) {
  renderer_->set_status_line(text);
  refresh();
}

void ScreenService::show_status_line() {
  renderer_->set_status_line(view_handler_ ? status_line_ + "   " + view_label_ : status_line_);
  refresh();
}

void ScreenService::set_view_key(std::function<void()> handler, const std::string& label) {
  view_handler_ = std::move(handler);
  // An empty handler also drops the label. The test must follow the move above, since it looks at
  // the new handler.
  view_label_ = view_handler_ ? label : "";
  show_status_line();
}

KeyCode ScreenService::read_key() {
  for (;;) {
    KeyCode k = terminal_->read_key();
    // This only empties the help text; the row on the terminal changes with the next compose and
    // present.
    if (k != keys::kF1) {
      // Any key takes a help text (or a refusal's reason) down again.
      renderer_->set_help_line("");
    }
    // While viewing_ is set, the view key is returned like any other key, so a viewer that reads
    // keys through here cannot start itself again.
    if (k != keys::kView || !view_handler_ || viewing_) return k;
    // The viewer runs over the screen of the wait it interrupted, which is
    // then shown again exactly (cursor included).
    const VirtualScreen before = *screen_;
    viewing_ = true;
    try {
      // Runs a copy, because the handler may call set_view_key and so replace view_handler_ while
      // it is still running.
      std::function<void()> handler = view_handler_;
      handler();
    } catch (...) {
      // Without this reset, an exception from the handler would leave the view key without effect
      // from then on.
      viewing_ = false;
      throw;
    }
    viewing_ = false;
    *screen_ = before;
    terminal_->present(*screen_);
  }
}

KeyCode ScreenService::show_overlay(const std::vector<OverlayRow>& rows) {
  // The rows go to a screen of their own, so *screen_ stays as it was. The overlay is not taken
  // down here; the caller has to present its screen again.
  VirtualScreen shown;
  for (int r = 1; r <= VirtualScreen::kRows && r <= static_cast<int>(rows.size()); ++r) {
    Attr a;
    a.reverse = rows[r - 1].bar;
    const std::u32string& t = rows[r - 1].text;
    for (int c = 1; c <= VirtualScreen::kCols; ++c)
      shown.at(r, c) = Cell{c <= static_cast<int>(t.size()) ? t[c - 1] : U' ', a};
  }
  shown.cursor_visible = false;
  terminal_->present(shown);
  // Saved instead of simply cleared afterwards, because an overlay shown from within the viewer
  // finds the flag already set and must leave it so.
  const bool was_viewing = viewing_;
  viewing_ = true;
  KeyCode k;
  try {
    k = read_key();
  } catch (...) {
    viewing_ = was_viewing;
    throw;
  }
  viewing_ = was_viewing;
  return k;
}

void ScreenService::show_help(int number) {
  if (number <= 0) number = screen_help_;
  std::string text;
  if (help_) text = help_(number);
  // Adding 1000 and dropping the first digit pads with zeros: 7 becomes 1007 and then "HELP 007".
  if (text.empty()) text = "HELP " + std::to_string(1000 + number).substr(1);
  // The text's lines, wrapped to the window's width, in the help window
  // (window 12, rows 4-21, columns 5-75); any key closes it.
  constexpr size_t kWidth = 67;
  // The window has 16 inside rows, so 15 rows of text leave row 16 for the prompt. Further text is
  // cut off.
  constexpr size_t kRows = 15;
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size() && lines.size() < kRows) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Cuts at exactly 67 bytes, not between words: a line of 150 becomes pieces of 67, 67 and 16.
    while (line.size() > kWidth && lines.size() < kRows) {
      lines.push_back(line.substr(0, kWidth));
      line.erase(0, kWidth);
    }
    if (lines.size() < kRows) lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  const std::string window = "121204052175< HELP >";
  int16_t rc = 0, key = 0;
  window_open(window, rc);
  for (size_t i = 0; i < lines.size(); ++i) {
    // The line is placed inside a screen string, where "[" and "<" would start a directive group
    // or a field list, so it goes through screen_safe first.
    const std::string line = format::screen_safe(lines[i]);
    char row[8];
    std::snprintf(row, sizeof row, "%02d", static_cast<int>(i + 1));
    screen_entry("[W12M" + std::string(row) + "02]" + line + "<>", key);
  }
  screen_entry("[W12M1602H]PRESS ANY KEY<>", key);
  refresh();
  read_key();
  rc = 0;
  window_close(window, rc);
  refresh();
}

int ScreenService::map_special_key(KeyCode k) const {
  if (k == keys::kEsc) return keys_.end_key();
  if (k == keys::kSelect) return keys_.selection_key;
  if (k == keys::kNext) return keys_.next_program_key;
  if (is_function_key(k)) return 256 + function_key_number(k);
  return -1;
}

void ScreenService::date_to_days(const std::string& text, int16_t& days, int16_t& key) {
  auto d = date_text_to_days(text);
  if (!d) {
    key = -1;
    return;
  }
  // Counts above 32767 come out negative: 40000 is stored as -25536, and days_to_date casts it
  // back to 40000. On a bad date, days keeps its old value.
  days = static_cast<int16_t>(static_cast<uint16_t>(*d));
  key = 0;
}

void ScreenService::days_to_date(int16_t days, std::string& text, int16_t& key) {
  auto t = days_to_date_text(static_cast<uint16_t>(days));
  if (!t) {
    key = -1;
    return;
  }
  text = *t;
  key = 0;
}

// The length of text on entry is the width to fill. Shorter numbers get leading zeros and longer
// ones lose their leading digits: 12345 in 3 places gives "345", and -7 in 4 places gives "-007".
void ScreenService::number_to_digits(int16_t value, std::string& text) {
  size_t len = text.size();
  if (len == 0) return;
  // Widened first because -32768 has no positive counterpart in 16 bits.
  long v = value;
  bool negative = v < 0;
  std::string digits = std::to_string(std::labs(v));
  size_t room = negative ? len - 1 : len;
  if (digits.size() < room) digits = std::string(room - digits.size(), '0') + digits;
  digits = digits.substr(digits.size() - room);
  text = negative ? "-" + digits : digits;
}

void ScreenService::file_exists(const std::string& name, int16_t& rc) {
  // A callback that was not supplied counts as a failure and gives 1, as in file_delete.
  rc = (files_.exists && files_.exists(name)) ? 0 : 1;
}

void ScreenService::file_delete(const std::string& name, int16_t& rc) {
  rc = (files_.remove && files_.remove(name)) ? 0 : 1;
}

void ScreenService::window_open(const std::string& descriptor, int16_t& rc) {
  // A malformed descriptor throws before rc is set or any window changes.
  renderer_->open_window(parse_window_descriptor(descriptor));
  rc = 0;
  refresh();
}

void ScreenService::window_clear(const std::string& descriptor, int16_t& rc) {
  rc = renderer_->clear_window(parse_window_descriptor(descriptor).number) ? 0 : 1;
  refresh();
}

void ScreenService::window_close(const std::string& descriptor, int16_t& rc) {
  rc = renderer_->close_window(parse_window_descriptor(descriptor).number) ? 0 : 1;
  refresh();
}

void ScreenService::close_all_windows() {
  renderer_->close_all_windows();
  refresh();
}

void ScreenService::status_show(int16_t status, int16_t& rc, const std::string& where) {
  int w = renderer_->top_window();
  Frame f = renderer_->frame(w, "");
  renderer_->clear_area(w, 1, 1, f.height, f.width);
  Attr a;
  a.colour = f.colour;
  a.high = true;
  int row = 2;
  renderer_->put(w, row, 3, decode_text("ERROR CODE: " + std::to_string(status)), a);
  if (!where.empty()) {
    // Where it happened, folded over the rows the window has room for.
    std::u32string text = decode_text("WHERE: " + where);
    // Text starts at column 3 and stops 2 columns short of the right edge. The minimum of 1
    // matters because a negative width would turn into a huge size_t.
    size_t room = static_cast<size_t>(std::max(1, f.width - 4));
    row = 4;
    // Stops at height - 2 to keep the prompt row free; what does not fit is left out.
    for (size_t pos = 0; pos < text.size() && row <= f.height - 2; pos += room, ++row)
      renderer_->put(w, row, 3, text.substr(pos, room), a);
  }
  // Normally the last row but one. In a low window it moves down to stay below the text, but never
  // past the last row: height 5 has row 4 and the prompt on row 5.
  int prompt_row = std::min(f.height, std::max(row + 1, f.height - 1));
  renderer_->put(w, prompt_row, 3, decode_text("PRESS 'ESC' TO STOP, ANY OTHER KEY TO CONTINUE"), a);
  refresh();
  KeyCode k = read_key();
  if (k == keys::kEsc) {
    rc = 27;
  } else if (k == keys::kEnter) {
    rc = 13;
  } else if (k == keys::kTab) {
    rc = 9;
  } else if (k == keys::kBackspace) {
    rc = 8;
  } else if (is_printable(k)) {
    rc = static_cast<int16_t>(k);
  } else {
    // Keys without a character code, such as the arrows, report 0.
    rc = 0;
  }
  refresh();
}

void ScreenService::keyboard_flush() { terminal_->flush_input(); }

void ScreenService::entry_keep_value() { keep_value_ = true; }

// Undoes both entry_keep_value and entry_start_field, so neither carries over to a later entry.
void ScreenService::reset_entry_options() {
  keep_value_ = false;
  start_field_ = 0;
}

void ScreenService::entry_start_field(int16_t n) { start_field_ = n; }

}  // namespace desk::screen
