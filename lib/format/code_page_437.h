// Code-page 437, the character set of the suite's texts and print jobs:
// its Unicode look-alikes, and program texts decoded to Unicode (valid
// UTF-8 as it stands, any other byte as code-page 437).
#pragma once

#include <string>
#include <string_view>

namespace desk::format {

// Appends one character as UTF-8.
void append_utf8(std::string& out, char32_t c);

// The characters of a program text: valid UTF-8 sequences are decoded;
// any other byte, and the control bytes 01-1F, are code-page 437 and drawn
// as the Unicode character that looks the same (17 = U+25C4, 196 = U+2500,
// 217 = U+2518). NUL and DEL become blanks.
std::u32string decode_text(const std::string& text);

// The Unicode look-alike of one code-page 437 byte (01-1F are the graphics
// characters; NUL and DEL are blanks).
char32_t cp437_to_unicode(unsigned char c);

// True when every byte of the text belongs to a valid UTF-8 sequence
// (ASCII alone is valid UTF-8).
bool is_utf8(std::string_view text);

// Every byte of the text as code-page 437, none read as UTF-8.
std::u32string decode_cp437(std::string_view text);

// A text of characters as UTF-8.
std::string utf8_text(const std::u32string& text);

}  // namespace desk::format
