// Virtual screen text.
#include "services/screen/virtual_screen.h"

namespace desk::screen {

std::string VirtualScreen::row_text(int row) const {
  std::string out;
  for (int c = 1; c <= kCols; ++c) append_utf8(out, at(row, c).ch);
  return out;
}

}  // namespace desk::screen
