// Field tables of the sales-invoicing and receivables record layouts.
#include "lib/records/layouts/ar_layouts.h"

#include "lib/records/layouts/company_layouts.h"

namespace desk::records {

// Describes each sales-invoicing and receivables record as a table of named fields, giving a start
// position counted from 1, a width and an encoding. Each layout function builds its table on the
// first call and returns the same object afterwards, so a caller may keep the reference or its
// address until the program ends. Reading an invoice line takes two steps: the byte at position 9
// goes to invoice_line_layout_for, and the layout it returns names the remaining bytes. File names
// are also built in order: ar_data_path cuts the system record's path field, then ar_file_name
// appends stem, optional infix and company code.
const Layout& ar_system_layout() {
  // The five terms are stored as parallel columns, not as rows. Term n, from 0 to 4, has its
  // description at 135 + 11n, percent at 190 + 4n and days at 210 + 2n and 220 + 2n; term 3 is
  // therefore at 168, 202, 216 and 226. Widening one entry would shift everything behind it.
  // Positions 33-78, 84-134 and 249-252 have no field name, so a copy made field by field would
  // lose their contents.
  static const Layout layout{
      "ar_system", "COMPANY", kCompanyRecordLength, 1, "AR",
      {{"record_key"}},
      {
      {"record_key", 1, 2, Encoding::kText},
      {"data_path", 3, 30, Encoding::kText},
      {"file_infix", 79, 3, Encoding::kText},
      {"auto_change_locked", 82, 1, Encoding::kText},
      {"auto_report_always", 83, 1, Encoding::kText},
      {"terms_description_0", 135, 11, Encoding::kText},
      {"terms_description_1", 146, 11, Encoding::kText},
      {"terms_description_2", 157, 11, Encoding::kText},
      {"terms_description_3", 168, 11, Encoding::kText},
      {"terms_description_4", 179, 11, Encoding::kText},
      {"discount_percent_0", 190, 4, Encoding::kMoney},
      {"discount_percent_1", 194, 4, Encoding::kMoney},
      {"discount_percent_2", 198, 4, Encoding::kMoney},
      {"discount_percent_3", 202, 4, Encoding::kMoney},
      {"discount_percent_4", 206, 4, Encoding::kMoney},
      {"first_day_0", 210, 2, Encoding::kText},
      {"first_day_1", 212, 2, Encoding::kText},
      {"first_day_2", 214, 2, Encoding::kText},
      {"first_day_3", 216, 2, Encoding::kText},
      {"first_day_4", 218, 2, Encoding::kText},
      {"second_day_0", 220, 2, Encoding::kText},
      {"second_day_1", 222, 2, Encoding::kText},
      {"second_day_2", 224, 2, Encoding::kText},
      {"second_day_3", 226, 2, Encoding::kText},
      {"second_day_4", 228, 2, Encoding::kText},
      {"auto_numbering", 230, 1, Encoding::kText},
      {"next_invoice_number", 231, 6, Encoding::kText},
      {"highest_invoice_number", 237, 6, Encoding::kText},
      {"restart_invoice_number", 243, 6, Encoding::kText},
      }};
  return layout;
}

// Every record of SITSF.D starts with document letter, invoice number and
// record kind; its key is invoice number + document letter + kind.
#define DESK_INVOICE_KEY_FIELDS                       \
  {"document_letter", 1, 1, Encoding::kText},         \
  {"invoice_number", 2, 6, Encoding::kText},          \
  {"record_kind", 8, 1, Encoding::kText}

const Layout& invoice_header_layout() {
  // The key order differs from the stored order, so the first eight bytes of the record are not
  // the key. A record starting "X001234A" has the key "001234XA": number first, then letter, then
  // kind. Positions 17-46, 58-63 and 204-252 are not named here.
  static const Layout layout{
      "invoice_header", "SITSF", kInvoiceRecordLength, 8, "A",
      {{"invoice_number", "document_letter", "record_kind"}},
      {
      DESK_INVOICE_KEY_FIELDS,
      {"invoice_date", 9, 2, Encoding::kDate},
      {"customer_id", 11, 6, Encoding::kText},
      {"terms", 47, 11, Encoding::kText},
      {"invoice_description", 64, 140, Encoding::kText},
      }};
  return layout;
}

// Only the three key parts are named for the second header. A program that changes such a record
// must carry positions 9-252 along as raw bytes, since no field name reaches them.
const Layout& invoice_header_b_layout() {
  static const Layout layout{
      "invoice_header_b", "SITSF", kInvoiceRecordLength, 8, "B",
      {{"invoice_number", "document_letter", "record_kind"}},
      {
      DESK_INVOICE_KEY_FIELDS,
      }};
  return layout;
}

// The line code at position 9 tells the three line forms apart.
constexpr int kLineCodePosition = 9;
// These lists drive both the layouts below and invoice_line_layout_for, so a new line code needs
// adding in one place for both uses.
constexpr std::string_view kItemLineCodes = "SNRQ";
constexpr std::string_view kCommentLineCodes = "M";
// Must stay the sum of the two lists above. A code added to kItemLineCodes alone would be picked
// as an item by invoice_line_layout_for while the charge layout's own list still lacked it.
constexpr std::string_view kItemOrCommentLineCodes = "SNRQM";

const Layout& invoice_item_line_layout() {
  // All three line layouts have the same stem, kind "L" and key fields, so every line of one
  // invoice has the same key value and the key cannot single out a line. The service code (13) and
  // description (160) are as wide here as in the service record, so either fits without cutting.
  static const Layout layout = sharing_primary_keys({
      "invoice_item_line", "SITSF", kInvoiceRecordLength, 8, "L",
      {{"invoice_number", "document_letter", "record_kind"}},
      {
      DESK_INVOICE_KEY_FIELDS,
      {"line_code", kLineCodePosition, 1, Encoding::kText},
      {"service_code", 10, 13, Encoding::kText},
      {"description", 23, 160, Encoding::kText},
      {"product_code", 183, 1, Encoding::kText},
      {"unit", 184, 2, Encoding::kText},
      {"quantity", 186, 5, Encoding::kPacked, 2},
      {"unit_cost", 191, 5, Encoding::kPacked, 2},
      {"unit_price", 196, 5, Encoding::kPacked, 2},
      {"amount", 201, 5, Encoding::kPacked, 2},
      {"first_gl_account", 206, 4, Encoding::kText},
      {"second_gl_account", 210, 4, Encoding::kText},
      {"te_flag", 214, 1, Encoding::kText},
      },
      kLineCodePosition, kItemLineCodes});
  return layout;
}

const Layout& invoice_charge_line_layout() {
  // Some names recur from the item line at other positions: amount is at 11 here but at 201 there,
  // product_code at 10 instead of 183. Reading an item line through this layout would take its
  // amount from the middle of the service code. The list passed at the end holds the codes of the
  // other two forms, in line with the fallback in invoice_line_layout_for.
  static const Layout layout = sharing_primary_keys({
      "invoice_charge_line", "SITSF", kInvoiceRecordLength, 8, "L",
      {{"invoice_number", "document_letter", "record_kind"}},
      {
      DESK_INVOICE_KEY_FIELDS,
      {"line_code", kLineCodePosition, 1, Encoding::kText},
      {"product_code", 10, 1, Encoding::kText},
      {"amount", 11, 5, Encoding::kPacked, 2},
      {"first_gl_account", 16, 4, Encoding::kText},
      {"second_gl_account", 20, 4, Encoding::kText},
      {"comment", 24, 40, Encoding::kText},
      {"te_flag", 64, 1, Encoding::kText},
      },
      kLineCodePosition, kItemOrCommentLineCodes, true});
  return layout;
}

const Layout& invoice_comment_line_layout() {
  // Has no amount, product or account field, so code that totals invoice lines must choose the
  // layout first and pass over this form.
  static const Layout layout = sharing_primary_keys({
      "invoice_comment_line", "SITSF", kInvoiceRecordLength, 8, "L",
      {{"invoice_number", "document_letter", "record_kind"}},
      {
      DESK_INVOICE_KEY_FIELDS,
      {"line_code", kLineCodePosition, 1, Encoding::kText},
      {"comment", 10, 78, Encoding::kText},
      },
      kLineCodePosition, kCommentLineCodes});
  return layout;
}

#undef DESK_INVOICE_KEY_FIELDS

const Layout& service_layout() {
  // The fields fill the 207 bytes without a gap, ending with the description at 48-207. A wider
  // field therefore needs a longer record and new positions for all that follow it.
  static const Layout layout{
      "service", "SISVC", kServiceRecordLength, 0, "",
      {{"service_code"}},
      {
      {"service_code", 1, 13, Encoding::kText},
      {"product_code", 14, 1, Encoding::kText},
      {"unit", 15, 2, Encoding::kText},
      {"unit_cost", 17, 5, Encoding::kPacked, 2},
      {"unit_price", 22, 5, Encoding::kPacked, 2},
      {"te_flag", 27, 1, Encoding::kText},
      {"sales_to_date", 28, 5, Encoding::kPacked, 2},
      {"cost_of_sales_to_date", 33, 5, Encoding::kPacked, 2},
      {"further_amount_1", 38, 5, Encoding::kPacked, 2},
      {"further_amount_2", 43, 5, Encoding::kPacked, 2},
      {"description", 48, 160, Encoding::kText},
      }};
  return layout;
}

const Layout& tax_layout() {
  // Brackets are numbered 1 to 11 and take two bytes each: state bracket n is at 27 + 2n, county
  // at 157 + 2n, city at 179 + 2n. County bracket 4 is thus at 165. The county and city brackets
  // lie behind the city totals, not inside their own blocks, so the three blocks cannot be read
  // with one common offset. The state block also has no taxable limit. Rates end in 3 where
  // amounts end in 2.
  static const Layout layout{
      "tax", "SITAX", kTaxRecordLength, 0, "",
      {{"tax_code"}},
      {
      {"tax_code", 1, 3, Encoding::kText},
      {"state_description", 4, 20, Encoding::kText},
      {"state_rate", 24, 5, Encoding::kPacked, 3},
      {"state_bracket_1", 29, 2, Encoding::kInteger},
      {"state_bracket_2", 31, 2, Encoding::kInteger},
      {"state_bracket_3", 33, 2, Encoding::kInteger},
      {"state_bracket_4", 35, 2, Encoding::kInteger},
      {"state_bracket_5", 37, 2, Encoding::kInteger},
      {"state_bracket_6", 39, 2, Encoding::kInteger},
      {"state_bracket_7", 41, 2, Encoding::kInteger},
      {"state_bracket_8", 43, 2, Encoding::kInteger},
      {"state_bracket_9", 45, 2, Encoding::kInteger},
      {"state_bracket_10", 47, 2, Encoding::kInteger},
      {"state_bracket_11", 49, 2, Encoding::kInteger},
      {"delete_flag", 52, 1, Encoding::kText},
      {"freight_te_default", 53, 1, Encoding::kText},
      {"state_taxable_sales", 54, 5, Encoding::kPacked, 2},
      {"state_non_taxable_sales", 59, 5, Encoding::kPacked, 2},
      {"state_tax", 64, 5, Encoding::kPacked, 2},
      {"county_description", 69, 20, Encoding::kText},
      {"county_rate", 89, 5, Encoding::kPacked, 3},
      {"county_taxable_limit", 94, 5, Encoding::kPacked, 2},
      {"county_taxable_sales", 99, 5, Encoding::kPacked, 2},
      {"county_non_taxable_sales", 104, 5, Encoding::kPacked, 2},
      {"county_tax", 109, 5, Encoding::kPacked, 2},
      {"city_description", 114, 20, Encoding::kText},
      {"city_rate", 134, 5, Encoding::kPacked, 3},
      {"city_taxable_limit", 139, 5, Encoding::kPacked, 2},
      {"city_taxable_sales", 144, 5, Encoding::kPacked, 2},
      {"city_non_taxable_sales", 149, 5, Encoding::kPacked, 2},
      {"city_tax", 154, 5, Encoding::kPacked, 2},
      {"county_bracket_1", 159, 2, Encoding::kInteger},
      {"county_bracket_2", 161, 2, Encoding::kInteger},
      {"county_bracket_3", 163, 2, Encoding::kInteger},
      {"county_bracket_4", 165, 2, Encoding::kInteger},
      {"county_bracket_5", 167, 2, Encoding::kInteger},
      {"county_bracket_6", 169, 2, Encoding::kInteger},
      {"county_bracket_7", 171, 2, Encoding::kInteger},
      {"county_bracket_8", 173, 2, Encoding::kInteger},
      {"county_bracket_9", 175, 2, Encoding::kInteger},
      {"county_bracket_10", 177, 2, Encoding::kInteger},
      {"county_bracket_11", 179, 2, Encoding::kInteger},
      {"city_bracket_1", 181, 2, Encoding::kInteger},
      {"city_bracket_2", 183, 2, Encoding::kInteger},
      {"city_bracket_3", 185, 2, Encoding::kInteger},
      {"city_bracket_4", 187, 2, Encoding::kInteger},
      {"city_bracket_5", 189, 2, Encoding::kInteger},
      {"city_bracket_6", 191, 2, Encoding::kInteger},
      {"city_bracket_7", 193, 2, Encoding::kInteger},
      {"city_bracket_8", 195, 2, Encoding::kInteger},
      {"city_bracket_9", 197, 2, Encoding::kInteger},
      {"city_bracket_10", 199, 2, Encoding::kInteger},
      {"city_bracket_11", 201, 2, Encoding::kInteger},
      {"state_bracket_flag", 203, 1, Encoding::kText},
      {"county_bracket_flag", 204, 1, Encoding::kText},
      {"city_bracket_flag", 205, 1, Encoding::kText},
      }};
  return layout;
}

const Layout& gl_distribution_layout() {
  // The two-byte key pairs a line code letter with a product code, so one letter can have a
  // separate pair of accounts for each product. Both accounts are four characters wide, as on the
  // item and charge lines.
  static const Layout layout{
      "gl_distribution", "GLAD", kGlDistributionRecordLength, 0, "",
      {{"line_code_letter", "product_code"}},
      {
      {"line_code_letter", 1, 1, Encoding::kText},
      {"product_code", 2, 1, Encoding::kText},
      {"first_gl_account", 3, 4, Encoding::kText},
      {"second_gl_account", 7, 4, Encoding::kText},
      {"description", 11, 20, Encoding::kText},
      }};
  return layout;
}

const Layout& customer_layout() {
  // Positions 119-120, 125-126 and 161-179 are unnamed. The second balance sits behind the last of
  // these gaps and ends the record at 184, so it does not follow balance directly.
  static const Layout layout{
      "customer", "ARMST", kCustomerRecordLength, 0, "",
      {{"customer_id"}},
      {
      {"customer_id", 1, 6, Encoding::kText},
      {"name", 7, 25, Encoding::kText},
      {"address_line_1", 32, 25, Encoding::kText},
      {"address_line_2", 57, 25, Encoding::kText},
      {"city_line", 82, 25, Encoding::kText},
      {"phone", 107, 12, Encoding::kText},
      {"default_terms_code", 121, 1, Encoding::kText},
      {"default_tax_code", 122, 3, Encoding::kText},
      {"last_sale_date", 127, 2, Encoding::kDate},
      {"last_sale_amount", 129, 5, Encoding::kPacked, 2},
      {"sales_to_date", 134, 5, Encoding::kPacked, 2},
      {"credit_limit", 139, 5, Encoding::kPacked, 2},
      {"last_credit_date", 144, 2, Encoding::kDate},
      {"last_credit_amount", 146, 5, Encoding::kPacked, 2},
      {"credits_to_date", 151, 5, Encoding::kPacked, 2},
      {"balance", 156, 5, Encoding::kPacked, 2},
      {"second_balance", 180, 5, Encoding::kPacked, 2},
      }};
  return layout;
}

const Layout& ar_transaction_layout() {
  // Here the key is the first 13 bytes in stored order: customer, reference, letter. The percent
  // is a two-byte integer, whereas the system record keeps discount percents as four-byte money
  // values, so it must be converted and not copied as bytes.
  static const Layout layout{
      "ar_transaction", "ARTRN", kArTransactionRecordLength, 0, "",
      {{"customer_id", "reference", "transaction_letter"}},
      {
      {"customer_id", 1, 6, Encoding::kText},
      {"reference", 7, 6, Encoding::kText},
      {"transaction_letter", 13, 1, Encoding::kText},
      {"product_code", 14, 1, Encoding::kText},
      {"transaction_date", 15, 2, Encoding::kDate},
      {"due_date", 17, 2, Encoding::kDate},
      {"discount_date", 19, 2, Encoding::kDate},
      {"discount_percent", 21, 2, Encoding::kInteger},
      {"amount", 23, 5, Encoding::kPacked, 2},
      {"description", 28, 10, Encoding::kText},
      }};
  return layout;
}

const Layout& automatic_transaction_layout() {
  // The key is customer plus a two-character number, which lets one customer have several
  // automatic transactions. Positions 44-49, 55-56 and 60 are unnamed.
  static const Layout layout{
      "automatic_transaction", "ARAUTO", kAutomaticTransactionRecordLength, 0, "",
      {{"customer_id", "automatic_transaction_number"}},
      {
      {"customer_id", 1, 6, Encoding::kText},
      {"automatic_transaction_number", 7, 2, Encoding::kText},
      {"line_code", 9, 1, Encoding::kText},
      {"product_code", 10, 1, Encoding::kText},
      {"status", 11, 1, Encoding::kText},
      {"amount", 12, 5, Encoding::kPacked, 2},
      {"te_flag", 17, 1, Encoding::kText},
      {"state_tax", 18, 5, Encoding::kPacked, 2},
      {"county_tax", 23, 5, Encoding::kPacked, 2},
      {"city_tax", 28, 5, Encoding::kPacked, 2},
      {"terms_code", 33, 1, Encoding::kText},
      {"comment", 34, 10, Encoding::kText},
      {"billing_frequency", 50, 1, Encoding::kText},
      {"periods_to_bill", 51, 2, Encoding::kInteger},
      {"beginning_date", 53, 2, Encoding::kDate},
      {"tax_code", 57, 3, Encoding::kText},
      }};
  return layout;
}

const Layout& kten_message_layout() {
  // The empty key list means records cannot be looked up by value. The stem is already the full
  // file name, so it must not go through ar_file_name, which would append ".D" and a company code.
  static const Layout layout{
      "kten_message", "KTEN8.$$$", kKtenMessageRecordLength, 0, "",
      {},
      {
      {"screen_string", 1, 140, Encoding::kText},
      }};
  return layout;
}

const std::vector<const Layout*>& ar_layouts() {
  // The pointers lead to the static objects inside the functions above and stay valid as long as
  // the program runs. A new layout has to be entered here as well, or code that walks this list
  // will not see it.
  static const std::vector<const Layout*> layouts{
      &ar_system_layout(),
      &invoice_header_layout(),      &invoice_header_b_layout(),
      &invoice_item_line_layout(),   &invoice_charge_line_layout(),
      &invoice_comment_line_layout(), &service_layout(),
      &tax_layout(),                 &gl_distribution_layout(),
      &customer_layout(),            &ar_transaction_layout(),
      &automatic_transaction_layout(), &kten_message_layout(),
  };
  return layouts;
}

// Never fails: "R" gives the item layout, "M" the comment layout, and "P" falls through to charge.
// So do a blank, a lower-case "s" and any unknown code, which means a caller that must reject bad
// codes has to test them beforehand.
const Layout& invoice_line_layout_for(char line_code) {
  if (kItemLineCodes.find(line_code) != std::string_view::npos) return invoice_item_line_layout();
  if (kCommentLineCodes.find(line_code) != std::string_view::npos) return invoice_comment_line_layout();
  return invoice_charge_line_layout();
}

std::string ar_data_path(std::string_view path_field) {
  // With no blank in the field, find returns npos and substr then takes the whole field, which is
  // right for a path that fills all 30 characters. A blank inside a directory name ends the path
  // there, and a field that starts with a blank gives an empty path.
  size_t end = path_field.find(' ');
  return std::string(path_field.substr(0, end));
}

std::string ar_file_name(std::string_view data_path, std::string_view stem,
                         std::string_view company_code) {
  // No separator is added, so the path must already end in its backslash: "C:\DATA\", "SITSF" and
  // "01" give "C:\DATA\SITSF.D01". An empty path gives the bare file name.
  return std::string(data_path) + std::string(stem) + ".D" + std::string(company_code);
}

std::string ar_file_name(std::string_view data_path, std::string_view stem,
                         std::string_view infix, std::string_view company_code) {
  // The infix is used as passed, with no trimming: "ARMST" and "AB " would put a blank before the
  // ".D". An empty infix gives the same name as the shorter overload. The two overloads differ
  // only in argument count, and here the company code comes last, after the infix.
  return std::string(data_path) + std::string(stem) + std::string(infix) + ".D" +
         std::string(company_code);
}

}  // namespace desk::records
