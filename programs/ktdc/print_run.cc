// Print run over SITSF.D or SITIF.D in key order.
#include "programs/ktdc/print_run.h"

#include <utility>

#include "lib/format/report/ordered_chunks.h"
#include "lib/format/rounding.h"
#include "lib/format/text.h"
#include "lib/records/file_handle.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/ar_layouts.h"
#include "lib/records/row_batches.h"
#include "programs/ktdc/print_format.h"

namespace desk::ktdc {

std::array<std::string, 4> customer_lines(const std::optional<std::string>& record) {
  if (!record) return {std::string(kDeletedCustomer), "", "", ""};
  const records::Layout& l = records::customer_layout();
  const std::string& r = *record;
  return {records::get_text(r, l, "name"), records::get_text(r, l, "address_line_1"),
          records::get_text(r, l, "address_line_2"), records::get_text(r, l, "city_line")};
}

void InvoiceRead::add_line(std::string_view record) {
  if (line_count == lines.size()) lines.emplace_back();
  lines[line_count++].assign(record);
}

InvoiceRead& InvoiceBatch::add() {
  if (count == invoices.size()) invoices.emplace_back();
  InvoiceRead& invoice = invoices[count++];
  invoice.b_record.clear();
  invoice.line_count = 0;
  invoice.customer.reset();
  return invoice;
}

namespace {

// Invoices a batch: enough to keep the hand-over cheap, few enough that
// the workers start early and the pages in flight stay small.
constexpr size_t kInvoicesPerBatch = 256;

// A credit, as invoice entry posted it: the invoice total (items, charges
// and taxes, without payments) is below zero.
bool is_credit(const std::vector<InvoiceLine>& lines) {
  int64_t cents = 0;
  for (const InvoiceLine& line : lines) {
    const LineRole role = line_role(line.code);
    if (role == LineRole::kItem || role == LineRole::kCharge || role == LineRole::kTax)
      cents += format::round_cents(line.amount);
  }
  return cents < 0;
}

// One invoice: the header prints after the lines are read, since the due
// date depends on the invoice total.
void print_invoice(const InvoiceRead& invoice, InvoiceKind kind, const TermsTable& terms,
                   std::vector<InvoiceLine>& lines, InvoicePrinter& printer) {
  lines.clear();
  for (size_t i = 0; i < invoice.line_count; ++i) lines.push_back(read_line(kind, invoice.lines[i]));
  InvoiceHeader header = kind == InvoiceKind::kProduct
                             ? read_product_header(invoice.a_record, invoice.b_record)
                             : read_service_header(invoice.a_record);
  complete_dates_and_terms(header, terms, is_credit(lines));
  header.texts.customer = customer_lines(invoice.customer);
  printer.start_invoice(header.texts);
  for (const InvoiceLine& line : lines) printer.add_line(line);
  printer.close_invoice();
}

}  // namespace

void print_batch(InvoiceBatch& batch, const FormSetup& form, const TermsTable& terms,
                 const report::ReportSetup& pages, records::KeyedLookups& customers) {
  {
    records::KeyedLookups::Lease lookup = customers.take();
    for (size_t i = 0; i < batch.count; ++i) {
      InvoiceRead& invoice = batch.invoices[i];
      invoice.customer = lookup->find(header_customer_id(form.kind, invoice.a_record));
    }
  }
  batch.printed.clear();
  // Every invoice starts at the top of a form, after the new page that
  // ends the one before: a report of the batch's own prints it the same.
  report::PrintJob out(batch.printed, pages);
  InvoicePrinter printer(form, out);
  std::vector<InvoiceLine> lines;
  for (size_t i = 0; i < batch.count; ++i) print_invoice(batch.invoices[i], form.kind, terms, lines, printer);
}

int print_invoices(RunFiles files, const FormSetup& form, const TermsTable& terms,
                   const InvoiceRange& range, report::PrintJob& out) {
  report::ReportSetup pages = out.report().setup();
  pages.printing_flag = nullptr;  // the job sets it; workers leave the screen's state alone
  // The customers are looked up on the workers, each through a service of
  // its own, beside the reading of the invoices here.
  records::KeyedLookups customers(files.customers);
  report::OrderedChunks<InvoiceBatch> printing(report::formatting_threads(), [&](InvoiceBatch& batch) {
    print_batch(batch, form, terms, pages, customers);
  });
  int printed = 0;
  InvoiceBatch batch;
  // The oldest batch in work, printed; its buffers serve the next batch.
  auto print_oldest = [&] {
    InvoiceBatch done = printing.take();
    out.print_laid_out(done.printed);
    printed += static_cast<int>(done.count);
    done.count = 0;
    return done;
  };
  auto hand_over = [&] {
    InvoiceBatch next = printing.full() ? print_oldest() : InvoiceBatch();
    printing.submit(std::move(batch));
    batch = std::move(next);
  };

  // The invoice file is read a batch of rows at a time, each batch in a
  // read transaction of its own. Nothing waits for input.
  records::RowBatches reading(files.invoices, range.all ? records::KeyRange::all()
                                                        : records::KeyRange::between(range.begin, range.end));
  recfile::KeyRecords rows;
  int row = 0;
  const bool product = form.kind == InvoiceKind::kProduct;
  auto in_range = [&](const std::string& number) {
    return range.all || (number >= range.begin && number <= range.end);
  };
  bool have = false;
  std::string_view record;
  auto step = [&] {
    if (++row >= rows.count) {
      row = 0;
      if (!reading.next(rows)) {
        have = false;
        record = {};
        return;
      }
    }
    have = true;
    record = rows.record(row);
  };
  row = -1;
  step();
  auto number_here = [&] { return format::pad_right(format::left(rows.key(row), 6), 6); };

  while (have) {
    // Lines before any header have no invoice.
    if (record_kind(record) != 'A') {
      step();
      continue;
    }
    // One invoice: its header, a product invoice's second header at once
    // after it, and every record up to the next header.
    const std::string number = range.all ? std::string() : number_here();
    InvoiceRead& invoice = batch.add();
    invoice.a_record.assign(record);
    step();
    if (product && have && record_kind(record) == 'B' &&
        record_invoice_number(record) == record_invoice_number(invoice.a_record)) {
      invoice.b_record.assign(record);
      step();
    }
    while (have && record_kind(record) != 'A') {
      if (record_kind(record) != 'B') invoice.add_line(record);  // second headers are no lines
      step();
    }
    if (!in_range(number)) {
      --batch.count;
      continue;
    }
    if (batch.count == kInvoicesPerBatch) hand_over();
  }
  if (batch.count > 0) hand_over();
  while (!printing.empty()) print_oldest();
  return printed;
}

}  // namespace desk::ktdc
