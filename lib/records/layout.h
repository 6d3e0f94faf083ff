// Record layouts declared as data: each record kind is a table of fields
// (name, position, length, encoding). Programs, the data tool and the demo
// company read and write fields only through these tables.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/records/number_fields.h"

namespace desk::records {

enum class Encoding {
  kText,     // characters as they stand, blank-filled
  kByte,     // one character holding a number 0..255
  kInteger,  // 2 characters, 16-bit two's complement, low byte first
  kDate,     // 2 characters, unsigned day number (0 = 01/01/50)
  kDateText, // 8 characters "MM/DD/YY"
  kMoney,    // 4 characters, amount in hundredths packed with money_base
  kPacked,   // 5 characters, whole number (packed number field); 4 characters
             // hold the same packing cut to 32 bits (fixed-asset tax tables)
  kSingle,   // 4 characters, single-precision MBF number (bytes 5-8 of the 8-byte form)
};

// A key part is a field name, or a date field's name followed by this
// suffix: the date laid out as the six digits YYMMDD (key_dates.h).
inline constexpr std::string_view kYymmddKeySuffix = "/yymmdd";
// The field a key part is made from ("due_date/yymmdd" -> "due_date").
std::string_view key_part_field(std::string_view part);

struct FieldDef {
  std::string_view name;  // snake_case name used by programs and the data tool
  int position;           // 1-based position in the record
  int length;             // characters
  Encoding encoding;
  int decimals = 2;       // for kPacked and kMoney: how many of the stored whole
                          // number's digits the data tool shows as decimals
                          // (0 = whole; money fields in thousandths use 3)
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
  // Key of each index (index number = position in the list + 1): the key
  // parts, in order: fields whose texts make the key, or dates in YYMMDD form.
  std::vector<std::vector<std::string_view>> keys;
  std::vector<FieldDef> fields;
  // A second test for kinds that share kind_value (the invoice line forms):
  // the character at subkind_position is one of subkind_letters, or, when
  // subkind_others is true, none of them. subkind_position 0 = no test.
  int subkind_position = 0;
  std::string_view subkind_letters;
  bool subkind_others = false;
  // Kinds found by record number instead of by key: records first_record to
  // last_record of a direct file, or, with control_block, the 128-character
  // control block (record 2) of a keyed file. 0 = no such range.
  int first_record = 0;
  int last_record = 0;
  bool control_block = false;
  // True where two records may share their first key (a vendor's invoices of
  // one class and date): a load then takes a primary key already on file.
  bool shared_primary_keys = false;

  const FieldDef& field(std::string_view field_name) const;  // throws when unknown
  const FieldDef* find_field(std::string_view field_name) const;

  // Length of the key of index `index` (1-based): the sum of its fields'
  // lengths. FieldError when the layout has no such index.
  int key_length(int index = 1) const;
};

// The layout with shared_primary_keys set (for declarations written as one
// braced list: invoice lines share their invoice's first key).
inline Layout sharing_primary_keys(Layout layout) {
  layout.shared_primary_keys = true;
  return layout;
}

// Every layout the suite declares (company file and each module's files),
// listed in lib/records/layouts/all_layouts.cc; each module's layouts live
// in lib/records/layouts/<module>_layouts.{h,cc}.
const std::vector<const Layout*>& all_layouts();
const Layout* find_layout(std::string_view name);  // nullptr when unknown
// The layouts of files with this stem ("COMPANY", "ARMST"), in list order.
std::vector<const Layout*> layouts_for_stem(std::string_view file_stem);

// --- Field access over a record text ---
// Getters throw FieldError when the record is shorter than the field's end.
// Setters blank-fill the record up to the field's end when it is shorter,
// and throw FieldError for a value that does not fit (never cut or wrapped).
// Each accessor also checks that the field has the encoding it handles.

// kText / kDateText: the characters as they stand (trailing blanks kept).
std::string get_text(const std::string& record, const FieldDef& field);
// kText / kDateText: blank-filled to the field's length; longer -> FieldError.
void set_text(std::string& record, const FieldDef& field, std::string_view value);
int get_byte(const std::string& record, const FieldDef& field);             // 0..255
void set_byte(std::string& record, const FieldDef& field, int64_t value);
int get_int(const std::string& record, const FieldDef& field);              // -32768..32767
void set_int(std::string& record, const FieldDef& field, int64_t value);
int get_date(const std::string& record, const FieldDef& field);             // day number
void set_date(std::string& record, const FieldDef& field, int64_t day);
double get_money(const std::string& record, const FieldDef& field, const MoneyForm& form = {});
void set_money(std::string& record, const FieldDef& field, double amount, const MoneyForm& form = {});
int64_t get_money_cents(const std::string& record, const FieldDef& field, const MoneyForm& form = {});
void set_money_cents(std::string& record, const FieldDef& field, int64_t cents,
                     const MoneyForm& form = {});
double get_packed(const std::string& record, const FieldDef& field);
void set_packed(std::string& record, const FieldDef& field, double value);
// kSingle: exact for whole numbers below 2^24 (record numbers); other values
// keep the 24 bits of a single-precision number (truncated).
double get_single(const std::string& record, const FieldDef& field);
void set_single(std::string& record, const FieldDef& field, double value);

// The same by field name (FieldError when the layout has no such field).
inline std::string get_text(const std::string& r, const Layout& l, std::string_view f) {
  return get_text(r, l.field(f));
}
inline void set_text(std::string& r, const Layout& l, std::string_view f, std::string_view v) {
  set_text(r, l.field(f), v);
}
inline int get_byte(const std::string& r, const Layout& l, std::string_view f) {
  return get_byte(r, l.field(f));
}
inline void set_byte(std::string& r, const Layout& l, std::string_view f, int64_t v) {
  set_byte(r, l.field(f), v);
}
inline int get_int(const std::string& r, const Layout& l, std::string_view f) {
  return get_int(r, l.field(f));
}
inline void set_int(std::string& r, const Layout& l, std::string_view f, int64_t v) {
  set_int(r, l.field(f), v);
}
inline int get_date(const std::string& r, const Layout& l, std::string_view f) {
  return get_date(r, l.field(f));
}
inline void set_date(std::string& r, const Layout& l, std::string_view f, int64_t v) {
  set_date(r, l.field(f), v);
}
inline double get_money(const std::string& r, const Layout& l, std::string_view f,
                        const MoneyForm& form = {}) {
  return get_money(r, l.field(f), form);
}
inline void set_money(std::string& r, const Layout& l, std::string_view f, double v,
                      const MoneyForm& form = {}) {
  set_money(r, l.field(f), v, form);
}
inline double get_packed(const std::string& r, const Layout& l, std::string_view f) {
  return get_packed(r, l.field(f));
}
inline void set_packed(std::string& r, const Layout& l, std::string_view f, double v) {
  set_packed(r, l.field(f), v);
}

// A record of the layout's length, all blanks, with the kind text in place
// (and the first subkind letter, when the layout lists them).
std::string blank_record(const Layout& layout);
// The same with every number field (byte, integer, date, money, packed) set
// to zero, so that no field holds the value of four blanks.
std::string new_record(const Layout& layout, const MoneyForm& form = {});
// True when the record is of this layout's kind (always, without a kind).
bool is_kind(const Layout& layout, const std::string& record);
// The key of index `index` (1-based) made from the record's field texts
// (and YYMMDD forms of its dates).
std::string build_key(const Layout& layout, const std::string& record, int index = 1);
// The same in two steps, for the keys of many records: the parts looked up
// once, then each record's key made from them into `key` (replaced).
struct KeyPart {
  const FieldDef* field;
  bool yymmdd;  // the date as YYMMDD, else the field's characters
};
std::vector<KeyPart> key_parts(const Layout& layout, int index = 1);
void make_key(const std::vector<KeyPart>& parts, const std::string& record, std::string& key);

}  // namespace desk::records
