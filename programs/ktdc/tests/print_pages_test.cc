// Whole invoice pages of the print formats compared with pages laid out by
// hand from the form description: service invoices with and without
// payments, a credit memo, a continued 40-line invoice, multi-part
// descriptions, a product invoice with discount and return lines, and the
// alignment guides.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "programs/ktdc/alignment_guide.h"
#include "programs/ktdc/invoice_printer.h"
#include "programs/ktdc/print_format.h"
#include "programs/ktdc/print_job.h"
#include "programs/ktdc/tests/expected_pages.h"

namespace desk::ktdc {
namespace {

// A print job of the invoice forms that collects its lines into pages; a
// page ends at each form feed.
class PageCollector : public report::PrintTarget {
 public:
  PageCollector() : job_(*this, invoice_report_setup("\f")) {}
  void print_line(std::string_view text) override {
    if (text == "\f") {
      pages.push_back(current_);
      current_.clear();
      return;
    }
    current_ += text;
    current_ += '\n';
  }
  report::PrintJob& job() { return job_; }
  std::vector<std::string> pages;

 private:
  std::string current_;
  report::PrintJob job_;
};

using namespace expected;

FormSetup service_form() {
  FormSetup f;
  f.kind = InvoiceKind::kService;
  f.company_name = "HILLSIDE REPAIR SERVICES";
  f.company_address = {"120 MAIN STREET", "SUITE 4", "SPRINGFIELD, ST 12345"};
  return f;
}

HeaderTexts baker(std::string number, std::string date, std::string due) {
  HeaderTexts h;
  h.invoice_number = std::move(number);
  h.invoice_date = std::move(date);
  h.customer_id = "C00010";
  h.customer = {"BAKER SUPPLY", "14 ELM ROAD", "", "RIVERTON, ST 54321"};
  h.terms = "NET 30";
  h.due_date = std::move(due);
  return h;
}

InvoiceLine item(std::string text, double amount, bool taxable) {
  InvoiceLine l;
  l.code = 'S';
  l.text = std::move(text);
  l.amount = amount;
  l.taxable = taxable;
  return l;
}

InvoiceLine charge(char code, std::string comment, double amount, bool taxable = false) {
  InvoiceLine l;
  l.code = code;
  l.text = std::move(comment);
  l.amount = amount;
  l.taxable = taxable;
  return l;
}

std::string pad(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

TEST(InvoicePages, ServiceInvoiceWithPaymentShowsSubtotalAndLessPayments) {
  PageCollector out;
  InvoicePrinter printer(service_form(), out.job());
  HeaderTexts h = baker("000123", "03/15/86", "04/14/86");
  h.description = pad("QUARTERLY MAINTENANCE", 35) + "ON-SITE VISIT";
  printer.start_invoice(h);
  printer.add_line(item("REPAIR OF PUMP", 125.00, true));
  printer.add_line(charge('F', "UPS GROUND", 12.50));
  printer.add_line(charge('X', "", 7.50));
  printer.add_line(charge('P', "CHECK 1001", -50.00));
  printer.close_invoice();
  ASSERT_EQ(out.pages.size(), 1u);
  EXPECT_EQ(out.pages[0], page(kServiceWithPayment));
}

TEST(InvoicePages, WithoutPaymentsNoSubtotalAndTitlesAndCompanyOff) {
  PageCollector out;
  FormSetup form = service_form();
  form.company_lines = false;
  form.titles = false;
  InvoicePrinter printer(form, out.job());
  HeaderTexts h = baker("000124", "03/15/86", "04/14/86");
  h.description = "WINDOW CLEANING";
  printer.start_invoice(h);
  printer.add_line(item("CLEAN ALL WINDOWS", 1200.00, true));
  InvoiceLine comment;
  comment.code = 'M';
  comment.text = "PLEASE CALL BEFORE THE VISIT";
  printer.add_line(comment);
  printer.add_line(charge('V', "LATE PAYMENT", 15.00));
  printer.add_line(charge('X', "", 60.00));
  printer.add_line(charge('Y', "", 9.00));
  printer.add_line(charge('Z', "", 3.00));
  printer.close_invoice();
  ASSERT_EQ(out.pages.size(), 1u);
  EXPECT_EQ(out.pages[0], page(kServiceNoPaymentsNoTitles));
}

TEST(InvoicePages, CreditMemoOnLineSeven) {
  PageCollector out;
  InvoicePrinter printer(service_form(), out.job());
  HeaderTexts h = baker("000125", "03/20/86", "04/19/86");
  h.credit_memo = true;
  h.description = "RETURN OF FILTERS";
  printer.start_invoice(h);
  InvoiceLine ret = item("AIR FILTERS RETURNED", -40.00, true);
  ret.code = 'R';
  printer.add_line(ret);
  printer.add_line(charge('X', "", -2.40));
  printer.close_invoice();
  ASSERT_EQ(out.pages.size(), 1u);
  EXPECT_EQ(out.pages[0], page(kCreditMemo));
}

TEST(InvoicePages, FortyLinesContinueOnPageTwoWithNetAmountCarried) {
  PageCollector out;
  InvoicePrinter printer(service_form(), out.job());
  HeaderTexts h = baker("000126", "03/15/86", "04/14/86");
  h.description = "MONTHLY PARTS";
  printer.start_invoice(h);
  for (int n = 1; n <= 40; ++n) {
    printer.add_line(item((n < 10 ? "PART 0" : "PART ") + std::to_string(n), 10.00, false));
  }
  printer.close_invoice();
  ASSERT_EQ(out.pages.size(), 2u);
  EXPECT_EQ(out.pages[0], page(kFortyLinesPage1));
  EXPECT_EQ(out.pages[1], page(kFortyLinesPage2));
}

// With a form-feed string of one zero byte, each page is filled with blank
// lines to the 66 lines of the form: page 1 of the 40-line invoice holds 60
// lines (27 header, 31 items, blank, NET AMOUNT) and gets 6 blank lines;
// page 2 holds 40 (27, 9 items, blank and three total lines) and gets 26.
TEST(InvoicePages, ZeroByteFormFeedFillsEachPageToSixtySixLines) {
  report::CapturedLines target;
  report::PrintJob out(target, invoice_report_setup(std::string(1, '\0')));
  InvoicePrinter printer(service_form(), out);
  HeaderTexts h = baker("000126", "03/15/86", "04/14/86");
  h.description = "MONTHLY PARTS";
  printer.start_invoice(h);
  for (int n = 1; n <= 40; ++n) {
    printer.add_line(item((n < 10 ? "PART 0" : "PART ") + std::to_string(n), 10.00, false));
  }
  printer.close_invoice();
  std::string expected = page(kFortyLinesPage1) + std::string(6, '\n') + page(kFortyLinesPage2) +
                         std::string(26, '\n');
  std::string printed;
  for (const std::string& line : target.lines) printed += line + "\n";
  EXPECT_EQ(target.lines.size(), 132u);
  EXPECT_EQ(printed, expected);
}

TEST(InvoicePages, DescriptionPrintsUpToItsLastUsedFortyCharacterPart) {
  PageCollector out;
  InvoicePrinter printer(service_form(), out.job());
  printer.start_invoice(baker("000127", "03/15/86", "04/14/86"));
  // Exactly the first 40 characters: one line.
  printer.add_line(item("INSPECT HEATING SYSTEM AND CHECK BURNERS", 60.00, true));
  // All four parts: four lines.
  printer.add_line(item(pad("OVERHAUL OF THE MAIN BOILER", 40) + pad("REPLACED GASKETS AND SEALS", 40) +
                            pad("FLUSHED THE CIRCULATION LINES", 40) +
                            "TESTED PRESSURE RELIEF VALVE AT 30 PSIG.",
                        850.00, true));
  // Parts 1 and 3: the blank second part prints as a blank line.
  printer.add_line(item(pad("SITE VISIT", 80) + "TRAVEL TIME BILLED SEPARATELY", 25.00, false));
  printer.add_line(charge('X', "", 54.60));
  printer.close_invoice();
  ASSERT_EQ(out.pages.size(), 1u);
  EXPECT_EQ(out.pages[0], page(kDescriptionParts));
}

TEST(InvoicePages, ProductInvoiceWithDiscountLineAndReturnLine) {
  PageCollector out;
  FormSetup form = service_form();
  form.kind = InvoiceKind::kProduct;
  InvoicePrinter printer(form, out.job());
  HeaderTexts h = baker("000301", "03/15/86", "03/25/86");
  h.customer[1] = "14 ELM ROAD";
  h.terms = "25TH OF MO";
  h.ship_to = {"BAKER SUPPLY WAREHOUSE", "200 DOCK STREET", "GATE 3", "RIVERTON, ST 54322"};
  h.ship_via = "OUR TRUCK";
  h.ship_date = "03/14/86";
  h.po_number = "PO-7781";
  h.po_date = "03/01/86";
  h.order_number = "004410";
  h.salesman = "JONES";
  printer.start_invoice(h);

  InvoiceLine widget;
  widget.code = 'S';
  widget.product_id = "WIDGET-100";
  widget.text = "STEEL WIDGET";
  widget.unit = "EA";
  widget.quantity_ordered = 10;
  widget.quantity_shipped = 10;
  widget.unit_price = 12.50;
  widget.discount = 12.50;
  widget.amount = 112.50;  // net of the discount
  widget.taxable = true;
  printer.add_line(widget);

  InvoiceLine gadget;
  gadget.code = 'R';
  gadget.product_id = "GADGET-7";
  gadget.text = "BLUE GADGET";
  gadget.unit = "EA";
  gadget.quantity_ordered = -2;
  gadget.quantity_shipped = -2;  // a return prints zero shipped
  gadget.unit_price = 8.00;
  gadget.amount = -16.00;
  gadget.taxable = true;
  printer.add_line(gadget);

  printer.add_line(charge('F', "TRUCK", 20.00));
  InvoiceLine comment;
  comment.code = 'M';
  comment.text = "THANK YOU";
  printer.add_line(comment);
  printer.add_line(charge('X', "", 7.72));
  printer.close_invoice();
  ASSERT_EQ(out.pages.size(), 1u);
  EXPECT_EQ(out.pages[0], page(kProductDiscountReturn));
  EXPECT_DOUBLE_EQ(printer.net(), 116.50);
}

TEST(InvoicePages, AlignmentGuides) {
  PageCollector service;
  print_alignment_guide(service_form(), service.job());
  ASSERT_EQ(service.pages.size(), 1u);
  EXPECT_EQ(service.pages[0], page(kServiceGuide));

  PageCollector product;
  FormSetup form = service_form();
  form.kind = InvoiceKind::kProduct;
  print_alignment_guide(form, product.job());
  ASSERT_EQ(product.pages.size(), 1u);
  EXPECT_EQ(product.pages[0], page(kProductGuide));
}

// Totals rounding and the payment threshold.
TEST(InvoiceTotals, RoundingAndPaymentThreshold) {
  // 0.1 + 0.2 is 0.30000000000000004; 1.005 lies just below its half.
  EXPECT_DOUBLE_EQ(round_total(0.1 + 0.2), 0.30);
  EXPECT_DOUBLE_EQ(round_total(1.005), 1.01);
  EXPECT_DOUBLE_EQ(round_total(-2.675), -2.67);  // floor after the bias: halves go up
  // A one-cent net payment built from cent amounts still prints SUBTOTAL.
  std::vector<std::string> lines = totals_block(10.00, 0, 0.03 - 0.02);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_NE(lines[3].find("SUBTOTAL:"), std::string::npos);
  EXPECT_EQ(totals_block(10.00, 0, 0.004).size(), 4u);
}

}  // namespace
}  // namespace desk::ktdc
