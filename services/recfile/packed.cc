// Packed number field: 40-bit two's complement, low byte first.
#include "services/recfile/packed.h"

#include <cmath>
#include <stdexcept>

namespace desk::recfile {

// Stores a number as five bytes and reads it back, rounding and checking the range on the way in
// and extending the sign on the way out.
std::string number_to_packed(double number) {
  if (std::isnan(number)) throw std::out_of_range("packed number: not a number");
  // std::round rounds halves away from zero.
  double r = std::round(number);
  // Infinities fail here too. The test must precede the cast, which is undefined for values that
  // int64_t cannot hold.
  if (!(r >= static_cast<double>(kPackedMin) && r <= static_cast<double>(kPackedMax)))
    throw std::out_of_range("packed number out of range: " + std::to_string(number));
  // Goes through int64_t because a negative double cannot be cast straight to unsigned; -1 becomes
  // five 0xff bytes.
  uint64_t v = static_cast<uint64_t>(static_cast<int64_t>(r));
  std::string out(kPackedWidth, '\0');
  for (int i = 0; i < kPackedWidth; ++i) out[i] = static_cast<char>((v >> (8 * i)) & 0xff);
  return out;
}

double packed_to_number(std::string_view text) {
  if (text.size() < static_cast<size_t>(kPackedWidth))
    throw std::invalid_argument("packed number: fewer than 5 characters");
  uint64_t v = 0;
  for (int i = 0; i < kPackedWidth; ++i) v |= uint64_t{static_cast<uint8_t>(text[i])} << (8 * i);
  // Sign-extend bit 39.
  int64_t s = static_cast<int64_t>(v << 24) >> 24;
  return static_cast<double>(s);
}

}  // namespace desk::recfile
