// Numbers inside records: the 2-character integer and date fields, the
// 4-character money field (cut out of the 8-byte MBF form) and the
// 5-character packed number field. Values that do not fit throw FieldError.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lib/chain/context/chain_context.h"

namespace desk::records {

// --- integer field: 16-bit two's complement, low byte first ---
std::string pack_integer(int64_t value);         // -32768..32767
int unpack_integer(std::string_view two_chars);  // FieldError unless 2 characters

// --- date field: the same 2 characters read as an unsigned day number ---
std::string pack_date(int64_t day);           // 0..65535 (0 = 01/01/50)
int unpack_date(std::string_view two_chars);  // 0..65535

// --- money field ---
// Packing (amount in currency units, A):
//   V = cents + money_base, where cents = A x 100 rounded half away from zero;
//   the field is characters 3-6 of the 8-byte MBF form of V.
// Unpacking: the MBF form fill_low + field + fill_high, its value, minus the
// whole part of money_base (truncated toward zero), divided by 100.
//
// The suite's constants: money_base = 2^39 + 2^31. For every amount from
// -21,474,836.48 to 21,474,836.47, V lies in [2^39, 2^40), so its exponent
// byte is 39 + 129 = 0xA8, the sign and top 7 fraction bits (byte 6) are 0,
// and as V is whole the 16 fraction bits below 2^0 (bytes 0-1) are 0.
// Bytes 2-5 then hold V - 2^39 = cents + 2^31, an unsigned 32-bit number,
// low byte first. So chars 1-2 are always "\0\0" and chars 7-8 "\0\xA8".
inline constexpr double kMoneyBase = 549755813888.0 + 2147483648.0;  // 2^39 + 2^31
inline constexpr std::string_view kMoneyFillLow{"\x00\x00", 2};
inline constexpr std::string_view kMoneyFillHigh{"\x00\xA8", 2};
inline constexpr int64_t kMoneyMinCents = -2147483648LL;  // -21,474,836.48
inline constexpr int64_t kMoneyMaxCents = 2147483647LL;   //  21,474,836.47

struct MoneyForm {
  double base = kMoneyBase;
  std::string fill_low{kMoneyFillLow};
  std::string fill_high{kMoneyFillHigh};
};

// The form the chain context carries; FieldError when its fills are not two
// characters each (the menu program has not set them).
MoneyForm money_form(const chain::ChainContext& ctx);
// What the menu program puts into a fresh chain context.
void set_standard_money_form(chain::ChainContext& ctx);

// Amount in currency units. The pack checks that characters 1-2 and 7-8 of
// the 8-byte form equal the fills (so no part of the amount is dropped) and
// throws FieldError otherwise, and for amounts outside the range above.
std::string pack_money(double amount, const MoneyForm& form = {});
std::string pack_money_cents(int64_t cents, const MoneyForm& form = {});
double unpack_money(std::string_view four_chars, const MoneyForm& form = {});
// The same value as whole cents (exact: V is whole).
int64_t unpack_money_cents(std::string_view four_chars, const MoneyForm& form = {});

// The same without allocating, over the field's four characters in a
// record (for loops over many records). Under the suite's form (the
// constants above) the four characters are cents + 2^31, low byte first;
// another form goes through the 8-byte MBF form as above.
bool is_standard_money_form(const MoneyForm& form);
int64_t money_cents_at(const char* four_chars, const MoneyForm& form = {});
// Throws FieldError as pack_money_cents does.
void put_money_cents_at(char* four_chars, int64_t cents, const MoneyForm& form = {});

// --- packed number field: 5 characters holding a whole number ---
// A value that is not whole is rounded half away from zero first; the
// field holds -2^39 .. 2^39 - 1 (a 40-bit two's-complement number).
std::string pack_number(double value);
double unpack_number(std::string_view five_chars);
// The same number packing of 4 characters (the fixed-asset tax tables): the
// low 32 bits of the form, -2^31 .. 2^31 - 1.
std::string pack_number4(double value);
double unpack_number4(std::string_view four_chars);
// True when pack_number(value) can store the value (a finite number whose
// rounded value lies in -2^39 .. 2^39 - 1). Programs check what an operator
// typed with it before the value reaches a record.
bool fits_packed(double value);

// Rounds x half away from zero to a whole number (as the cents rounding does
// for x = amount x 100).
double round_half_away(double x);

}  // namespace desk::records
