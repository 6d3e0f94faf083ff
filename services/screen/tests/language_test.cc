// Parsing screen strings, window descriptors and pick-list descriptors.
#include "services/screen/language.h"

#include <gtest/gtest.h>

namespace desk::screen {
namespace {

TEST(Language, DirectivesAreReadLeftToRight) {
  // A bracket group holds several directives in a row, and each becomes its own op: W10, M0202, K,
  // H, B, then the text, then R and M0023. That gives the eight ops indexed below, with the row or
  // number in a and the column in b.
  ScreenString s = parse_screen_string("[W10M0202KHB]HELLO[RM0023]<>");
  std::vector<Op::Kind> kinds;
  for (const Op& op : s.ops) kinds.push_back(op.kind);
  EXPECT_EQ(kinds, (std::vector<Op::Kind>{Op::kWindow, Op::kMove, Op::kClearRow, Op::kHigh, Op::kAttention,
                                          Op::kText, Op::kNextRow, Op::kMove}));
  EXPECT_EQ(s.ops[0].a, 10);
  EXPECT_EQ(s.ops[1].a, 2);
  EXPECT_EQ(s.ops[1].b, 2);
  EXPECT_EQ(s.ops[5].text, "HELLO");
  EXPECT_EQ(s.ops[7].a, 0) << "row 00 keeps the row";
  EXPECT_EQ(s.ops[7].b, 23);
  // An empty <> still counts as a field list; it just has no fields.
  EXPECT_TRUE(s.has_field_list);
  EXPECT_TRUE(s.fields.empty());
}

TEST(Language, FieldSpecifications) {
  // A field is a type letter, then row, column and width at two digits each, then an optional
  // three-digit help number. Y055201010 is therefore row 5, column 52, width 1, help 10.
  ScreenString s = parse_screen_string("<Y055201010Y065201010A000613156I031708060>");
  ASSERT_EQ(s.fields.size(), 4u);
  EXPECT_FALSE(s.display_only);
  EXPECT_EQ(s.fields[0].type, 'Y');
  EXPECT_EQ(s.fields[0].row, 5);
  EXPECT_EQ(s.fields[0].column, 52);
  EXPECT_EQ(s.fields[0].width, 1);
  EXPECT_EQ(s.fields[0].help, 10);
  EXPECT_EQ(s.fields[2].row, 0);
  EXPECT_EQ(s.fields[2].width, 13);
  EXPECT_EQ(s.fields[2].help, 156);
  EXPECT_EQ(s.fields[3].width, 8);

  // Closing the list with ! instead of > makes it display only. A lower-case type letter is stored
  // in upper case with variant set, and a field without a help number gets 0.
  ScreenString d = parse_screen_string("<a105718A115718A125718!");
  ASSERT_EQ(d.fields.size(), 3u);
  EXPECT_TRUE(d.display_only);
  EXPECT_EQ(d.fields[0].type, 'A');
  EXPECT_TRUE(d.fields[0].variant);
  EXPECT_FALSE(d.fields[1].variant);
  EXPECT_EQ(d.fields[1].help, 0);

  // Without a < the closing characters are plain text. The move is op 0, so the text is op 1.
  ScreenString t = parse_screen_string("[M0101]PLAIN ] > ! TEXT");
  EXPECT_FALSE(t.has_field_list);
  EXPECT_EQ(t.ops[1].text, "PLAIN ] > ! TEXT");
}

TEST(Language, MalformedStringsRaiseWithTheString) {
  struct Case {
    const char* text;
    const char* why;
  } cases[] = {
      {"[M01]X<>", "M needs four digits"},
      {"[M0012S45M00@@]TITLE<>", "an unfilled @@"},
      {"[W1]<>", "W needs two digits"},
      {"[X]<>", "unknown directive"},
      {"[m0101]<>", "directives are upper case"},
      {"[M0101", "unterminated group"},
      {"[]<>", "empty group"},
      {"[M0100]<>", "column 00"},
      {"<Z010101>", "unknown field type"},
      {"<A0101>", "field needs six digits"},
      {"<A010101", "unterminated field list"},
      {"<A01010115>", "help number needs three digits"},
      {"<A010101>MORE", "text after the field list"},
      {"<A010001>", "field column 00"},
      {"<>[M0101]", "the field list comes last"},
  };
  for (const auto& c : cases) {
    // The exception must carry the whole string, both in text() and in what(), so that a bad
    // screen can be found from the message alone. ADD_FAILURE does not throw, so the loop goes on
    // to the remaining cases.
    try {
      parse_screen_string(c.text);
      ADD_FAILURE() << "no error for " << c.text << " (" << c.why << ")";
    } catch (const ScreenStringError& e) {
      EXPECT_EQ(e.text(), c.text) << c.why;
      EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos);
    }
  }
}

TEST(Language, WindowDescriptors) {
  // The twelve digits are six pairs: number 10, colour 10, top 05, left 05, bottom 22, right 75.
  // The title keeps its angle brackets, except that <> means no title.
  WindowDescriptor w = parse_window_descriptor("101005052275< SYSTEM ERROR >");
  EXPECT_EQ(w.number, 10);
  EXPECT_EQ(w.colour, 10);
  EXPECT_EQ(w.top, 5);
  EXPECT_EQ(w.left, 5);
  EXPECT_EQ(w.bottom, 22);
  EXPECT_EQ(w.right, 75);
  EXPECT_EQ(w.title, "< SYSTEM ERROR >");
  EXPECT_EQ(parse_window_descriptor("101015052275<>").title, "");

  // Refused in turn: too few digits, no title, an unclosed title, a non-digit, window numbers 06
  // and 00, right edge 85, bottom row 26, a bottom equal to or above the top, and top row 00.
  // Numbers 06 and 00 already name the full screen and the work window.
  for (const char* bad : {"1010150522<>", "101015052275", "101015052275<X", "10101505227X<>",
                          "061015052275<>", "001015052275<>", "101015052285<>", "101026052275<>",
                          "101015151575<>", "101015050675<>", "101000052275<>"}) {
    EXPECT_THROW(parse_window_descriptor(bad), ScreenStringError) << bad;
  }
}

TEST(Language, PickDescriptors) {
  // Read as 01 Y 010 21 07 27 10 53 01 02: first row, a fixed Y, attribute, window, the four
  // edges, columns and rows. Hot keys run up to the first <, and with << the title starts at the
  // second one.
  PickDescriptor p = parse_pick_descriptor("01Y01021072710530102PS<< SELECT >");
  EXPECT_EQ(p.first_row, 1);
  EXPECT_EQ(p.attribute, 10);
  EXPECT_EQ(p.window, 21);
  EXPECT_EQ(p.top, 7);
  EXPECT_EQ(p.left, 27);
  EXPECT_EQ(p.bottom, 10);
  EXPECT_EQ(p.right, 53);
  EXPECT_EQ(p.columns, 1);
  EXPECT_EQ(p.rows, 2);
  EXPECT_EQ(p.hot_keys, "PS");
  EXPECT_EQ(p.title, "< SELECT >");

  PickDescriptor q = parse_pick_descriptor("01Y01021031612710214< SELECT TRANSACTION TYPE >");
  EXPECT_EQ(q.hot_keys, "");
  EXPECT_EQ(q.rows, 14);
  EXPECT_EQ(q.title, "< SELECT TRANSACTION TYPE >");

  // The row count is optional: @@ or XX in its place leaves it unset, which differs from a count
  // of 00.
  PickDescriptor r = parse_pick_descriptor("01Y000210101208002@@");
  EXPECT_FALSE(r.rows) << "@@ not yet filled in";
  EXPECT_EQ(r.columns, 2);
  EXPECT_EQ(r.title, "");
  EXPECT_FALSE(parse_pick_descriptor("01Y010211127187002XX< SELECT INVOICE >").rows);

  for (const char* bad : {"01N01021072710530102", "01Y0102107271053010", "0AY01021072710530102",
                          "01Y01021072710530002", "01Y01006072710530102", "01Y01021072710990102",
                          "01Y010210727105340ZZ"}) {
    EXPECT_THROW(parse_pick_descriptor(bad), ScreenStringError) << bad;
  }
}

TEST(Language, PickRowsLoseTheirHelpNumber) {
  // Only the <nnn> at the end is cut off; the blank before it stays in the text. A row without one
  // is kept whole.
  PickRow a = split_pick_row(" SA - SALE (STOCKED) <000>");
  EXPECT_EQ(a.text, " SA - SALE (STOCKED) ");
  EXPECT_EQ(a.help, 0);
  PickRow b = split_pick_row(" A - ALL INVOICES <018>");
  EXPECT_EQ(b.help, 18);
  EXPECT_EQ(split_pick_row("NO HELP").text, "NO HELP");
}

}  // namespace
}  // namespace desk::screen
