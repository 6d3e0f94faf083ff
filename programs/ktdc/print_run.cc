// Print run over SITSF.D or SITIF.D in key order.
#include "programs/ktdc/print_run.h"

#include "lib/format/text.h"
#include "lib/records/cursor.h"
#include "lib/records/file_handle.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/ar_layouts.h"
#include "lib/records/layouts/sitif_layouts.h"
#include "programs/ktdc/print_format.h"

namespace desk::ktdc {

std::array<std::string, 4> customer_lines(RunFiles files, const std::string& customer_id) {
  if (format::trim_right(customer_id).empty() ||
      files.customers.find_exact(customer_id) != records::Found::kFound) {
    return {std::string(kDeletedCustomer), "", "", ""};
  }
  const records::Layout& l = records::customer_layout();
  const std::string r = files.customers.read();
  return {records::get_text(r, l, "name"), records::get_text(r, l, "address_line_1"),
          records::get_text(r, l, "address_line_2"), records::get_text(r, l, "city_line")};
}

int print_invoices(RunFiles files, const FormSetup& form, const TermsTable& terms,
                   const InvoiceRange& range, report::PrintJob& out) {
  InvoicePrinter printer(form, out);
  records::Cursor walk(files.invoices, range.all ? records::KeyRange::all()
                                                 : records::KeyRange::from_key(range.begin));
  const bool product = form.kind == InvoiceKind::kProduct;
  auto in_range = [&](const std::string& number) {
    return range.all || (number >= range.begin && number <= range.end);
  };

  bool have = walk.next();
  std::string record = have ? walk.record() : std::string();
  bool skipping = false;  // the current invoice lies outside the range
  while (have) {
    const std::string number = format::pad_right(format::left(walk.key(), 6), 6);
    if (!range.all && number > range.end) break;
    const std::string current = record;
    const char kind = record_kind(current);
    auto step = [&] {
      have = walk.next();
      record = have ? walk.record() : std::string();
    };
    if (kind == 'A') {
      printer.close_invoice();
      skipping = !in_range(number);
      std::string b_record;
      step();
      // A product invoice's second header follows its first at once.
      if (product && have && record_kind(record) == 'B' &&
          record_invoice_number(record) == record_invoice_number(current)) {
        b_record = record;
        step();
      }
      if (skipping) continue;
      InvoiceHeader header =
          product ? read_product_header(current, b_record) : read_service_header(current);
      complete_dates_and_terms(header, terms);
      header.texts.customer = customer_lines(files, header.customer_id);
      printer.start_invoice(header.texts);
      continue;
    }
    // Second headers are no lines; lines before any header have no invoice.
    if (kind != 'B' && !skipping) printer.add_line(read_line(form.kind, current));
    step();
  }
  printer.close_invoice();
  return printer.invoices_printed();
}

}  // namespace desk::ktdc
