// The virtual screen: 25 rows of 80 cells (character + attribute) and the
// cursor, as the terminal backends show it. Rows and columns count from 1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lib/format/code_page_437.h"

namespace desk::screen {

struct Attr {
  uint8_t colour = 0;      // window colour attribute (00-99); 0 = plain
  bool high = false;       // high intensity
  bool attention = false;  // attention (message lines)
  bool reverse = false;    // highlighted pick-list row, field being edited
  bool operator==(const Attr&) const = default;
};

struct Cell {
  char32_t ch = U' ';
  Attr attr;
  bool operator==(const Cell&) const = default;
};

class VirtualScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  VirtualScreen() : cells_(kRows * kCols) {}
  Cell& at(int row, int col) { return cells_[(row - 1) * kCols + (col - 1)]; }
  const Cell& at(int row, int col) const { return cells_[(row - 1) * kCols + (col - 1)]; }
  // The row's 80 characters as UTF-8.
  std::string row_text(int row) const;
  void clear() { cells_.assign(kRows * kCols, Cell{}); }

  int cursor_row = 1;
  int cursor_col = 1;
  bool cursor_visible = false;

 private:
  std::vector<Cell> cells_;
};

// The code-page 437 decoding of program texts (lib/format/code_page_437.h).
using format::append_utf8;
using format::cp437_to_unicode;
using format::decode_text;

}  // namespace desk::screen
