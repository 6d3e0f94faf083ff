// Field entry: defaults, editing keys, the type rules and their refusals,
// moving between fields, the special keys.
#include <gtest/gtest.h>

#include "services/screen/tests/rig.h"

namespace desk::screen::testing {
namespace {

TEST(Entry, EmptyFieldListOnlyDisplays) {
  Rig r;
  r.keys("X");
  int16_t key = 9;
  r.svc.screen_entry("[M0301]TEXT<>", key);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(r.row(4), "TEXT");
  // Count 0 with a field list to enter: the text is shown, no field taken.
  r.svc.screen_entry("[M0401]NAME:<A000610>", key);
  EXPECT_EQ(r.row(5), "NAME:");
  EXPECT_EQ(r.term.keys_left(), 1u) << "no key was read";
}

TEST(Entry, DisplayOnlyFieldsShowValuesAndReadNoKey) {
  Rig r;
  r.keys("X");
  int16_t key = 9, n = -12, yes = -1, days = 18261;
  double amt = 1234.5;
  std::string name = "ACME";
  r.svc.screen_entry("[H]<N010106Q020110Y030101D040108A050106!", key, n, amt, yes, days, name);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(r.at(2, 1, 6), "   -12");
  EXPECT_EQ(r.at(3, 1, 10), "   1234.50");
  EXPECT_EQ(r.at(4, 1, 1), "Y");
  EXPECT_EQ(r.at(5, 1, 8), "12/31/99");
  EXPECT_EQ(r.at(6, 1, 6), "ACME  ");
  EXPECT_TRUE(r.svc.screen().at(2, 6).attr.high);
  EXPECT_EQ(r.term.keys_left(), 1u);
}

TEST(Entry, TextVariablesAreCodePage437) {
  Rig r;
  int16_t key;
  std::string name = "CAF\x82\tX";
  r.svc.screen_entry("<A010106!", key, name);
  EXPECT_EQ(r.at(2, 1, 6), "CAF\u00E9 X") << "0x82 is e-acute, the tab a blank";
}

TEST(Entry, EnterKeepsTheValueTypingReplacesIt) {
  Rig r;
  int16_t key;
  std::string v = "ABC";
  r.keys("{ENTER}");
  r.svc.screen_entry("[M0101]<A010106>", key, v);
  EXPECT_EQ(v, "ABC") << "kept as it is, length too";
  r.keys("XY{ENTER}");
  r.svc.screen_entry("[M0101]<A010106>", key, v);
  EXPECT_EQ(v, "XY    ") << "the typed text, padded to the width";
  EXPECT_EQ(key, 0);
}

TEST(Entry, EditingKeys) {
  struct Case {
    const char* keys;
    bool keep;
    const char* result;
  } cases[] = {
      {"Z{ENTER}", false, "Z     "},
      {"Z{ENTER}", true, "ZBCD  "},            // overwrite at the start
      {"{INS}Z{ENTER}", true, "ZABCD "},       // insert
      {"{END}{BS}{ENTER}", true, "ABC   "},
      {"{DEL}{ENTER}", false, "BCD   "},       // an editing key keeps the value
      {"{RIGHT}{RIGHT}X{HOME}Y{ENTER}", true, "YBXD  "},
      {"{LEFT}{BS}Q{ENTER}", true, "QBCD  "},  // nothing to delete at the start
      {"{END}XYZ{ENTER}", true, "ABCDXY"},      // the seventh character is refused
  };
  for (const auto& c : cases) {
    Rig r;
    int16_t key;
    std::string v = "ABCD  ";
    if (c.keep) r.svc.entry_keep_value();
    r.keys(c.keys);
    r.svc.screen_entry("[M0101]<A010106>", key, v);
    EXPECT_EQ(v, c.result) << c.keys << (c.keep ? " (keep value)" : "");
  }
}

TEST(Entry, KeepValueLastsOneEntry) {
  Rig r;
  int16_t key;
  std::string v = "ABCD";
  r.svc.entry_keep_value();
  r.keys("Z{ENTER}Z{ENTER}");
  r.svc.screen_entry("<A010104>", key, v);
  EXPECT_EQ(v, "ZBCD");
  r.svc.screen_entry("<A010104>", key, v);
  EXPECT_EQ(v, "Z   ");
  // Reset (at a program's start): the pending option is forgotten.
  v = "ABCD";
  r.svc.entry_keep_value();
  r.svc.reset_entry_options();
  r.keys("Z{ENTER}");
  r.svc.screen_entry("<A010104>", key, v);
  EXPECT_EQ(v, "Z   ");
}

// Each case: type, keys, start value, expected value and beeps. A refused
// entry beeps and the field is asked again with its old value.
TEST(Entry, TypeRulesAndRefusals) {
  struct Case {
    const char* spec;
    const char* keys;
    int16_t start;
    int16_t result;
    int beeps;
    const char* why;
  } ints[] = {
      {"<N010106>", "123{ENTER}", 5, 123, 0, ""},
      {"<N010106>", "-32768{ENTER}", 5, -32768, 0, "lowest 16-bit value"},
      {"<N010106>", "32768{ENTER}-5{ENTER}", 5, -5, 1, "out of range, asked again"},
      {"<N010106>", "+7{ENTER}", 5, 7, 0, "a plus sign"},
      {"<N010106>", "1A2{ENTER}", 5, 12, 1, "letters are refused as typed"},
      {"<N010106>", "1-2{ENTER}{ENTER}", 5, 5, 1, "a sign inside; then Enter keeps 5"},
      {"<N010106>", "{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{ENTER}", 5, 0, 0, "blank is 0"},
      {"<D010108>", "02/29/01{ENTER}02/29/00{ENTER}", 0, 18321, 1, "2001 is not a leap year"},
      {"<D010108>", "13/01/50{ENTER}{ENTER}", 0, 0, 1, "month 13; Enter keeps 01/01/50"},
      {"<D010108>", "1231A49{ENTER}", 0, static_cast<int16_t>(36524), 1, "letters refused; 123149"},
      {"<D010108>", "{ENTER}", static_cast<int16_t>(40000), static_cast<int16_t>(40000), 1,
       "a day past the window shows blank and cannot be kept"},
      {"<Y010101>", "X{ENTER}", 0, 0, 1, "only Y or N"},
      {"<Y010101>", "y{ENTER}", 0, -1, 0, "lower case is taken"},
      {"<Y010101>", "N{ENTER}", -1, 0, 0, ""},
  };
  for (const auto& c : ints) {
    Rig r;
    int16_t key, v = c.start;
    r.keys(c.keys);
    try {
      r.svc.screen_entry(std::string("[M0101]") + c.spec, key, v);
    } catch (const KeyScriptExhausted&) {
      // The D case past the window is asked again until keys run out.
    }
    EXPECT_EQ(v, c.result) << c.spec << " " << c.keys << ": " << c.why;
    EXPECT_EQ(r.term.beeps(), c.beeps) << c.spec << " " << c.keys << ": " << c.why;
  }

  struct AmountCase {
    const char* spec;
    const char* keys;
    double result;
    int beeps;
  } amounts[] = {
      {"<Q010112>", "12.3{ENTER}", 12.30, 0},
      {"<Q010112>", "12.345{ENTER}1.25{ENTER}", 1.25, 1},  // three decimals refused
      {"<Q010112>", "-.5{ENTER}", -0.5, 0},
      {"<Q010112>", "1.2.3{ENTER}{ENTER}", 9.99, 1},      // refused, then kept
      {"<Q010112>", "1,5{ENTER}", 15, 1},                 // the comma is refused
      {"<R010112>", "1.2345{ENTER}1.234{ENTER}", 1.234, 1},
  };
  for (const auto& c : amounts) {
    Rig r;
    int16_t key;
    double v = 9.99;
    r.keys(c.keys);
    r.svc.screen_entry(std::string("[M0101]") + c.spec, key, v);
    EXPECT_DOUBLE_EQ(v, c.result) << c.spec << " " << c.keys;
    EXPECT_EQ(r.term.beeps(), c.beeps) << c.spec << " " << c.keys;
  }

  struct TextCase {
    const char* spec;
    const char* keys;
    const char* result;
    int beeps;
  } texts[] = {
      {"<C010106>", "ab-1 c{ENTER}", "AB1C  ", 2},  // code characters, upper case
      {"<A010106>", "a-b c{ENTER}", "a-b c ", 0},   // anything printable
      {"<I010101>", "x", "x", 0},                   // one key ends the field
      {"<I010101>", "{ENTER}", " ", 0},
  };
  for (const auto& c : texts) {
    Rig r;
    int16_t key = 7;
    std::string v = " ";
    r.keys(c.keys);
    r.svc.screen_entry(std::string("[M0101]") + c.spec, key, v);
    EXPECT_EQ(v, c.result) << c.spec << " " << c.keys;
    EXPECT_EQ(key, 0);
    EXPECT_EQ(r.term.beeps(), c.beeps) << c.spec << " " << c.keys;
  }
}

TEST(Entry, AmountsShowTheirDecimals) {
  Rig r;
  int16_t key;
  double q = 12.5, rr = -3.25, big = 1e9;
  r.svc.screen_entry("<Q010108R020108Q030106!", key, q, rr, big);
  EXPECT_EQ(r.at(2, 1, 8), "   12.50");
  EXPECT_EQ(r.at(3, 1, 8), "  -3.250");
  EXPECT_EQ(r.at(4, 1, 6), "******") << "does not fit";
}

TEST(Entry, WholeNumbersWiderThanSixteenBits) {
  Rig r;
  int16_t key;
  double account = 510000, other = 0;
  r.svc.screen_entry("<N010106N020106!", key, account, other);
  EXPECT_EQ(r.at(2, 1, 6), "510000");
  EXPECT_EQ(r.at(3, 1, 6), "     0");
  r.keys("123456{ENTER}5.5{ENTER}");
  r.svc.screen_entry("<N010106N020106>", key, account, other);
  EXPECT_EQ(account, 123456);
  EXPECT_EQ(other, 55) << "a decimal point is not taken in an N field";
}

TEST(Entry, PasswordPromptIsNotEchoed) {
  Rig r;
  int16_t key;
  std::string pw(8, ' ');
  r.keys("secret{SNAP}{ENTER}");
  r.svc.screen_entry("[M0301KL]ENTER PASSWORD:[H]<I031708060>", key, pw);
  EXPECT_EQ(pw, "secret  ");
  EXPECT_EQ(r.row(4), "ENTER PASSWORD:");
  EXPECT_EQ(r.term.last_screen().find("secret"), std::string::npos);
}

TEST(Entry, UpAndDownMoveBetweenFields) {
  Rig r;
  int16_t key, a = 0, b = 0;
  // Field 1: 7, down; field 2: 8, up; field 1: 9, Enter; field 2: Enter keeps 8.
  r.keys("7{DOWN}8{UP}9{ENTER}{ENTER}");
  r.svc.screen_entry("<N010105N020105>", key, a, b);
  EXPECT_EQ(a, 9);
  EXPECT_EQ(b, 8);
  EXPECT_EQ(key, 0);
  // Up in the first field stays there; an invalid value cannot be left.
  r.keys("{UP}99999{DOWN}1{DOWN}2{ENTER}");
  r.svc.screen_entry("<N010105N020105>", key, a, b);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(r.term.beeps(), 1);
}

TEST(Entry, StartField) {
  Rig r;
  int16_t key, a = 1, b = 2;
  r.svc.entry_start_field(2);
  r.keys("5{ENTER}");
  r.svc.screen_entry("<N010105N020105>", key, a, b);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 5);
  r.keys("6{ENTER}{ENTER}");
  r.svc.screen_entry("<N010105N020105>", key, a, b);
  EXPECT_EQ(a, 6) << "the start field lasts one entry";
}

TEST(Entry, SpecialKeysReturnAtOnce) {
  struct Case {
    const char* keys;
    int16_t key;
  } cases[] = {
      {"AB{ESC}", 11},   // end key = selection key + 8
      {"AB{SEL}", 3},    // selection key
      {"AB{NEXT}", 12},  // next-program key
      {"AB{F3}", 259},
      {"AB{F10}", 266},
      // F1 is never a key that ends entry: it shows help (below).
  };
  for (const auto& c : cases) {
    Rig r;
    int16_t key, n = 0;
    std::string t = "ZZZZ";
    r.keys(c.keys);
    r.svc.screen_entry("<A010104N020104>", key, t, n);
    EXPECT_EQ(key, c.key) << c.keys;
    EXPECT_EQ(t, "AB  ") << "typed text kept for the caller";
    EXPECT_EQ(r.term.keys_left(), 0u);
  }
  // The key values are configuration.
  Rig r;
  r.svc.set_key_values(KeyValues{20, 30});
  int16_t key;
  std::string t;
  r.keys("{ESC}");
  r.svc.screen_entry("<A010104>", key, t);
  EXPECT_EQ(key, 28);
}

// F1 shows the field's help text in the help window; any key closes it and
// the entry goes on. A field without a help number shows the screen's help.
TEST(Entry, HelpNumberShownByF1InAWindow) {
  auto shows = [](const Rig& r, const std::string& text) {
    for (int row = 1; row <= 25; ++row)
      if (r.row(row).find(text) != std::string::npos) return true;
    return false;
  };
  Rig r;
  r.svc.set_help_provider([](int n) {
    return n == 156 ? std::string("SERVICE CODE FROM THE SERVICE FILE")
         : n == 7   ? std::string("THE SCREEN'S OWN HELP")
                    : std::string();
  });
  int16_t key;
  std::string t(13, ' ');
  r.keys("{F1}");
  EXPECT_THROW(r.svc.screen_entry("[M0601]<A000613156>", key, t), KeyScriptExhausted);
  EXPECT_TRUE(shows(r, "< HELP >"));
  EXPECT_TRUE(shows(r, "SERVICE CODE FROM THE SERVICE FILE"));
  EXPECT_TRUE(shows(r, "PRESS ANY KEY"));
  // Any key closes the window (it is not typed); the entry goes on.
  Rig c;
  c.keys("{F1}XA{ENTER}");
  std::string typed(13, ' ');
  c.svc.screen_entry("[M0601]<A000613156>", key, typed);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(typed, "A            ");
  EXPECT_FALSE(shows(c, "PRESS ANY KEY"));
  // No help number: the screen's general help.
  r.svc.set_screen_help(7);
  r.keys("{F1}");
  EXPECT_THROW(r.svc.screen_entry("<A010105>", key, t), KeyScriptExhausted);
  EXPECT_TRUE(shows(r, "THE SCREEN'S OWN HELP"));
  // Without a provider text the number is shown.
  Rig q;
  q.keys("{F1}");
  EXPECT_THROW(q.svc.screen_entry("<A010105042>", key, t), KeyScriptExhausted);
  EXPECT_TRUE(shows(q, "HELP 042"));
}

TEST(Entry, FieldsWrapInsideTheirWindow) {
  Rig r;
  int16_t rc, key;
  r.svc.window_open("070208361372< INVOICE DESCRIPTION >", rc);  // 35 x 4 inside
  std::string d(140, ' ');
  r.keys(std::string(36, 'D') + "{ENTER}");
  r.svc.screen_entry("[W07]<A010100158>", key, d);
  EXPECT_EQ(d, std::string(36, 'D') + std::string(104, ' '));
  EXPECT_EQ(r.at(10, 37, 2), "D ") << "the 36th character is on the second row";
  // In a field over several rows, Down and Up move one row within it and
  // keep the text: "AB", Down, "C" overwrites the 38th character (row 2,
  // column 3), Up, "X" overwrites the 4th.
  std::string e(140, ' ');
  e.replace(0, 2, "AB");
  r.keys("{END}{DOWN}C{UP}X{ENTER}");
  r.svc.entry_keep_value();
  r.svc.screen_entry("[W07]<A010100158>", key, e);
  std::string want(140, ' ');
  want.replace(0, 2, "AB");
  want[37] = 'C';
  want[3] = 'X';
  EXPECT_EQ(e, want);
  std::string longer(141, ' ');
  EXPECT_THROW(r.svc.screen_entry("[W07]<A010100!", key, longer), ScreenStringError) << "width 00 = 141";
}

TEST(Entry, ProgrammingErrorsRaise) {
  Rig r;
  int16_t key, n = 0;
  std::string t;
  double d;
  EXPECT_THROW(r.svc.screen_entry("<N010105N020105>", key, n), ScreenStringError) << "count";
  EXPECT_THROW(r.svc.screen_entry("<N010105>", key, t), ScreenStringError) << "text for N";
  EXPECT_THROW(r.svc.screen_entry("<A010105>", key, d), ScreenStringError) << "amount for A";
  EXPECT_THROW(r.svc.screen_entry("<N010100>", key, n), ScreenStringError) << "width 00 for N";
  EXPECT_THROW(r.svc.screen_entry("<A237510>", key, t), ScreenStringError) << "wraps past row 23";
  EXPECT_THROW(r.svc.screen_entry("<A240101>", key, t), ScreenStringError) << "row 24";
}

TEST(Entry, ScriptRunningOutWhileAKeyIsAwaited) {
  Rig r;
  int16_t key;
  std::string t;
  r.keys("AB");
  EXPECT_THROW(r.svc.screen_entry("<A010105>", key, t), KeyScriptExhausted);
}

}  // namespace
}  // namespace desk::screen::testing
