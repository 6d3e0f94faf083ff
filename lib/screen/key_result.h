// The key that ended an entry, as a named result instead of a bare number.
// The entry routines leave the key value in Ui::key; Ui::key_result()
// (or key_result_of) says what it was, with the key values the screen
// service reports (selection key, end key = selection key + 8, next-program
// key, 256 + n for function key n).
//
//   ui().enter_yes_no_field("[M2001L]ACCEPT (Y/N):[H]<Y001501157>");
//   switch (ui().key_result().kind) {
//     case KeyKind::kNormal: ...         // Enter: the answer is in entry_yes
//     case KeyKind::kEnd: return Step::kBack;
//     default: return Step::kAccept;     // any other key: ask again
//   }
#pragma once

#include <cstdint>

namespace desk::ui {

enum class KeyKind {
  kNormal,       // 0 or 1: the field or screen was completed (Enter)
  kPickEscape,   // 2: a pick list was left without a choice
  kSelection,    // the selection key: open the field's pick list
  kEnd,          // ESC, the end key: leave the field or screen
  kNextProgram,  // the next-program key: "SELECT NEXT PROGRAM"
  kFunction,     // function key n (number)
  kOther,        // any other special key value
};

struct KeyResult {
  KeyKind kind = KeyKind::kNormal;
  int number = 0;  // kFunction: the function key's number (1..)

  bool normal() const { return kind == KeyKind::kNormal; }
  // Any key but Enter (the old "key > 1" test).
  bool special() const { return kind != KeyKind::kNormal; }
  bool end() const { return kind == KeyKind::kEnd; }
  bool selection() const { return kind == KeyKind::kSelection; }
  bool next_program() const { return kind == KeyKind::kNextProgram; }
  bool function(int n) const { return kind == KeyKind::kFunction && number == n; }
};

inline constexpr int16_t kFunctionKeyBase = 256;

// The named result of a key value, given the selection and next-program
// key values in use.
inline KeyResult key_result_of(int16_t key, int16_t selection_key, int16_t next_program_key) {
  if (key == 0 || key == 1) return {KeyKind::kNormal, 0};
  if (key == 2) return {KeyKind::kPickEscape, 0};
  if (key == selection_key) return {KeyKind::kSelection, 0};
  if (key == selection_key + 8) return {KeyKind::kEnd, 0};
  if (key == next_program_key) return {KeyKind::kNextProgram, 0};
  if (key > kFunctionKeyBase) return {KeyKind::kFunction, key - kFunctionKeyBase};
  return {KeyKind::kOther, 0};
}

}  // namespace desk::ui
