// Print lines by columns: placing, padding, masked values, trailing blanks.
#include "lib/format/print_line.h"

#include <gtest/gtest.h>

namespace desk::format {
namespace {

TEST(PrintLine, TextsAndValuesAtColumnsWithoutTrailingBlanks) {
  const EditMask amount("###,###.##-");  // 11 characters, the last a blank or "-"
  PrintLine line;
  line.at(1, "TAX:").at(6, amount, {MaskArg::cents(123456)});
  EXPECT_EQ(line.view(), "TAX:   1,234.56");  // the sign's blank is trimmed
  line.padded_at(20, "ABCDEFG", 4).padded_at(25, "X", 3, '.');
  EXPECT_EQ(line.view(), "TAX:   1,234.56    ABCD X..");
  line.at(2, "--");  // overwrites inside
  EXPECT_EQ(line.take(), "T--:   1,234.56    ABCD X..");
  EXPECT_EQ(line.view(), "");  // taken: empty again
  line.at(10, amount, {MaskArg::cents(-5)}).at(3, "A  ");
  EXPECT_EQ(line.take(), "  A" + std::string(12, ' ') + "0.05-");  // column 10 + 6 blanks of the field
  EXPECT_EQ(PrintLine().at(5, "   ").take(), "");  // only blanks: an empty line
}

}  // namespace
}  // namespace desk::format
