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
#include <span>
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

// One value for the append forms below: like MaskValue, but a text is held
// by view and nothing is copied or allocated. The text must stay alive until
// the call that takes the argument returns (a temporary in the argument
// list is fine).
class MaskArg {
 public:
  enum class Kind : uint8_t { kInteger, kDouble, kScaled, kText };

  MaskArg(int v) : MaskArg(Kind::kInteger, v) {}
  MaskArg(long v) : MaskArg(Kind::kInteger, v) {}
  MaskArg(long long v) : MaskArg(Kind::kInteger, v) {}
  MaskArg(unsigned v) : MaskArg(Kind::kInteger, v) {}
  MaskArg(unsigned long v) : kind_(Kind::kInteger), units_(static_cast<int64_t>(v)) {
    if (v > static_cast<unsigned long>(INT64_MAX)) {
      kind_ = Kind::kDouble;
      real_ = static_cast<double>(v);
    }
  }
  MaskArg(double v) : kind_(Kind::kDouble), real_(v) {}
  MaskArg(ScaledNumber v) : kind_(Kind::kScaled), decimals_(v.decimals), units_(v.units) {}
  // A one-character text, held in the argument itself.
  MaskArg(char c) : kind_(Kind::kText), one_char_(c), text_size_(1) {}
  MaskArg(std::string_view v)
      : kind_(Kind::kText), text_size_(v.size()), text_data_(v.data() ? v.data() : "") {}
  MaskArg(const std::string& v) : MaskArg(std::string_view(v)) {}
  MaskArg(const char* v) : MaskArg(std::string_view(v)) {}
  // Views the value (a text is viewed in place, not copied).
  MaskArg(const MaskValue& v);

  static MaskArg cents(int64_t c) { return MaskArg(ScaledNumber{c, 2}); }

  Kind kind() const { return kind_; }
  bool is_text() const { return kind_ == Kind::kText; }
  int64_t integer() const { return units_; }
  double real() const { return real_; }
  ScaledNumber scaled() const { return ScaledNumber{units_, decimals_}; }
  std::string_view text() const {
    return text_data_ ? std::string_view(text_data_, text_size_) : std::string_view(&one_char_, 1);
  }

 private:
  MaskArg(Kind kind, int64_t v) : kind_(kind), units_(v) {}

  Kind kind_;
  char one_char_ = 0;
  int decimals_ = 0;
  union {
    int64_t units_;
    double real_;
    size_t text_size_;
  };
  const char* text_data_ = nullptr;  // nullptr: the text is one_char_
};

namespace edit_mask_detail {

// A numeric field of a mask.
struct NumericField {
  int left = 0;             // positions left of the point, dollar sign included
  int decimals = 0;         // digits after the point
  bool point = false;       // the mask has a decimal point
  bool commas = false;      // group the integer digits by threes
  bool dollar = false;      // floating dollar sign
  char fill = ' ';          // ' ' or '*' for the unused left positions
  bool lead_plus = false;   // sign at the start
  bool trail_plus = false;  // sign at the end
  bool trail_minus = false; // "-" or blank at the end
};

enum class PieceKind : uint8_t { kText, kNumeric, kFirstChar, kFixedText, kWholeText };

// A run of plain text (begin and size in the mask's plain texts) or a field
// (size: the width of a fixed text field).
struct Piece {
  PieceKind kind = PieceKind::kText;
  size_t begin = 0;
  size_t size = 0;
  NumericField numeric;
};

}  // namespace edit_mask_detail

// A mask parsed once, to lay out values many times (report lines in a
// loop). Laying out values through it gives exactly format_using's text.
class EditMask {
 public:
  explicit EditMask(std::string_view mask);

  const std::string& mask() const { return mask_; }

  std::string format(std::initializer_list<MaskArg> values) const;
  // Appends the laid-out values to `out`. On a programming error
  // (std::invalid_argument, as format_using) `out` is left as it was.
  void append(std::string& out, std::initializer_list<MaskArg> values) const;
  void append(std::string& out, std::span<const MaskArg> values) const;
  // Puts the laid-out values into `line` at 1-based print column `column`,
  // as format::place_at(line, column, format(values)) does: blanks up to
  // the column when the line is shorter, overwriting what is there.
  void place_at(std::string& line, int column, std::initializer_list<MaskArg> values) const;

  using Piece = edit_mask_detail::Piece;

  // The layout over any list of MaskArg or MaskValue (defined and used in
  // edit_mask.cc only).
  template <class Value>
  void append_values(std::string& out, std::span<const Value> values) const;

 private:
  std::string mask_;
  std::string literals_;  // the plain text runs, one after another
  std::vector<Piece> pieces_;
  bool any_field_ = false;
};

// format_using(mask, values) appended to `out`, without temporary strings;
// `out` is left as it was on a programming error.
void append_using(std::string& out, std::string_view mask, std::initializer_list<MaskArg> values);
void append_using(std::string& out, std::string_view mask, std::span<const MaskArg> values);
// format_number(mask, x) appended to `out`.
void append_number(std::string& out, std::string_view mask, double x);

}  // namespace desk::format
