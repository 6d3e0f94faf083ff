// Edit masks: parsing of numeric and text fields and the layout of values,
// written straight into the caller's string (no temporary strings).
#include "lib/format/edit_mask.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "lib/format/text.h"

namespace desk::format {

using edit_mask_detail::NumericField;
using edit_mask_detail::Piece;
using edit_mask_detail::PieceKind;

MaskArg::MaskArg(const MaskValue& v) : MaskArg(0) {
  const MaskValue::Value& value = v.value();
  if (const auto* n = std::get_if<int64_t>(&value)) *this = MaskArg(static_cast<long long>(*n));
  else if (const auto* d = std::get_if<double>(&value)) *this = MaskArg(*d);
  else if (const auto* s = std::get_if<ScaledNumber>(&value)) *this = MaskArg(*s);
  else *this = MaskArg(std::string_view(std::get<std::string>(value)));
}

namespace {

// A value's magnitude in decimal: `count` digits (no leading zeros; none
// for zero) with `point` of them before the decimal point (point may be
// negative or larger than count: value = digits x 10^(point - count)).
// 20 digits hold any 64-bit magnitude and the 17 of a shortest double.
struct Decimal {
  char digits[24];
  int count = 0;
  int point = 0;
  bool negative = false;
};

void to_decimal(int64_t v, Decimal* d) {
  d->negative = v < 0;
  uint64_t magnitude = d->negative ? uint64_t(0) - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  d->count = 0;
  if (magnitude != 0) {
    auto result = std::to_chars(d->digits, d->digits + sizeof d->digits, magnitude);
    d->count = static_cast<int>(result.ptr - d->digits);
  }
  d->point = d->count;
}

// The shortest decimal text that reads back as the same double, taken apart.
void to_decimal(double v, Decimal* d) {
  if (!std::isfinite(v)) throw std::invalid_argument("edit mask: number is not finite");
  d->negative = std::signbit(v);
  d->count = 0;
  d->point = 0;
  double magnitude = std::fabs(v);
  if (magnitude == 0) return;
  char buf[40];
  auto result = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
  // "d.ddde+XX": the digits without the point, then the exponent.
  const char* p = buf;
  const char* end = result.ptr;
  while (p < end && *p != 'e') {
    if (*p != '.') d->digits[d->count++] = *p;
    ++p;
  }
  int exponent = 0;
  bool minus = false;
  ++p;  // the 'e'
  if (p < end && (*p == '+' || *p == '-')) minus = *p++ == '-';
  while (p < end) exponent = exponent * 10 + (*p++ - '0');
  d->point = (minus ? -exponent : exponent) + 1;
  // to_chars never writes a leading zero for a non-zero value; strip any
  // anyway, so the digits keep their form.
  int first = 0;
  while (first < d->count && d->digits[first] == '0') ++first;
  if (first == d->count) {
    d->count = 0;
    d->point = 0;
    return;
  }
  if (first > 0) {
    std::memmove(d->digits, d->digits + first, static_cast<size_t>(d->count - first));
    d->count -= first;
  }
}

// The magnitude rounded half away from zero to a whole number of units of
// 10^-decimals: the short digit run `head` followed by `zeros` zeros (no
// leading zeros; length 0 for zero).
struct Rounded {
  char buffer[28];
  const char* head = buffer;
  long head_size = 0;
  long zeros = 0;
  long size() const { return head_size + zeros; }
  char at(long k) const { return k < head_size ? head[k] : '0'; }
};

void round_decimal(const Decimal& d, int decimals, Rounded* r) {
  const long keep = static_cast<long>(d.point) + decimals;  // digits of the rounded whole number
  r->head = r->buffer + 1;
  r->head_size = 0;
  r->zeros = 0;
  if (d.count == 0) return;
  if (keep > 0) {
    if (keep <= d.count) {
      char* h = r->buffer + 1;
      std::memcpy(h, d.digits, static_cast<size_t>(keep));
      r->head_size = keep;
      if (keep < d.count && d.digits[keep] >= '5') {
        long i = keep;
        while (i > 0 && h[i - 1] == '9') h[--i] = '0';
        if (i > 0) {
          ++h[i - 1];
        } else {  // all nines: one more digit in front
          r->buffer[0] = '1';
          r->head = r->buffer;
          ++r->head_size;
        }
      }
    } else {
      std::memcpy(r->buffer + 1, d.digits, static_cast<size_t>(d.count));
      r->head_size = d.count;
      r->zeros = keep - d.count;
    }
  } else if (keep == 0 && d.digits[0] >= '5') {
    r->buffer[1] = '1';
    r->head_size = 1;
  }
}

// Writes digits k..k+n of the rounded number.
char* put_digits(char* p, const Rounded& r, long k, long n) {
  for (; n > 0 && k < r.head_size; --n) *p++ = r.head[k++];
  if (n > 0) {
    std::memset(p, '0', static_cast<size_t>(n));
    p += n;
  }
  return p;
}

// Appends the number laid out in the field (the rules are in edit_mask.h).
void append_numeric(std::string& out, const NumericField& f, const Decimal& value) {
  Rounded r;
  round_decimal(value, f.decimals, &r);
  const long length = r.size();
  const long decimals = f.decimals;
  const long integer_size = length > decimals ? length - decimals : 0;
  // A rounded number has no leading zeros, so any digit at all means it is
  // not zero: a value that rounds to zero shows no minus sign.
  const bool negative = value.negative && length > 0;
  const bool inline_minus = negative && !f.lead_plus && !f.trail_plus && !f.trail_minus;

  const long grouped = f.commas && integer_size > 0 ? integer_size + (integer_size - 1) / 3 : integer_size;
  // What has to fit into the left positions (the leading "+" sign is outside
  // them): the inline minus, the dollar sign and the integer digits; a
  // leading zero only when a position is free for it.
  long used = (inline_minus ? 1 : 0) + (f.dollar ? 1 : 0) + grouped;
  bool leading_zero = false;
  if (integer_size == 0 && used + 1 <= f.left) {
    leading_zero = true;
    ++used;
  }
  const bool overflow = used > f.left;
  const long before = overflow ? 1 : f.left - used;
  const long tail = (f.point ? 1 + decimals : 0) + (f.trail_minus ? 1 : 0) + (f.trail_plus ? 1 : 0);
  const long total = before + (f.lead_plus ? 1 : 0) + used + tail;

  const size_t start = out.size();
  out.resize(start + static_cast<size_t>(total));
  char* p = out.data() + start;
  if (overflow) {
    *p++ = '%';
  } else {
    std::memset(p, f.fill, static_cast<size_t>(before));
    p += before;
  }
  if (f.lead_plus) *p++ = negative ? '-' : '+';
  if (inline_minus) *p++ = '-';
  if (f.dollar) *p++ = '$';
  if (leading_zero) *p++ = '0';
  if (f.commas) {
    for (long i = 0; i < integer_size; ++i) {
      if (i > 0 && (integer_size - i) % 3 == 0) *p++ = ',';
      *p++ = r.at(i);
    }
  } else {
    p = put_digits(p, r, 0, integer_size);
  }
  if (f.point) {
    *p++ = '.';
    // Fraction: zeros in front when the number has fewer digits than decimals.
    const long missing = decimals - (length - integer_size);
    std::memset(p, '0', static_cast<size_t>(missing));
    p += missing;
    p = put_digits(p, r, integer_size, length - integer_size);
  }
  if (f.trail_minus) *p++ = negative ? '-' : ' ';
  if (f.trail_plus) *p++ = negative ? '-' : '+';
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

// The piece of the mask starting at i; returns the index after it. A plain
// text piece's begin and size are positions in the mask.
size_t next_piece(std::string_view mask, size_t i, Piece* piece) {
  const char c = mask[i];
  *piece = Piece{};
  if (!may_start_field(c)) {
    // A run of plain characters goes out in one piece.
    size_t j = i + 1;
    while (j < mask.size() && !may_start_field(mask[j])) ++j;
    piece->begin = i;
    piece->size = j - i;
    return j;
  }
  if (c == '_' && i + 1 < mask.size()) {
    piece->begin = i + 1;
    piece->size = 1;
    return i + 2;
  }
  if (c == '!') {
    piece->kind = PieceKind::kFirstChar;
    return i + 1;
  }
  if (c == '&') {
    piece->kind = PieceKind::kWholeText;
    return i + 1;
  }
  if (c == '\\') {
    size_t j = i + 1;
    while (j < mask.size() && mask[j] == ' ') ++j;
    if (j < mask.size() && mask[j] == '\\') {
      piece->kind = PieceKind::kFixedText;
      piece->size = j - i + 1;
      return j + 1;
    }
  } else if (numeric_body_at(mask, i) || (c == '+' && numeric_body_at(mask, i + 1))) {
    piece->kind = PieceKind::kNumeric;
    return parse_numeric(mask, i, &piece->numeric);
  }
  // A field character that starts no field is printed as it stands.
  piece->begin = i;
  piece->size = 1;
  return i + 1;
}

[[noreturn]] void mismatch(std::string_view mask, const char* what) {
  throw std::invalid_argument(std::string("edit mask \"") + std::string(mask) + "\": " + what);
}

// Appends one value laid out in a field.
void append_field(std::string& out, std::string_view mask, const Piece& piece, const MaskArg& v) {
  if (piece.kind == PieceKind::kNumeric) {
    Decimal d;
    switch (v.kind()) {
      case MaskArg::Kind::kText:
        mismatch(mask, "text given to a numeric field");
      case MaskArg::Kind::kInteger:
        to_decimal(v.integer(), &d);
        break;
      case MaskArg::Kind::kScaled: {
        const ScaledNumber scaled = v.scaled();
        if (scaled.decimals < -30 || scaled.decimals > 30) mismatch(mask, "scaled number with too many decimals");
        to_decimal(scaled.units, &d);
        d.point -= scaled.decimals;
        break;
      }
      case MaskArg::Kind::kDouble:
        to_decimal(v.real(), &d);
        break;
    }
    append_numeric(out, piece.numeric, d);
    return;
  }
  if (!v.is_text()) mismatch(mask, "number given to a text field");
  const std::string_view text = v.text();
  switch (piece.kind) {
    case PieceKind::kFirstChar:
      out += text.empty() ? ' ' : text[0];
      break;
    case PieceKind::kWholeText:
      out += text;
      break;
    default: {
      const size_t width = piece.size;
      const size_t n = text.size() < width ? text.size() : width;
      out.append(text.data(), n);
      out.append(width - n, ' ');
      break;
    }
  }
}

// Converts a value list element to the argument form (MaskArg as it is,
// MaskValue viewed in place).
const MaskArg& as_arg(const MaskArg& v) { return v; }
MaskArg as_arg(const MaskValue& v) { return MaskArg(v); }

// The parsed form of a mask, from a small per-thread cache: programs lay
// out the same few masks line after line, and comparing a mask with the
// cached ones costs far less than parsing it again. The cache holds the
// masks last used, at most kCachedMasks of them, replaced in turn.
const EditMask& parsed_mask(std::string_view mask) {
  constexpr size_t kCachedMasks = 8;
  struct Cache {
    std::unique_ptr<EditMask> masks[kCachedMasks];
    size_t last = 0;  // the entry that matched last
    size_t next = 0;  // the entry replaced next
  };
  thread_local Cache cache;
  const auto matches = [&](size_t i) { return cache.masks[i] && cache.masks[i]->mask() == mask; };
  if (matches(cache.last)) return *cache.masks[cache.last];
  for (size_t i = 0; i < kCachedMasks; ++i) {
    if (matches(i)) {
      cache.last = i;
      return *cache.masks[i];
    }
  }
  const size_t slot = cache.next;
  cache.next = (cache.next + 1) % kCachedMasks;
  cache.masks[slot] = std::make_unique<EditMask>(mask);
  cache.last = slot;
  return *cache.masks[slot];
}

}  // namespace

EditMask::EditMask(std::string_view mask) : mask_(mask) {
  Piece piece;
  for (size_t i = 0; i < mask_.size();) {
    i = next_piece(mask_, i, &piece);
    if (piece.kind == PieceKind::kText) {
      const std::string_view text(mask_.data() + piece.begin, piece.size);
      if (!pieces_.empty() && pieces_.back().kind == PieceKind::kText) {
        pieces_.back().size += text.size();  // one run with the text before
      } else {
        piece.begin = literals_.size();
        pieces_.push_back(piece);
      }
      literals_ += text;
      continue;
    }
    any_field_ = true;
    pieces_.push_back(piece);
  }
}

std::string EditMask::format(std::initializer_list<MaskArg> values) const {
  std::string out;
  out.reserve(mask_.size() + 16);
  append(out, std::span<const MaskArg>(values.begin(), values.size()));
  return out;
}

void EditMask::append(std::string& out, std::initializer_list<MaskArg> values) const {
  append(out, std::span<const MaskArg>(values.begin(), values.size()));
}

void EditMask::append(std::string& out, std::span<const MaskArg> values) const {
  append_values(out, values);
}

template <class Value>
void EditMask::append_values(std::string& out, std::span<const Value> values) const {
  if (!values.empty() && !any_field_) mismatch(mask_, "values given to a mask without fields");
  const size_t start = out.size();
  try {
    size_t next_value = 0;
    do {
      for (const Piece& piece : pieces_) {
        if (piece.kind == PieceKind::kText) {
          out.append(literals_.data() + piece.begin, piece.size);
          continue;
        }
        if (next_value >= values.size()) return;  // values used up: stop before this field
        append_field(out, mask_, piece, as_arg(values[next_value++]));
      }
    } while (next_value < values.size());  // more values than fields: the mask starts again
  } catch (...) {
    out.resize(start);
    throw;
  }
}

void EditMask::place_at(std::string& line, int column, std::initializer_list<MaskArg> values) const {
  const size_t start = column < 1 ? 0 : static_cast<size_t>(column - 1);
  const std::span<const MaskArg> list(values.begin(), values.size());
  if (line.size() <= start) {  // nothing to overwrite: straight onto the end
    const size_t before = line.size();
    try {
      line.resize(start, ' ');
      append_values(line, list);
    } catch (...) {
      line.resize(before);
      throw;
    }
    return;
  }
  thread_local std::string text;
  text.clear();
  append_values(text, list);
  format::place_at(line, column, text);
}

std::string format_using(std::string_view mask, const std::vector<MaskValue>& values) {
  std::string out;
  out.reserve(mask.size() + 16);
  parsed_mask(mask).append_values(out, std::span<const MaskValue>(values));
  return out;
}

std::string format_using(std::string_view mask, std::initializer_list<MaskValue> values) {
  std::string out;
  out.reserve(mask.size() + 16);
  parsed_mask(mask).append_values(out, std::span<const MaskValue>(values.begin(), values.size()));
  return out;
}

std::string format_number(std::string_view mask, double x) {
  std::string out;
  out.reserve(mask.size() + 16);
  append_number(out, mask, x);
  return out;
}

void append_using(std::string& out, std::string_view mask, std::initializer_list<MaskArg> values) {
  parsed_mask(mask).append(out, std::span<const MaskArg>(values.begin(), values.size()));
}

void append_using(std::string& out, std::string_view mask, std::span<const MaskArg> values) {
  parsed_mask(mask).append(out, values);
}

void append_number(std::string& out, std::string_view mask, double x) {
  const MaskArg value(x);
  parsed_mask(mask).append(out, std::span<const MaskArg>(&value, 1));
}

}  // namespace desk::format
