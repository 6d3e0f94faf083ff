// Packing and unpacking of the integer, date, money and packed number fields.
#include "lib/records/number_fields.h"

#include <cmath>
#include <cstring>

#include "lib/records/errors.h"
#include "lib/records/mbf.h"
#include "services/recfile/packed.h"

namespace desk::records {
namespace {

// Converts numbers to and from the fixed-width character fields of a record. The pack functions
// round a fractional input, check its range and throw FieldError for what the field cannot hold;
// the unpack functions check the width and then decode. Money takes one of two routes: cents under
// the standard form are handled as a 32-bit offset number, while another form goes through the
// 8-byte MBF text. Nothing is kept between calls, so the same MoneyForm has to be passed for
// packing and unpacking.
void need_width(std::string_view text, size_t width, const char* what) {
  if (text.size() != width)
    throw FieldError(std::string(what) + " FIELD MUST BE " + std::to_string(width) + " CHARACTERS");
}

std::string two_bytes(uint16_t v) {
  std::string out(2, '\0');
  out[0] = static_cast<char>(v & 0xFF);
  out[1] = static_cast<char>(v >> 8);
  return out;
}

// Each character is widened through uint8_t because a plain char may be signed: 0xFF would
// otherwise become -1 and overwrite the other byte. The caller has to check the width first.
uint16_t read_two(std::string_view t) {
  return static_cast<uint16_t>(static_cast<uint8_t>(t[0]) | (static_cast<uint8_t>(t[1]) << 8));
}

}  // namespace

// The sign is taken off before the half is added: -2.5 gives -floor(3.0) = -3, where floor(x +
// 0.5) alone would give -2.
double round_half_away(double x) {
  return std::signbit(x) ? -std::floor(-x + 0.5) : std::floor(x + 0.5);
}

std::string pack_integer(int64_t value) {
  if (value < -32768 || value > 32767)
    throw FieldError("INTEGER " + std::to_string(value) + " OUT OF RANGE -32768 TO 32767");
  // The mask keeps the two's-complement low 16 bits: -2 becomes 0xFFFE, stored as FE FF.
  return two_bytes(static_cast<uint16_t>(value & 0xFFFF));
}

int unpack_integer(std::string_view two_chars) {
  need_width(two_chars, 2, "INTEGER");
  int v = read_two(two_chars);
  // Readings from 32768 up are the negative half: 65534 - 65536 = -2.
  return v >= 32768 ? v - 65536 : v;
}

std::string pack_date(int64_t day) {
  if (day < 0 || day > 65535)
    throw FieldError("DAY NUMBER " + std::to_string(day) + " OUT OF RANGE 0 TO 65535");
  return two_bytes(static_cast<uint16_t>(day));
}

int unpack_date(std::string_view two_chars) {
  need_width(two_chars, 2, "DATE");
  return read_two(two_chars);
}

MoneyForm money_form(const chain::ChainContext& ctx) {
  // Only the lengths are tested here. Two-character fills that do not match the base pass, and are
  // caught when pack_money_cents compares them.
  if (ctx.money_fill_low.size() != 2 || ctx.money_fill_high.size() != 2)
    throw FieldError("MONEY FILL TEXTS NOT SET IN THE CHAIN CONTEXT");
  return MoneyForm{ctx.money_base, ctx.money_fill_low, ctx.money_fill_high};
}

void set_standard_money_form(chain::ChainContext& ctx) {
  MoneyForm f;
  ctx.money_base = f.base;
  ctx.money_fill_low = f.fill_low;
  ctx.money_fill_high = f.fill_high;
}

bool is_standard_money_form(const MoneyForm& form) {
  return form.base == kMoneyBase && form.fill_low == kMoneyFillLow && form.fill_high == kMoneyFillHigh;
}

// Reads four characters through a bare pointer with no length check, so the caller guarantees
// them. Zero cents is stored as 00 00 00 80, which reads as 2147483648 and comes back to 0 once
// kMoneyMinCents is added.
int64_t money_cents_at(const char* four, const MoneyForm& form) {
  if (!is_standard_money_form(form)) return unpack_money_cents(std::string_view(four, 4), form);
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(four[i]);
  return int64_t{v} + kMoneyMinCents;
}

void put_money_cents_at(char* four, int64_t cents, const MoneyForm& form) {
  // Out-of-range cents go to pack_money_cents for its exception. That function calls back here
  // only for the standard form and after its own range check, so the two cannot call each other
  // endlessly.
  if (!is_standard_money_form(form) || cents < kMoneyMinCents || cents > kMoneyMaxCents) {
    std::string packed = pack_money_cents(cents, form);  // or throws
    // Copied only after packing has succeeded, so a throw leaves the record's characters as they
    // were.
    std::memcpy(four, packed.data(), 4);
    return;
  }
  // Subtracting the negative minimum shifts the range to 0..2^32-1: 1 cent becomes 0x80000001,
  // stored as 01 00 00 80.
  uint32_t v = static_cast<uint32_t>(cents - kMoneyMinCents);
  for (int i = 0; i < 4; ++i) four[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string pack_money_cents(int64_t cents, const MoneyForm& form) {
  if (cents < kMoneyMinCents || cents > kMoneyMaxCents)
    throw FieldError("AMOUNT OUT OF RANGE -21,474,836.48 TO 21,474,836.47");
  if (is_standard_money_form(form)) {
    std::string four(4, '\0');
    put_money_cents_at(four.data(), cents, form);
    return four;
  }
  // cents (|c| < 2^31) plus a base below 2^53 is exact in a double for the
  // standard base; for any other base the fill check below catches a loss.
  std::string form8 = mbf_text(double_to_mbf(static_cast<double>(cents) + form.base));
  if (form8.compare(0, 2, form.fill_low) != 0 || form8.compare(6, 2, form.fill_high) != 0)
    throw FieldError("AMOUNT DOES NOT FIT THE MONEY FIELD WITH THIS MONEY BASE");
  return form8.substr(2, 4);
}

std::string pack_money(double amount, const MoneyForm& form) {
  if (!std::isfinite(amount)) throw FieldError("AMOUNT IS NOT A NUMBER");
  // Round to whole cents first: amount x 100 is rarely whole in binary
  // (0.29 x 100 = 28.999999999999996), and dropping the fraction bits that
  // fall into characters 1-2 would store a cent too little.
  double cents = round_half_away(amount * 100.0);
  // Compared as doubles before the cast, because converting a double too large for int64_t is
  // undefined.
  if (cents < static_cast<double>(kMoneyMinCents) || cents > static_cast<double>(kMoneyMaxCents))
    throw FieldError("AMOUNT OUT OF RANGE -21,474,836.48 TO 21,474,836.47");
  return pack_money_cents(static_cast<int64_t>(cents), form);
}

double unpack_money(std::string_view four_chars, const MoneyForm& form) {
  need_width(four_chars, 4, "MONEY");
  std::string form8 = form.fill_low;
  form8.append(four_chars);
  form8 += form.fill_high;
  double v = mbf_to_double(mbf_from_text(form8));
  return (v - std::trunc(form.base)) / 100.0;
}

int64_t unpack_money_cents(std::string_view four_chars, const MoneyForm& form) {
  need_width(four_chars, 4, "MONEY");
  // The width check above has to come first, since money_cents_at cannot see the length.
  if (is_standard_money_form(form)) return money_cents_at(four_chars.data(), form);
  std::string form8 = form.fill_low;
  form8.append(four_chars);
  form8 += form.fill_high;
  double v = mbf_to_double(mbf_from_text(form8)) - std::trunc(form.base);
  return static_cast<int64_t>(round_half_away(v));
}

std::string pack_number(double value) {
  if (!std::isfinite(value)) throw FieldError("NUMBER IS NOT A NUMBER");
  double whole = round_half_away(value);
  if (whole < static_cast<double>(recfile::kPackedMin) ||
      whole > static_cast<double>(recfile::kPackedMax))
    throw FieldError("NUMBER OUT OF RANGE FOR A PACKED FIELD");
  return recfile::number_to_packed(whole);
}

double unpack_number(std::string_view five_chars) {
  need_width(five_chars, 5, "PACKED");
  return recfile::packed_to_number(five_chars);
}

std::string pack_number4(double value) {
  if (!std::isfinite(value)) throw FieldError("NUMBER IS NOT A NUMBER");
  double whole = round_half_away(value);
  // Tested after rounding: 2147483647.4 is accepted as 2147483647, while 2147483647.5 rounds up
  // and is refused.
  if (whole < -2147483648.0 || whole > 2147483647.0)
    throw FieldError("NUMBER OUT OF RANGE FOR A 4-CHARACTER PACKED FIELD");
  // The 5-character form is two's complement, low byte first: its first
  // four characters are the 32-bit form of a value in this range.
  return recfile::number_to_packed(whole).substr(0, 4);
}

double unpack_number4(std::string_view four_chars) {
  need_width(four_chars, 4, "PACKED");
  std::string five(four_chars);
  // For -1 the four characters are all FF; a fifth character of zero would make them read as
  // 4294967295.
  five += (static_cast<unsigned char>(four_chars[3]) & 0x80) ? '\xFF' : '\0';  // sign extension
  return recfile::packed_to_number(five);
}

// Repeats the rounding and limits of pack_number, and has to change with them, or a value accepted
// here could still throw there.
bool fits_packed(double value) {
  if (!std::isfinite(value)) return false;
  const double r = round_half_away(value);
  return r >= static_cast<double>(recfile::kPackedMin) && r <= static_cast<double>(recfile::kPackedMax);
}

}  // namespace desk::records
