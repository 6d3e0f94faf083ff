// Windows and drawing: the base layer (work window and full screen), the
// open numbered windows stacked over it, and the execution of parsed
// screen strings with window-relative coordinates.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "services/screen/language.h"
#include "services/screen/virtual_screen.h"

namespace desk::screen {

// Frame numbers besides open windows.
inline constexpr int kWorkWindow = 0;   // screen rows 2-24, no W directive
inline constexpr int kFullScreen = 6;   // W06, rows 1-25

// Where drawing continues in a frame; kept between screen strings so that
// row 00 and directive-less text continue where the last string stopped.
struct DrawState {
  int row = 1;
  int col = 1;
  int line_col = 1;  // where the current line of text began (for R)
  bool high = false;
  bool attention = false;
};

// A place to draw: an inside area of height x width cells at screen
// row top, column left.
struct Frame {
  int id = kWorkWindow;
  int top = 2, left = 1, height = 23, width = 80;
  uint8_t colour = 0;
};

// Screen positions of a field's cells (a field wider than the rest of its
// row continues at column 1 of the following rows).
struct FieldPlace {
  int frame = kWorkWindow;
  std::vector<std::pair<int, int>> cells;  // frame-relative row, column
  Attr attr;
  int row = 1, col = 1;  // frame-relative start
};

class Renderer {
 public:
  Renderer();

  // Window layers. open replaces an open window of the same number.
  void open_window(const WindowDescriptor& w);
  bool clear_window(int number);
  bool close_window(int number);
  // Closes every open window (what they covered shows again).
  void close_all_windows() { windows_.clear(); }
  bool is_open(int number) const;
  // The geometry of an open window, or nullptr.
  const WindowDescriptor* window(int number) const;
  // The most recently opened window still open; kWorkWindow when none.
  int top_window() const;

  // Executes a parsed screen string (its directives and text) starting in
  // the work window; returns the frame it ended in. Sets *bell when a B
  // directive ran. Throws ScreenStringError (with source) for a window that
  // is not open or a move outside the frame.
  int run(const ScreenString& s, const std::string& source, bool* bell);

  // Places a field of width cells in frame using the frame's draw state
  // (row 0 = current row); throws when any cell is outside the frame.
  // Moves the draw state to the end of the field.
  FieldPlace place_field(int frame, const FieldSpec& f, int width, const std::string& source);

  // Frame of an open window, the work window or the full screen; throws
  // when not open.
  Frame frame(int id, const std::string& source) const;
  DrawState& state(int id);

  // Writes characters at frame-relative row/col, clipped to the frame.
  void put(int frame, int row, int col, const std::u32string& text, const Attr& attr);
  void put_cell(int frame, int row, int col, char32_t ch, const Attr& attr);
  // Clears a frame-relative rectangle to blanks in the frame's colour.
  void clear_area(int frame, int row, int col, int rows, int cols);

  // Row 25 overlay: the key-help status line (kept) and a temporary help
  // text shown in its place while not empty.
  void set_status_line(const std::string& text) { status_ = decode_text(text); }
  void set_help_line(const std::string& text) { help_ = decode_text(text); }

  // Builds the visible screen: base, status line, windows in order.
  void compose(VirtualScreen& out) const;

 private:
  struct Layer {
    WindowDescriptor desc;
    std::vector<Cell> cells;  // whole rectangle including the border
    DrawState state;
  };
  Cell* cell(int frame, int row, int col);
  Layer* layer(int number);
  const Layer* layer(int number) const;
  void draw_border(Layer& l);

  VirtualScreen base_;
  DrawState work_state_, full_state_;
  std::vector<std::unique_ptr<Layer>> windows_;  // in opening order
  std::u32string status_, help_;
};

}  // namespace desk::screen
