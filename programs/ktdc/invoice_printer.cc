// Page and totals bookkeeping of the invoice print run.
#include "programs/ktdc/invoice_printer.h"

#include "programs/ktdc/print_format.h"

namespace desk::ktdc {

void InvoicePrinter::print(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    out_.line(line);
    ++line_count_;
  }
}

void InvoicePrinter::new_page() {
  out_.new_page();
  line_count_ = 0;
}

void InvoicePrinter::start_invoice(const HeaderTexts& header) {
  if (open_) close_invoice();
  header_ = header;
  open_ = true;
  ++invoices_;
  page_ = 1;
  net_ = tax_ = payments_ = 0;
  print(header_block(form_, header_, page_));
}

// Continues the invoice on a new page: a blank line, the net amount so far,
// then the header block again with the next page number.
void InvoicePrinter::continue_if_full() {
  if (line_count_ <= kLastBodyLine) return;
  print({std::string(), net_amount_line(net_)});
  new_page();
  ++page_;
  print(header_block(form_, header_, page_));
}

void InvoicePrinter::add_line(const InvoiceLine& line) {
  if (!open_) return;
  continue_if_full();
  print(line_block(form_.kind, line));
  switch (line_role(line.code)) {
    case LineRole::kItem:
    case LineRole::kCharge:
      net_ += line.amount;
      break;
    case LineRole::kTax:
      tax_ += line.amount;
      break;
    case LineRole::kPayment:
      payments_ += line.amount;
      break;
    case LineRole::kComment:
      break;
  }
}

void InvoicePrinter::close_invoice() { close_invoice_with(net_, tax_, payments_); }

void InvoicePrinter::close_invoice_with(double net, double tax, double payments) {
  if (!open_) return;
  continue_if_full();
  print(totals_block(net, tax, payments));
  new_page();
  open_ = false;
}

}  // namespace desk::ktdc
