// Upper case, centring, padding and column placement of texts.
#include "lib/format/text.h"

#include <cmath>

namespace desk::format {

std::string to_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

int centre_column_80(int n) { return centre_column(n, 80, CentreRule::kHalfLength); }

int centre_column(int n, int width, CentreRule rule) {
  if (n < 0) n = 0;
  int column = 1;
  switch (rule) {
    case CentreRule::kHalfLength:
      column = width / 2 - n / 2;  // n / 2 == whole part of n * 0.5 for n >= 0
      break;
    case CentreRule::kWholePart:
      // (width - n) / 2 may be negative; the whole part is taken towards
      // minus infinity, and then clamped to column 1 anyway.
      column = static_cast<int>(std::floor((width - n) / 2.0));
      break;
    case CentreRule::kRounded:
      column = static_cast<int>(std::floor((width - n) / 2.0 + 0.5));
      break;
  }
  return column < 1 ? 1 : column;
}

std::string centred(std::string_view text, int width, CentreRule rule) {
  int column = centre_column(static_cast<int>(text.size()), width, rule);
  std::string out(static_cast<size_t>(column - 1), ' ');
  out += text;
  return out;
}

std::string pad_right(std::string_view text, size_t width, char fill) {
  std::string out(text.substr(0, width));
  out.resize(width, fill);
  return out;
}

std::string pad_left(std::string_view text, size_t width, char fill) {
  if (text.size() >= width) return std::string(text.substr(text.size() - width));
  return std::string(width - text.size(), fill) + std::string(text);
}

std::string left(std::string_view text, size_t n) { return std::string(text.substr(0, n)); }

std::string mid(std::string_view text, size_t pos, size_t n) {
  if (pos < 1 || pos > text.size()) return {};
  return std::string(text.substr(pos - 1, n));
}

std::string trim_right(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string trim_left(std::string_view text) {
  size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string() : std::string(text.substr(start));
}

std::string up_to_blank(std::string_view text) {
  return std::string(text.substr(0, text.find(' ')));
}

std::string& place_at(std::string& line, int column, std::string_view text) {
  size_t start = column < 1 ? 0 : static_cast<size_t>(column - 1);
  if (line.size() < start + text.size()) line.resize(start + text.size(), ' ');
  line.replace(start, text.size(), text);
  return line;
}

std::string screen_safe(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '[' || c == '<') c = '(';
  return out;
}

}  // namespace desk::format
