// One print line put together by placing texts and masked values at print
// columns, handed out without its trailing blanks (forms and report lines).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "lib/format/edit_mask.h"

namespace desk::format {

// Columns are 1-based print positions (below 1 counts as 1); placing past
// the end fills with blanks up to the column, placing inside overwrites.
//   std::string text = PrintLine().at(1, "TAX:").at(12, amount_mask, {tax}).take();
class PrintLine {
 public:
  PrintLine& at(int column, std::string_view text);
  // The text cut or filled with `fill` to `width` characters.
  PrintLine& padded_at(int column, std::string_view text, size_t width, char fill = ' ');
  // The values laid out by the mask.
  PrintLine& at(int column, const EditMask& mask, std::initializer_list<MaskArg> values);

  // The line without trailing blanks, as a view valid until the next change.
  std::string_view view() const;
  // The line without trailing blanks, moved out; the line is empty after.
  std::string take();
  void clear() { text_.clear(); }

 private:
  std::string text_;
};

}  // namespace desk::format
