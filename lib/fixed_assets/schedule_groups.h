// The report groups of the credit schedules: what the first character of a
// book index key means (a class slot letter, or a recovery period with its
// property type), the recovery-group letter of a real-property asset filed
// under "L", and the group headings.
#pragma once

#include <string>

#include "lib/fixed_assets/asset_record.h"
#include "lib/fixed_assets/class_file.h"

namespace desk::fixed_assets {

// The letter of the work index's group of assets whose class is not in the
// class file.
inline constexpr char kInvalidClassGroup = 'S';
// The tax-book letter of the assets the schedules regroup by type and life.
inline constexpr char kRegroupedLetter = 'L';
// Index 5 of the asset file: the schedules' work index.
inline constexpr int kWorkIndex = 5;
// Index 1: asset code.
inline constexpr int kCodeIndex = 1;

// Letter of class slot 0-7: "A" to "H".
inline char class_letter(int slot) { return static_cast<char>('A' + slot); }

// The recovery group of a record whose tax-book key begins with "L", from
// its class type and life (hundredths of a year): P (and A) "L"; R "M" for
// 15 years, "Z" for 19, "U" for 31.5, else "N"; T "O" for 15, "Y" for 19,
// "T" for 27.5, else "P"; N "Q"; L "R".
char recovery_letter(char class_type, int life_hundredths);

struct RecoveryPeriod {
  std::string period;    // "7 YEAR", ...; "INVALID CLASS" for an unknown letter
  std::string property;  // "PERSONAL", ...; "" for an unknown letter
};
// The texts of a recovery-group letter G-U, Y, Z.
RecoveryPeriod recovery_period(char letter);

// Whether the first key character of a book's index names a class: on the
// tax book the letters A-F (G on are recovery groups); on the financial and
// optional-tax books, whose keys are always class letter + code, A-H.
bool is_class_letter(Book book, char letter);

// The group heading line: "CLASS:  " + code + "  " + description for a
// class letter, else "RECOVERY PERIOD:  " + period + "  " + property.
std::string group_heading(Book book, char letter, const ClassTable& classes);

}  // namespace desk::fixed_assets
