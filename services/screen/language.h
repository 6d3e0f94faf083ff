// Parser of the screen-description language: screen strings (text,
// directive groups, one field list), window descriptors and pick-list
// descriptors. Malformed strings raise ScreenStringError.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/screen/errors.h"

namespace desk::screen {

// One directive or piece of text of a screen string, in order.
struct Op {
  enum Kind {
    kText,         // text: written at the cursor, which moves right
    kWindow,       // W nn: a = window number (00 = work window)
    kMove,         // M rrcc: a = row (0 = keep row), b = column
    kSkip,         // S nn: a = columns blanked
    kNextRow,      // R
    kClearRow,     // K
    kClearBelow,   // Z
    kClearWindow,  // C
    kHigh,         // H
    kNormal,       // L
    kAttention,    // B
  };
  Kind kind;
  int a = 0;
  int b = 0;
  std::string text;
};

// One field specification: type letter, row (0 = current row), column,
// width (0 = the variable's length) and help number (0 = none).
struct FieldSpec {
  char type;     // upper case: A C I N D Q R Y
  bool variant;  // written in lower case
  int row;
  int column;
  int width;
  int help;
};

struct ScreenString {
  std::vector<Op> ops;
  bool has_field_list = false;
  bool display_only = false;  // terminator "!"
  std::vector<FieldSpec> fields;
};

// Parses a screen string. Throws ScreenStringError for bad digits, an
// unknown directive or type, an unterminated group or field list, an empty
// group, text after the field list, column 00.
ScreenString parse_screen_string(const std::string& text);

// A window descriptor "nnccTTLLBBRR<title>", screen coordinates.
struct WindowDescriptor {
  int number;
  int colour;
  int top, left, bottom, right;
  std::string title;  // as drawn in the top border; empty = none
};

// Throws ScreenStringError for bad digits, a missing "<" or ">", window
// number 00 or 06 (reserved for the work window and the full screen), or
// a frame off the 80x25 screen or without an inside.
WindowDescriptor parse_window_descriptor(const std::string& text);

// Element 0 of a pick-list array.
struct PickDescriptor {
  int first_row;  // row highlighted first (1 = first)
  int attribute;  // positions 4-6: the window's colour attribute
  int window;
  int top, left, bottom, right;
  int columns;              // rows are laid out in this many columns
  std::optional<int> rows;  // nullopt when still "@@" or "XX"
  std::string hot_keys;     // one letter per row, may be shorter or empty
  std::string title;        // as drawn in the top border; empty = none
};

PickDescriptor parse_pick_descriptor(const std::string& text);

// A pick-list row without its trailing "<nnn>" help number.
struct PickRow {
  std::string text;
  int help = 0;
};
PickRow split_pick_row(const std::string& row);

}  // namespace desk::screen
