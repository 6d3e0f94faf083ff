// Window layers and the execution of screen-string directives.
#include "services/screen/renderer.h"

#include <algorithm>

namespace desk::screen {
namespace {

// Turns the outer rectangle into the area inside the border. Rows 4 to 21 and columns 5 to 75 give
// top 5, left 6, height 16 and width 69.
Frame frame_of(const WindowDescriptor& d) {
  Frame f;
  f.id = d.number;
  f.top = d.top + 1;
  f.left = d.left + 1;
  f.height = d.bottom - d.top - 1;
  f.width = d.right - d.left - 1;
  f.colour = static_cast<uint8_t>(d.colour);
  return f;
}

}  // namespace

Renderer::Renderer() = default;

Renderer::Layer* Renderer::layer(int number) {
  for (auto& l : windows_)
    if (l->desc.number == number) return l.get();
  return nullptr;
}

const Renderer::Layer* Renderer::layer(int number) const {
  for (auto& l : windows_)
    if (l->desc.number == number) return l.get();
  return nullptr;
}

// Blanks the whole layer before drawing the border, so it serves both a newly opened window and
// the clearing of an old one.
void Renderer::draw_border(Layer& l) {
  const auto& d = l.desc;
  int w = d.right - d.left + 1, h = d.bottom - d.top + 1;
  Attr a;
  a.colour = static_cast<uint8_t>(d.colour);
  a.high = true;
  for (auto& c : l.cells) c = Cell{U' ', Attr{static_cast<uint8_t>(d.colour), false, false, false}};
  auto at = [&](int r, int c) -> Cell& { return l.cells[r * w + c]; };
  for (int c = 1; c < w - 1; ++c) at(0, c) = at(h - 1, c) = Cell{U'\u2500', a};
  for (int r = 1; r < h - 1; ++r) at(r, 0) = at(r, w - 1) = Cell{U'\u2502', a};
  at(0, 0) = Cell{U'\u250C', a};
  at(0, w - 1) = Cell{U'\u2510', a};
  at(h - 1, 0) = Cell{U'\u2514', a};
  at(h - 1, w - 1) = Cell{U'\u2518', a};
  std::u32string title = decode_text(d.title);
  int room = w - 2;
  if (static_cast<int>(title.size()) > room) title.resize(room);
  // Centres the title between the corners, an odd spare cell going to the right. For "< HELP >" in
  // a window 71 wide, room is 69 and start is 1 + 61 / 2 = 31.
  int start = 1 + (room - static_cast<int>(title.size())) / 2;
  for (size_t i = 0; i < title.size(); ++i) at(0, start + static_cast<int>(i)) = Cell{title[i], a};
}

void Renderer::open_window(const WindowDescriptor& w) {
  // Keeps each number in the list at most once, which layer() counts on when it returns the first
  // match. Opening again therefore drops the old contents and draw state and puts the window on
  // top.
  close_window(w.number);
  auto l = std::make_unique<Layer>();
  l->desc = w;
  l->cells.resize((w.right - w.left + 1) * (w.bottom - w.top + 1));
  draw_border(*l);
  windows_.push_back(std::move(l));
}

bool Renderer::clear_window(int number) {
  Layer* l = layer(number);
  if (!l) return false;
  draw_border(*l);
  DrawState fresh;
  // Only the brightness and attention settings outlive a clear; the drawing position goes back to
  // row 1, column 1.
  fresh.high = l->state.high;
  fresh.attention = l->state.attention;
  l->state = fresh;
  return true;
}

bool Renderer::close_window(int number) {
  auto it = std::find_if(windows_.begin(), windows_.end(),
                         [&](const auto& l) { return l->desc.number == number; });
  if (it == windows_.end()) return false;
  // Nothing has to be repainted here, because each window owns its cells and compose rebuilds the
  // screen from the layers that remain.
  windows_.erase(it);
  return true;
}

bool Renderer::is_open(int number) const { return layer(number) != nullptr; }

const WindowDescriptor* Renderer::window(int number) const {
  const Layer* l = layer(number);
  return l ? &l->desc : nullptr;
}

int Renderer::top_window() const { return windows_.empty() ? kWorkWindow : windows_.back()->desc.number; }

Frame Renderer::frame(int id, const std::string& source) const {
  if (id == kWorkWindow) return Frame{};
  if (id == kFullScreen) return Frame{kFullScreen, 1, 1, 25, 80, 0};
  const Layer* l = layer(id);
  if (!l) throw ScreenStringError("window " + std::to_string(id) + " is not open", source);
  return frame_of(l->desc);
}

// An unknown number gets the work window's state rather than an error. run and place_field call
// frame first, which throws for a window that is not open.
DrawState& Renderer::state(int id) {
  if (id == kWorkWindow) return work_state_;
  if (id == kFullScreen) return full_state_;
  Layer* l = layer(id);
  return l ? l->state : work_state_;
}

Cell* Renderer::cell(int id, int row, int col) {
  Frame f;
  if (id == kWorkWindow) {
    f = Frame{};
  } else if (id == kFullScreen) {
    f = Frame{kFullScreen, 1, 1, 25, 80, 0};
  } else {
    Layer* l = layer(id);
    if (!l) return nullptr;
    f = frame_of(l->desc);
    if (row < 1 || row > f.height || col < 1 || col > f.width) return nullptr;
    int w = l->desc.right - l->desc.left + 1;
    // There is no minus 1 here because the layer includes the border at row 0 and column 0, so
    // inside row 1, column 1 is at index w + 1.
    return &l->cells[row * w + col];
  }
  if (row < 1 || row > f.height || col < 1 || col > f.width) return nullptr;
  // The work window and the full screen share the base cells: work row 1 and full-screen row 2 are
  // the same place.
  return &base_.at(f.top + row - 1, f.left + col - 1);
}

void Renderer::put_cell(int id, int row, int col, char32_t ch, const Attr& attr) {
  // A position outside the frame, or a window that is not open, gives no cell, and the character
  // is dropped. This is how text gets clipped at the edge.
  if (Cell* c = cell(id, row, col)) *c = Cell{ch, attr};
}

void Renderer::put(int id, int row, int col, const std::u32string& text, const Attr& attr) {
  for (size_t i = 0; i < text.size(); ++i) put_cell(id, row, col + static_cast<int>(i), text[i], attr);
}

void Renderer::clear_area(int id, int row, int col, int rows, int cols) {
  Frame f = frame(id, "");
  Attr blank;
  blank.colour = f.colour;
  for (int r = row; r < row + rows && r <= f.height; ++r)
    for (int c = col; c < col + cols && c <= f.width; ++c) put_cell(id, r, c, U' ', blank);
}

int Renderer::run(const ScreenString& s, const std::string& source, bool* bell) {
  int cur = kWorkWindow;
  Frame f = frame(cur, source);
  auto attr = [&](const DrawState& st) {
    Attr a;
    a.colour = f.colour;
    a.high = st.high;
    a.attention = st.attention;
    return a;
  };
  for (const Op& op : s.ops) {
    // Fetched anew for each op, because a W directive changes cur and each frame keeps its own
    // position and settings.
    DrawState& st = state(cur);
    switch (op.kind) {
      case Op::kWindow:
        cur = op.a;
        // Refreshing f along with cur matters beyond the bounds: the attr lambda reads the colour
        // from f. A window that is not open throws here, and what earlier ops drew stays.
        f = frame(cur, source);
        break;
      case Op::kMove:
        if (op.a > f.height || op.b > f.width)
          throw ScreenStringError("move outside window " + std::to_string(cur), source);
        if (op.a != 0) st.row = op.a;
        st.col = st.line_col = op.b;
        break;
      case Op::kSkip:
        clear_area(cur, st.row, st.col, 1, op.a);
        // The column may rest at width + 1, just past the edge. Text written there is dropped
        // until a move or a new row brings the position back.
        st.col = std::min(st.col + op.a, f.width + 1);
        break;
      case Op::kNextRow:
        st.row = std::min(st.row + 1, f.height + 1);
        // R returns to the column where the line began, not to column 1: after M0510 and some text
        // it goes to row 6, column 10.
        st.col = st.line_col;
        break;
      case Op::kClearRow:
        clear_area(cur, st.row, st.col, 1, f.width);
        break;
      case Op::kClearBelow:
        clear_area(cur, st.row, st.col, 1, f.width);
        // The height is more than the rows left below, and clear_area stops at the frame's last
        // row. The drawing position does not move.
        clear_area(cur, st.row + 1, 1, f.height, f.width);
        break;
      case Op::kClearWindow:
        clear_area(cur, 1, 1, f.height, f.width);
        st.row = st.col = st.line_col = 1;
        break;
      case Op::kHigh: st.high = true; break;
      case Op::kNormal: st.high = st.attention = false; break;
      case Op::kAttention:
        st.attention = true;
        if (bell) *bell = true;
        break;
      case Op::kText: {
        std::u32string t = decode_text(op.text);
        put(cur, st.row, st.col, t, attr(st));
        st.col = static_cast<int>(std::min<size_t>(st.col + t.size(), f.width + 1));
        break;
      }
    }
  }
  return cur;
}

FieldPlace Renderer::place_field(int id, const FieldSpec& fs, int width, const std::string& source) {
  Frame f = frame(id, source);
  DrawState& st = state(id);
  FieldPlace p;
  p.frame = id;
  p.row = fs.row ? fs.row : st.row;
  p.col = fs.column;
  p.attr.colour = f.colour;
  p.attr.high = st.high;
  p.attr.attention = st.attention;
  auto outside = [&] {
    return ScreenStringError("field " + std::string(1, fs.type) + " outside window " + std::to_string(id),
                             source);
  };
  // The start must be known to lie inside before the room on its row is worked out, so that
  // first_row_room is at least 1.
  if (p.row < 1 || p.row > f.height || p.col < 1 || p.col > f.width) throw outside();
  // The field's cells run on from the start, continuing at column 1 of
  // the next row; all of them must be inside.
  long first_row_room = f.width - p.col + 1;
  // The part beyond the first row is divided by the frame width, rounding up. In a frame 80 wide,
  // a field of 100 cells at column 71 has 10 on its first row and 90 left, which need 2 more, so 3
  // rows.
  long rows_needed = width <= first_row_room ? 1 : 1 + (width - first_row_room + f.width - 1) / f.width;
  if (p.row + rows_needed - 1 > f.height) throw outside();
  int r = p.row, c = p.col;
  for (int i = 0; i < width; ++i) {
    p.cells.emplace_back(r, c);
    if (++c > f.width) {
      c = 1;
      ++r;
    }
  }
  // A field of width 0 has no cells and leaves the draw state as it was. Otherwise text that
  // follows continues after the field, and R returns to the column where the field started.
  if (!p.cells.empty()) {
    st.row = p.cells.back().first;
    st.col = std::min(p.cells.back().second + 1, f.width + 1);
    st.line_col = p.col;
  }
  return p;
}

// The order sets what covers what: the base first, then the row 25 line, then the windows, so a
// window reaching row 25 hides that line. Only cells are written; the cursor members of out are
// left for the caller.
void Renderer::compose(VirtualScreen& out) const {
  for (int r = 1; r <= VirtualScreen::kRows; ++r)
    for (int c = 1; c <= VirtualScreen::kCols; ++c) out.at(r, c) = base_.at(r, c);
  const std::u32string& line = !help_.empty() ? help_ : status_;
  if (!line.empty()) {
    Attr a;
    a.reverse = true;
    for (int c = 1; c <= VirtualScreen::kCols; ++c)
      out.at(25, c) = Cell{c <= static_cast<int>(line.size()) ? line[c - 1] : U' ', a};
  }
  // windows_ is in opening order, so a later window overwrites the earlier ones where they
  // overlap.
  for (const auto& l : windows_) {
    const auto& d = l->desc;
    int w = d.right - d.left + 1;
    for (int r = d.top; r <= d.bottom; ++r)
      for (int c = d.left; c <= d.right; ++c) out.at(r, c) = l->cells[(r - d.top) * w + (c - d.left)];
  }
}

}  // namespace desk::screen
