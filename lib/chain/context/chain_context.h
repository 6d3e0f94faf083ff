// The chain context: the one block of variables that survives chaining from
// program to program. The menu program fills it once; programs read what the
// previous program left and write what the next one needs.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace desk::chain {

inline constexpr int kMenuEntries = 37;  // index 0 = pending-program queue
inline constexpr int kFileSlots = 10;    // index 0 unused, slots 1..9

struct ChainContext {
  // --- message texts (set by the menu program, only displayed) ---
  std::string msg_file_line2;     // second line of a file-error message
  std::string msg_prompt_line;    // key-prompt line of file-error messages
  std::string msg_file_suffix;    // text after a file name in a file-error message
  std::string msg_files_missing;  // shown when the company files cannot be opened
  std::string msg_cannot_locate_program;  // "CANNOT LOCATE REQUESTED PROGRAM - RETURNING TO MENU PROGRAM"
  std::string msg_cannot_locate_menu;     // "CANNOT LOCATE THE MENU PROGRAM - ABORTING PROGRAM."

  // --- money fields (see lib/records money packing) ---
  double money_base = 0;        // offset added to amount x 100 before packing
  std::string money_fill_low;   // 2 characters put before a 4-character money field
  std::string money_fill_high;  // 2 characters put after it

  std::string company_code;    // appended to every data file name
  std::string module_letters;  // prefix for two-letter entries of the pending queue
  std::string key_slot;        // value handed to the next program; cleared for the menu
  std::string handoff_1;       // program-specific hand-off values; a program that
  std::string handoff_2;       //   reads one clears it
  std::string handoff_3;

  // --- menu table ---
  std::array<std::string, kMenuEntries> menu_files;   // 0: pending queue; 1..36 program files
  std::array<std::string, kMenuEntries> menu_titles;  // "L - TITLE" (title from character 5)
  std::array<int16_t, kMenuEntries> menu_keys{};      // function-key number per entry

  int16_t selection_key = 0;     // key value for the pick-list key; +8 = end key
  int16_t next_program_key = 0;  // key value for "select next program"
  std::string program_title;     // title of the running program

  // --- record layer slots (index 1..9) ---
  std::array<std::string, kFileSlots> file_names;
  std::array<int16_t, kFileSlots> record_lengths{};
  std::array<int16_t, kFileSlots> reserved{};
  std::array<int16_t, kFileSlots> file_handles{};
  std::array<int16_t, kFileSlots> file_full{};  // -1 when the keyed file cannot take new keys
  std::array<std::string, kFileSlots> key_texts;
  std::array<int16_t, kFileSlots> index_numbers{};
  std::array<std::string, kFileSlots> record_texts;
  std::array<std::string, kFileSlots> file_titles;
  std::array<int16_t, kFileSlots> file_ready{};  // -1 while open with room

  // --- slots read by the programs ---
  std::string run_date;        // run date as an 8-character date text "MM/DD/YY"
  uint16_t run_day = 0;        // the same date as a day number (0 = 01/01/50)
  std::string form_feed;       // printed as a line for a new page; "\0" alone = blank lines to 66
  std::string compressed_print;  // printer set-up string for wide (132-column) print
  std::string normal_print;      // printer set-up string back to normal print
  std::string report_heading;    // report heading line printed under the company name
  std::string access_level;      // one-letter access code; "C" = controller
  std::string year_end_chain;    // "Y" while the fixed-asset year-end chain runs unattended
  std::array<std::string, 6> small_texts;  // entries 2..5 are cleared by the end key
  std::string payroll_system_record;       // copy of the "PR" record handed to payroll programs
  std::array<std::string, kMenuEntries> menu_variants;  // per menu entry, what the menu hands its program (KTEN: document label)
};

}  // namespace desk::chain
