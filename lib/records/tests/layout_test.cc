// Record layouts: the rules every declared layout must keep, and field
// access through the company header layout.
#include <gtest/gtest.h>

#include <set>

#include "lib/records/errors.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/ar_layouts.h"
#include "lib/records/layouts/company_layouts.h"
#include "services/recfile/recfile.h"

namespace desk::records {
namespace {

// The number of characters an encoding takes by nature. Text gives 0, meaning any length, and the
// caller skips its length check on 0. The caller tests packed fields before asking here, since
// they may have 4 characters as well as 5.
int natural_length(Encoding e) {
  switch (e) {
    case Encoding::kByte: return 1;
    case Encoding::kInteger: case Encoding::kDate: return 2;
    case Encoding::kDateText: return 8;
    case Encoding::kMoney: case Encoding::kSingle: return 4;
    case Encoding::kPacked: return 5;
    case Encoding::kText: return 0;
  }
  // Reached only by a value outside the enumerators; it is treated like text, with no fixed
  // length.
  return 0;
}

// Walks every layout of the suite, so a module's new layout is checked too.
TEST(Layouts, EveryDeclaredLayoutIsSound) {
  std::set<std::string_view> names;
  for (const Layout* l : all_layouts()) {
    SCOPED_TRACE(std::string(l->name));
    EXPECT_TRUE(names.insert(l->name).second) << "layout names are unique";
    // Compares addresses, not contents: looking a layout up by name must give the very object in
    // the list.
    EXPECT_EQ(find_layout(l->name), l);
    EXPECT_GT(l->record_length, 0);
    EXPECT_LE(l->record_length, recfile::kMaxRecordLength);
    std::set<std::string_view> fields;
    // No two fields of one record kind share a position.
    std::vector<std::string_view> owner(static_cast<size_t>(l->record_length) + 1);
    for (const FieldDef& f : l->fields) {
      // Positions count from 1, so the table has one slot more than the record and slot 0 stays
      // empty. This bound and the skip below 1 keep a wrong field from indexing outside the table;
      // the next loop reports it. A field at position 0 of length 3 claims only 1 and 2 here.
      for (int p = f.position; p < f.position + f.length && p <= l->record_length; ++p) {
        if (p < 1) continue;
        EXPECT_TRUE(owner[static_cast<size_t>(p)].empty())
            << f.name << " overlaps " << owner[static_cast<size_t>(p)] << " at position " << p;
        owner[static_cast<size_t>(p)] = f.name;
      }
    }
    for (const FieldDef& f : l->fields) {
      SCOPED_TRACE(std::string(f.name));
      EXPECT_TRUE(fields.insert(f.name).second) << "field names are unique";
      EXPECT_GE(f.position, 1);
      // The last position a field fills: one at 3 of length 25 ends at 3 - 1 + 25 = 27.
      EXPECT_LE(f.position - 1 + f.length, l->record_length) << "field inside the record";
      if (f.encoding == Encoding::kPacked) {
        EXPECT_TRUE(f.length == 4 || f.length == 5) << "packed fields have 4 or 5 characters";
      } else if (int n = natural_length(f.encoding)) {
        EXPECT_EQ(f.length, n) << "length fits the encoding";
      }
    }
    for (size_t ix = 0; ix < l->keys.size(); ++ix) {
      // A key part is not always a bare field name, so key_part_field takes the name out before
      // the lookup.
      for (std::string_view k : l->keys[ix]) EXPECT_NE(l->find_field(key_part_field(k)), nullptr) << k;
      // Key numbers start at 1 while the vector starts at 0.
      EXPECT_LE(l->key_length(static_cast<int>(ix + 1)), recfile::kKeyWidth);
    }
    EXPECT_LE(l->keys.size(), static_cast<size_t>(recfile::kMaxIndexes));
    // Only layouts with a kind position carry a kind mark. Their blank record must already hold
    // it, or is_kind would reject a record just begun.
    if (l->kind_position > 0) {
      std::string blank = blank_record(*l);
      EXPECT_TRUE(is_kind(*l, blank));
      EXPECT_EQ(blank.size(), static_cast<size_t>(l->record_length));
    }
  }
  EXPECT_EQ(find_layout("no_such_layout"), nullptr);
}

// Counts instead of flags, so a failure tells a gap (0) from an overlap (2 or more).
TEST(CompanyHeader, CoversEveryPositionOnce) {
  std::vector<int> used(kCompanyRecordLength + 1, 0);
  for (const FieldDef& f : company_header.fields)
    for (int p = f.position; p < f.position + f.length; ++p) ++used[static_cast<size_t>(p)];
  for (int p = 1; p <= kCompanyRecordLength; ++p) EXPECT_EQ(used[static_cast<size_t>(p)], 1) << p;
  // The positions the programs read.
  EXPECT_EQ(company_header.field("company_name").position, 3);
  EXPECT_EQ(company_header.field("company_name").length, 25);
  EXPECT_EQ(company_header.field("address_line_3").position, 78);
  EXPECT_EQ(company_header.field("gl_installed").position, 106);
  EXPECT_EQ(company_header.field("jc_installed").position, 113);
  EXPECT_EQ(company_header.field("account_length").position, 115);
  EXPECT_EQ(layouts_for_stem("COMPANY").front(), &company_header);
}

TEST(FieldAccess, TextKeysAndKinds) {
  std::string rec = blank_record(company_header);
  EXPECT_EQ(rec.substr(0, 3), "CO ");
  set_text(rec, company_header, "company_name", "ACME");
  // The 4 letters are filled with 21 blanks to the field's 25.
  EXPECT_EQ(get_text(rec, company_header, "company_name"), "ACME" + std::string(21, ' '));
  EXPECT_EQ(rec.substr(2, 6), "ACME  ");
  EXPECT_EQ(build_key(company_header, rec), "CO");
  EXPECT_EQ(company_header.key_length(), 2);
  EXPECT_THROW(set_text(rec, company_header, "company_name", std::string(26, 'X')), FieldError)
      << "too long is refused, never cut";
  // The refused 26 characters must leave the earlier name in place.
  EXPECT_EQ(get_text(rec, company_header, "company_name").substr(0, 4), "ACME");
  EXPECT_THROW(company_header.field("no_such_field"), FieldError);
  EXPECT_THROW(company_header.key_length(2), FieldError);
  EXPECT_THROW(get_int(rec, company_header.field("company_name")), FieldError)
      << "encoding is checked";
  rec[0] = 'G';
  EXPECT_FALSE(is_kind(company_header, rec));
  // Two characters end before the name's position 3, so the read throws instead of giving a short
  // text.
  EXPECT_THROW(get_text(std::string("CO"), company_header, "company_name"), FieldError)
      << "short record";
}

// The three invoice line forms share "L" at position 8; the line code at
// position 9 tells them apart, so each record is of exactly one form.
TEST(FieldAccess, InvoiceLineFormsByLineCode) {
  // The order matters: the form numbers in the cases are indexes into this array.
  const Layout* forms[] = {&invoice_item_line_layout(), &invoice_charge_line_layout(),
                           &invoice_comment_line_layout()};
  struct Case { char code; int form; } cases[] = {
      {'S', 0}, {'N', 0}, {'R', 0}, {'Q', 0},             // item lines
      {'F', 1}, {'C', 1}, {'A', 1}, {'P', 1}, {'X', 1},  // charge and tax lines
      {'M', 2},                                           // comment line
  };
  for (const Case& c : cases) {
    // The item form's blank record supplies the shared "L"; only the code, at offset 8 for
    // position 9, then decides the form.
    std::string rec = blank_record(*forms[0]);
    rec[8] = c.code;
    for (int f = 0; f < 3; ++f)
      EXPECT_EQ(is_kind(*forms[f], rec), f == c.form) << c.code << " as " << forms[f]->name;
    EXPECT_EQ(&invoice_line_layout_for(c.code), forms[c.form]) << c.code;
  }
  // A record of the invoice header kind is none of the line forms.
  std::string header = blank_record(invoice_header_layout());
  for (const Layout* f : forms) EXPECT_FALSE(is_kind(*f, header));
}

TEST(FieldAccess, NumberFieldsInARecord) {
  const FieldDef count{"count", 3, 2, Encoding::kInteger};
  const FieldDef day{"day", 5, 2, Encoding::kDate};
  const FieldDef amount{"amount", 7, 4, Encoding::kMoney};
  const FieldDef total{"total", 11, 5, Encoding::kPacked};
  const FieldDef flag{"flag", 16, 1, Encoding::kByte};
  // The fields adjoin, at 3-4, 5-6, 7-10, 11-15 and 16, so setting them in this order grows the
  // record from 2 characters to 16.
  std::string rec = "AB";  // setters fill the record out to each field's end
  set_int(rec, count, -2);
  set_date(rec, day, 18261);
  set_money(rec, amount, -1234.56);
  set_packed(rec, total, 987654321.0);
  set_byte(rec, flag, 200);
  ASSERT_EQ(rec.size(), 16u);
  EXPECT_EQ(rec.substr(0, 2), "AB");
  // -2 is 0xFFFE in 16 bits, stored low byte first.
  EXPECT_EQ(rec.substr(2, 2), std::string("\xFE\xFF", 2));
  EXPECT_EQ(get_int(rec, count), -2);
  EXPECT_EQ(get_date(rec, day), 18261);
  EXPECT_EQ(get_money(rec, amount), -1234.56);
  EXPECT_EQ(get_money_cents(rec, amount), -123456);
  EXPECT_EQ(get_packed(rec, total), 987654321.0);
  EXPECT_EQ(get_byte(rec, flag), 200);
  EXPECT_THROW(set_byte(rec, flag, 256), FieldError);
  EXPECT_THROW(set_int(rec, count, 40000), FieldError);
  EXPECT_EQ(get_int(rec, count), -2) << "a refused value leaves the field as it was";

  const Layout sample{"sample", "SAMPL", 16, 1, "AB", {{"kind"}},
                      {{"kind", 1, 2, Encoding::kText}, count, day, amount, total, flag}};
  // A new record needs encoded zeros in its number fields, since blanks would read as numbers.
  std::string fresh = new_record(sample);
  EXPECT_EQ(fresh.substr(0, 2), "AB");
  EXPECT_EQ(get_int(fresh, count), 0);
  EXPECT_EQ(get_date(fresh, day), 0);
  // Four blanks are 0x20202020 = 538976288; less 2^31 that reads as -1608507360 cents. Zero is
  // stored as 00 00 00 80.
  EXPECT_EQ(get_money_cents(fresh, amount), 0) << "not the value of four blanks";
  EXPECT_EQ(get_packed(fresh, total), 0.0);
  EXPECT_EQ(get_byte(fresh, flag), 0);
}

}  // namespace
}  // namespace desk::records
