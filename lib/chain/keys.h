// Key values the suite uses (the menu program puts them into the chain
// context; the screen service reports them in `key`).
#pragma once

#include <cstdint>

namespace desk::chain {

// 0 and 1: a field or screen completed normally (Enter).
// 2: a pick list was left with ESC (set by pick from list, never by a key).
inline constexpr int16_t kSelectionKey = 3;    // the pick-list key ({SEL}): opens lists
inline constexpr int16_t kEndKey = kSelectionKey + 8;  // ESC: 11
inline constexpr int16_t kNextProgramKey = 12; // "select next program" ({NEXT})
inline constexpr int16_t kFunctionKeyBase = 256;  // F1..F10 report 257..266

// Function key n (1..10) as a key value.
constexpr int16_t function_key(int n) { return static_cast<int16_t>(kFunctionKeyBase + n); }

}  // namespace desk::chain
