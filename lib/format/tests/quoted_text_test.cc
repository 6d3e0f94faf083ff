// Quoted comma-separated lines both ways.
#include "lib/format/quoted_text.h"

#include <gtest/gtest.h>

namespace desk::format {
namespace {

using V = QuotedValue;

TEST(QuotedText, WritesTextQuotedAndNumbersPlain) {
  // Quoting follows the kind of value, not its look: the text of digits with leading blanks is
  // quoted and keeps its blanks, while the numbers stand bare.
  EXPECT_EQ(write_quoted_line({V::of_text("CAR"), V::of_number(20), V::of_text("  1500"),
                               V::of_text(""), V::of_number(-3)}),
            "\"CAR\",20,\"  1500\",\"\",-3\r\n");
  // A double quote is never stored: a blank takes its place.
  EXPECT_EQ(write_quoted_line({V::of_text("SAY \"HI\"")}), "\"SAY  HI \"\r\n");
}

TEST(QuotedText, ReadsLinesAndRefusesBrokenOnes) {
  struct Case {
    const char* line;
    // Texts come without their quotes, so a quoted and a bare value look alike here; the quoted
    // flag is checked after the table.
    std::vector<std::string> texts;
    bool ok;
    const char* why;
  } cases[] = {
      {"\"CAR\",20,\"  1500\",\"\"", {"CAR", "20", "  1500", ""}, true, "mixed values"},
      {"\"A,B\",7\r", {"A,B", "7"}, true, "a comma inside quotes, CR LF line end"},
      {" 12 , \"X\" ", {"12", "X"}, true, "blanks around values"},
      {"", {""}, true, "an empty line is one empty value"},
      {"\"OPEN", {}, false, "quote never closed"},
      {"\"A\"B,1", {}, false, "text after the closing quote"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<QuotedValue> values;
    std::string error;
    EXPECT_EQ(read_quoted_line(c.line, &values, &error), c.ok);
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      // A refused line has to give a message; what it leaves in values is not checked.
      continue;
    }
    std::vector<std::string> texts;
    for (const QuotedValue& v : values) texts.push_back(v.text);
    EXPECT_EQ(texts, c.texts);
  }
  std::vector<QuotedValue> values;
  std::string error;
  ASSERT_TRUE(read_quoted_line("\"A\",-42", &values, &error));
  EXPECT_TRUE(values[0].quoted);
  EXPECT_FALSE(values[1].quoted);
  EXPECT_EQ(values[1].number(), -42);
}

TEST(QuotedText, ReaderWalksAFileAndNamesTheBadLine) {
  QuotedTextReader reader("\"A\",1\r\n\"B\",2\n\"C\r\n");
  std::vector<QuotedValue> v;
  ASSERT_TRUE(reader.next(&v));
  EXPECT_EQ(v[0].text, "A");
  ASSERT_TRUE(reader.next(&v));
  // The same vector is passed again without clearing. If next appended to it, index 1 would still
  // hold the 1 of the first line.
  EXPECT_EQ(v[1].number(), 2);
  EXPECT_FALSE(reader.next(&v));
  // Lines are counted from 1, and the count stands at the line that failed.
  EXPECT_EQ(reader.line(), 3);
  EXPECT_FALSE(reader.error().empty());
}

}  // namespace
}  // namespace desk::format
