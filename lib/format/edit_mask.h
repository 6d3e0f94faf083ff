// Edit masks ("print using"): numbers and texts laid out by a mask such as
// "$$#,###,###.##-" or "\    \   \\    \\   #########.##-".
//
// Mask characters:
//   Numeric fields
//     #       a digit position; digits are right-aligned, blanks to the left.
//     .       the decimal point; the #s after it give the decimals shown.
//             A "." starts a field only when a # follows it; elsewhere
//             ("REG. EARNINGS") it is plain text.
//     ,       anywhere left of the decimal point inside a field: one more
//             position, and the integer digits are grouped by threes with
//             commas. A comma after the decimals is plain text.
//     $$      at the start of a field: two more positions, one of which is a
//             dollar sign printed just left of the first digit. A single "$"
//             is plain text.
//     **      at the start of a field: two more positions, and the blanks
//             left of the number are printed as "*".
//     **$     at the start of a field: both, three more positions.
//     +       at the start or the end of a field: the sign, "+" or "-",
//             printed there (at the start: just left of the number).
//     -       at the end of a field: "-" after a negative number, a blank
//             after any other. A "-" anywhere else is plain text.
//   Without + or a trailing -, a negative number's "-" goes just left of its
//   first digit (or dollar sign) and takes one of the field's positions, as
//   the classic implementations do: "##.##" prints -1.5 as "-1.50" but
//   -12.5 as "%-12.50".
//   Text fields
//     \  \    two backslashes with n blanks between: a field of n + 2
//             characters; a shorter text is filled with blanks, a longer one
//             is cut. "\\" is a field of two characters.
//     !       the first character of the text (a blank for an empty text).
//     &       the whole text, as long as it is.
//   Anything else is printed as it stands; "_" prints the next mask
//   character as it stands ("_#" gives "#").
//
// Numbers are rounded at the last shown digit, halves away from zero. The
// rounding works on the decimal form of the value: a double is first turned
// into the shortest decimal text that reads back as the same double (2.675
// is "2.675", although the double itself is 2.67499999999999982...), and
// that text is rounded, so 2.675 with "#.##" prints "2.68", as the operator
// who typed 2.675 expects. This can differ from cents rounding
// (lib/format/rounding.h), which works on the binary value: round_cents(1.005)
// is 100, while 1.005 prints "1.01". Amounts that programs have already
// rounded to cents print the same either way.
//
// A number that rounds to zero prints without a minus sign ("-0.001" with
// "##.##-" gives " 0.00 "). When there is a free position left of the point,
// a number below 1 gets a leading "0" ("#.##": "0.50"; ".##": ".50").
//
// Overflow: a number too wide for its field is not cut; it is printed in
// full, laid out with the field's decimals, commas, dollar sign and sign
// rules but with no fill, after a "%": "##.##" prints 123.456 as "%123.46".
//
// Several fields in one mask take the values of the list in order. When the
// values run out, printing stops just before the next field (the plain text
// after the last used field is printed); when the mask runs out of fields
// first, it starts again from its beginning. A number given to a text field
// or a text given to a numeric field, a value list for a mask without fields,
// and a value that is not finite are programming errors: std::invalid_argument.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace desk::format {

// A whole number shown with `decimals` digits after the point: amounts held
// in cents are ScaledNumber{cents, 2}, printed exactly, with no trip through
// binary floating point.
struct ScaledNumber {
  int64_t units = 0;
  int decimals = 0;
};

// One value for format_using: a number (integer, double or scaled whole
// number) or a text. A char is a one-character text.
class MaskValue {
 public:
  using Value = std::variant<int64_t, double, ScaledNumber, std::string>;
  MaskValue(int v) : value_(static_cast<int64_t>(v)) {}
  MaskValue(long v) : value_(static_cast<int64_t>(v)) {}
  MaskValue(long long v) : value_(static_cast<int64_t>(v)) {}
  MaskValue(unsigned v) : value_(static_cast<int64_t>(v)) {}
  MaskValue(unsigned long v) {
    if (v <= static_cast<unsigned long>(INT64_MAX)) value_ = static_cast<int64_t>(v);
    else value_ = static_cast<double>(v);
  }
  MaskValue(double v) : value_(v) {}
  MaskValue(ScaledNumber v) : value_(v) {}
  MaskValue(char c) : value_(std::string(1, c)) {}
  MaskValue(std::string v) : value_(std::move(v)) {}
  MaskValue(std::string_view v) : value_(std::string(v)) {}
  MaskValue(const char* v) : value_(std::string(v)) {}

  // An amount held in cents: shown as cents / 100, exactly.
  static MaskValue cents(int64_t c) { return MaskValue(ScaledNumber{c, 2}); }

  bool is_text() const { return std::holds_alternative<std::string>(value_); }
  const Value& value() const { return value_; }

 private:
  Value value_;
};

// The values laid out by the mask (see above).
std::string format_using(std::string_view mask, const std::vector<MaskValue>& values);
std::string format_using(std::string_view mask, std::initializer_list<MaskValue> values);

// One number through a mask with one numeric field: format_using(mask, {x}).
std::string format_number(std::string_view mask, double x);

}  // namespace desk::format
