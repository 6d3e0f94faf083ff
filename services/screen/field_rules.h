// The type rules of entry fields: how a variable is shown in its field,
// which typed characters a field takes, and how the typed text becomes
// the variable's value (or is refused).
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "services/screen/language.h"

namespace desk::screen {

using FieldRef = std::variant<int16_t*, double*, std::string*>;

// Checks that the variable suits the field type (text for A C I, integer
// for N D Y, amount for Q R) and returns the field's width (width 00 = the
// text variable's present length, at least 1). Throws ScreenStringError.
int field_width(const FieldSpec& f, const FieldRef& ref, const std::string& source);

// The variable shown in the field: exactly width characters. Numbers are
// right-aligned (Q two decimals, R three; '*' when they do not fit), D is
// "MM/DD/YY", Y is "Y" (any value but 0) or "N", text is cut or padded
// (its bytes are code-page 437 characters; control bytes show as blanks).
std::string format_field(const FieldSpec& f, int width, const FieldRef& ref);

// Whether the field takes the typed character c; *out is the character to
// put in the field (C and Y shown upper case).
bool field_accepts(const FieldSpec& f, char c, char* out);

// I fields wider than one character are password prompts: not echoed.
inline bool field_is_secret(const FieldSpec& f, int width) { return f.type == 'I' && width > 1; }
// I fields of one character take a single key and end at once.
inline bool field_is_single_key(const FieldSpec& f, int width) { return f.type == 'I' && width == 1; }

// Stores the typed text into the variable; false (variable unchanged) when
// the text is refused: N not a whole number in -32768..32767, Q/R not an
// amount with at most two (three) decimals, D not a possible date, Y not
// Y or N. Text fields store the text blank-padded to the width.
bool store_field(const FieldSpec& f, int width, const std::string& typed, FieldRef& ref);

// Why store_field refuses the typed text, for the status row ("INVALID
// DATE", "TWO DECIMALS AT MOST", ...).
std::string refusal_reason(const FieldSpec& f, const std::string& typed);
// Why field_accepts refuses a typed character ("DIGITS ONLY", ...).
std::string refused_character_reason(const FieldSpec& f);

}  // namespace desk::screen
