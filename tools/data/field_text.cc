// Conversion of field values to and from their CSV texts.
#include "tools/data/field_text.h"

#include <cstdint>
#include <cstring>
#include <optional>

#include "lib/format/calendar.h"
#include "lib/records/errors.h"

namespace desk::tools {
namespace {

using records::Encoding;
using records::FieldDef;
using records::FieldError;


// Turns one record field into its CSV text and back, choosing the conversion by the field's
// encoding. Numbers travel as whole numbers scaled by the field's decimals, so 12.50 with two
// decimals is 1250 on both paths. Reading goes through the records getters and write_scaled;
// storing parses the text first, then writes the record's bytes directly or hands the value to a
// checked setter. Text that cannot be stored is reported as a FieldError that names the field.
std::string field_label(const FieldDef& f) { return std::string(f.name); }

// Parses [-]digits[.digits] into a whole number scaled by 10^decimals.
// Fewer decimals than allowed are fine ("1.5" with 2 -> 150); more are refused.
bool parse_scaled(std::string_view t, int decimals, int64_t* out) {
  bool negative = false;
  size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  int64_t whole = 0;
  int digits = 0, frac_digits = 0;
  bool point = false;
  for (; i < t.size(); ++i) {
    char c = t[i];
    // With no decimals allowed, or after a first point, a point falls through to the digit test
    // and is refused.
    if (c == '.' && !point && decimals > 0) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return false;
    if (point && ++frac_digits > decimals) return false;
    // Leaves room for the largest next digit, so the multiply and add below cannot overflow, nor
    // can the negation at the end.
    if (whole > (INT64_MAX - 9) / 10) return false;
    whole = whole * 10 + (c - '0');
    ++digits;
  }
  // Refuses a lone sign or point, while ".5" and "5." pass.
  if (digits == 0) return false;
  for (int k = point ? frac_digits : 0; k < decimals; ++k) {
    if (whole > INT64_MAX / 10) return false;
    whole *= 10;
  }
  *out = negative ? -whole : whole;
  return true;
}

// "00" .. "99".
struct Pairs {
  // The digits of n stand at 2 * n: 42 is in d[84] and d[85].
  char d[200];
  Pairs() {
    for (int i = 0; i < 100; ++i) d[2 * i] = static_cast<char>('0' + i / 10), d[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
};
const Pairs kPairs;

}  // namespace

// Builds the text from its last digit backwards and returns the position just past it in w. The
// caller must have kNumberRoom characters at w however short the number is, since the bytes after
// the text are overwritten too.
char* write_scaled(char* w, int64_t v, int decimals) {
  // Formed at the end of the first half of buf, then copied whole: w has
  // room for any number's text (kNumberRoom), and a copy of fixed length
  // costs less than one of the text's own.
  char buf[2 * kNumberRoom];
  char* end = buf + kNumberRoom;
  char* p = end;
  // Negated as unsigned, so that the lowest int64_t also has a magnitude.
  uint64_t mag = v < 0 ? uint64_t(0) - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  int written = 0;
  if (decimals == 2 || decimals == 0) {
    // The common cases: the two decimals at once, then the whole part two
    // digits at a time.
    if (decimals == 2) {
      std::memcpy(p -= 2, kPairs.d + 2 * (mag % 100), 2);
      mag /= 100;
      *--p = '.';
    }
    // For -123450 with 2 decimals, ".50" is already down and mag is 1234: this loop puts "34", the
    // step after it "12", and the sign comes last.
    while (mag >= 100) {
      std::memcpy(p -= 2, kPairs.d + 2 * (mag % 100), 2);
      mag /= 100;
    }
    if (mag >= 10)
      std::memcpy(p -= 2, kPairs.d + 2 * mag, 2);
    else
      *--p = static_cast<char>('0' + mag);
  } else {
    // Runs until there is one digit more than the decimals, which gives small values their zeros:
    // 5 with 3 decimals becomes "0.005".
    do {
      if (decimals > 0 && written == decimals) *--p = '.';
      *--p = static_cast<char>('0' + mag % 10);
      mag /= 10;
      ++written;
    } while (mag != 0 || written <= decimals);
  }
  if (v < 0) *--p = '-';
  size_t n = static_cast<size_t>(end - p);
  // p is never past the middle of buf, so a copy of this fixed length stays inside it; the second
  // half exists for that.
  std::memcpy(w, p, kNumberRoom);
  return w + n;
}

namespace {

// Appends v scaled by 10^-decimals: "-1234.50" for -123450 with 2.
void append_scaled(std::string& out, int64_t v, int decimals) {
  char buf[kNumberRoom];
  out.append(buf, static_cast<size_t>(write_scaled(buf, v, decimals) - buf));
}

void append_whole(std::string& out, int64_t v) { append_scaled(out, v, 0); }

void append_date(std::string& out, int day) { out += format::date_text(day).value_or(std::string(8, ' ')); }

// Low byte first: 258 is stored as 2, 1.
void put_two(char* p, uint16_t v) {
  p[0] = static_cast<char>(v & 0xFF);
  p[1] = static_cast<char>(v >> 8);
}

// An empty text counts as zero, so an empty CSV cell clears a numeric field. The last argument
// ends the error message.
int64_t parse_number(std::string_view text, int decimals, const FieldDef& f, const char* what) {
  if (text.empty()) return 0;
  int64_t v = 0;
  if (!parse_scaled(text, decimals, &v))
    throw FieldError("FIELD " + field_label(f) + ": \"" + std::string(text) + "\" IS NOT " + what);
  return v;
}

}  // namespace

std::string day_to_date_text(int day) {
  std::string out;
  append_date(out, day);
  return out;
}

bool date_text_to_day(std::string_view t, int* day) {
  if (t.size() != 8 || t[2] != '/' || t[5] != '/') return false;
  int part[3];
  for (int p = 0; p < 3; ++p) {
    char a = t[static_cast<size_t>(p * 3)], b = t[static_cast<size_t>(p * 3 + 1)];
    if (a < '0' || a > '9' || b < '0' || b > '9') return false;
    part[p] = (a - '0') * 10 + (b - '0');
  }
  // Only the shape was checked so far; a month or day that does not exist is refused here, with
  // *day left untouched.
  std::optional<int32_t> n = format::day_number(part[0], part[1], part[2]);
  if (!n) return false;
  *day = *n;
  return true;
}

// Positions count from 1: in a record of 128 characters, a field of length 4 fits at position 125
// but not at 126.
bool field_within(const FieldDef& f, size_t record_size) {
  return f.position >= 1 && f.length >= 1 && static_cast<size_t>(f.position - 1 + f.length) <= record_size;
}

std::string field_to_text(const std::string& record, const FieldDef& f,
                          const records::MoneyForm& form) {
  std::string out;
  switch (f.encoding) {
    case Encoding::kText:
    case Encoding::kDateText: {
      std::string t = records::get_text(record, f);
      // Trailing blanks are padding and are dropped; text_to_field puts them back. An all-blank
      // field gives an empty text.
      size_t end = t.find_last_not_of(' ');
      return end == std::string::npos ? std::string() : t.substr(0, end + 1);
    }
    case Encoding::kByte:
      append_whole(out, records::get_byte(record, f));
      break;
    case Encoding::kInteger:
      append_whole(out, records::get_int(record, f));
      break;
    case Encoding::kDate: {
      int day = records::get_date(record, f);
      // A day past the calendar's last is written as a plain number, which text_to_field accepts
      // for a date field.
      if (day <= format::kLastDay)
        append_date(out, day);
      else
        append_whole(out, day);
      break;
    }
    case Encoding::kMoney:
      append_scaled(out, records::get_money_cents(record, f, form), f.decimals);
      break;
    case Encoding::kPacked:
      append_scaled(out, static_cast<int64_t>(records::get_packed(record, f)), f.decimals);
      break;
    case Encoding::kSingle:
      append_scaled(out, static_cast<int64_t>(records::get_single(record, f)), 0);
      break;
  }
  return out;
}

void text_to_field(std::string& record, const FieldDef& f, std::string_view text,
                   const records::MoneyForm& form) {
  // Values that fit are stored straight into the record's characters; the
  // checked setters store the rest or give the reason they do not fit.
  const bool within = field_within(f, record.size());
  // Null when the field does not lie inside the record, so each direct store below must test
  // within first.
  char* p = within ? record.data() + f.position - 1 : nullptr;
  try {
    switch (f.encoding) {
      case Encoding::kText:
      case Encoding::kDateText:
        if (within && text.size() <= static_cast<size_t>(f.length)) {
          std::memcpy(p, text.data(), text.size());
          std::memset(p + text.size(), ' ', static_cast<size_t>(f.length) - text.size());
        } else {
          records::set_text(record, f, text);
        }
        return;
      case Encoding::kByte: {
        int64_t v = parse_number(text, 0, f, "A WHOLE NUMBER");
        if (within && f.length == 1 && v >= 0 && v <= 255)
          p[0] = static_cast<char>(v);
        else
          records::set_byte(record, f, v);
        return;
      }
      case Encoding::kInteger: {
        int64_t v = parse_number(text, 0, f, "A WHOLE NUMBER");
        // Negative values keep their two's complement bits: -2 is stored as FE FF.
        if (within && f.length == 2 && v >= -32768 && v <= 32767)
          put_two(p, static_cast<uint16_t>(v & 0xFFFF));
        else
          records::set_int(record, f, v);
        return;
      }
      case Encoding::kDate: {
        int day = 0;
        // An empty text leaves day at 0, a date sets it, and anything else must be a plain day
        // number.
        int64_t v = text.empty() || date_text_to_day(text, &day) ? day : parse_number(text, 0, f, "A DATE MM/DD/YY");
        if (within && f.length == 2 && v >= 0 && v <= 65535)
          put_two(p, static_cast<uint16_t>(v));
        else
          records::set_date(record, f, v);
        return;
      }
      case Encoding::kMoney: {
        int64_t cents = parse_number(text, f.decimals, f, f.decimals == 2 ? "AN AMOUNT WITH 2 DECIMALS" : "A NUMBER");
        if (within && f.length == 4)
          records::put_money_cents_at(p, cents, form);
        else
          records::set_money_cents(record, f, cents, form);
        return;
      }
      case Encoding::kPacked: {
        int64_t v = parse_number(text, f.decimals, f, "A NUMBER");
        // The range of a signed 40-bit number, tested on the scaled value ahead of both ways of
        // storing: with 2 decimals the largest is 5497558138.87.
        if (v > (int64_t{1} << 39) - 1 || v < -(int64_t{1} << 39))
          throw FieldError("NUMBER OUT OF RANGE FOR A PACKED FIELD");
        if (within && f.length == 5) {
          uint64_t u = static_cast<uint64_t>(v);
          for (int i = 0; i < 5; ++i) p[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
        } else {
          records::set_packed(record, f, static_cast<double>(v));
        }
        return;
      }
      case Encoding::kSingle: {
        int64_t v = parse_number(text, 0, f, "A WHOLE NUMBER");
        // Beyond 2^24 single precision no longer holds every whole number: 16777217 would be
        // rounded.
        if (v > (int64_t{1} << 24) || v < -(int64_t{1} << 24))
          throw FieldError("NUMBER OUT OF RANGE FOR A SINGLE-PRECISION FIELD");
        records::set_single(record, f, static_cast<double>(v));
        return;
      }
    }
  } catch (const FieldError& e) {
    std::string why = e.what();
    // Messages from parse_number already start with the field's label; others, such as the range
    // errors above, get it here, so it appears once.
    if (why.rfind("FIELD " + field_label(f), 0) != 0)
      throw FieldError("FIELD " + field_label(f) + ": " + why);
    throw;
  }
}

}  // namespace desk::tools
