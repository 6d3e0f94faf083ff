// Field lookup, the layout list helpers, and field access over record texts.
#include "lib/records/layout.h"

#include "lib/records/errors.h"
#include "lib/records/key_dates.h"
#include "lib/records/mbf.h"

namespace desk::records {
namespace {

// Turns field tables into reads and writes on a record held as a string. Getters take a field's
// characters through cut and decode them; setters encode the value first and hand the bytes to
// put. Both paths end in read_start, which checks encoding, position and record length. The record
// builders go through these setters, while make_key copies plain key characters straight from the
// record. The caller owns the record string, and a setter may lengthen it.
std::string field_label(const FieldDef& f) { return std::string(f.name); }

// Checks the encoding and the record's length; returns the field's 0-based start.
size_t read_start(const std::string& record, const FieldDef& f,
                  std::initializer_list<Encoding> allowed) {
  bool ok = false;
  for (Encoding e : allowed) ok = ok || e == f.encoding;
  if (!ok) throw FieldError("FIELD " + field_label(f) + " HAS ANOTHER ENCODING");
  if (f.position < 1 || f.length < 1)
    throw FieldError("FIELD " + field_label(f) + " HAS NO VALID POSITION");
  // Position 23 with length 2 gives end 24 and start 22, so a record of exactly 24 characters
  // still passes.
  size_t end = static_cast<size_t>(f.position - 1 + f.length);
  if (record.size() < end)
    throw FieldError("RECORD TOO SHORT FOR FIELD " + field_label(f));
  return static_cast<size_t>(f.position - 1);
}

// Lengthens a short record with blanks before calling read_start, which would otherwise refuse it.
// A position or length below 1 skips the lengthening and is left for read_start to report.
size_t write_start(std::string& record, const FieldDef& f,
                   std::initializer_list<Encoding> allowed) {
  if (f.position >= 1 && f.length >= 1) {
    size_t end = static_cast<size_t>(f.position - 1 + f.length);
    if (record.size() < end) record.resize(end, ' ');
  }
  return read_start(record, f, allowed);
}

void put(std::string& record, const FieldDef& f, std::initializer_list<Encoding> allowed,
         const std::string& bytes) {
  size_t at = write_start(record, f, allowed);
  // The encoded bytes must fill the field exactly, because replacing them with a different number
  // of characters would shift every later field of the record.
  if (bytes.size() != static_cast<size_t>(f.length))
    throw FieldError("FIELD " + field_label(f) + " MUST BE " + std::to_string(f.length) +
                     " CHARACTERS FOR ITS ENCODING");
  record.replace(at, bytes.size(), bytes);
}

// The result points into the record's own characters, so it must be decoded or copied before the
// record is changed or destroyed.
std::string_view cut(const std::string& record, const FieldDef& f,
                     std::initializer_list<Encoding> allowed) {
  size_t at = read_start(record, f, allowed);
  return std::string_view(record).substr(at, static_cast<size_t>(f.length));
}

}  // namespace

// The pointer leads into this layout's own fields vector and is good only while that vector lives
// unchanged. The comparison is exact, and the first match wins.
const FieldDef* Layout::find_field(std::string_view field_name) const {
  for (const FieldDef& f : fields)
    if (f.name == field_name) return &f;
  return nullptr;
}

const FieldDef& Layout::field(std::string_view field_name) const {
  const FieldDef* f = find_field(field_name);
  if (!f)
    throw FieldError("LAYOUT " + std::string(name) + " HAS NO FIELD " + std::string(field_name));
  return *f;
}

std::string_view key_part_field(std::string_view part) {
  // The size test keeps a part that is nothing but the suffix from turning into an empty name.
  // "invoice_date/yymmdd" has 19 characters and loses 7, leaving "invoice_date".
  if (part.size() > kYymmddKeySuffix.size() && part.ends_with(kYymmddKeySuffix))
    return part.substr(0, part.size() - kYymmddKeySuffix.size());
  return part;
}

namespace {
// A part is a date part exactly when key_part_field shortened it, so the suffix rule stands in one
// place.
bool is_yymmdd_part(std::string_view part) { return key_part_field(part).size() != part.size(); }
constexpr int kYymmddLength = 6;
}  // namespace

int Layout::key_length(int index) const {
  if (index < 1 || index > static_cast<int>(keys.size()))
    throw FieldError("LAYOUT " + std::string(name) + " HAS NO INDEX " + std::to_string(index));
  int total = 0;
  for (std::string_view part : keys[static_cast<size_t>(index - 1)]) {
    const FieldDef& f = field(key_part_field(part));
    // A date part counts its six digits, not the two characters stored. Index 1 of ap_transaction
    // is vendor_id 6, class_code 1 and the date 6, so 13.
    total += is_yymmdd_part(part) ? kYymmddLength : f.length;
  }
  return total;
}

const Layout* find_layout(std::string_view name) {
  for (const Layout* l : all_layouts())
    if (l->name == name) return l;
  return nullptr;
}

// One stem can yield several kinds, which is_kind may then tell apart; an unknown stem gives an
// empty vector, not an error.
std::vector<const Layout*> layouts_for_stem(std::string_view file_stem) {
  std::vector<const Layout*> out;
  for (const Layout* l : all_layouts())
    if (l->file_stem == file_stem) out.push_back(l);
  return out;
}

std::string get_text(const std::string& record, const FieldDef& field) {
  return std::string(cut(record, field, {Encoding::kText, Encoding::kDateText}));
}

void set_text(std::string& record, const FieldDef& field, std::string_view value) {
  // This has to come before the resize below, which would cut a longer text to the field's length
  // and so get it past the size check in put.
  if (value.size() > static_cast<size_t>(field.length))
    throw FieldError("FIELD " + field_label(field) + ": TEXT LONGER THAN " +
                     std::to_string(field.length) + " CHARACTERS");
  std::string filled(value);
  filled.resize(static_cast<size_t>(field.length), ' ');
  put(record, field, {Encoding::kText, Encoding::kDateText}, filled);
}

int get_byte(const std::string& record, const FieldDef& field) {
  // Going through uint8_t keeps characters from 128 up positive where char is signed: 200 stays
  // 200 instead of becoming -56.
  return static_cast<uint8_t>(cut(record, field, {Encoding::kByte})[0]);
}

void set_byte(std::string& record, const FieldDef& field, int64_t value) {
  // Tested before the cast to char, which would otherwise turn 256 into 0 without an error.
  if (value < 0 || value > 255)
    throw FieldError("FIELD " + field_label(field) + ": VALUE " + std::to_string(value) +
                     " OUT OF RANGE 0 TO 255");
  put(record, field, {Encoding::kByte}, std::string(1, static_cast<char>(value)));
}

int get_int(const std::string& record, const FieldDef& field) {
  return unpack_integer(cut(record, field, {Encoding::kInteger}));
}

void set_int(std::string& record, const FieldDef& field, int64_t value) {
  put(record, field, {Encoding::kInteger}, pack_integer(value));
}

int get_date(const std::string& record, const FieldDef& field) {
  return unpack_date(cut(record, field, {Encoding::kDate}));
}

void set_date(std::string& record, const FieldDef& field, int64_t day) {
  put(record, field, {Encoding::kDate}, pack_date(day));
}

double get_money(const std::string& record, const FieldDef& field, const MoneyForm& form) {
  return unpack_money(cut(record, field, {Encoding::kMoney}), form);
}

void set_money(std::string& record, const FieldDef& field, double amount, const MoneyForm& form) {
  put(record, field, {Encoding::kMoney}, pack_money(amount, form));
}

int64_t get_money_cents(const std::string& record, const FieldDef& field, const MoneyForm& form) {
  return unpack_money_cents(cut(record, field, {Encoding::kMoney}), form);
}

void set_money_cents(std::string& record, const FieldDef& field, int64_t cents,
                     const MoneyForm& form) {
  put(record, field, {Encoding::kMoney}, pack_money_cents(cents, form));
}

double get_packed(const std::string& record, const FieldDef& field) {
  std::string_view bytes = cut(record, field, {Encoding::kPacked});
  // The field's length picks the packing, 4 characters for the 32-bit form and the other one for
  // the rest. set_packed must choose by the same test, or values would not read back.
  return field.length == 4 ? unpack_number4(bytes) : unpack_number(bytes);
}

void set_packed(std::string& record, const FieldDef& field, double value) {
  put(record, field, {Encoding::kPacked}, field.length == 4 ? pack_number4(value) : pack_number(value));
}

// The single-precision form is the top half of the 8-byte one: 16 more
// fraction bits, the sign with the top 7 fraction bits, the exponent.
double get_single(const std::string& record, const FieldDef& field) {
  std::string_view four = cut(record, field, {Encoding::kSingle});
  // Four zero characters take the place of the missing low half, so the 8-byte decoder can be used
  // unchanged.
  return mbf_to_double(mbf_from_text(std::string(4, '\0') + std::string(four)));
}

void set_single(std::string& record, const FieldDef& field, double value) {
  // Dropping the first four characters leaves the high half that get_single expects; the lost
  // fraction bits are cut, not rounded.
  put(record, field, {Encoding::kSingle}, mbf_text(double_to_mbf(value)).substr(4));
}

namespace {
// The kind_value test alone (true without a kind).
bool holds_kind_value(const Layout& layout, const std::string& record) {
  if (layout.kind_position <= 0) return true;
  size_t at = static_cast<size_t>(layout.kind_position - 1);
  // The length test must stand first, since substr throws when its start lies beyond the record's
  // end.
  return record.size() >= at + layout.kind_value.size() &&
         std::string_view(record).substr(at, layout.kind_value.size()) == layout.kind_value;
}
}  // namespace

std::string blank_record(const Layout& layout) {
  std::string record(static_cast<size_t>(layout.record_length), ' ');
  if (layout.kind_position > 0) {
    size_t at = static_cast<size_t>(layout.kind_position - 1);
    // Makes room when the kind text reaches past record_length, so the result can be longer than
    // the layout says.
    if (at + layout.kind_value.size() > record.size()) record.resize(at + layout.kind_value.size(), ' ');
    record.replace(at, layout.kind_value.size(), layout.kind_value);
  }
  // A listed subkind takes its first letter; "any other" stays blank.
  if (layout.subkind_position > 0 && !layout.subkind_others && !layout.subkind_letters.empty())
    record[static_cast<size_t>(layout.subkind_position - 1)] = layout.subkind_letters[0];
  return record;
}

// Blanks are not zero in a number field: a blank byte reads as 32 and a blank integer as 8224 (32
// + 32 * 256). Text fields stay blank. If a zero written here overwrites the kind text, the whole
// result is given up for blank_record, whose number fields remain blank.
std::string new_record(const Layout& layout, const MoneyForm& form) {
  std::string record = blank_record(layout);
  for (const FieldDef& f : layout.fields) {
    switch (f.encoding) {
      case Encoding::kText:
      case Encoding::kDateText: break;
      case Encoding::kByte: set_byte(record, f, 0); break;
      case Encoding::kInteger: set_int(record, f, 0); break;
      case Encoding::kDate: set_date(record, f, 0); break;
      case Encoding::kMoney: set_money_cents(record, f, 0, form); break;
      case Encoding::kPacked: set_packed(record, f, 0); break;
      case Encoding::kSingle: set_single(record, f, 0); break;
    }
  }
  // A number field over the kind's position must not hide the kind (the
  // line code of a subkind is the caller's to set).
  return holds_kind_value(layout, record) ? record : blank_record(layout);
}

bool is_kind(const Layout& layout, const std::string& record) {
  if (!holds_kind_value(layout, record)) return false;
  if (layout.subkind_position > 0) {
    size_t at = static_cast<size_t>(layout.subkind_position - 1);
    // A record too short to hold the subkind character is refused even when subkind_others is set.
    if (at >= record.size()) return false;
    bool listed = layout.subkind_letters.find(record[at]) != std::string_view::npos;
    // With letters "AB" and subkind_others false, A passes and C fails; with it true, C passes and
    // A fails.
    if (listed == layout.subkind_others) return false;
  }
  return true;
}

// Each KeyPart points into layout.fields, so the layout must outlive the parts and keep its fields
// vector unchanged.
std::vector<KeyPart> key_parts(const Layout& layout, int index) {
  layout.key_length(index);  // checks the index
  std::vector<KeyPart> parts;
  for (std::string_view part : layout.keys[static_cast<size_t>(index - 1)])
    parts.push_back({&layout.field(key_part_field(part)), is_yymmdd_part(part)});
  return parts;
}

void make_key(const std::vector<KeyPart>& parts, const std::string& record, std::string& key) {
  key.clear();
  for (const KeyPart& part : parts) {
    const FieldDef& f = *part.field;
    // Needed because append would take whatever characters are left in a short record and produce
    // a key shorter than key_length says.
    if (f.position < 1 || record.size() < static_cast<size_t>(f.position - 1 + f.length))
      throw FieldError("RECORD TOO SHORT FOR KEY FIELD " + field_label(f));
    // get_date accepts only kDate fields, so a date suffix on a field of another encoding ends in
    // a FieldError here.
    if (part.yymmdd)
      key += yymmdd_of_day(get_date(record, f));
    else
      key.append(record, static_cast<size_t>(f.position - 1), static_cast<size_t>(f.length));
  }
}

std::string build_key(const Layout& layout, const std::string& record, int index) {
  std::string key;
  make_key(key_parts(layout, index), record, key);
  return key;
}

}  // namespace desk::records
