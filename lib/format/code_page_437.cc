// The code-page 437 to Unicode table and the decoding of program texts
// (UTF-8 where valid, else code-page 437 bytes).
#include "lib/format/code_page_437.h"

namespace desk::format {
namespace {

// Code-page 437 graphics for 01-1F and 80-FF.
const char32_t kLow[32] = {
    U' ',    U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};

// Indexed by the byte minus 0x80, so the order of the entries is the mapping: byte 196 reads entry
// 68, U+2500.
const char32_t kHigh[128] = {
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0'};

}  // namespace

char32_t cp437_to_unicode(unsigned char c) {
  if (c < 0x20) return kLow[c];
  // DEL lies outside both tables, so it is handled before the ASCII range below, which passes a
  // byte through unchanged.
  if (c == 0x7F) return U' ';
  if (c < 0x80) return c;
  return kHigh[c - 0x80];
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // The lead byte carries the bits above the low six and the next byte the rest: U+00C7 becomes
    // C3 87.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // Four, six and six bits, high bits first: U+2500 becomes E2 94 80.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

namespace {

// The length of the valid UTF-8 sequence at text[i] with its character in
// *cp, or 0 when none starts there (an ASCII byte is a sequence of 1).
size_t utf8_sequence(std::string_view text, size_t i, char32_t* cp) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  if (c < 0x80) {
    *cp = c;
    return 1;
  }
  // Stays 0 for a byte that cannot lead a sequence: a continuation byte 80-BF, or C0, C1 and
  // F5-FF.
  size_t len = 0;
  char32_t v = 0;
  // C0 and C1 could only lead overlong two-byte forms, so starting at C2 leaves the overlong check
  // below just the longer lengths.
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
    v = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    v = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    v = c & 0x07;
  }
  // A sequence cut off by the end of the text counts as none; testing this first keeps the loop's
  // reads inside the text.
  if (len == 0 || i + len > text.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    const unsigned char d = static_cast<unsigned char>(text[i + k]);
    if ((d & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 94 80 goes from 2 to 0x94 to 0x2500.
    v = (v << 6) | (d & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  if ((len == 3 && v < 0x800) || (len == 4 && (v < 0x10000 || v > 0x10FFFF)) ||
      (v >= 0xD800 && v <= 0xDFFF))
    return 0;
  *cp = v;
  return len;
}

}  // namespace

std::u32string decode_text(const std::string& text) {
  std::u32string out;
  // Each step takes at least one byte and adds one character, so the byte count is an upper bound.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const size_t len = utf8_sequence(text, i, &cp);
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Control bytes and DEL are valid one-byte UTF-8, so length alone would let them through; the
    // extra tests send them to the code-page table, where byte 17 becomes U+25C4.
    if (len > 0 && c >= 0x20 && c != 0x7F) {
      out += cp;
      i += len;
    } else {
      out += cp437_to_unicode(c);
      // Only one byte is consumed, so a valid sequence may start at the very next one: C4 C4 gives
      // two U+2500.
      ++i;
    }
  }
  return out;
}

// Control bytes pass here, although decode_text draws them as graphics; an empty text is valid.
bool is_utf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const size_t len = utf8_sequence(text, i, &cp);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

// Gives exactly one character per byte, where decode_text can merge two: C4 B3 is U+2500 U+2502
// here but the single U+0133 there.
std::u32string decode_cp437(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (char c : text) out += cp437_to_unicode(static_cast<unsigned char>(c));
  return out;
}

std::string utf8_text(const std::u32string& text) {
  std::string out;
  // A lower bound only: characters from U+0080 up take two to four bytes, and the string grows for
  // them.
  out.reserve(text.size());
  for (char32_t c : text) append_utf8(out, c);
  return out;
}

}  // namespace desk::format
