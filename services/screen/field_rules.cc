// Display, typing filters and validation of the field types.
#include "services/screen/field_rules.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "services/screen/dates.h"
#include "services/screen/errors.h"

namespace desk::screen {
namespace {

// A number too long for its field becomes all asterisks instead of being cut, because a cut number
// would read as a different one: "1234.50" in width 6 gives "******", while "7" in width 3 gives
// two blanks and "7". The test must come first, since width - s.size() is unsigned and would wrap.
std::string right_align(const std::string& s, int width) {
  if (static_cast<int>(s.size()) > width) return std::string(width, '*');
  return std::string(width - s.size(), ' ') + s;
}

// Cuts or pads on the right to exactly width characters; the drawing code in screen_entry indexes
// the text by cell and relies on that length.
std::string fit(std::string s, int width) {
  s.resize(width, ' ');
  return s;
}

// Strips blanks only, at both ends. All-blank text comes back empty, which store_field takes as
// zero for numbers and amounts.
std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

// Shared by format_field and store_field, so an amount is shown with as many decimals as may be
// typed.
int decimals_of(char type) { return type == 'R' ? 3 : 2; }

}  // namespace

// The check of the variable's kind comes before anything else because format_field and store_field
// call std::get without testing. A type letter not listed here leaves ok false and throws too.
int field_width(const FieldSpec& f, const FieldRef& ref, const std::string& source) {
  bool ok = false;
  switch (f.type) {
    case 'A': case 'C': case 'I': ok = std::holds_alternative<std::string*>(ref); break;
    case 'N':
      // Whole numbers: 16-bit, or an 8-byte number for wider values such
      // as six-digit account numbers.
      ok = std::holds_alternative<int16_t*>(ref) || std::holds_alternative<double*>(ref);
      break;
    case 'D': case 'Y': ok = std::holds_alternative<int16_t*>(ref); break;
    case 'Q': case 'R': ok = std::holds_alternative<double*>(ref); break;
  }
  if (!ok) throw ScreenStringError(std::string("wrong kind of variable for a ") + f.type + " field", source);
  if (f.width > 0) return f.width;
  if (auto* s = std::get_if<std::string*>(&ref)) return std::max<int>(1, static_cast<int>((*s)->size()));
  throw ScreenStringError(std::string("width 00 for a ") + f.type + " field", source);
}

std::string format_field(const FieldSpec& f, int width, const FieldRef& ref) {
  switch (f.type) {
    case 'N':
      if (auto* d = std::get_if<double*>(&ref)) {
        double v = **d;
        // The limit matches the 15 digits store_field takes and keeps the printed number well
        // inside buf.
        if (!std::isfinite(v) || std::fabs(v) >= 1e15) return std::string(width, '*');
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", std::trunc(v));
        // A value such as -0.4 truncates to negative zero and prints as "-0"; the sign is dropped
        // here.
        return right_align(std::string(buf) == "-0" ? "0" : buf, width);
      }
      return right_align(std::to_string(*std::get<int16_t*>(ref)), width);
    case 'D': {
      // The cast undoes the signed storage of an unsigned day. Day 36524 is held as -29012 and
      // comes back as 36524; without the cast it would reach the calendar as a negative day. A day
      // past the window shows as blanks.
      auto d = days_to_date_text(static_cast<uint16_t>(*std::get<int16_t*>(ref)));
      return fit(d ? *d : std::string(), width);
    }
    case 'Y':
      return fit(*std::get<int16_t*>(ref) != 0 ? "Y" : "N", width);
    case 'Q':
    case 'R': {
      double v = *std::get<double*>(ref);
      if (!std::isfinite(v) || std::fabs(v) >= 1e15) return std::string(width, '*');
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.*f", decimals_of(f.type), v);
      std::string s = buf;
      // Text made up only of '-', '0' and '.' is a zero, so a leading minus is removed: -0.001 in
      // a Q field prints as "-0.00" and is shown as "0.00".
      if (s.find_first_not_of("-0.") == std::string::npos) s = s.substr(s[0] == '-' ? 1 : 0);
      return right_align(s, width);
    }
    default: {
      std::string s = *std::get<std::string*>(ref);
      // Control characters are shown as blanks; bytes from 0x80 up are
      // code-page 437 characters of the record and stay.
      for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
      return fit(s, width);
    }
  }
}

// Judges one character without its position, so a sign or a point passes anywhere in a number;
// store_field later refuses text such as "1-2". For a printable character *out is written even
// when the answer is false.
bool field_accepts(const FieldSpec& f, char c, char* out) {
  unsigned char u = static_cast<unsigned char>(c);
  if (u < 0x20 || u > 0x7E) return false;
  *out = c;
  switch (f.type) {
    case 'A': case 'I': return true;
    case 'C':
      if (!std::isalnum(u)) return false;
      *out = static_cast<char>(std::toupper(u));
      return true;
    case 'N': return std::isdigit(u) || c == '-' || c == '+';
    case 'Q': case 'R': return std::isdigit(u) || c == '-' || c == '+' || c == '.';
    case 'D': return std::isdigit(u) || c == '/';
    case 'Y':
      *out = static_cast<char>(std::toupper(u));
      return *out == 'Y' || *out == 'N';
  }
  return false;
}

// The variable is written only after every check has passed. screen_entry depends on this: when a
// special key ends entry it ignores the result, and refused text must leave the old value in
// place.
bool store_field(const FieldSpec& f, int width, const std::string& typed, FieldRef& ref) {
  std::string t = trim(typed);
  switch (f.type) {
    case 'N': {
      double* wide = std::holds_alternative<double*>(ref) ? std::get<double*>(ref) : nullptr;
      if (t.empty()) {
        if (wide) *wide = 0;
        else *std::get<int16_t*>(ref) = 0;
        return true;
      }
      size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
      if (wide) {
        // A sign alone is refused. Fifteen digits stay below 2^53, so the double holds each whole
        // number exactly.
        if (i == t.size() || t.size() - i > 15) return false;
        double v = 0;
        for (size_t k = i; k < t.size(); ++k) {
          if (!std::isdigit(static_cast<unsigned char>(t[k]))) return false;
          v = v * 10 + (t[k] - '0');
        }
        *wide = t[0] == '-' ? -v : v;
        return true;
      }
      // The length limit counts leading zeros and keeps v at 999999 or less, so the range test
      // below sees a number that has not overflowed.
      if (i == t.size() || t.size() - i > 6) return false;
      long v = 0;
      for (size_t k = i; k < t.size(); ++k) {
        if (!std::isdigit(static_cast<unsigned char>(t[k]))) return false;
        v = v * 10 + (t[k] - '0');
      }
      if (t[0] == '-') v = -v;
      // Tested after the sign is applied, because -32768 is valid while 32768 is not.
      if (v < -32768 || v > 32767) return false;
      *std::get<int16_t*>(ref) = static_cast<int16_t>(v);
      return true;
    }
    case 'Q':
    case 'R': {
      if (t.empty()) {
        *std::get<double*>(ref) = 0;
        return true;
      }
      size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
      int whole = 0, frac = 0;
      bool point = false;
      // Digits after the point are added at a shrinking scale: "12.34" builds 12, then 12.3, then
      // 12.34.
      long double v = 0, scale = 1;
      for (size_t k = i; k < t.size(); ++k) {
        char c = t[k];
        if (c == '.') {
          if (point) return false;
          point = true;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
          if (point) {
            ++frac;
            scale /= 10;
            v += (c - '0') * scale;
          } else {
            ++whole;
            v = v * 10 + (c - '0');
          }
        } else {
          return false;
        }
      }
      // Refuses text without a digit, such as "." or "-", and too many decimals, such as "1.234"
      // in a Q field. "5." passes.
      if (whole + frac == 0 || frac > decimals_of(f.type)) return false;
      double p = std::pow(10.0, decimals_of(f.type));
      // Rounding to the field's decimals removes the small error left by summing tenths and
      // hundredths, so "12.34" becomes 1234 / 100. The sign is applied afterwards.
      double d = std::round(static_cast<double>(v) * p) / p;
      *std::get<double*>(ref) = t[0] == '-' ? -d : d;
      return true;
    }
    case 'D': {
      // Days above 32767 do not fit a signed 16-bit value, so the number goes through uint16_t and
      // is stored as the same bits, which format_field reads back.
      auto d = date_text_to_days(t);
      if (!d) return false;
      *std::get<int16_t*>(ref) = static_cast<int16_t>(static_cast<uint16_t>(*d));
      return true;
    }
    case 'Y':
      // Only capitals match, which is enough for typed letters because field_accepts has already
      // raised them. Yes is stored as -1, though format_field shows any nonzero value as "Y".
      if (t == "Y") {
        *std::get<int16_t*>(ref) = -1;
        return true;
      }
      if (t == "N") {
        *std::get<int16_t*>(ref) = 0;
        return true;
      }
      return false;
    default: {
      // Starts from the untrimmed text, so leading blanks the operator typed are kept.
      std::string s = typed;
      s.resize(width, ' ');
      *std::get<std::string*>(ref) = s;
      return true;
    }
  }
}

// Does not decide whether text is refused; it assumes store_field has just said no and looks at
// the text again to find the likeliest cause.
std::string refusal_reason(const FieldSpec& f, const std::string& typed) {
  const std::string t = trim(typed);
  switch (f.type) {
    case 'N': {
      // Digits with at most one leading sign are a well-formed number, so "40000" is answered with
      // the range, while "4-0" is not a whole number.
      const bool digits = t.find_first_not_of("+-0123456789") == std::string::npos &&
                          t.find_first_of("0123456789") != std::string::npos &&
                          t.find_first_of("+-", 1) == std::string::npos;
      return digits ? "NUMBER FROM -32768 TO 32767" : "NOT A WHOLE NUMBER";
    }
    case 'Q':
    case 'R': {
      const size_t point = t.find('.');
      const bool plain = t.find_first_not_of("+-.0123456789") == std::string::npos &&
                         t.find_first_of("0123456789") != std::string::npos &&
                         t.find_first_of("+-", 1) == std::string::npos &&
                         (point == std::string::npos || t.find('.', point + 1) == std::string::npos);
      // Once the text is a plain number with at most one point, the count of decimals is the only
      // ground store_field has for refusing it.
      if (!plain) return "NOT A NUMBER";
      return f.type == 'Q' ? "TWO DECIMALS AT MOST" : "THREE DECIMALS AT MOST";
    }
    case 'D': return "INVALID DATE";
    case 'Y': return "ANSWER Y OR N";
    default: return "INVALID ENTRY";
  }
}

std::string refused_character_reason(const FieldSpec& f) {
  switch (f.type) {
    case 'N': return "DIGITS ONLY";
    case 'Q': case 'R': return "DIGITS AND A DECIMAL POINT ONLY";
    case 'D': return "DIGITS AND / ONLY (MM/DD/YY)";
    case 'Y': return "ANSWER Y OR N";
    case 'C': return "LETTERS AND DIGITS ONLY";
    default: return "CHARACTER NOT ALLOWED";
  }
}

}  // namespace desk::screen
