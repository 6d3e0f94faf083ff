// The 8-byte MBF form, and the integer, date and money fields.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "lib/records/errors.h"
#include "lib/records/mbf.h"
#include "lib/records/number_fields.h"

namespace desk::records {
namespace {

std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += static_cast<char>(c);
  return s;
}

// Forms worked out by hand: exponent byte = e + 129 for 1.f x 2^e; byte 6
// carries the sign and the top 7 fraction bits.
TEST(Mbf, KnownForms) {
  struct Case { double value; std::string form; const char* why; };
  const Case cases[] = {
      {0.0, bytes({0, 0, 0, 0, 0, 0, 0, 0}), "zero has exponent 0"},
      {1.0, bytes({0, 0, 0, 0, 0, 0, 0x00, 0x81}), "1 = 1.0 x 2^0"},
      {-1.0, bytes({0, 0, 0, 0, 0, 0, 0x80, 0x81}), "sign bit in byte 6"},
      {0.5, bytes({0, 0, 0, 0, 0, 0, 0x00, 0x80}), "2^-1"},
      {10.0, bytes({0, 0, 0, 0, 0, 0, 0x20, 0x84}), "1.25 x 2^3"},
      {-10.0, bytes({0, 0, 0, 0, 0, 0, 0xA0, 0x84}), "negative 10"},
      // 0.1 = 0x3FB999999999999A: fraction 0x999999999999A << 3
      {0.1, bytes({0xD0, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x4C, 0x7D}), "0.1, 2^-4"},
      {549755813888.0, bytes({0, 0, 0, 0, 0, 0, 0, 0xA8}), "2^39"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mbf_text(double_to_mbf(c.value)), c.form) << c.why;
    EXPECT_EQ(mbf_to_double(mbf_from_text(c.form)), c.value) << c.why;
  }
}

// Decimal values as the 56-bit MBF significand holds them, worked from the
// exact binary fractions: 1/10 = 0.1100 1100 ... x 2^-3 (exponent byte
// 128 - 3 = 0x7D), 1/3 = 0.1010 1010 ... x 2^-1 (0x7F). Rounded at the 56th
// bit they end in 0xCD and 0xAB, cut off there in 0xCC and 0xAA; all four
// come back as the nearest double (0x3FB999999999999A, 0x3FD5555555555555):
// the three dropped bits are 101 / 100 (a tie, rounded to the even 0x...A)
// for 1/10 and 011 / 010 for 1/3.
TEST(Mbf, DecimalFractionsRoundedOrCutGiveTheNearestDouble) {
  struct Case { std::string form; double expect; const char* why; };
  const Case cases[] = {
      {bytes({0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x4C, 0x7D}), 0.1, "1/10 rounded"},
      {bytes({0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x4C, 0x7D}), 0.1, "1/10 cut: tie to even"},
      {bytes({0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x7D}), -0.1, "-1/10: sign bit only"},
      {bytes({0xAB, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0x2A, 0x7F}), 1.0 / 3.0, "1/3 rounded"},
      {bytes({0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0x2A, 0x7F}), 1.0 / 3.0, "1/3 cut"},
  };
  for (const Case& c : cases) EXPECT_EQ(mbf_to_double(mbf_from_text(c.form)), c.expect) << c.why;
  // The double 1/3 itself (fraction 0x5555555555555) goes in exactly: its
  // 52 bits and three zero bits, so the last byte is 1010 1000.
  EXPECT_EQ(mbf_text(double_to_mbf(1.0 / 3.0)),
            bytes({0xA8, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0x2A, 0x7F}));
}

TEST(Mbf, RoundsFiftyFiveBitsToFiftyTwoHalfToEven) {
  const double ulp = std::ldexp(1.0, -52);
  struct Case { int low_byte; double expect; const char* why; };
  const Case cases[] = {
      {0x03, 1.0, "below half an IEEE ulp: down"},
      {0x04, 1.0, "tie, even: stays"},
      {0x05, 1.0 + ulp, "above half: up"},
      {0x0C, 1.0 + 2 * ulp, "tie, odd (frac 1): up to even 2"},
  };
  for (const Case& c : cases) {
    Mbf8 f{static_cast<uint8_t>(c.low_byte), 0, 0, 0, 0, 0, 0x00, 0x81};
    EXPECT_EQ(mbf_to_double(f), c.expect) << c.why;
  }
  // Every fraction bit set rounds up into the next power of two.
  Mbf8 all{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x81};
  EXPECT_EQ(mbf_to_double(all), 2.0);
  // At the top exponent the carry would leave MBF range: rounded down instead.
  Mbf8 top{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(mbf_to_double(top), -std::ldexp(2.0 - std::ldexp(1.0, -52), 126));
  EXPECT_EQ(mbf_to_double(double_to_mbf(mbf_to_double(top))), mbf_to_double(top));
  // Exponent 0 is zero whatever the other bytes hold.
  Mbf8 zero{1, 2, 3, 4, 5, 6, 0xFF, 0};
  EXPECT_EQ(mbf_to_double(zero), 0.0);
}

TEST(Mbf, RangeLimits) {
  EXPECT_THROW(double_to_mbf(std::ldexp(1.0, 127)), FieldError);
  EXPECT_THROW(double_to_mbf(NAN), FieldError);
  EXPECT_THROW(double_to_mbf(INFINITY), FieldError);
  double largest = std::ldexp(2.0 - std::ldexp(1.0, -52), 126);
  EXPECT_EQ(double_to_mbf(largest)[7], 255);
  EXPECT_EQ(mbf_to_double(double_to_mbf(largest)), largest);
  EXPECT_EQ(double_to_mbf(std::ldexp(1.0, -128))[7], 1);
  EXPECT_EQ(mbf_text(double_to_mbf(std::ldexp(1.0, -129))), std::string(8, '\0'));
  EXPECT_EQ(mbf_to_double(double_to_mbf(-0.0)), 0.0);
}

TEST(Mbf, RandomDoublesRoundTripExactly) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> mant(1.0, 2.0);
  std::uniform_int_distribution<int> ex(-120, 120);  // |v| within 2^-122 .. 2^122
  for (int i = 0; i < 200000; ++i) {
    double v = std::ldexp(mant(rng), ex(rng)) * (rng() & 1 ? -1 : 1);
    ASSERT_EQ(mbf_to_double(double_to_mbf(v)), v) << v;
  }
}

TEST(IntegerField, Table) {
  struct Case { int value; std::string chars; };
  const Case cases[] = {
      {0, bytes({0, 0})},           {1, bytes({1, 0})},          {-1, bytes({0xFF, 0xFF})},
      {256, bytes({0x00, 0x01})},   {300, bytes({0x2C, 0x01})},  {32767, bytes({0xFF, 0x7F})},
      {-32768, bytes({0x00, 0x80})}, {-2, bytes({0xFE, 0xFF})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pack_integer(c.value), c.chars) << c.value;
    EXPECT_EQ(unpack_integer(c.chars), c.value) << c.value;
  }
  EXPECT_THROW(pack_integer(32768), FieldError);
  EXPECT_THROW(pack_integer(-32769), FieldError);
  EXPECT_THROW(pack_integer(65535), FieldError) << "never wraps to -1";
  EXPECT_THROW(unpack_integer("x"), FieldError);
}

TEST(DateField, TableReadsUnsigned) {
  struct Case { int day; std::string chars; const char* why; };
  const Case cases[] = {
      {0, bytes({0, 0}), "01/01/50"},
      {18261, bytes({0x55, 0x47}), "12/31/99, the open-end marker"},
      {32768, bytes({0x00, 0x80}), "past the signed range: still a date"},
      {36524, bytes({0xAC, 0x8E}), "12/31/49, last day of the window"},
      {65535, bytes({0xFF, 0xFF}), "largest"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pack_date(c.day), c.chars) << c.why;
    EXPECT_EQ(unpack_date(c.chars), c.day) << c.why;
  }
  EXPECT_EQ(unpack_integer(bytes({0xFF, 0xFF})), -1) << "same chars read as an integer";
  EXPECT_THROW(pack_date(-1), FieldError);
  EXPECT_THROW(pack_date(65536), FieldError);
}

// The field is cents + 2^31 as an unsigned 32-bit number, low byte first.
TEST(MoneyField, KnownFields) {
  struct Case { double amount; std::string field; };
  const Case cases[] = {
      {0.0, bytes({0x00, 0x00, 0x00, 0x80})},
      {0.01, bytes({0x01, 0x00, 0x00, 0x80})},
      {-0.01, bytes({0xFF, 0xFF, 0xFF, 0x7F})},
      {0.29, bytes({0x1D, 0x00, 0x00, 0x80})},  // 0.29 x 100 is 28.999... in binary
      {1234.56, bytes({0x40, 0xE2, 0x01, 0x80})},  // 123456 = 0x1E240
      {21474836.47, bytes({0xFF, 0xFF, 0xFF, 0xFF})},
      {-21474836.48, bytes({0x00, 0x00, 0x00, 0x00})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pack_money(c.amount), c.field) << c.amount;
    EXPECT_EQ(unpack_money(c.field), c.amount) << c.amount;
  }
}

TEST(MoneyField, RoundsToCentsAndRefusesOutOfRange) {
  EXPECT_EQ(unpack_money_cents(pack_money(0.125)), 13) << "half away from zero";
  EXPECT_EQ(unpack_money_cents(pack_money(-0.125)), -13);
  EXPECT_EQ(unpack_money_cents(pack_money(1.005)), 100) << "1.005 x 100 is 100.4999.. in binary";
  EXPECT_EQ(unpack_money_cents(pack_money(2.675)), 268) << "2.675 x 100 rounds to 267.5 exactly";
  EXPECT_THROW(pack_money(21474836.48), FieldError);
  EXPECT_THROW(pack_money(-21474836.49), FieldError);
  EXPECT_THROW(pack_money(21474836.475), FieldError) << "rounds past the top";
  EXPECT_THROW(pack_money_cents(int64_t{1} << 31), FieldError);
  EXPECT_THROW(pack_money(NAN), FieldError);
  EXPECT_THROW(unpack_money("abc"), FieldError);
}

// For every storable amount, characters 1-2 and 7-8 of the 8-byte form of
// V = cents + money_base are the fill texts, so the 4 kept characters lose
// nothing and unpack gives the amount back.
TEST(MoneyField, FillsHoldForEveryAmount) {
  auto check = [](int64_t cents) {
    std::string form = mbf_text(double_to_mbf(static_cast<double>(cents) + kMoneyBase));
    ASSERT_EQ(form.substr(0, 2), kMoneyFillLow) << cents;
    ASSERT_EQ(form.substr(6, 2), kMoneyFillHigh) << cents;
    std::string field = pack_money_cents(cents);
    ASSERT_EQ(field, form.substr(2, 4)) << cents;
    ASSERT_EQ(unpack_money_cents(field), cents) << cents;
    ASSERT_EQ(unpack_money(field), static_cast<double>(cents) / 100.0) << cents;
    ASSERT_EQ(pack_money(static_cast<double>(cents) / 100.0), field) << cents;
  };
  for (int64_t edge : {kMoneyMinCents, kMoneyMaxCents, int64_t{0}, int64_t{1}, int64_t{-1}})
    for (int64_t d = -300; d <= 300; ++d) {
      int64_t c = edge + d;
      if (c >= kMoneyMinCents && c <= kMoneyMaxCents) check(c);
    }
  std::mt19937_64 rng(1986);
  std::uniform_int_distribution<int64_t> any(kMoneyMinCents, kMoneyMaxCents);
  for (int i = 0; i < 1000000; ++i) check(any(rng));
}

TEST(MoneyField, UsesTheChainContextForm) {
  chain::ChainContext ctx;
  EXPECT_THROW(money_form(ctx), FieldError) << "fills not set by the menu yet";
  set_standard_money_form(ctx);
  MoneyForm f = money_form(ctx);
  EXPECT_EQ(ctx.money_base, 549755813888.0 + 2147483648.0);
  EXPECT_EQ(f.fill_low, std::string("\0\0", 2));
  EXPECT_EQ(f.fill_high, std::string("\0\xA8", 2));
  EXPECT_EQ(pack_money(12.34, f), bytes({0xD2, 0x04, 0x00, 0x80}));  // 1234 = 0x4D2
  // A form whose fills do not match its base is refused, not silently cut.
  MoneyForm bad{kMoneyBase, std::string("\0\0", 2), std::string("\0\xA9", 2)};
  EXPECT_THROW(pack_money(1.0, bad), FieldError);
}

}  // namespace
}  // namespace desk::records

namespace desk::records {
namespace {

TEST(PackedField, RoundTripsAtTheLimitsAndRounds) {
  const double top = 549755813887.0, bottom = -549755813888.0;  // 2^39 - 1, -2^39
  for (double v : {0.0, 1.0, -1.0, 100.0, -12345678.0, top, top - 1, bottom, bottom + 1}) {
    std::string f = pack_number(v);
    ASSERT_EQ(f.size(), 5u);
    EXPECT_EQ(unpack_number(f), v) << v;
  }
  EXPECT_EQ(pack_number(-1.0), std::string(5, '\xFF'));
  EXPECT_EQ(unpack_number(pack_number(2.5)), 3.0);
  EXPECT_EQ(unpack_number(pack_number(-2.5)), -3.0);
  EXPECT_EQ(unpack_number(pack_number(top + 0.4)), top);
  EXPECT_THROW(pack_number(top + 1), FieldError);
  EXPECT_THROW(pack_number(bottom - 1), FieldError);
  EXPECT_THROW(pack_number(top + 0.5), FieldError) << "rounds past the top";
  EXPECT_THROW(pack_number(NAN), FieldError);
  EXPECT_THROW(unpack_number("1234"), FieldError);
}

}  // namespace
}  // namespace desk::records
