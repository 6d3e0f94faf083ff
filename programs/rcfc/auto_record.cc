// Type and line codes, the form's pick lists, and the automatic
// transaction record read from and placed into its 60 characters.
#include "programs/rcfc/auto_record.h"

#include "lib/records/layouts/ar_layouts.h"

namespace desk::programs::rcfc {

namespace rl = desk::records;

// The code's position links the two tables: kTypeCodes holds two-letter codes three characters
// apart, and the nth one belongs to kLineCodes[n]. Both tables must therefore keep the same order
// and count. Returns 0 when the type has no line code or is not two characters long.
char line_code_of(std::string_view type_code) {
  if (type_code.size() != 2) return 0;
  // Stepping by 3 compares whole codes only, never a pair straddling a separator; the bound i + 1
  // lets the last code stand without a separator after it.
  for (size_t i = 0, n = 0; i + 1 < kTypeCodes.size(); i += 3, ++n) {
    if (kTypeCodes.substr(i, 2) == type_code) return kLineCodes[n];
  }
  return 0;
}

// The reverse of line_code_of: a line code found at position 2 takes the two characters at offset
// 6. Code 0 and unknown codes give two blanks.
std::string type_code_of(char line_code) {
  size_t n = kLineCodes.find(line_code);
  if (line_code == 0 || n == std::string_view::npos) return "  ";
  return std::string(kTypeCodes.substr(n * 3, 2));
}

// 0 is what line_code_of returns for no match, so it is ruled out before the table counts.
bool is_exempt_code(char line_code) {
  return line_code != 0 && kExemptLineCodes.find(line_code) != std::string_view::npos;
}

bool is_type_without_line_code(std::string_view type_code) {
  if (type_code.size() != 2) return false;
  for (size_t i = 0; i + 1 < kTypesWithoutLineCode.size(); i += 3)
    if (kTypesWithoutLineCode.substr(i, 2) == type_code) return true;
  return false;
}

// The first entry carries the list's control digits and title, the rest are the choices. Each
// choice keeps its code at positions 1 and 2, where type_of_row cuts it out, so the leading blank
// matters.
std::vector<std::string> transaction_type_list() {
  return {
      "01Y01021032312780214< SELECT TRANSACTION TYPE >",
      " SA - SALE <000>",
      " RE - RETURN <000>",
      " FR - FREIGHT <000>",
      " CR - CREDIT <000>",
      " AD - ADJUSTMENT <000>",
      " PA - PAYMENT <000>",
      " MD - MISC. DEBIT <000>",
      " MC - MISC. CREDIT <000>",
      " SC - SERVICE CHARGE <000>",
      " EP - E.P. DISCOUNT <000>",
      " BD - B.D. WRITEOFF <000>",
      " ST - STATE SALES TAX <000>",
      " CO - COUNTY SALES TAX <000>",
      " CI - CITY SALES TAX <000>",
  };
}

std::vector<std::string> frequency_list() {
  return {
      "01Y01021032310460105< SELECT FREQUENCY >",
      " M - MONTHLY <000>",
      " B - BI-MONTHLY <000>",
      " Q - QUARTERLY <000>",
      " S - SEMI-ANNUALLY <000>",
      " A - ANNUALLY <000>",
  };
}

// The digit shown is the index into descriptions, so the order of the array decides which terms
// code a row stands for: descriptions[2] becomes the row starting " 2 - ".
std::vector<std::string> terms_list(const std::array<std::string, 5>& descriptions) {
  std::vector<std::string> list = {"01Y01021072113390105< SELECT TERMS >"};
  for (int t = 0; t < 5; ++t)
    list.push_back(" " + std::to_string(t) + " - " + descriptions[t] + " <000>");
  return list;
}

// " SA - SALE <000>" gives "SA". A row under three characters gives two blanks, the same answer
// type_code_of has for no code, and keeps substr within the row.
std::string type_of_row(const std::string& row) { return row.size() >= 3 ? row.substr(1, 2) : "  "; }

namespace {

// The record's fields, looked up in the layout once (a listing reads
// every record of the file).
struct AutoFields {
  // Must stay the first member: members are initialised in the order declared, and every reference
  // below is looked up through l.
  const rl::Layout& l = rl::automatic_transaction_layout();
  const rl::FieldDef& customer_id = l.field("customer_id");
  const rl::FieldDef& number = l.field("automatic_transaction_number");
  const rl::FieldDef& line_code = l.field("line_code");
  const rl::FieldDef& product_code = l.field("product_code");
  const rl::FieldDef& status = l.field("status");
  const rl::FieldDef& amount = l.field("amount");
  const rl::FieldDef& te_flag = l.field("te_flag");
  const rl::FieldDef& state_tax = l.field("state_tax");
  const rl::FieldDef& county_tax = l.field("county_tax");
  const rl::FieldDef& city_tax = l.field("city_tax");
  const rl::FieldDef& terms_code = l.field("terms_code");
  const rl::FieldDef& comment = l.field("comment");
  const rl::FieldDef& frequency = l.field("billing_frequency");
  const rl::FieldDef& periods = l.field("periods_to_bill");
  const rl::FieldDef& beginning_date = l.field("beginning_date");
  const rl::FieldDef& tax_code = l.field("tax_code");
};

const AutoFields& fields() {
  // Built on the first call and then kept until the program ends, so the layout it refers to must
  // last as long.
  static const AutoFields f;
  return f;
}

}  // namespace

// A record shorter than the layout is read as if filled out with blanks, so every field lies
// inside the string. Amounts and taxes are taken over as whole cents, with no scaling.
AutoTransaction read_transaction(const std::string& record) {
  const AutoFields& f = fields();
  const size_t length = static_cast<size_t>(f.l.record_length);
  std::string padded;
  if (record.size() < length) {
    padded = record;
    padded.resize(length, ' ');
  }
  // Both choices are existing strings, so r refers to one of them without a copy; padded is
  // declared outside the if so that it outlives this reference.
  const std::string& r = record.size() < length ? padded : record;
  AutoTransaction t;
  t.customer_id = rl::get_text(r, f.customer_id);
  t.number = rl::get_text(r, f.number);
  t.line_code = rl::get_text(r, f.line_code)[0];
  t.product_code = rl::get_text(r, f.product_code);
  t.status = rl::get_text(r, f.status);
  t.amount_cents = static_cast<int64_t>(rl::get_packed(r, f.amount));
  t.te_flag = rl::get_text(r, f.te_flag);
  // The order state, county, city is shared with place_transaction; changing it in one place only
  // would swap the taxes when a record is rewritten.
  t.tax_cents[0] = static_cast<int64_t>(rl::get_packed(r, f.state_tax));
  t.tax_cents[1] = static_cast<int64_t>(rl::get_packed(r, f.county_tax));
  t.tax_cents[2] = static_cast<int64_t>(rl::get_packed(r, f.city_tax));
  t.terms_code = rl::get_text(r, f.terms_code);
  t.comment = rl::get_text(r, f.comment);
  t.frequency = rl::get_text(r, f.frequency);
  t.periods = rl::get_int(r, f.periods);
  t.beginning_day = static_cast<uint16_t>(rl::get_date(r, f.beginning_date));
  t.tax_code = rl::get_text(r, f.tax_code);
  return t;
}

// Writes just the fields named here and leaves the other bytes of record as they were, so an
// existing record can be updated in place. A field added to AutoTransaction has to be added both
// here and in read_transaction, or it is lost on the way through.
void place_transaction(const AutoTransaction& t, std::string& record) {
  const rl::Layout& l = rl::automatic_transaction_layout();
  rl::set_text(record, l, "customer_id", t.customer_id);
  rl::set_text(record, l, "automatic_transaction_number", t.number);
  rl::set_text(record, l, "line_code", std::string(1, t.line_code));
  rl::set_text(record, l, "product_code", t.product_code);
  rl::set_text(record, l, "status", t.status);
  rl::set_packed(record, l, "amount", static_cast<double>(t.amount_cents));
  rl::set_text(record, l, "te_flag", t.te_flag);
  rl::set_packed(record, l, "state_tax", static_cast<double>(t.tax_cents[0]));
  rl::set_packed(record, l, "county_tax", static_cast<double>(t.tax_cents[1]));
  rl::set_packed(record, l, "city_tax", static_cast<double>(t.tax_cents[2]));
  rl::set_text(record, l, "terms_code", t.terms_code);
  rl::set_text(record, l, "comment", t.comment);
  rl::set_text(record, l, "billing_frequency", t.frequency);
  rl::set_int(record, l, "periods_to_bill", t.periods);
  rl::set_date(record, l, "beginning_date", t.beginning_day);
  rl::set_text(record, l, "tax_code", t.tax_code);
}

std::string new_transaction_record(const AutoTransaction& t) {
  // Sets the full record length before any field is placed; bytes that no field covers stay NUL,
  // not blank.
  std::string record(rl::kAutomaticTransactionRecordLength, '\0');
  place_transaction(t, record);
  return record;
}

}  // namespace desk::programs::rcfc
