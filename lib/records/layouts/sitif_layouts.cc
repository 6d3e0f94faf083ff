// Field tables of the product invoice file SITIF.D.
#include "lib/records/layouts/sitif_layouts.h"

namespace desk::records {

// Every record starts with document letter, invoice number and record kind.
#define DESK_PRODUCT_INVOICE_KEY_FIELDS               \
  {"document_letter", 1, 1, Encoding::kText},         \
  {"invoice_number", 2, 6, Encoding::kText},          \
  {"record_kind", 8, 1, Encoding::kText}

// Describes each record form of the file as a constant table of named fields, with 1-based
// positions, lengths and encodings, built on the first call and then shared by reference. The two
// header forms differ by record kind, while the three line forms all have kind "L" and are told
// apart by the line code. A reader of a line record therefore passes that code to the dispatcher
// first and decodes the fields with the layout it returns. The same code lists drive both the
// dispatcher and the line tables, so the two have to change together.
const Layout& product_invoice_header_layout() {
  static const Layout layout{
      "product_invoice_header", "SITIF", kProductInvoiceRecordLength, 8, "A",
      {{"invoice_number", "document_letter", "record_kind"}},
      {
      DESK_PRODUCT_INVOICE_KEY_FIELDS,
      {"invoice_date", 9, 2, Encoding::kDate},
      {"customer_id", 11, 6, Encoding::kText},
      {"ship_to_name", 17, 25, Encoding::kText},
      {"ship_to_address_1", 42, 25, Encoding::kText},
      {"ship_to_address_2", 67, 25, Encoding::kText},
      {"ship_to_address_3", 92, 25, Encoding::kText},
      }};
  return layout;
}

// Both dates here are 8-character text, unlike the 2-byte invoice date of header "A", so the two
// headers' dates can't be decoded the same way.
const Layout& product_invoice_header_b_layout() {
  static const Layout layout{
      "product_invoice_header_b", "SITIF", kProductInvoiceRecordLength, 8, "B",
      {{"invoice_number", "document_letter", "record_kind"}},
      {
      DESK_PRODUCT_INVOICE_KEY_FIELDS,
      {"po_number", 9, 14, Encoding::kText},
      {"po_date", 23, 8, Encoding::kDateText},
      {"salesman", 31, 8, Encoding::kText},
      {"terms", 39, 11, Encoding::kText},
      {"ship_date", 50, 8, Encoding::kDateText},
      {"ship_via", 58, 28, Encoding::kText},
      {"order_number", 86, 6, Encoding::kText},
      }};
  return layout;
}

// The line code at position 9 tells the three line forms apart.
constexpr int kLineCodePosition = 9;
constexpr std::string_view kItemLineCodes = "SNRQ";
constexpr std::string_view kCommentLineCodes = "M";
// Must stay the union of the two lists above. The dispatcher tests those one by one, while the
// charge layout is given this joined list, so a code added to only one place would make them
// disagree.
constexpr std::string_view kItemOrCommentLineCodes = "SNRQM";

// Fields lie end to end: amount starts at 76 and takes 5 bytes, so first_gl_account starts at 81.
// Changing one length means moving every later position.
const Layout& product_item_line_layout() {
  static const Layout layout = sharing_primary_keys({
      "product_item_line", "SITIF", kProductInvoiceRecordLength, 8, "L",
      {{"invoice_number", "document_letter", "record_kind"}},
      {
      DESK_PRODUCT_INVOICE_KEY_FIELDS,
      {"line_code", kLineCodePosition, 1, Encoding::kText},
      {"product_id", 10, 13, Encoding::kText},
      {"product_code", 23, 1, Encoding::kText},
      {"description", 24, 20, Encoding::kText},
      {"unit", 44, 2, Encoding::kText},
      {"quantity_ordered", 46, 5, Encoding::kPacked, 2},
      {"quantity_shipped", 51, 5, Encoding::kPacked, 2},
      {"further_amount_1", 56, 5, Encoding::kPacked, 2},
      {"further_amount_2", 61, 5, Encoding::kPacked, 2},
      {"unit_price", 66, 5, Encoding::kPacked, 2},
      {"discount", 71, 5, Encoding::kPacked, 2},
      {"amount", 76, 5, Encoding::kPacked, 2},  // net of the discount
      {"first_gl_account", 81, 4, Encoding::kText},
      {"second_gl_account", 85, 4, Encoding::kText},
      {"te_flag", 89, 1, Encoding::kText},
      },
      kLineCodePosition, kItemLineCodes});
  return layout;
}

// Charge lines have no code list of their own: the table gets the codes of the other two forms
// plus a final true, in line with the dispatcher's fallback. Names shared with the item line sit
// elsewhere, amount at 11 instead of 76 and product_code at 10 instead of 23, so the layout must
// be chosen before a field is read.
const Layout& product_charge_line_layout() {
  static const Layout layout = sharing_primary_keys({
      "product_charge_line", "SITIF", kProductInvoiceRecordLength, 8, "L",
      {{"invoice_number", "document_letter", "record_kind"}},
      {
      DESK_PRODUCT_INVOICE_KEY_FIELDS,
      {"line_code", kLineCodePosition, 1, Encoding::kText},
      {"product_code", 10, 1, Encoding::kText},
      {"amount", 11, 5, Encoding::kPacked, 2},
      {"first_gl_account", 16, 4, Encoding::kText},
      {"second_gl_account", 20, 4, Encoding::kText},
      {"comment", 24, 10, Encoding::kText},
      {"te_flag", 34, 1, Encoding::kText},
      },
      kLineCodePosition, kItemOrCommentLineCodes, true});
  return layout;
}

const Layout& product_comment_line_layout() {
  static const Layout layout = sharing_primary_keys({
      "product_comment_line", "SITIF", kProductInvoiceRecordLength, 8, "L",
      {{"invoice_number", "document_letter", "record_kind"}},
      {
      DESK_PRODUCT_INVOICE_KEY_FIELDS,
      {"line_code", kLineCodePosition, 1, Encoding::kText},
      {"comment", 10, 24, Encoding::kText},
      },
      kLineCodePosition, kCommentLineCodes});
  return layout;
}

#undef DESK_PRODUCT_INVOICE_KEY_FIELDS

// The match is exact and case-sensitive, so a blank or a lower-case "s" falls through to the
// charge layout; no code is rejected.
const Layout& product_line_layout_for(char line_code) {
  if (kItemLineCodes.find(line_code) != std::string_view::npos) return product_item_line_layout();
  if (kCommentLineCodes.find(line_code) != std::string_view::npos) return product_comment_line_layout();
  return product_charge_line_layout();
}

// The pointers refer to function-local statics, so they stay valid while the program runs and must
// not be deleted. A new layout has to be added here to appear in the list.
const std::vector<const Layout*>& sitif_layouts() {
  static const std::vector<const Layout*> layouts{
      &product_invoice_header_layout(), &product_invoice_header_b_layout(),
      &product_item_line_layout(),      &product_charge_line_layout(),
      &product_comment_line_layout(),
  };
  return layouts;
}

}  // namespace desk::records
