// Field values as CSV texts: dates in the two-digit window, amounts, packed
// numbers with decimals, and refused texts.
#include <gtest/gtest.h>

#include "lib/records/errors.h"
#include "tools/data/field_text.h"
#include "tools/data/record_rows.h"

namespace desk::tools {
namespace {

using records::Encoding;
using records::FieldDef;

// Each pair is checked in both directions. Years 50 to 99 fall in the 1900s and 00 to 49 in the
// 2000s: 50 years of 365 days plus 12 leap days make 18262, the day of 01/01/00.
TEST(FieldText, DatesAcrossTheWindow) {
  struct Case { int day; const char* text; };
  const Case cases[] = {
      {0, "01/01/50"},     {59, "03/01/50"},     {18261, "12/31/99"},
      {18262, "01/01/00"}, {18321, "02/29/00"},  {36524, "12/31/49"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(day_to_date_text(c.day), c.text);
    // Starts at a value no case has, so a parser that returns true without setting the day still
    // fails.
    int day = -1;
    EXPECT_TRUE(date_text_to_day(c.text, &day)) << c.text;
    EXPECT_EQ(day, c.day) << c.text;
  }
  int day;
  for (const char* bad : {"02/29/50", "13/01/50", "00/10/50", "04/31/86", "1/1/50", "01-01-50"})
    EXPECT_FALSE(date_text_to_day(bad, &day)) << bad;
}

TEST(FieldText, EachEncodingBothWays) {
  // Positions count from 1 and the fields lie end to end, so code at 25 is the last byte of the
  // 25-character record built below.
  const FieldDef name{"name", 1, 6, Encoding::kText};
  const FieldDef count{"count", 7, 2, Encoding::kInteger};
  const FieldDef day{"day", 9, 2, Encoding::kDate};
  const FieldDef amount{"amount", 11, 4, Encoding::kMoney};
  const FieldDef rate{"rate", 15, 5, Encoding::kPacked, 3};
  const FieldDef qty{"qty", 20, 5, Encoding::kPacked, 0};
  const FieldDef code{"code", 25, 1, Encoding::kByte};
  records::MoneyForm form;
  struct Case { const FieldDef* f; std::string in; std::string out; };
  // Output differs from input where storing normalises it: an empty count becomes 0, and 6.25 with
  // three decimals becomes 6.250. The largest values just fit: 21474836.47 is 2^31 - 1 hundredths
  // in 4 bytes, 549755813887 is 2^39 - 1 in 5.
  const Case cases[] = {
      {&name, "AB", "AB"},         {&name, " A B", " A B"},  {&name, "", ""},
      {&count, "-32768", "-32768"}, {&count, "", "0"},
      {&day, "07/04/76", "07/04/76"}, {&day, "40000", "40000"},  // beyond 2049: the day number
      {&amount, "-1234.5", "-1234.50"}, {&amount, "0.05", "0.05"}, {&amount, "-0.05", "-0.05"},
      {&amount, "21474836.47", "21474836.47"},
      {&rate, "6.25", "6.250"},   {&rate, "-0.001", "-0.001"},
      {&qty, "549755813887", "549755813887"},
      {&code, "255", "255"},
  };
  for (const Case& c : cases) {
    std::string rec(25, ' ');
    text_to_field(rec, *c.f, c.in, form);
    EXPECT_EQ(field_to_text(rec, *c.f, form), c.out) << c.f->name << " " << c.in;
  }
  // Some texts are one step past a limit accepted above, such as 32768 or 21474836.48; others have
  // a decimal too many, which is refused and not rounded. The third member is empty because the
  // loop below does not read it.
  const Case refused[] = {
      {&name, "TOOLONG", ""}, {&count, "32768", ""},  {&count, "1.5", ""},
      {&day, "02/30/86", ""}, {&day, "65536", ""},    {&amount, "1.005", ""},
      {&amount, "12,00", ""}, {&amount, "21474836.48", ""}, {&rate, "1.0001", ""},
      {&qty, "549755813888", ""}, {&code, "-1", ""}, {&count, "-", ""},
  };
  for (const Case& c : refused) {
    std::string rec(25, ' ');
    try {
      text_to_field(rec, *c.f, c.in, form);
      ADD_FAILURE() << c.f->name << " took " << c.in;
    } catch (const records::FieldError& e) {
      // A search from position 0 backwards can match only at the start, so the message must begin
      // with the field's name.
      EXPECT_EQ(std::string(e.what()).rfind("FIELD " + std::string(c.f->name) + ":", 0), 0u)
          << e.what();
    }
  }
}

}  // namespace
}  // namespace desk::tools

namespace desk::tools {
namespace {

// A dump row formed from the record's characters: each encoding's text,
// trailing blanks dropped, a text with a comma or quote quoted with its
// quotes doubled, the record number first when the layout has one.
TEST(RecordRows, RowOfEveryEncoding) {
  using records::Encoding;
  const records::Layout layout{
      "sample", "SMPL", 40, 0, "", {},
      {
          {"name", 1, 8, Encoding::kText},
          {"count", 9, 2, Encoding::kInteger},
          {"day", 11, 2, Encoding::kDate},
          {"late_day", 13, 2, Encoding::kDate},
          {"amount", 15, 4, Encoding::kMoney},
          {"rate", 19, 4, Encoding::kMoney, 3},
          {"qty", 23, 5, Encoding::kPacked, 2},
          {"small", 28, 4, Encoding::kPacked, 0},
          {"code", 32, 1, Encoding::kByte},
          {"note", 33, 8, Encoding::kText},
      }};
  // Takes ints because a constant such as 0xFF may not narrow to a signed char in braces, and
  // appends one at a time so that zero bytes are kept.
  auto bytes = [](std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s += static_cast<char>(c);
    return s;
  };
  // Numbers are stored low byte first. Money is held with 2^31 added: 0x7FFFFE32 less 2^31 is
  // -462, shown as -4.62. Packed numbers are plain two's complement, so five 0xFF bytes are -1,
  // shown as -0.01 with two decimals.
  std::string rec = std::string("A, \"B\"  ") +      // name: a comma and quotes
                    bytes({0xFE, 0xFF}) +           // count -2
                    bytes({0x3B, 0x00}) +           // day 59: 03/01/50
                    bytes({0x40, 0x9C}) +           // day 40000, past 12/31/49
                    bytes({0x32, 0xFE, 0xFF, 0x7F}) +  // cents 2^31 - 462 - 2^31 = -462
                    bytes({0x71, 0x18, 0x00, 0x80}) +  // 6257 thousandths
                    bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF}) +  // -1 hundredth
                    bytes({0x00, 0x00, 0x00, 0x80}) +  // -2^31
                    bytes({0xFF}) +                 // 255
                    "        ";                     // all blanks
  ASSERT_EQ(rec.size(), 40u);
  const char* want =
      "\"A, \"\"B\"\"\",-2,03/01/50,40000,-4.62,6.257,-0.01,-2147483648,255,\r\n";
  records::MoneyForm form;
  for (bool numbered : {false, true}) {
    RecordRows rows(layout, form, numbered);
    std::string out(rows.max_row(), '\0');
    // The record number 17 is passed both times but may appear only in the numbered row. The
    // returned end pointer gives the length actually written into the larger buffer.
    char* end = rows.write(out.data(), rec, 17);
    out.resize(static_cast<size_t>(end - out.data()));
    EXPECT_EQ(out, (numbered ? std::string("17,") : std::string()) + want);
  }
}

// A date field's text in a row is the day's date for every day of the
// window (01/01/50 .. 12/31/49, leap days of 1952 .. 2048 and 2000
// included), and the plain day number past it.
TEST(RecordRows, DateOfEveryDayOfTheWindow) {
  const records::Layout layout{"dates", "DATE", 2, 0, "", {}, {{"day", 1, 2, Encoding::kDate}}};
  records::MoneyForm form;
  RecordRows rows(layout, form, false);
  std::string out(rows.max_row(), '\0'), rec(2, '\0');
  auto row_of = [&](int day) {
    rec[0] = static_cast<char>(day & 0xFF);
    rec[1] = static_cast<char>(day >> 8);
    // Builds the string from the start of the buffer to the returned end, so characters left by a
    // longer earlier row are not picked up.
    return std::string(out.data(), rows.write(out.data(), rec, 0));
  };
  struct Case { int day; const char* row; };
  const Case cases[] = {
      {0, "01/01/50\r\n"},     {789, "02/29/52\r\n"},   {18261, "12/31/99\r\n"},
      {18321, "02/29/00\r\n"}, {36524, "12/31/49\r\n"}, {36525, "36525\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(row_of(c.day), c.row) << c.day;
  // Compares the row writer with day_to_date_text, whose results the first test pins to fixed
  // dates. ASSERT stops at the first wrong day instead of reporting thousands.
  for (int day = 0; day <= 36524; ++day) ASSERT_EQ(row_of(day), day_to_date_text(day) + "\r\n") << day;
}

}  // namespace
}  // namespace desk::tools
