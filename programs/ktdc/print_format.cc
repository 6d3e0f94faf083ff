// Header blocks, line formats and the totals block of the invoice forms.
// Columns are print positions counted from 1; lines are returned without
// trailing blanks.
#include "programs/ktdc/print_format.h"

#include <cmath>

#include "lib/format/edit_mask.h"
#include "lib/format/print_line.h"
#include "lib/format/rounding.h"
#include "lib/format/text.h"

namespace desk::ktdc {
namespace {

// One print line, texts placed at columns, without its trailing blanks.
using Line = format::PrintLine;

// A field title, or as many blanks when titles are off.
std::string title(const FormSetup& form, std::string_view text) {
  return form.titles ? std::string(text) : std::string(text.size(), ' ');
}

// The mask is 15 positions wide, so an amount placed at column 65 ends at 79 with its minus sign
// there, and column 80 stays free for the tax mark.
std::string amount_text(double amount) { return format::format_number(kAmountMask, amount); }

std::string_view te_mark(bool taxable) { return taxable ? "*" : " "; }

// Lines 1-13, the same on both forms.
void top_lines(const FormSetup& form, const HeaderTexts& h, int page,
               std::vector<std::string>& out) {
  // Rows 1-5 stay empty, which puts the company name on row 6. Each step below adds exactly one
  // row even when it has nothing to show, so the rows under it keep their place on the form.
  for (int i = 0; i < 5; ++i) out.emplace_back();
  const bool co = form.company_lines;
  out.push_back(Line().at(8, co ? form.company_name : "").take());
  Line line7;
  if (co) line7.at(8, form.company_address[0]);
  // This shares row 7 with the first address line and depends on neither the titles nor the
  // company lines setting.
  if (h.credit_memo) line7.at(64, "CREDIT MEMO");
  out.push_back(line7.take());
  Line line8;
  if (co) line8.at(8, form.company_address[1]);
  line8.at(43, title(form, "INVOICE NO.:")).at(56, h.invoice_number);
  out.push_back(line8.take());
  out.push_back(Line().at(8, co ? form.company_address[2] : "").take());
  out.push_back(Line().at(42, title(form, "INVOICE DATE:")).at(56, h.invoice_date).take());
  out.emplace_back();
  out.push_back(Line().at(50, title(form, "PAGE:")).at(56, std::to_string(page)).take());
  out.emplace_back();
}

// Adds 14 rows: 4 address, 3 blank, 3 customer and terms, 4 blank. With the 13 of top_lines that
// makes kServiceHeaderLines, so a row added or dropped here must change that constant too.
void service_lines(const FormSetup& form, const HeaderTexts& h, std::vector<std::string>& out) {
  for (int i = 0; i < 4; ++i) {
    // The description is cut into four pieces of 35 beside the customer's lines; i = 2 takes
    // characters 71-105. Padding to 140 first gives a short text blank pieces.
    out.push_back(Line()
                      .at(8, h.customer[i])
                      .at(44, format::mid(format::pad_right(h.description, 140), 1 + 35 * i, 35))
                      .take());
  }
  for (int i = 0; i < 3; ++i) out.emplace_back();
  // The customer ID title prints also without field titles.
  out.push_back(Line().at(1, "CUST. ID..:").at(13, h.customer_id).take());
  out.push_back(Line().at(1, title(form, "TERMS.....:")).at(13, h.terms).take());
  out.push_back(Line().at(1, title(form, "DUE DATE..:")).at(13, h.due_date).take());
  for (int i = 0; i < 4; ++i) out.emplace_back();
}

// Adds 16 rows: 4 address, 3 blank, 5 of order details, 2 blank, the column heading and 1 blank.
// With top_lines that is kProductHeaderLines, 29.
void product_lines(const FormSetup& form, const HeaderTexts& h, std::vector<std::string>& out) {
  out.push_back(Line().at(8, h.customer[0]).at(52, h.ship_to[0]).take());
  out.push_back(Line()
                    .at(1, title(form, "SOLD"))
                    .at(8, h.customer[1])
                    .at(47, title(form, "SHIP"))
                    .at(52, h.ship_to[1])
                    .take());
  out.push_back(Line()
                    .at(1, title(form, " TO "))
                    .at(8, h.customer[2])
                    .at(47, title(form, " TO "))
                    .at(52, h.ship_to[2])
                    .take());
  out.push_back(Line().at(8, h.customer[3]).at(52, h.ship_to[3]).take());
  for (int i = 0; i < 3; ++i) out.emplace_back();
  out.push_back(Line().at(43, title(form, "CUST. ID......:")).at(59, h.customer_id).take());
  out.push_back(Line()
                    .at(1, title(form, "SHIP VIA..:"))
                    .at(13, h.ship_via)
                    .at(43, title(form, "P.O. NUMBER...:"))
                    .at(59, h.po_number)
                    .take());
  out.push_back(Line()
                    .at(1, title(form, "SHIP DATE.:"))
                    .at(13, h.ship_date)
                    .at(43, title(form, "P.O. DATE.....:"))
                    .at(59, h.po_date)
                    .take());
  out.push_back(Line()
                    .at(1, title(form, "DUE DATE..:"))
                    .at(13, h.due_date)
                    .at(43, title(form, "OUR ORDER NO..:"))
                    .at(59, h.order_number)
                    .take());
  out.push_back(Line()
                    .at(1, title(form, "TERMS.....:"))
                    .at(13, h.terms)
                    .at(43, title(form, "SALESMAN......:"))
                    .at(59, h.salesman)
                    .take());
  out.emplace_back();
  out.emplace_back();
  // The heading counts as a title: without titles its row 28 is blank but still present.
  out.push_back(Line().at(1, title(form, kColumnHeading)).take());
  out.emplace_back();
}

}  // namespace

// The longest name, "SERVICE CHARGE", has 14 characters and just fills columns 1-14 before the
// charge's text at column 15; a longer name would run into it.
std::string_view charge_name(char code) {
  switch (code) {
    case 'F': return "FREIGHT";
    case 'V': return "SERVICE CHARGE";
    case 'P': return "PAYMENT";
    case 'C': return "CREDIT";
    case 'A': return "ADJUSTMENT";
    case 'B': return "MISC. CHG.";
    case 'E': return "MISC. CREDIT";
    default: return "";
  }
}

std::vector<std::string> header_block(const FormSetup& form, const HeaderTexts& header, int page) {
  std::vector<std::string> out;
  top_lines(form, header, page, out);
  if (form.kind == InvoiceKind::kService) {
    service_lines(form, header, out);
  } else {
    product_lines(form, header, out);
  }
  return out;
}

// Only the first row of an item or charge carries the amount and tax mark. A tax record gives an
// empty result, since totals_block prints the tax as one sum.
std::vector<std::string> line_block(InvoiceKind kind, const InvoiceLine& line) {
  std::vector<std::string> out;
  const bool service = kind == InvoiceKind::kService;
  switch (line_role(line.code)) {
    case LineRole::kItem:
      if (service) {
        // The description in parts of 40: the first always, then each
        // further part up to the last one that is not blank.
        std::string text = format::pad_right(line.text, 160);
        // Index of the last filled part, 0 when only the first has text. A blank part before it
        // still prints as an empty row: with part 1 blank and part 2 filled, last is 2 and both
        // rows come out.
        int last = 0;
        for (int part = 1; part < 4; ++part) {
          if (!format::trim_right(format::mid(text, 1 + 40 * part, 40)).empty()) last = part;
        }
        out.push_back(Line()
                          .at(1, format::mid(text, 1, 40))
                          .at(65, amount_text(line.amount))
                          .at(80, te_mark(line.taxable))
                          .take());
        for (int part = 1; part <= last; ++part) {
          out.push_back(Line().at(1, format::mid(text, 1 + 40 * part, 40)).take());
        }
      } else {
        // Returns (R, Q) print nothing shipped; the amount column shows the
        // amount before the item's discount.
        const bool returned = line.code == 'R' || line.code == 'Q';
        // The mask fills columns 35-79: ordered 35-44, shipped 45-54, unit 55-56, price 57-67,
        // amount 68-79. The record's amount is already net of discount, so 112.50 with a discount
        // of 12.50 shows as 125.00.
        std::string numbers = format::format_using(
            kProductLineMask,
            {line.quantity_ordered, returned ? 0.0 : line.quantity_shipped,
             format::pad_right(line.unit, 2), line.unit_price, line.amount + line.discount});
        // 13 characters of product ID, a blank and 20 of text end at column 34, right before the
        // numbers.
        out.push_back(Line()
                          .at(1, format::pad_right(line.product_id, 13) + " " +
                                     format::pad_right(line.text, 20))
                          .at(35, numbers)
                          .at(80, te_mark(line.taxable))
                          .take());
        // Tested in whole cents, so a tiny floating-point remainder does not bring out a discount
        // row of 0.00.
        if (format::round_cents(line.discount) != 0) {
          // The discount is held as a positive number and negated to print with a trailing minus.
          // Its 12-position mask from column 68 lines up under the item's amount.
          out.push_back(Line()
                            .at(15, "DISC. ON ABOVE ITEM")
                            .at(68, format::format_number(kDiscountMask, -line.discount))
                            .take());
        }
      }
      break;
    case LineRole::kComment:
      if (service) {
        out.push_back(Line().at(1, format::left(line.text, 78)).take());
      } else {
        out.push_back(Line().at(15, format::left(line.text, 24)).take());
      }
      break;
    case LineRole::kTax:
      break;
    case LineRole::kPayment:
    case LineRole::kCharge:
      // The text is cut to 40 characters on service forms (columns 15-54) and to 10 on product
      // forms (columns 15-24).
      out.push_back(Line()
                        .at(1, charge_name(line.code))
                        .at(15, format::left(line.text, service ? 40 : 10))
                        .at(65, amount_text(line.amount))
                        .at(80, te_mark(line.taxable))
                        .take());
      break;
  }
  return out;
}

std::string net_amount_line(double net) {
  return Line().at(54, "NET AMOUNT:").at(65, amount_text(net)).take();
}

// The bias slightly above one half lifts sums that binary arithmetic left a hair under half a
// cent: 1.00499999999 gives 101.00000008, so 1.01. Negative halves go up as well: -42.405 becomes
// -42.40.
double round_total(double value) {
  return static_cast<double>(format::round_cents_biased(value, 0.5000000819563866)) / 100.0;
}

// net must not include payments, and payments come in as a negative sum, which is why they are
// added: 137.50 + 7.50 - 50.00 gives 95.00. The block takes 6 rows with payments and 4 without.
std::vector<std::string> totals_block(double net, double tax, double payments) {
  std::vector<std::string> out;
  out.emplace_back();
  out.push_back(net_amount_line(net));
  // The star is fixed here and prints even for a tax of 0.00.
  out.push_back(Line().at(61, "TAX:").at(65, amount_text(tax)).at(80, "*").take());
  if (format::round_cents(payments) != 0) {
    out.push_back(Line().at(56, "SUBTOTAL:").at(65, amount_text(round_total(net + tax))).take());
    out.push_back(Line().at(51, "LESS PAYMENTS:").at(65, amount_text(payments)).take());
  }
  // Rounded from the unrounded sum, not from the printed subtotal, so rounding is applied once.
  out.push_back(
      Line().at(55, "TOTAL DUE:").at(65, amount_text(round_total(net + tax + payments))).take());
  return out;
}

}  // namespace desk::ktdc
