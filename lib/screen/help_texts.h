// The help texts F1 shows, kept as data (help_texts.cc): one text per help
// number that a field or pick-list row of the screens names, and a general
// help per program for fields without a number. A program whose numbers
// mean something else than the same numbers elsewhere has its own table.
#pragma once

#include <string>
#include <string_view>

namespace desk::ui {

// The text of help number n, lines separated by "\n"; "" for a number
// without a text.
std::string help_text(int number);

// The text of help number n on the screens of one program: its own table
// first, then the shared one.
std::string help_text(std::string_view program_code, int number);

// Help number n of one program, or the program's general help when n has no
// text of its own (F1 never shows an empty window).
std::string help_text_or_general(int number, std::string_view program_code);

// The general help of a program's screens (KTEN, KTDC, RCFC, DESK, WGMR, BVCL, BVOD, HXTC, HXRP), shown
// for a field or row without a help number; 0 (the keys) for others.
int general_help_number(std::string_view program_code);

}  // namespace desk::ui
