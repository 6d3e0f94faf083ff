// Conversion between IEEE-754 doubles and the 8-byte MBF form.
#include "lib/records/mbf.h"

#include <bit>
#include <cmath>

#include "lib/records/errors.h"

namespace desk::records {
namespace {

constexpr int kMbfBias = 129;   // value = 1.f x 2^(exponent byte - 129)
constexpr int kIeeeBias = 1023;
constexpr uint64_t kFrac52 = (uint64_t{1} << 52) - 1;
constexpr uint64_t kFrac55 = (uint64_t{1} << 55) - 1;

}  // namespace

Mbf8 double_to_mbf(double value) {
  if (!std::isfinite(value)) throw FieldError("NUMBER NOT REPRESENTABLE (NAN OR INFINITE)");
  Mbf8 out{};
  if (value == 0.0) return out;
  uint64_t bits = std::bit_cast<uint64_t>(value);
  bool negative = (bits >> 63) != 0;
  int ieee_exp = static_cast<int>((bits >> 52) & 0x7FF);
  uint64_t frac52 = bits & kFrac52;
  int exp;  // unbiased: |value| = 1.frac x 2^exp
  if (ieee_exp == 0) {
    // Subnormal double: far below MBF's smallest magnitude.
    return out;
  }
  exp = ieee_exp - kIeeeBias;
  int mbf_exp = exp + kMbfBias;
  if (mbf_exp > 255) throw FieldError("NUMBER TOO LARGE FOR THE 8-BYTE FORM");
  if (mbf_exp < 1) return out;  // underflow: zero
  // The 52 fraction bits become the top of the 55-bit fraction; exact.
  uint64_t frac55 = frac52 << 3;
  for (int i = 0; i < 6; ++i) out[i] = static_cast<uint8_t>(frac55 >> (8 * i));
  out[6] = static_cast<uint8_t>(((frac55 >> 48) & 0x7F) | (negative ? 0x80 : 0));
  out[7] = static_cast<uint8_t>(mbf_exp);
  return out;
}

double mbf_to_double(const Mbf8& form) {
  int mbf_exp = form[7];
  if (mbf_exp == 0) return 0.0;
  bool negative = (form[6] & 0x80) != 0;
  uint64_t frac55 = uint64_t{form[6] & 0x7Fu} << 48;
  for (int i = 0; i < 6; ++i) frac55 |= uint64_t{form[i]} << (8 * i);
  // Round 55 -> 52 bits, half to even. A carry out of the fraction bumps the
  // exponent (1.111..1 rounds up to 10.0).
  uint64_t frac52 = frac55 >> 3;
  uint64_t dropped = frac55 & 7;
  if (dropped > 4 || (dropped == 4 && (frac52 & 1))) ++frac52;
  int exp = mbf_exp - kMbfBias;
  if (frac52 > kFrac52) {
    if (exp == 255 - kMbfBias) {
      // Rounding up would give 2^127, beyond every MBF value: keep the
      // largest double below it, so the result converts back.
      frac52 = kFrac52;
    } else {
      frac52 = 0;
      ++exp;
    }
  }
  // exp lies in [-128, 126]: always a normal double inside MBF range.
  uint64_t bits = (negative ? uint64_t{1} << 63 : 0) |
                  (static_cast<uint64_t>(exp + kIeeeBias) << 52) | frac52;
  static_assert((kFrac55 >> 3) == kFrac52);
  return std::bit_cast<double>(bits);
}

std::string mbf_text(const Mbf8& form) {
  return std::string(reinterpret_cast<const char*>(form.data()), form.size());
}

Mbf8 mbf_from_text(const std::string& text) {
  if (text.size() != 8) throw FieldError("8-BYTE NUMBER FORM MUST BE 8 CHARACTERS");
  Mbf8 out;
  for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(text[i]);
  return out;
}

}  // namespace desk::records
