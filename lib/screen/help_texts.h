// The help texts F1 shows, kept as data in one table (help_texts.cc): one
// text per help number that a field or pick-list row of the screens names,
// and a general help per program for fields without a number.
#pragma once

#include <string>
#include <string_view>

namespace desk::ui {

// The text of help number n, lines separated by "\n"; "" for a number
// without a text.
std::string help_text(int number);

// The text of help number n on the screens of one program (its code, e.g.
// "HXTC"): the program's own text for n when it has one, else the shared
// text. Help numbers are not unique across programs.
std::string program_help_text(std::string_view program_code, int number);

// The general help of a program's screens (KTEN, KTDC, RCFC, DESK, HXTC, HXRP), shown
// for a field or row without a help number; 0 (the keys) for others.
int general_help_number(std::string_view program_code);

}  // namespace desk::ui
