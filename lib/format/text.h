// Text helpers for screens and reports: upper case, centring columns,
// padding, cutting and placing text at a print column.
#pragma once

#include <string>
#include <string_view>

namespace desk::format {

// Every character from "a" to "z" replaced by its capital; every other
// character (digits, punctuation, bytes above 127) stays as it is.
std::string to_upper(std::string_view text);

// Start column (1-based) of a text of length n centred on an 80-column line:
// 40 - whole part of (n * 0.5). The banner and the 80-column headings use it.
// A text of 80 or more characters starts at column 1 (never below 1).
int centre_column_80(int n);

// How a centring column is worked out on a line of a given width.
enum class CentreRule {
  kHalfLength,   // width/2 - whole part of (n * 0.5): the 80-column rule generalised
  kWholePart,    // whole part of ((width - n) / 2)
  kRounded,      // (width - n) / 2 rounded, halves upward
};

// Start column (1-based, at least 1) of a text of length n centred on a line
// of `width` columns by `rule`. For odd n the rules differ by one column:
// width 132, n 21 gives 56 (kHalfLength), 55 (kWholePart), 56 (kRounded).
int centre_column(int n, int width, CentreRule rule);

// The text preceded by blanks so that it starts at centre_column(...).
std::string centred(std::string_view text, int width, CentreRule rule);

// The text cut to `width` characters or filled on the right with `fill`.
std::string pad_right(std::string_view text, size_t width, char fill = ' ');
// The text filled on the left with `fill` to `width` characters; a longer
// text keeps its last `width` characters (right-aligned numbers, codes).
std::string pad_left(std::string_view text, size_t width, char fill = ' ');
// The first n characters (the whole text when shorter).
std::string left(std::string_view text, size_t n);
// Characters from 1-based position `pos`, at most n of them; empty past the end.
std::string mid(std::string_view text, size_t pos, size_t n = std::string_view::npos);
// The text without trailing blanks.
std::string trim_right(std::string_view text);
// The text without leading blanks.
std::string trim_left(std::string_view text);
// The text up to (not including) its first blank: data paths and similar.
std::string up_to_blank(std::string_view text);

// Puts `text` into `line` starting at 1-based print column `column`,
// filling with blanks up to it when the line is shorter and overwriting what
// is already there. Returns the line for chaining calls. Columns below 1
// count as 1.
std::string& place_at(std::string& line, int column, std::string_view text);

// The same as pad_right, place_at and the cutting helpers, for lines built
// in a loop: views into the text instead of copies, and forms that write
// into the caller's string.
//
// Views (valid as long as the text they look into).
std::string_view left_view(std::string_view text, size_t n);
std::string_view mid_view(std::string_view text, size_t pos, size_t n = std::string_view::npos);
std::string_view trim_right_view(std::string_view text);
std::string_view trim_left_view(std::string_view text);
// Removes the trailing blanks of `text` in place.
void erase_trailing_blanks(std::string& text);
// pad_right(text, width, fill) and pad_left(text, width, fill) appended to `out`.
void append_pad_right(std::string& out, std::string_view text, size_t width, char fill = ' ');
void append_pad_left(std::string& out, std::string_view text, size_t width, char fill = ' ');
// place_at(line, column, pad_right(text, width, fill)) without the padded copy.
std::string& place_padded_at(std::string& line, int column, std::string_view text, size_t width,
                             char fill = ' ');

// Text from the files (names, labels) made safe to show inside a screen
// string: the characters that open a directive group or a field list,
// "[" and "<", become "(".
std::string screen_safe(std::string_view text);

}  // namespace desk::format
