// Layout of "MM/DD/YY" date texts.
#include "lib/format/date_text.h"

#include <cstdlib>

namespace desk::format {

std::string two_digits(int n) {
  int v = std::abs(n) % 100;
  return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

std::string date_text(int month, int day, int year) {
  return two_digits(month) + "/" + two_digits(day) + "/" + two_digits(year);
}

}  // namespace desk::format
