// Edit masks: one table per mask form, each figure worked out by hand from
// the layout rules (positions, sign, rounding, overflow), then the
// multi-field masks of the reports with sample records.
#include "lib/format/edit_mask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace desk::format {
namespace {

struct NumberCase {
  const char* mask;
  double value;
  const char* expected;
};

void expect_numbers(const std::vector<NumberCase>& cases) {
  for (const NumberCase& c : cases) {
    EXPECT_EQ(format_number(c.mask, c.value), c.expected) << "mask \"" << c.mask << "\" value " << c.value;
  }
}

TEST(EditMask, DigitsPointAndInlineMinus) {
  expect_numbers({
      {"##.##", 12.39, "12.39"},
      {"##.##", 2.4, " 2.40"},
      {"##.##", 0, " 0.00"},
      {"##.##", 0.5, " 0.50"},      // leading zero in a free position
      {"##.##", -1.5, "-1.50"},     // the minus takes a digit position
      {"##.##", -12.5, "%-12.50"},  // ... so two digits and a minus overflow
      {"##.##", 111.22, "%111.22"},
      {"##.##", 99.994, "99.99"},
      {"##.##", 99.995, "%100.00"},  // rounding carries out of the field
      {"##.##", -0.004, " 0.00"},    // rounds to zero: no minus
      {"##.##", -0.0, " 0.00"},
      {"#.##", -0.125, "-.13"},      // no room for the leading zero
      {".##", 0.5, ".50"},
      {".##", 0.999, "%1.00"},
      {"######", 1234, "  1234"},    // check numbers: no point
      {"######", 12.5, "    13"},    // half away from zero
      {"######", -12.5, "   -13"},
      {"######", -0.4, "     0"},
      {"######", 1234567, "%1234567"},
      {"####", 12, "  12"},
      {"##", 5, " 5"},
      {"###.#", 7.25, "  7.3"},
      {"##.", 12.4, "12."},          // a point with no decimals
      {"#####.## ", -1234.5, "-1234.50 "},   // register columns: trailing blank is text
      {"#####.## ", -12345.6, "%-12345.60 "},
      {"##.###%", 6.2, " 6.200%"},   // "%" after the field is text
      {"#####.###-", 12.3456, "   12.346 "},
  });
}

TEST(EditMask, RoundsTheDecimalFormOfTheValue) {
  expect_numbers({
      {"#.##", 2.675, "2.68"},    // the double is 2.67499999...; its text is 2.675
      {".##", 2.675, "%2.68"},    // no position left of the point
      {"#.##", 1.005, "1.01"},
      {"#.##", 2.665, "2.67"},
      {"##.##", -2.675, "-2.68"},
      {"#.##", 0.1 + 0.2, "0.30"},
      {"#.##", 0.125, "0.13"},
      {"#.##", 0.0049, "0.00"},
      {"#.##", 0.005, "0.01"},
      {"#", 0.5, "1"},
      {"#", 0.49, "0"},
      {"##", 1e20, "%100000000000000000000"},
      {"#.##", 1e-300, "0.00"},
  });
}

TEST(EditMask, TrailingMinusAndPlusSigns) {
  expect_numbers({
      {"##.##-", -68.95, "68.95-"},
      {"##.##-", 22.449, "22.45 "},
      {"##.##-", -7.01, " 7.01-"},
      {"##.##-", 0, " 0.00 "},
      {"##.##-", -0.001, " 0.00 "},  // zero after rounding: blank, not minus
      {"##.##-", -123.4, "%123.40-"},
      {"########.##-", -12.5, "      12.50-"},
      {"######.##-", 1234.5, "  1234.50 "},
      {"###.##-", -0.5, "  0.50-"},
      {"+##.##", -68.95, "-68.95"},
      {"+##.##", 2.4, " +2.40"},
      {"+##.##", -0.9, " -0.90"},
      {"+##.##", 0, " +0.00"},
      {"+##.##", 765.1, "%+765.10"},
      {"##.##+", -1, " 1.00-"},
      {"##.##+", 1, " 1.00+"},
  });
}

TEST(EditMask, CommasDollarsAndAsterisks) {
  expect_numbers({
      {"####,.##", 1234.5, "1,234.50"},
      {"###,###,###.##-", 1234.5, "      1,234.50 "},
      {"###,###,###.##-", -999999999.99, "999,999,999.99-"},
      {"###,###,###.##-", 1e9, "%1,000,000,000.00 "},
      {"#,###,###.##", 1234567.5, "1,234,567.50"},
      {"#,###,###.##", 0, "        0.00"},
      {"$$###.##", 456.78, " $456.78"},
      {"$$###.##", -1.5, "  -$1.50"},
      {"$$###.##", 1234.5, "$1234.50"},
      {"$$###.##", -1234.5, "%-$1234.50"},
      {"$$#,###,###.##", 0, "         $0.00"},
      {"$$#,###,###.##", -50, "       -$50.00"},
      {"$$#,###,###.##", 99999999.99, "$99,999,999.99"},
      {"$$#,###,###.##-", 1234567.891, " $1,234,567.89 "},
      {"$$#,###,###.##-", -0.005, "         $0.01-"},
      {"$$#,###,###.##-", -0.004, "         $0.00 "},
      {"$$#,###,###.##-", 99999999.995, "%$100,000,000.00 "},
      {" $$#,###,###.##-", -1234.5, "      $1,234.50-"},  // leading blank is text
      {"**#.#", 12.39, "*12.4"},
      {"**#.#", -0.9, "*-0.9"},
      {"**#.#", 765.1, "765.1"},
      {"**#,###.##", 12.5, "*****12.50"},
      {"**#,###.##", 1234.5, "**1,234.50"},
      {"**$##.##", 2.34, "***$2.34"},
      {"**$#,###.##", 12.5, "*****$12.50"},
      {"**$#,###.##", 0, "******$0.00"},
      {"$###", 5, "$  5"},     // a single "$" is text
  });
}

TEST(EditMask, WholeNumbersAreExact) {
  EXPECT_EQ(format_using("#,###,###", {1234567}), "1,234,567");
  EXPECT_EQ(format_using("#", {std::numeric_limits<long long>::min()}), "%-9223372036854775808");
  EXPECT_EQ(format_using("##.##-", {-3}), " 3.00-");
  // Amounts in cents, exactly: 5 cents, -1234567 cents, 1 cent at one decimal.
  EXPECT_EQ(format_using("#.##", {MaskValue::cents(5)}), "0.05");
  EXPECT_EQ(format_using("$$#,###,###.##-", {MaskValue::cents(-1234567)}), "    $12,345.67-");
  EXPECT_EQ(format_using("##.#-", {MaskValue::cents(-4)}), " 0.0 ");   // rounds to zero
  EXPECT_EQ(format_using("##.#", {MaskValue::cents(-5)}), "-0.1");     // half away from zero
  EXPECT_EQ(format_using("#", {ScaledNumber{25, 1}}), "3");
}

TEST(EditMask, TextFields) {
  struct Case { const char* mask; const char* text; const char* expected; };
  const Case cases[] = {
      {"\\    \\", "C00012", "C00012"},       // 6 wide
      {"\\    \\", "AB", "AB    "},           // shorter: blanks after
      {"\\    \\", "ABCDEFGH", "ABCDEF"},     // longer: cut
      {"\\\\", "EA", "EA"},                   // two characters
      {"\\\\", "X", "X "},
      {"\\\\", "", "  "},
      {"!", "YES", "Y"},
      {"!", "", " "},
      {"&", "ANY LENGTH", "ANY LENGTH"},
      {"[&]", "", "[]"},
      {"\\ X!", "AB", "\\ XA"},                // an unclosed backslash is text
  };
  for (const Case& c : cases) {
    EXPECT_EQ(format_using(c.mask, {c.text}), c.expected) << c.mask;
  }
  EXPECT_EQ(format_using("(!)", {'T'}), "(T)");  // a char is a one-character text
}

TEST(EditMask, LiteralTextValueListsAndErrors) {
  EXPECT_EQ(format_using("ACCOUNT ###### TOTAL", {4010}), "ACCOUNT   4010 TOTAL");
  EXPECT_EQ(format_using("REG. ##.##", {1.5}), "REG.  1.50");   // "." before a blank is text
  EXPECT_EQ(format_using("_###", {5}), "# 5");                 // "_" takes the next character as text
  EXPECT_EQ(format_using("## AND ##", {5}), " 5 AND ");        // values run out before a field
  EXPECT_EQ(format_using("#.# ", {1.25, 2, -0.04}), "1.3 2.0 0.0 ");  // the mask starts again
  EXPECT_EQ(format_using("NO FIELDS", {}), "NO FIELDS");
  EXPECT_THROW(format_using("NO FIELDS", {1}), std::invalid_argument);
  EXPECT_THROW(format_using("##.##", {"TEXT"}), std::invalid_argument);
  EXPECT_THROW(format_using("\\  \\", {1.5}), std::invalid_argument);
  EXPECT_THROW(format_number("##.##", std::nan("")), std::invalid_argument);
  EXPECT_THROW(format_number("##.##", HUGE_VAL), std::invalid_argument);
}

TEST(EditMask, ProductInvoiceLine) {
  // quantity ordered, quantity shipped (0 on a return), unit, unit price,
  // amount: 6+3+1, 6+3+1, 2, 7+3+1, 8+3+1 characters.
  const char* mask = "######.##-######.##-\\\\#######.##-########.##-";
  std::string expected = std::string("    10.00 ") + "     0.00 " + "EA" + "     12.50 " + "     125.00-";
  EXPECT_EQ(format_using(mask, {10, 0, "EA", 12.5, -125.0}), expected);
  EXPECT_EQ(expected.size(), std::string(mask).size());
}

TEST(EditMask, AutomaticTransactionRecord) {
  const char* mask =
      "\\    \\   \\\\    \\\\    \\\\    \\\\   #########.##-  \\\\  #########.##- #########.##- "
      "#########.##-  \\\\   \\        \\  \\\\   ####  \\      \\";
  // customer, number, type, product, status, amount, T/E, three taxes,
  // terms, comment, frequency, periods, beginning date.
  std::string expected = std::string("C00012") + "   " + "01" + "    " + "SA" + "    " + "1 " + "    " +
                         "A " + "   " + "      125.50 " + "  " + "T " + "  " + "        6.28 " + " " +
                         "        0.00 " + " " + "        1.25-" + "  " + "2 " + "   " + "MONTHLY SE" + "  " +
                         "M " + "   " + "  12" + "  " + "01/15/87";
  EXPECT_EQ(format_using(mask, {"C00012", "01", "SA", "1", "A", 125.5, "T", 6.28, 0.0, -1.25, "2",
                                "MONTHLY SERVICE", "M", 12, "01/15/87"}),
            expected);
  EXPECT_EQ(expected.size(), std::string(mask).size());  // nothing overflowed: one character per mask position
}

TEST(EditMask, RegisterAndTransactionListLines) {
  // G/L register entry: account, date, description, then the literal " A ".
  EXPECT_EQ(format_using("######   \\      \\  \\                     \\ A ",
                         {4010, "06/30/86", "ENTERED INVOICES"}),
            std::string("  4010") + "   " + "06/30/86" + "  " + "ENTERED INVOICES       " + " A ");
  // Payroll transaction list: "!" is the one-character disbursed mark.
  EXPECT_EQ(format_using("REG. EARNINGS  #######.##-!TIPS          ######.##- FICA           ######.##- "
                         "\\             \\######.##- REG. HOURS     ######.##-",
                         {1500, "Y", 25.5, 114.75, "UNION DUES", 12, 80}),
            std::string("REG. EARNINGS  ") + "   1500.00 " + "Y" + "TIPS          " + "    25.50 " +
                " FICA           " + "   114.75 " + " " + "UNION DUES     " + "    12.00 " +
                " REG. HOURS     " + "    80.00 ");
}

}  // namespace
}  // namespace desk::format
