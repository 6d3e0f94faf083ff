// Record layouts declared as data: each record kind is a table of fields
// (name, position, length, encoding). Programs, the data tool and the demo
// company read and write fields only through these tables.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace desk::records {

enum class Encoding {
  kText,     // characters as they stand, blank-filled
  kByte,     // one character holding a number 0..255
  kInteger,  // 2 characters, 16-bit two's complement, low byte first
  kDate,     // 2 characters, unsigned day number (0 = 01/01/50)
  kDateText, // 8 characters "MM/DD/YY"
  kMoney,    // 4 characters, amount in hundredths packed with money_base
  kPacked,   // 5 characters, whole number (packed number field)
};

struct FieldDef {
  std::string_view name;  // snake_case name used by programs and the data tool
  int position;           // 1-based position in the record
  int length;             // characters
  Encoding encoding;
  int decimals = 2;       // for kPacked: how many of the whole number's digits
                          // the data tool shows as decimals (0 = whole)
};

// One record kind of one file.
struct Layout {
  std::string_view name;       // snake_case record kind, e.g. "customer"
  std::string_view file_stem;  // e.g. "ARMST"; "COMPANY" for the company file
  int record_length;
  // How the record kind is told in a file holding several kinds: the text at
  // kind_position (1-based) equals kind_value. kind_position 0 = every record.
  int kind_position = 0;
  std::string_view kind_value;
  // Key of each index (index number = position in the list + 1): the fields
  // whose texts, in order, make the key.
  std::vector<std::vector<std::string_view>> keys;
  std::vector<FieldDef> fields;

  const FieldDef& field(std::string_view field_name) const;  // throws when unknown
  const FieldDef* find_field(std::string_view field_name) const;
};

// Every layout the suite declares (company file and each module's files),
// listed in lib/records/layouts/all_layouts.cc; each module's layouts live
// in lib/records/layouts/<module>_layouts.{h,cc}.
const std::vector<const Layout*>& all_layouts();
const Layout* find_layout(std::string_view name);  // nullptr when unknown

}  // namespace desk::records
