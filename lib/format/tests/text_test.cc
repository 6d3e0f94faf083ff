// Upper case, centring columns and the padding and placing helpers.
#include "lib/format/text.h"

#include "lib/format/date_text.h"

#include <gtest/gtest.h>

namespace desk::format {
namespace {

TEST(Text, UpperCaseTouchesOnlyAToZ) {
  EXPECT_EQ(to_upper("abc xyz 09 {}~ AbZ"), "ABC XYZ 09 {}~ ABZ");
  EXPECT_EQ(to_upper("\xe4\xb5`@["), "\xe4\xb5`@[");  // bytes above 127 and neighbours of a-z
}

TEST(Text, CentringOn80Columns) {
  struct Case { int n; int column; };
  const Case cases[] = {{0, 40}, {1, 40}, {2, 39}, {11, 35}, {12, 34}, {78, 1}, {79, 1}, {80, 1}, {90, 1}};
  for (const Case& c : cases) EXPECT_EQ(centre_column_80(c.n), c.column) << c.n;
  EXPECT_EQ(centred("ABC", 80, CentreRule::kHalfLength), std::string(38, ' ') + "ABC");
}

TEST(Text, CentringRulesOnOtherWidths) {
  struct Case { int n, width; int half, whole, rounded; };
  const Case cases[] = {
      {20, 132, 56, 56, 56},  // even lengths agree
      {21, 132, 56, 55, 56},  // (132 - 21) / 2 = 55.5
      {25, 80, 28, 27, 28},   {0, 132, 66, 66, 66},  {132, 132, 1, 1, 1}, {140, 132, 1, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(centre_column(c.n, c.width, CentreRule::kHalfLength), c.half) << c.n;
    EXPECT_EQ(centre_column(c.n, c.width, CentreRule::kWholePart), c.whole) << c.n;
    EXPECT_EQ(centre_column(c.n, c.width, CentreRule::kRounded), c.rounded) << c.n;
  }
}

TEST(Text, PaddingCuttingAndPlacing) {
  EXPECT_EQ(pad_right("AB", 4), "AB  ");
  EXPECT_EQ(pad_right("ABCDE", 3), "ABC");
  EXPECT_EQ(pad_right("7", 3, '0'), "700");
  EXPECT_EQ(pad_left("7", 3, '0'), "007");
  EXPECT_EQ(pad_left("12345", 3), "345");
  EXPECT_EQ(left("ABC", 5), "ABC");
  EXPECT_EQ(mid("ABCDEF", 2, 3), "BCD");
  EXPECT_EQ(mid("ABC", 4, 1), "");
  EXPECT_EQ(mid("ABC", 0, 1), "");
  EXPECT_EQ(trim_right("AB  "), "AB");
  EXPECT_EQ(trim_right("   "), "");
  EXPECT_EQ(trim_left("  AB "), "AB ");
  EXPECT_EQ(up_to_blank("C:\\DATA\\ X"), "C:\\DATA\\");

  std::string line;
  place_at(line, 5, "AB");
  EXPECT_EQ(line, "    AB");
  place_at(line, 1, "X");     // overwrite inside
  place_at(line, 6, "CDE");   // overlap and extend
  EXPECT_EQ(line, "X   ACDE");
  place_at(line, 0, "Y");     // below column 1 counts as 1
  EXPECT_EQ(line, "Y   ACDE");
}

TEST(Text, ScreenSafeTextOpensNoDirectiveOrFieldList) {
  EXPECT_EQ(screen_safe("SMITH [JR] <X>"), "SMITH (JR] (X>");
  EXPECT_EQ(screen_safe("PLAIN, NAME."), "PLAIN, NAME.");
}

TEST(Text, DateTexts) {
  EXPECT_EQ(date_text(3, 5, 1986), "03/05/86");
  EXPECT_EQ(date_text(12, 31, 99), "12/31/99");
  EXPECT_EQ(date_text(1, 1, 2000), "01/01/00");
  EXPECT_EQ(date_text(4, 25, 2049), "04/25/49");
  EXPECT_EQ(two_digits(7), "07");
  EXPECT_EQ(two_digits(-3), "03");
}

TEST(Text, ViewsAndAppendFormsMatchTheCopyingHelpers) {
  struct Case { const char* text; size_t pos, n; const char* mid; const char* trimmed_right; const char* trimmed_left; };
  const Case cases[] = {
      {"  AB C  ", 3, 4, "AB C", "  AB C", "AB C  "},  // blanks on both sides
      {"ABC", 4, 1, "", "ABC", "ABC"},                 // just past the end
      {"ABC", 0, 2, "", "ABC", "ABC"},                 // position 0 is before the text
      {"ABC", 2, std::string_view::npos, "BC", "ABC", "ABC"},
      {"    ", 1, 2, "  ", "", ""},                    // nothing but blanks
      {"", 1, 1, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(mid_view(c.text, c.pos, c.n), c.mid);
    EXPECT_EQ(trim_right_view(c.text), c.trimmed_right);
    EXPECT_EQ(trim_left_view(c.text), c.trimmed_left);
    std::string erased = c.text;
    erase_trailing_blanks(erased);
    EXPECT_EQ(erased, c.trimmed_right);
  }
  // Long blank runs, with the last character that stays at and around
  // every position of an eight-character step.
  for (size_t kept = 0; kept <= 18; ++kept) {
    for (size_t blanks : {0, 1, 7, 8, 9, 16, 23}) {
      std::string text(kept, 'X');
      if (kept >= 3) text[(kept - 1) / 2] = ' ';  // a blank inside stays
      const std::string expected = text;
      text.append(blanks, ' ');
      EXPECT_EQ(trim_right_view(text), expected) << kept << " + " << blanks;
      EXPECT_EQ(trim_right(text), expected) << kept << " + " << blanks;
    }
  }
  EXPECT_EQ(left_view("ABC", 2), "AB");
  EXPECT_EQ(left_view("ABC", 9), "ABC");

  std::string out = "|";
  append_pad_right(out, "AB", 4);
  append_pad_right(out, "ABCDE", 3);
  append_pad_left(out, "7", 3, '0');
  append_pad_left(out, "12345", 3);
  append_pad_right(out, "", 2, '.');
  EXPECT_EQ(out, "|AB  ABC007345..");
}

TEST(Text, PlacingPaddedTextAndTextFromTheLineItself) {
  std::string line = "X";
  place_padded_at(line, 4, "ABCDEF", 3);   // cut to 3 at column 4, blanks up to it
  EXPECT_EQ(line, "X  ABC");
  place_padded_at(line, 2, "Q", 3, '-');   // filled, overwriting inside
  EXPECT_EQ(line, "XQ--BC");
  place_padded_at(line, 9, "", 0);         // nothing placed, the line reaches column 8
  EXPECT_EQ(line, "XQ--BC  ");
  place_padded_at(line, 0, "Z", 1);        // below column 1 counts as 1
  EXPECT_EQ(line, "ZQ--BC  ");

  // A piece of the line placed further on, past the room it has: the line
  // grows while the piece is read.
  line = "ABCDEFGH";
  line.shrink_to_fit();
  place_at(line, 7, std::string_view(line).substr(0, 5));
  EXPECT_EQ(line, "ABCDEFABCDE");
  line = "ABCDEFGH";
  line.shrink_to_fit();
  place_padded_at(line, 8, std::string_view(line).substr(1, 3), 5, '*');
  EXPECT_EQ(line, "ABCDEFGBCD**");
  place_at(line, 2, std::string_view(line).substr(0, 3));  // overlapping, inside the line
  EXPECT_EQ(line, "AABCEFGBCD**");
  place_at(line, 15, "");                 // an empty text only lengthens the line
  EXPECT_EQ(line, "AABCEFGBCD**  ");
}

}  // namespace
}  // namespace desk::format
