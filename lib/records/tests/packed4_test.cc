// The 4-character packed number field of the fixed-asset tax tables.
#include <gtest/gtest.h>

#include "lib/records/errors.h"
#include "lib/records/layout.h"
#include "lib/records/number_fields.h"

namespace desk::records {
namespace {

// The cast keeps the low eight bits of each int, so 0xFF gives the character with all bits set. A
// 0 is appended like any other value, where a plain string literal would end at it.
std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += static_cast<char>(c);
  return s;
}

TEST(Packed4, FormsAndRange) {
  struct Case { double value; std::string form; const char* why; };
  // Worked through for the second row, 1200000 is hex 124F80, stored as 80 4F 12 00.
  const Case cases[] = {
      {0, bytes({0, 0, 0, 0}), "zero"},
      {1200000, bytes({0x80, 0x4F, 0x12, 0x00}), "12,000.00 in cents, low byte first"},
      {-1, bytes({0xFF, 0xFF, 0xFF, 0xFF}), "two's complement"},
      {2147483647, bytes({0xFF, 0xFF, 0xFF, 0x7F}), "largest"},
      {-2147483648.0, bytes({0x00, 0x00, 0x00, 0x80}), "smallest"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pack_number4(c.value), c.form) << c.why;
    EXPECT_EQ(unpack_number4(c.form), c.value) << c.why;
  }
  // One past each end of the signed 32-bit range; a double holds both values exactly, so no
  // rounding brings them back inside.
  EXPECT_THROW(pack_number4(2147483648.0), FieldError);
  EXPECT_THROW(pack_number4(-2147483649.0), FieldError);
  EXPECT_THROW(unpack_number4("abc"), FieldError);
}

TEST(Packed4, LayoutFieldsOfFourAndFiveCharacters) {
  const FieldDef four{"limit", 2, 4, Encoding::kPacked};
  const FieldDef five{"cost", 6, 5, Encoding::kPacked};
  // The record starts one character long, and the setters extend it: field one covers 2 to 5, the
  // next 6 to 10, hence size 10.
  std::string rec = "X";
  set_packed(rec, four, -250000);
  set_packed(rec, five, 1000000);
  EXPECT_EQ(rec.size(), 10u);
  EXPECT_EQ(get_packed(rec, four), -250000);
  EXPECT_EQ(get_packed(rec, five), 1000000);
}

}  // namespace
}  // namespace desk::records
