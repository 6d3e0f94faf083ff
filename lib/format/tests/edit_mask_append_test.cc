// The append forms of edit masks: a parsed mask and append_using, with the
// texts worked out by hand from the layout rules, their behaviour on errors,
// and a randomized comparison with the plain model layout.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>

#include "lib/format/edit_mask.h"
#include "lib/format/tests/edit_mask_model.h"

namespace desk::format {
namespace {

// One mask with its values and the text they give, without the prefix the helper puts in front.
// Arguments view their texts, so a string used here must outlive the table.
struct AppendCase {
  const char* mask;
  std::vector<MaskArg> values;
  const char* expected;
  const char* why;
};

// Every case through the three forms: the parsed mask (a fresh string and
// appended after existing text) and the one-shot append_using.
void expect_all_forms(const std::vector<AppendCase>& cases) {
  for (const AppendCase& c : cases) {
    const EditMask mask(c.mask);
    // The prefix shows that append adds to existing text and does not replace it. A new prefix
    // before the second call keeps the first result from passing for the second.
    std::string out = "AB|";
    mask.append(out, std::span<const MaskArg>(c.values));
    EXPECT_EQ(out, std::string("AB|") + c.expected) << c.mask << ": " << c.why;
    out = "CD|";
    append_using(out, c.mask, std::span<const MaskArg>(c.values));
    EXPECT_EQ(out, std::string("CD|") + c.expected) << c.mask << ": " << c.why;
  }
}

TEST(EditMaskAppend, NumbersCommasSignsAndDecimals) {
  // A comma in the mask is also a position: ###,### has seven, and 1,234 uses five, leaving two
  // blanks. A number that does not fit is printed whole behind a percent sign, so no digits are
  // lost: -1,234,567 needs ten positions. The sign is chosen after rounding, so -0.04 in one
  // decimal counts as zero and takes the plus.
  expect_all_forms({
      {"###,###.##", {1234.5}, "  1,234.50", "7 left positions, 5 used by 1,234"},
      {"###,###.##", {MaskArg::cents(-123456789)}, "%-1,234,567.89", "minus and 9 grouped digits overflow 7"},
      {"#,###.##-", {MaskArg::cents(-5)}, "    0.05-", "trailing minus; leading zero in a free position"},
      {"+#.#", {-0.04}, "+0.0", "rounds to zero: plus sign, not minus"},
      {"##.##", {-0.0}, " 0.00", "negative zero prints as zero"},
      {"**$#,###.##", {MaskArg::cents(123456)}, "**$1,234.56", "asterisk fill with dollar sign"},
      {"$$##.##-", {MaskArg::cents(-99999)}, "$999.99-", "dollar and three digits fill the 4 positions"},
      {"##.##+", {2}, " 2.00+", "trailing plus; a whole number gets the decimals"},
      {"#####", {ScaledNumber{12, -2}}, " 1200", "negative decimals scale up"},
      {"#.####################", {MaskArg::cents(1)}, "0.01000000000000000000", "more decimals than digits"},
      {"####################", {18446744073709551615UL}, "18446744073709552000",
       "beyond int64: the shortest decimal form of the double"},
      {"#", {LLONG_MIN}, "%-9223372036854775808", "the most negative integer"},
      {"#.##", {MaskArg::cents(LLONG_MIN)}, "%-92233720368547758.08", "the most negative amount in cents"},
      {"##", {1e20}, "%100000000000000000000", "a double wider than its field"},
  });
}

TEST(EditMaskAppend, RoundingHalvesAwayFromZero) {
  // Doubles round on their short decimal form, not on the stored binary value: 0.35 is stored
  // slightly below the half and still gives 0.4. This differs from round_cents, which works on the
  // stored value. Rounding comes before the width check: 9.96 becomes 10.0, whose two leading
  // digits no longer fit the single position.
  expect_all_forms({
      {"#.#", {0.25}, "0.3", "the half rounds up"},
      {"#.#", {0.35}, "0.4", "0.35 is below the half in binary, a half in decimal"},
      {"#.#", {-0.45}, "-.5", "the minus takes the position of the leading zero"},
      {"##.#", {ScaledNumber{-125, 2}}, "-1.3", "a half in cents, away from zero"},
      {"##.#", {ScaledNumber{-124, 2}}, "-1.2", "below the half"},
      {"#.#", {9.96}, "%10.0", "the carry adds a digit and overflows"},
      {"#.##", {2.675}, "2.68", "rounded on the decimal form 2.675"},
      {"######", {-0.5}, "    -1", "a half to a whole number"},
      {"######", {-0.49}, "     0", "below the half rounds to an unsigned zero"},
  });
}

TEST(EditMaskAppend, TextsLiteralsAndValueLists) {
  // Held in a named variable because the argument only views it; it must last until the call
  // returns.
  const std::string blanks(8, ' ');
  // Its data pointer is null, so the field has to go by the length of 0 and fill with blanks.
  const std::string_view none;  // a view with no data at all
  // A text field is as wide as its blanks plus both backslashes, so two blanks make four
  // characters. When the values run out, the plain text up to the next field is still printed;
  // when values are left over, the mask starts again from its beginning, trailing blank included.
  expect_all_forms({
      {"\\  \\", {"ABCDEF"}, "ABCD", "a longer text is cut"},
      {"\\  \\", {none}, "    ", "an empty view fills with blanks"},
      {"[\\      \\]", {blanks}, "[        ]", "a blank date stays blank"},
      {"(!)", {'Z'}, "(Z)", "a char is a one-character text"},
      {"!&", {"", std::string_view("WHOLE TEXT")}, " WHOLE TEXT", "an empty first character is a blank"},
      {"_#_#X##", {5}, "##X 5", "escaped characters join the plain text"},
      {"REG. ##.##", {1.5}, "REG.  1.50", "a point before a blank is text"},
      {"\\ X!", {"AB"}, "\\ XA", "an unclosed backslash is text"},
      {"## AND ##", {5}, " 5 AND ", "values run out before a field"},
      {"#.# ", {1.25, 2, -0.04}, "1.3 2.0 0.0 ", "the mask starts again"},
      {"NO FIELDS", {}, "NO FIELDS", "no values, no fields"},
      {"", {}, "", "an empty mask"},
  });
}

// Append either adds the whole text or nothing. A mask without fields can never use up a value, so
// giving it one is an error, while the same mask with no values is plain text. NaN, infinity and a
// scale of 31 decimals are refused too.
TEST(EditMaskAppend, ErrorsLeaveTheOutputAsItWas) {
  struct Case { const char* mask; std::vector<MaskArg> values; };
  const Case cases[] = {
      {"## \\\\", {5, 7}},              // the first field is written before the second fails
      {"##.##", {"TEXT"}},
      {"NO FIELDS", {1}},
      {"", {1}},
      {"## ##", {1, std::nan("")}},
      {"## ##", {1, HUGE_VAL}},
      {"#.##", {ScaledNumber{1, 31}}},
  };
  for (const Case& c : cases) {
    // One string serves both calls, so the second also starts from the text the first had to leave
    // intact.
    std::string out = "KEEP";
    EXPECT_THROW(EditMask(c.mask).append(out, std::span<const MaskArg>(c.values)), std::invalid_argument) << c.mask;
    EXPECT_EQ(out, "KEEP") << c.mask;
    EXPECT_THROW(append_using(out, c.mask, std::span<const MaskArg>(c.values)), std::invalid_argument) << c.mask;
    EXPECT_EQ(out, "KEEP") << c.mask;
  }
}

TEST(EditMaskAppend, ArgumentsViewValuesInPlace) {
  const MaskValue text("C00012");
  const MaskArg viewed(text);
  ASSERT_TRUE(viewed.is_text());
  // Equal data pointers prove that the argument points into the MaskValue's own string, so the
  // value has to outlive the argument.
  EXPECT_EQ(viewed.text().data(), std::get<std::string>(text.value()).data());  // not copied
  // Amounts in cents stay scaled integers and do not pass through a double.
  EXPECT_EQ(MaskArg(MaskValue::cents(-250)).kind(), MaskArg::Kind::kScaled);
  EXPECT_EQ(MaskArg(MaskValue(7)).integer(), 7);
  EXPECT_EQ(MaskArg(MaskValue(2.5)).real(), 2.5);
  const EditMask mask("\\    \\ ##.##");
  // The text field is six wide, four blanks and two backslashes, and C00012 fills it exactly.
  EXPECT_EQ(mask.format({text, MaskValue::cents(-250)}), "C00012 -2.50");
  EXPECT_EQ(mask.mask(), "\\    \\ ##.##");
}

// Columns count from 1, and the field replaces exactly its own 11 characters; whatever lies beyond
// them stays. After the second call, .56- is left over from the first amount. A positive amount
// still writes a blank in the trailing minus position, so an old sign there is cleared.
TEST(EditMaskAppend, PlacedAtAPrintColumn) {
  const EditMask amount("###,###.##-");  // 11 characters
  std::string line = "NET";
  amount.place_at(line, 6, {MaskArg::cents(-123456)});   // past the end: blanks up to column 6
  EXPECT_EQ(line, "NET    1,234.56-");
  amount.place_at(line, 2, {MaskArg::cents(5)});         // inside: overwrites columns 2-12
  EXPECT_EQ(line, "N      0.05 .56-");
  amount.place_at(line, 0, {0});                         // below column 1 counts as 1
  EXPECT_EQ(line, "      0.00  .56-");
  line = "AB";
  amount.place_at(line, 3, {1});                         // right at the end
  EXPECT_EQ(line, "AB      1.00 ");
  // Column 2 lies inside the line and column 20 past its end, so neither overwritten characters
  // nor the padding blanks may remain after the error.
  for (const int column : {2, 20}) {                     // an error leaves the line as it was
    line = "KEEP";
    EXPECT_THROW(amount.place_at(line, column, {"TEXT"}), std::invalid_argument);
    EXPECT_EQ(line, "KEEP");
  }
}

// format_using keeps the masks it parsed last: masks that share a beginning
// or differ in one character, and more masks than it keeps, taken in turn
// three times, each give their own text every time.
TEST(EditMaskAppend, RepeatedMasksKeepTheirOwnLayout) {
  struct Case { const char* mask; const char* expected; };
  const Case cases[] = {
      {"##", " 5"},       {"##.#", " 5.0"},   {"##.##", " 5.00"},  {"###", "  5"},
      {"$$#", " $5"},     {"**#", "**5"},     {"+#", "+5"},        {"#-", "5 "},
      {"#+", "5+"},       {"[##]", "[ 5]"},   {"#,###", "    5"}, {"_##", "#5"},
  };
  // The first pass meets each mask new; later passes meet masks that were kept or have been pushed
  // out, and both must give the same text.
  for (int pass = 0; pass < 3; ++pass) {
    for (const Case& c : cases) {
      EXPECT_EQ(format_using(c.mask, {5}), c.expected) << c.mask << " pass " << pass;
      std::string out;
      append_number(out, c.mask, 5.0);
      EXPECT_EQ(out, c.expected) << c.mask << " pass " << pass;
    }
  }
  std::string mask = "###";
  EXPECT_EQ(format_using(mask, {7}), "  7");
  // Address and length stay the same, so a kept layout has to be found by the mask's characters
  // and not by its pointer.
  mask[2] = '.';  // the same string object with a new text
  EXPECT_EQ(format_using(mask, {7}), " 7.");
}

// Random masks built from mask characters and random value lists: the new
// layout (format_using, the parsed mask, append_using) gives the model's
// text exactly, or raises invalid_argument where the model does.
TEST(EditMaskAppend, RandomMasksAndValuesMatchTheModel) {
  // Pieces join by chance into new fields: a lone backslash may open a text field that a later one
  // closes, and an underscore turns whatever follows it into plain text.
  const char* const kPieces[] = {"#",  "##", "###", ",",  ".",  ".##", "$$", "**", "**$", "+",   "-",
                                 "\\  \\", "\\\\", "!", "&", "_", "_#", " ", "A", "%", "$", "\\"};
  // The fixed seed makes each run of a build draw the same masks and values, so a reported round
  // can be repeated. An added or removed draw changes everything after it.
  std::mt19937_64 random(20261225);
  // Gives 0 to n - 1; n must not be 0.
  auto pick = [&](uint64_t n) { return static_cast<size_t>(random() % n); };
  auto random_double = [&]() -> double {
    switch (pick(6)) {
      case 0: return static_cast<double>(static_cast<int64_t>(random() % 2000001) - 1000000) / 100.0;
      // For example (2 + 0.5) / 10 = 0.25, a half at one decimal.
      case 1: return (static_cast<double>(pick(20000)) + 0.5) / std::pow(10.0, static_cast<double>(pick(5))) *
                     (pick(2) ? -1 : 1);  // halves at several decimals
      // Shifting by 11 leaves 53 bits, which a double holds exactly; the exponent of -120 to 79
      // then spreads the values from tiny to far wider than a field.
      case 2: return std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(pick(200)) - 120);
      case 3: return -0.0;
      case 4: return static_cast<double>(pick(1000)) * 0.001 - 0.5;
      // The nearest double below a half, such as 0.49999999999999994, where rounding on the binary
      // value and on the decimal form could part.
      default: return std::nextafter(static_cast<double>(pick(1000)) + 0.5, 0.0);
    }
  };
  for (int round = 0; round < 20000; ++round) {
    std::string mask;
    for (size_t n = pick(8) + 1; n > 0; --n) mask += kPieces[pick(std::size(kPieces))];
    std::vector<MaskValue> values;
    std::vector<std::string> texts;
    // None to five values, so masks are left partly filled as well as started again.
    const size_t count = pick(6);
    for (size_t n = 0; n < count; ++n) {
      switch (pick(5)) {
        case 0: values.emplace_back(static_cast<long long>(random() % 200000001) - 100000000); break;
        case 1: values.emplace_back(random_double()); break;
        case 2: values.push_back(MaskValue::cents(static_cast<int64_t>(random() % 20000001) - 10000000)); break;
        // Decimals run from -2 to 6, so units are both scaled up and cut back by rounding.
        case 3: values.emplace_back(ScaledNumber{static_cast<int64_t>(random() % 100001) - 50000,
                                                 static_cast<int>(pick(9)) - 2});
                break;
        default: values.emplace_back(std::string(pick(12), static_cast<char>('A' + pick(26)))); break;
      }
    }
    std::string expected;
    bool expect_error = false;
    try {
      // The model alone decides whether a case is an error; the forms under test must then raise
      // the same exception type.
      expected = model::format_using(mask, values);
    } catch (const std::invalid_argument&) {
      expect_error = true;
    }
    // These view the strings held in values, which must not change from here on.
    std::vector<MaskArg> args(values.begin(), values.end());
    // Parsed outside EXPECT_THROW on purpose: a random mask must always parse, and errors may come
    // only when values are laid out.
    const EditMask parsed(mask);
    if (expect_error) {
      EXPECT_THROW(format_using(mask, values), std::invalid_argument) << mask;
      // emplace_back supplies a fresh empty string as the target, which is not looked at
      // afterwards.
      EXPECT_THROW(parsed.append(texts.emplace_back(), std::span<const MaskArg>(args)), std::invalid_argument);
      continue;
    }
    // ASSERT ends the test at the first difference and names the mask and round needed to repeat
    // it.
    ASSERT_EQ(format_using(mask, values), expected) << "mask \"" << mask << "\" round " << round;
    std::string out = "X";
    parsed.append(out, std::span<const MaskArg>(args));
    ASSERT_EQ(out, "X" + expected) << "mask \"" << mask << "\" round " << round;
    out = "Y";
    append_using(out, mask, std::span<const MaskArg>(args));
    ASSERT_EQ(out, "Y" + expected) << "mask \"" << mask << "\" round " << round;
  }
}

}  // namespace
}  // namespace desk::format
