// Upper case, centring, padding and column placement of texts.
#include "lib/format/text.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace desk::format {

// Builds and edits fixed-column text lines for screens and reports. The view functions cut and
// trim by returning part of the caller's text, and copying forms such as left, mid and trim_right
// wrap them, so a change to a view changes its copy too. The append and place functions write into
// a string the caller owns; placing goes through room_at, which lengthens the line before the
// bytes are copied. Columns and positions start at 1 for callers and become 0-based offsets here.
std::string to_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // A byte above 127 is negative or greater than 'z', depending on whether char is signed, so it
    // fails this test either way.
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
      // Each half is cut separately: width 80 and n 25 give 40 - 12 = 28, where kWholePart takes
      // floor(27.5) = 27.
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
  // The column is at least 1, so the count cannot fall below zero; a text wider than the line gets
  // no blanks and is not cut.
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

std::string left(std::string_view text, size_t n) { return std::string(left_view(text, n)); }

std::string mid(std::string_view text, size_t pos, size_t n) { return std::string(mid_view(text, pos, n)); }

std::string trim_right(std::string_view text) { return std::string(trim_right_view(text)); }

std::string trim_left(std::string_view text) { return std::string(trim_left_view(text)); }

std::string up_to_blank(std::string_view text) {
  return std::string(text.substr(0, text.find(' ')));
}

std::string_view left_view(std::string_view text, size_t n) { return text.substr(0, n); }

std::string_view mid_view(std::string_view text, size_t pos, size_t n) {
  // Position 0 must stop here: pos - 1 would wrap round to the largest size_t and substr would
  // throw.
  if (pos < 1 || pos > text.size()) return {};
  return text.substr(pos - 1, n);
}

std::string_view trim_right_view(std::string_view text) {
  // Print lines end in long runs of blanks: eight at a time first.
  constexpr uint64_t kEightBlanks = 0x2020202020202020ull;
  const char* p = text.data();
  size_t end = text.size();
  while (end >= 8) {
    uint64_t word;
    // The eight bytes are all alike, so byte order does not matter, and memcpy reads them at any
    // alignment. With 3 characters and 9 blanks, end goes from 12 to 4, and the single-step loop
    // takes it to 3.
    std::memcpy(&word, p + end - 8, sizeof word);
    if (word != kEightBlanks) break;
    end -= 8;
  }
  while (end > 0 && p[end - 1] == ' ') --end;
  return text.substr(0, end);
}

std::string_view trim_left_view(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  return text.substr(start);
}

void erase_trailing_blanks(std::string& text) { text.resize(trim_right_view(text).size()); }

void append_pad_right(std::string& out, std::string_view text, size_t width, char fill) {
  const size_t n = text.size() < width ? text.size() : width;
  out.append(text.data(), n);
  out.append(width - n, fill);
}

void append_pad_left(std::string& out, std::string_view text, size_t width, char fill) {
  // Returning here keeps the unsigned width - text.size() below from wrapping round.
  if (text.size() >= width) {
    out.append(text.substr(text.size() - width));
    return;
  }
  out.append(width - text.size(), fill);
  out.append(text);
}

namespace {

// Makes room for `width` characters at the 0-based start (blanks up to it)
// and returns where they go.
char* room_at(std::string& line, size_t start, size_t width) {
  // The line never gets shorter here. The pointer returned holds only until the line is next
  // resized, so callers write through it at once.
  if (line.size() < start + width) line.resize(start + width, ' ');
  return line.data() + start;
}

}  // namespace

std::string& place_at(std::string& line, int column, std::string_view text) {
  const size_t start = column < 1 ? 0 : static_cast<size_t>(column - 1);
  if (text.empty()) {
    if (line.size() < start) line.resize(start, ' ');
    return line;
  }
  // A text that views the line itself is copied out first: making room may
  // move the line.
  const bool inside = text.data() >= line.data() && text.data() < line.data() + line.size();
  if (inside) {
    const std::string copy(text);
    std::memcpy(room_at(line, start, copy.size()), copy.data(), copy.size());
    return line;
  }
  std::memcpy(room_at(line, start, text.size()), text.data(), text.size());
  return line;
}

std::string& place_padded_at(std::string& line, int column, std::string_view text, size_t width,
                             char fill) {
  const size_t start = column < 1 ? 0 : static_cast<size_t>(column - 1);
  const size_t n = text.size() < width ? text.size() : width;
  if (width == 0) {
    if (line.size() < start) line.resize(start, ' ');
    return line;
  }
  const bool inside = text.data() >= line.data() && text.data() < line.data() + line.size();
  if (inside) {
    // The copy lies outside the line, so the second call takes the direct path and goes no deeper.
    const std::string copy(text.substr(0, n));
    return place_padded_at(line, column, copy, width, fill);
  }
  char* p = room_at(line, start, width);
  // n is at most width, so text and fill together cover exactly the width characters room_at
  // provided.
  std::memcpy(p, text.data(), n);
  std::memset(p + n, fill, width - n);
  return line;
}

// One character replaces one, so later columns do not shift; closing brackets stay as they are.
std::string screen_safe(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '[' || c == '<') c = '(';
  return out;
}

}  // namespace desk::format
