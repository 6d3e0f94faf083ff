// Layout of "MM/DD/YY" date texts.
#include "lib/format/date_text.h"

#include <cstdlib>

namespace desk::format {

std::string two_digits(int n) {
  // The sign is dropped before the remainder, since a negative remainder would give characters
  // below '0'.
  int v = std::abs(n) % 100;
  return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

std::string date_text(int month, int day, int year) {
  const auto put2 = [](char* p, int n) {
    const int v = std::abs(n) % 100;
    p[0] = static_cast<char>('0' + v / 10);
    p[1] = static_cast<char>('0' + v % 10);
  };
  // The slashes are preset and the digits fill offsets 0, 3 and 6; without a terminating zero, the
  // length must be passed below.
  char text[8] = {0, 0, '/', 0, 0, '/', 0, 0};
  put2(text, month);
  put2(text + 3, day);
  put2(text + 6, year);
  return std::string(text, sizeof text);
}

}  // namespace desk::format
