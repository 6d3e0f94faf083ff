// A plain, string-building layout of edit masks, kept beside the tests as
// the model the library's buffer-writing layout is compared with.
#include "lib/format/tests/edit_mask_model.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <span>
#include <stdexcept>

namespace desk::format::model {
namespace {

// The numeric field's description is the library's; its parsing below is
// the model's own.
using edit_mask_detail::NumericField;

// A value's magnitude in decimal: digits (no leading zeros; empty for zero)
// with `point` of them before the decimal point (point may be negative or
// larger than the digit count: value = digits x 10^(point - size)).
struct Decimal {
  std::string digits;
  int point = 0;
  bool negative = false;
};

Decimal to_decimal(int64_t v) {
  Decimal d;
  d.negative = v < 0;
  uint64_t magnitude = d.negative ? uint64_t(0) - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  if (magnitude != 0) d.digits = std::to_string(magnitude);
  d.point = static_cast<int>(d.digits.size());
  return d;
}

// The shortest decimal text that reads back as the same double, taken apart.
Decimal to_decimal(double v) {
  if (!std::isfinite(v)) throw std::invalid_argument("edit mask: number is not finite");
  Decimal d;
  d.negative = std::signbit(v);
  double magnitude = std::fabs(v);
  if (magnitude == 0) return d;
  char buf[64];
  auto result = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
  std::string_view text(buf, static_cast<size_t>(result.ptr - buf));  // "d.ddde+XX"
  size_t e = text.find('e');
  for (char c : text.substr(0, e)) {
    if (c != '.') d.digits += c;
  }
  d.point = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
  size_t first = d.digits.find_first_not_of('0');  // never needed for to_chars, kept safe
  if (first == std::string::npos) return Decimal{};
  d.digits.erase(0, first);
  return d;
}

// Adds one to a string of decimal digits.
void increment(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

// The magnitude rounded half away from zero to `decimals` digits after the
// point, split into integer digits (empty when zero) and exactly `decimals`
// fraction digits.
void round_decimal(const Decimal& d, int decimals, std::string* integer, std::string* fraction) {
  long keep = static_cast<long>(d.point) + decimals;  // digits of the rounded whole number
  std::string n;
  if (keep > 0 && !d.digits.empty()) {
    if (static_cast<size_t>(keep) <= d.digits.size()) {
      n = d.digits.substr(0, static_cast<size_t>(keep));
      if (static_cast<size_t>(keep) < d.digits.size() && d.digits[static_cast<size_t>(keep)] >= '5') increment(n);
    } else {
      n = d.digits + std::string(static_cast<size_t>(keep) - d.digits.size(), '0');
    }
  } else if (keep == 0 && !d.digits.empty() && d.digits[0] >= '5') {
    n = "1";
  }
  size_t first = n.find_first_not_of('0');
  n = first == std::string::npos ? std::string() : n.substr(first);
  size_t f = static_cast<size_t>(decimals);
  if (n.size() > f) {
    *integer = n.substr(0, n.size() - f);
    *fraction = n.substr(n.size() - f);
  } else {
    integer->clear();
    *fraction = std::string(f - n.size(), '0') + n;
  }
}

std::string group_thousands(const std::string& digits) {
  std::string out;
  size_t count = digits.size();
  for (size_t i = 0; i < count; ++i) {
    if (i > 0 && (count - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string format_numeric(const NumericField& f, const Decimal& value) {
  std::string integer, fraction;
  round_decimal(value, f.decimals, &integer, &fraction);
  bool negative = value.negative && !(integer.empty() && fraction.find_first_not_of('0') == std::string::npos);

  std::string digits = f.commas ? group_thousands(integer) : integer;
  std::string dollar = f.dollar ? "$" : "";
  bool inline_minus = negative && !f.lead_plus && !f.trail_plus && !f.trail_minus;
  std::string sign_part = inline_minus ? "-" : "";

  // What has to fit into the left positions (the leading "+" sign is outside
  // them): the inline minus, the dollar sign and the integer digits; a
  // leading zero only when a position is free for it.
  size_t used = sign_part.size() + dollar.size() + digits.size();
  if (digits.empty() && used + 1 <= static_cast<size_t>(f.left)) {
    digits = "0";
    ++used;
  }
  std::string lead_sign;
  if (f.lead_plus) lead_sign = negative ? "-" : "+";
  std::string tail;
  if (f.point) tail = "." + fraction;
  if (f.trail_minus) tail += negative ? "-" : " ";
  if (f.trail_plus) tail += negative ? "-" : "+";

  std::string body = lead_sign + sign_part + dollar + digits + tail;
  if (used > static_cast<size_t>(f.left)) return "%" + body;
  return std::string(static_cast<size_t>(f.left) - used, f.fill) + body;
}

bool at(std::string_view mask, size_t i, std::string_view text) { return mask.substr(i, text.size()) == text; }

// True when a numeric body starts at i: "#", ".#", "$$", "**".
bool numeric_body_at(std::string_view mask, size_t i) {
  if (i >= mask.size()) return false;
  const char c = mask[i];
  if (c == '#') return true;
  const char next = i + 1 < mask.size() ? mask[i + 1] : '\0';
  return (c == '.' && next == '#') || (c == '$' && next == '$') || (c == '*' && next == '*');
}

// Characters that may start a field ("_" escapes the next character): any
// other character of a mask is printed as it stands.
bool may_start_field(char c) {
  switch (c) {
    case '!': case '&': case '\\': case '#': case '.': case '$': case '*': case '+': case '_':
      return true;
    default:
      return false;
  }
}

// Parses a numeric field starting at i; returns the index after it.
size_t parse_numeric(std::string_view mask, size_t i, NumericField* f) {
  if (mask[i] == '+') {
    f->lead_plus = true;
    ++i;
  }
  if (at(mask, i, "**$")) {
    f->fill = '*';
    f->dollar = true;
    f->left += 3;
    i += 3;
  } else if (at(mask, i, "**")) {
    f->fill = '*';
    f->left += 2;
    i += 2;
  } else if (at(mask, i, "$$")) {
    f->dollar = true;
    f->left += 2;
    i += 2;
  }
  while (i < mask.size() && (mask[i] == '#' || mask[i] == ',')) {
    if (mask[i] == ',') f->commas = true;
    ++f->left;
    ++i;
  }
  if (i < mask.size() && mask[i] == '.') {
    f->point = true;
    ++i;
    while (i < mask.size() && mask[i] == '#') {
      ++f->decimals;
      ++i;
    }
  }
  if (i < mask.size()) {
    if (mask[i] == '-' && !f->lead_plus) {
      f->trail_minus = true;
      ++i;
    } else if (mask[i] == '+' && !f->lead_plus) {
      f->trail_plus = true;
      ++i;
    }
  }
  return i;
}

enum class FieldKind { kNone, kNumeric, kFirstChar, kFixedText, kWholeText };

// The field starting at i, if any; *end is set past it and *width to the
// width of a fixed text field.
FieldKind field_at(std::string_view mask, size_t i, size_t* end, size_t* width, NumericField* numeric) {
  char c = mask[i];
  if (c == '!') {
    *end = i + 1;
    return FieldKind::kFirstChar;
  }
  if (c == '&') {
    *end = i + 1;
    return FieldKind::kWholeText;
  }
  if (c == '\\') {
    size_t j = i + 1;
    while (j < mask.size() && mask[j] == ' ') ++j;
    if (j < mask.size() && mask[j] == '\\') {
      *end = j + 1;
      *width = j - i + 1;
      return FieldKind::kFixedText;
    }
    return FieldKind::kNone;
  }
  if (numeric_body_at(mask, i) || (c == '+' && numeric_body_at(mask, i + 1))) {
    *numeric = NumericField{};
    *end = parse_numeric(mask, i, numeric);
    return FieldKind::kNumeric;
  }
  return FieldKind::kNone;
}

[[noreturn]] void mismatch(std::string_view mask, const char* what) {
  throw std::invalid_argument(std::string("edit mask \"") + std::string(mask) + "\": " + what);
}

// The values laid out by the mask; `values` are read in place (a list of
// values is not copied).
std::string lay_out(std::string_view mask, std::span<const MaskValue> values) {
  std::string out;
  out.reserve(mask.size() + 16);
  size_t next_value = 0;
  bool any_field = false;
  size_t i = 0;
  while (true) {
    if (i >= mask.size()) {
      if (next_value >= values.size()) break;
      if (!any_field) mismatch(mask, "values given to a mask without fields");
      i = 0;  // more values than fields: the mask starts again
      continue;
    }
    if (!may_start_field(mask[i])) {
      // A run of plain characters goes out in one piece.
      size_t j = i + 1;
      while (j < mask.size() && !may_start_field(mask[j])) ++j;
      out.append(mask.substr(i, j - i));
      i = j;
      continue;
    }
    if (mask[i] == '_' && i + 1 < mask.size()) {
      out += mask[i + 1];
      i += 2;
      continue;
    }
    size_t end = i, width = 0;
    NumericField numeric;
    FieldKind kind = field_at(mask, i, &end, &width, &numeric);
    if (kind == FieldKind::kNone) {
      out += mask[i++];
      continue;
    }
    any_field = true;
    if (next_value >= values.size()) break;  // values used up: stop before this field
    const MaskValue& v = values[next_value++];
    if (kind == FieldKind::kNumeric) {
      if (v.is_text()) mismatch(mask, "text given to a numeric field");
      if (const auto* n = std::get_if<int64_t>(&v.value())) {
        out += format_numeric(numeric, to_decimal(*n));
      } else if (const auto* scaled = std::get_if<ScaledNumber>(&v.value())) {
        if (scaled->decimals < -30 || scaled->decimals > 30) mismatch(mask, "scaled number with too many decimals");
        Decimal d = to_decimal(scaled->units);
        d.point -= scaled->decimals;
        out += format_numeric(numeric, d);
      } else {
        out += format_numeric(numeric, to_decimal(std::get<double>(v.value())));
      }
    } else {
      if (!v.is_text()) mismatch(mask, "number given to a text field");
      const std::string& text = std::get<std::string>(v.value());
      if (kind == FieldKind::kFirstChar) {
        out += text.empty() ? ' ' : text[0];
      } else if (kind == FieldKind::kWholeText) {
        out += text;
      } else {
        std::string cell = text.substr(0, width);
        cell.resize(width, ' ');
        out += cell;
      }
    }
    i = end;
  }
  return out;
}

}  // namespace

std::string format_using(std::string_view mask, const std::vector<MaskValue>& values) {
  return lay_out(mask, values);
}

}  // namespace desk::format::model
