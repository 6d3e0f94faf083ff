// The 8-byte Microsoft Binary Format (MBF) floating-point form and its
// conversion to and from IEEE-754 doubles. Money fields are cut out of it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace desk::records {

// Byte order as the form lies in memory (character 1 = byte 0):
//   bytes 0-5  low 48 bits of the 55-bit mantissa fraction, least significant first
//   byte 6     bit 7 = sign (1 = negative), bits 6-0 = top 7 bits of the fraction
//   byte 7     exponent, biased by 129; 0 means the value is zero
// Value = (-1)^sign x (1 + fraction / 2^55) x 2^(exponent - 129),
// i.e. 0.1fff... x 2^(exponent - 128): the leading 1 is implied and its
// place in byte 6 holds the sign instead.
using Mbf8 = std::array<uint8_t, 8>;

// Exact for every finite double in MBF range (the 52-bit IEEE fraction fits
// in the 55-bit MBF fraction). Values below the smallest MBF magnitude
// (2^-128) become zero, as MBF has no subnormals; -0.0 becomes zero.
// Throws FieldError for NaN, infinity and magnitudes of 2^127 or more.
Mbf8 double_to_mbf(double value);

// Rounds the 55-bit fraction to IEEE's 52 bits, ties to even. Every MBF
// value is in IEEE double range, so this never fails. The one exception to
// the rounding: at exponent 255 a carry would give 2^127, which no MBF form
// holds; the result is then the largest double below it, so every result
// converts back with double_to_mbf. The sign of an MBF zero is ignored (any
// form with exponent 0 is 0.0).
double mbf_to_double(const Mbf8& form);

// The same forms as 8-character strings (character i = byte i - 1).
std::string mbf_text(const Mbf8& form);
Mbf8 mbf_from_text(const std::string& text);  // FieldError unless 8 characters

}  // namespace desk::records
