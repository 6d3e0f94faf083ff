// Field access for the invoice records through their layouts.
#include "programs/ktdc/invoice_records.h"

#include "lib/format/text.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/ar_layouts.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/records/layouts/sitif_layouts.h"
#include "lib/format/calendar.h"
#include "lib/records/ar_terms.h"

namespace desk::ktdc {
namespace {

using records::get_date;
using records::get_packed;
using records::get_text;
using records::Layout;

// A record blank-filled to the layout's length, so that short records
// read as blanks rather than fail.
std::string full(const std::string& record, const Layout& layout) {
  // Works on a copy, and a record longer than the layout is kept whole. The readers below call
  // this before any field access.
  std::string r = record;
  if (r.size() < static_cast<size_t>(layout.record_length)) {
    r.resize(static_cast<size_t>(layout.record_length), ' ');
  }
  return r;
}

// Looks at the first character alone and returns -1 for an empty, blank or out-of-range field. The
// result later indexes five-element tables, so complete_dates_and_terms tests for the negative
// value first.
int terms_digit(const std::string& terms) {
  if (terms.empty() || terms[0] < '0' || terms[0] > '4') return -1;
  return terms[0] - '0';
}

// The packed field holds whole hundredths: a stored 12345 becomes 123.45. The divisor is a double
// so that the cents are not cut off.
double hundredths(const std::string& record, const Layout& layout, std::string_view field) {
  return get_packed(record, layout, field) / 100.0;
}

// Any flag other than "T", a blank included, reads as not taxable.
bool taxable(const std::string& record, const Layout& layout) {
  return get_text(record, layout, "te_flag") == "T";
}

}  // namespace

TermsTable read_terms_table(const std::string& ar_record) {
  TermsTable t;
  t.terms = records::read_ar_terms(ar_record);
  for (int i = 0; i < 5; ++i) t.descriptions[i] = format::trim_right(t.terms[i].description);
  return t;
}

// Overwrites the name and address and leaves the kind and print options of the form alone. Leading
// blanks are removed from the name but stay in the address lines.
void read_company_lines(const std::string& co_record, FormSetup& form) {
  const Layout& l = records::company_header;
  std::string r = full(co_record, l);
  form.company_name = format::trim_right(format::trim_left(get_text(r, l, "company_name")));
  form.company_address = {format::trim_right(get_text(r, l, "address_line_1")),
                          format::trim_right(get_text(r, l, "address_line_2")),
                          format::trim_right(get_text(r, l, "address_line_3"))};
}

// Position 8 counts from 1, hence index 7. A record too short to have a kind gives a blank instead
// of reading past its end.
char record_kind(std::string_view record) { return record.size() >= 8 ? record[7] : ' '; }

// The padding keeps the result at six characters for a short record, the same width as the invoice
// number part of the key.
std::string record_invoice_number(std::string_view record) {
  return format::pad_right(format::mid(record, 2, 6), 6);
}

std::string header_customer_id(InvoiceKind kind, const std::string& a_record) {
  // Looked up once: the print run asks for every invoice's customer.
  static const records::FieldDef& product = records::product_invoice_header_layout().field("customer_id");
  static const records::FieldDef& service = records::invoice_header_layout().field("customer_id");
  const records::FieldDef& f = kind == InvoiceKind::kProduct ? product : service;
  // The field's last character sits at position - 1 + length: a field at position 10 of length 6
  // needs 15 characters. A record that reaches that far is read directly; a shorter one is padded
  // just enough first.
  if (a_record.size() >= static_cast<size_t>(f.position - 1 + f.length)) return get_text(a_record, f);
  return get_text(format::pad_right(a_record, static_cast<size_t>(f.position - 1 + f.length)), f);
}

InvoiceHeader read_service_header(const std::string& record) {
  const Layout& l = records::invoice_header_layout();
  std::string r = full(record, l);
  InvoiceHeader h;
  h.invoice_number = get_text(r, l, "invoice_number");
  h.invoice_day = get_date(r, l, "invoice_date");
  h.customer_id = get_text(r, l, "customer_id");
  h.terms_code = terms_digit(get_text(r, l, "terms"));
  h.texts.credit_memo = get_text(r, l, "document_letter") == "C";
  // Number and customer ID are kept twice, once on the header for the program to work with and
  // once among the texts to print.
  h.texts.invoice_number = h.invoice_number;
  h.texts.customer_id = h.customer_id;
  h.texts.description = get_text(r, l, "invoice_description");
  return h;
}

InvoiceHeader read_product_header(const std::string& a_record, const std::string& b_record) {
  const Layout& la = records::product_invoice_header_layout();
  const Layout& lb = records::product_invoice_header_b_layout();
  std::string a = full(a_record, la);
  // An empty B record becomes all blanks here. Its terms field then gives code -1, and
  // complete_dates_and_terms leaves the terms and due date texts empty.
  std::string b = full(b_record, lb);
  InvoiceHeader h;
  h.invoice_number = get_text(a, la, "invoice_number");
  h.invoice_day = get_date(a, la, "invoice_date");
  h.customer_id = get_text(a, la, "customer_id");
  h.texts.credit_memo = get_text(a, la, "document_letter") == "C";
  h.texts.invoice_number = h.invoice_number;
  h.texts.customer_id = h.customer_id;
  h.texts.ship_to = {get_text(a, la, "ship_to_name"), get_text(a, la, "ship_to_address_1"),
                     get_text(a, la, "ship_to_address_2"), get_text(a, la, "ship_to_address_3")};
  h.terms_code = terms_digit(get_text(b, lb, "terms"));
  h.texts.po_number = get_text(b, lb, "po_number");
  h.texts.po_date = get_text(b, lb, "po_date");
  h.texts.salesman = get_text(b, lb, "salesman");
  h.texts.ship_date = get_text(b, lb, "ship_date");
  h.texts.ship_via = get_text(b, lb, "ship_via");
  h.texts.order_number = get_text(b, lb, "order_number");
  return h;
}

InvoiceLine read_line(InvoiceKind kind, const std::string& record) {
  // The line code is at position 9. A record too short for one gets a blank code, which line_role
  // counts as a charge.
  const char code = record.size() >= 9 ? record[8] : ' ';
  InvoiceLine line;
  line.code = code;
  const bool service = kind == InvoiceKind::kService;
  // The code picks the layout and, through line_role, the fields read below. A new code must
  // therefore get a layout that has the fields its role asks for.
  const Layout& l =
      service ? records::invoice_line_layout_for(code) : records::product_line_layout_for(code);
  std::string r = full(record, l);
  switch (line_role(code)) {
    case LineRole::kItem:
      line.text = get_text(r, l, "description");
      line.amount = hundredths(r, l, "amount");
      line.taxable = taxable(r, l);
      // Service lines leave these fields at their defaults of empty text and zero.
      if (!service) {
        line.product_id = get_text(r, l, "product_id");
        line.unit = get_text(r, l, "unit");
        line.quantity_ordered = hundredths(r, l, "quantity_ordered");
        line.quantity_shipped = hundredths(r, l, "quantity_shipped");
        line.unit_price = hundredths(r, l, "unit_price");
        line.discount = hundredths(r, l, "discount");
      }
      break;
    case LineRole::kComment:
      // The amount stays 0 and the taxable mark off, as a comment line adds nothing to the totals.
      line.text = get_text(r, l, "comment");
      break;
    case LineRole::kTax:
    case LineRole::kPayment:
    case LineRole::kCharge:
      line.text = get_text(r, l, "comment");
      line.amount = hundredths(r, l, "amount");
      line.taxable = taxable(r, l);
      break;
  }
  return line;
}

void complete_dates_and_terms(InvoiceHeader& header, const TermsTable& terms, bool credit) {
  header.texts.invoice_date = format::date_text(header.invoice_day).value_or("");
  // Both texts are cleared before the early return, so a header without a valid code shows no
  // leftovers from an earlier call.
  header.texts.terms.clear();
  header.texts.due_date.clear();
  // This must come before the table accesses below, since -1 is no valid index.
  if (header.terms_code < 0) return;
  header.texts.terms = terms.descriptions[header.terms_code];
  const format::TermsDates dates =
      format::terms_dates(static_cast<uint16_t>(header.invoice_day), header.terms_code,
                          terms.terms[header.terms_code], credit);
  header.texts.due_date = format::date_text(dates.due_date).value_or("");
}

}  // namespace desk::ktdc
