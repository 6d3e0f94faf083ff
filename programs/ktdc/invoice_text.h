// What KTDC prints for one invoice, as texts and amounts: the header fields
// ready to place, the decoded lines, and the form options of the run.
#pragma once

#include <array>
#include <string>

namespace desk::ktdc {

enum class InvoiceKind { kProduct, kService };

// Company option, titles option and the company lines of the form.
struct FormSetup {
  InvoiceKind kind = InvoiceKind::kService;
  bool company_lines = true;  // print company name and address
  bool titles = true;         // print the field titles
  std::string company_name;   // leading blanks removed
  std::array<std::string, 3> company_address;
};

// Header fields as printed (dates already as "MM/DD/YY" texts).
struct HeaderTexts {
  bool credit_memo = false;  // document letter "C"
  std::string invoice_number;
  std::string invoice_date;
  std::string customer_id;
  std::array<std::string, 4> customer;  // name, address 1, address 2, city line
  std::string terms;                    // terms description
  std::string due_date;
  std::string description;              // service: 140 characters, four lines of 35
  // Product invoices only.
  std::array<std::string, 4> ship_to;   // name, address lines 1-3
  std::string ship_via;
  std::string ship_date;
  std::string po_number;
  std::string po_date;
  std::string order_number;
  std::string salesman;
};

// One line record of an invoice. Amounts and quantities are the stored
// hundredths divided by 100.
struct InvoiceLine {
  char code = ' ';          // line code, position 9
  std::string text;         // item description, charge or comment text
  std::string product_id;   // product items
  std::string unit;         // product items: unit of measure
  double quantity_ordered = 0;
  double quantity_shipped = 0;
  double unit_price = 0;
  double discount = 0;      // product items; the amount is net of it
  double amount = 0;
  bool taxable = false;     // T/E flag "T"
};

// How a line counts in the invoice totals.
enum class LineRole { kItem, kComment, kTax, kPayment, kCharge };
LineRole line_role(char code);

}  // namespace desk::ktdc
