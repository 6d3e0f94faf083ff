// Placeholder invoice of the alignment guide.
#include "programs/ktdc/alignment_guide.h"

#include <string>

namespace desk::ktdc {
namespace {

std::string stars(size_t width) { return std::string(width, '*'); }

constexpr const char* kDate = "99/99/99";

}  // namespace

void print_alignment_guide(const FormSetup& form, report::PrintJob& out) {
  const bool service = form.kind == InvoiceKind::kService;
  // The guide works on a copy, so the operator's own company lines are still in place for the real
  // run. Kind, titles and company-lines options carry over, which keeps the placeholders on the
  // same layout as the invoices.
  FormSetup guide_form = form;
  guide_form.company_name = stars(25);
  guide_form.company_address = {stars(25), stars(25), stars(25)};

  HeaderTexts h;
  h.invoice_number = stars(6);
  h.invoice_date = kDate;
  h.customer_id = stars(6);
  h.customer = {stars(25), stars(25), stars(25), stars(25)};
  h.terms = "999-999-999";
  h.due_date = kDate;
  h.description = stars(140);
  h.ship_to = {stars(25), stars(25), stars(25), stars(25)};
  h.ship_via = stars(28);
  h.ship_date = kDate;
  h.po_number = stars(14);
  h.po_date = kDate;
  h.order_number = stars(6);
  h.salesman = stars(8);

  InvoiceLine item;
  // Code 'S' has the item role, so each add_line adds the amount to the printer's own net total.
  item.code = 'S';
  item.text = stars(service ? 160 : 20);
  item.product_id = stars(13);
  item.unit = "EA";
  item.quantity_ordered = 99999;
  item.quantity_shipped = 99999;
  item.unit_price = 999999.99;
  item.amount = 9999999.99;
  item.taxable = true;  // shows where the taxable mark prints

  InvoicePrinter printer(guide_form, out);
  printer.start_invoice(h);
  for (int i = 0; i < 4; ++i) printer.add_line(item);
  // Four items would sum to a net of 39999999.96, so the totals are passed in to fit the
  // placeholder width.
  printer.close_invoice_with(9999999.99, 9999999.99, 0);
}

}  // namespace desk::ktdc
