// Print run over SITSF.D or SITIF.D in key order.
#include "programs/ktdc/print_run.h"

#include <vector>

#include "lib/format/rounding.h"
#include "lib/format/text.h"
#include "lib/records/cursor.h"
#include "lib/records/file_handle.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/ar_layouts.h"
#include "lib/records/layouts/sitif_layouts.h"
#include "lib/records/read_batches.h"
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

namespace {

// A credit, as invoice entry posted it: the invoice total (items, charges
// and taxes, without payments) is below zero.
bool is_credit(InvoiceKind kind, const std::vector<std::string>& lines) {
  int64_t cents = 0;
  for (const std::string& record : lines) {
    const InvoiceLine line = read_line(kind, record);
    const LineRole role = line_role(line.code);
    if (role == LineRole::kItem || role == LineRole::kCharge || role == LineRole::kTax)
      cents += format::round_cents(line.amount);
  }
  return cents < 0;
}

}  // namespace

int print_invoices(RunFiles files, const FormSetup& form, const TermsTable& terms,
                   const InvoiceRange& range, report::PrintJob& out) {
  InvoicePrinter printer(form, out);
  // The run reads in batches of read transactions; nothing waits for input.
  records::ReadBatches reads(files.invoices.layer());
  records::Cursor walk(files.invoices, range.all ? records::KeyRange::all()
                                                 : records::KeyRange::from_key(range.begin));
  const bool product = form.kind == InvoiceKind::kProduct;
  auto in_range = [&](const std::string& number) {
    return range.all || (number >= range.begin && number <= range.end);
  };
  bool have = walk.next();
  std::string record = have ? walk.record() : std::string();
  auto step = [&] {
    reads.step();
    have = walk.next();
    record = have ? walk.record() : std::string();
  };
  auto number_here = [&] { return format::pad_right(format::left(walk.key(), 6), 6); };
  auto past_the_range = [&] { return !range.all && number_here() > range.end; };

  while (have && !past_the_range()) {
    // Lines before any header have no invoice.
    if (record_kind(record) != 'A') {
      step();
      continue;
    }
    // One invoice: its header, a product invoice's second header at once
    // after it, and every record up to the next header. The lines are read
    // before the header prints: the due date depends on the invoice total.
    const std::string number = number_here();
    const std::string a_record = record;
    std::string b_record;
    step();
    if (product && have && record_kind(record) == 'B' &&
        record_invoice_number(record) == record_invoice_number(a_record)) {
      b_record = record;
      step();
    }
    std::vector<std::string> lines;
    while (have && !past_the_range() && record_kind(record) != 'A') {
      if (record_kind(record) != 'B') lines.push_back(record);  // second headers are no lines
      step();
    }
    if (!in_range(number)) continue;
    InvoiceHeader header =
        product ? read_product_header(a_record, b_record) : read_service_header(a_record);
    complete_dates_and_terms(header, terms, is_credit(form.kind, lines));
    header.texts.customer = customer_lines(files, header.customer_id);
    printer.start_invoice(header.texts);
    for (const std::string& line : lines) printer.add_line(read_line(form.kind, line));
  }
  printer.close_invoice();
  return printer.invoices_printed();
}

}  // namespace desk::ktdc
