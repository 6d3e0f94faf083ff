// Print lines built by columns.
#include "lib/format/print_line.h"

#include "lib/format/text.h"

namespace desk::format {

PrintLine& PrintLine::at(int column, std::string_view text) {
  place_at(text_, column, text);
  return *this;
}

PrintLine& PrintLine::padded_at(int column, std::string_view text, size_t width, char fill) {
  place_padded_at(text_, column, text, width, fill);
  return *this;
}

PrintLine& PrintLine::at(int column, const EditMask& mask, std::initializer_list<MaskArg> values) {
  mask.place_at(text_, column, values);
  return *this;
}

// Shortens just the returned view: text_ keeps its trailing blanks.
std::string_view PrintLine::view() const { return trim_right_view(text_); }

std::string PrintLine::take() {
  erase_trailing_blanks(text_);
  std::string out = std::move(text_);
  // A moved-from string is left in an unspecified state, so this clear is what guarantees an empty
  // line for the next placements.
  text_.clear();
  return out;
}

}  // namespace desk::format
