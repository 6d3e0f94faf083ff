// The 5-character packed number field: a whole number stored as a 40-bit
// two's-complement integer, low byte first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace desk::recfile {

inline constexpr int kPackedWidth = 5;
// Largest and smallest values the field holds: +/- 2^39 (549,755,813,887).
inline constexpr int64_t kPackedMax = (int64_t{1} << 39) - 1;
inline constexpr int64_t kPackedMin = -(int64_t{1} << 39);

// Converts a number to its 5 characters. A value that is not whole is
// rounded half away from zero first (2.5 -> 3, -2.5 -> -3). Throws
// std::out_of_range when the rounded value lies outside kPackedMin..kPackedMax
// or is not a number.
std::string number_to_packed(double number);

// Converts 5 characters back to the whole number. Throws
// std::invalid_argument when text is shorter than 5 characters; characters
// after the fifth are ignored.
double packed_to_number(std::string_view text);

}  // namespace desk::recfile
