// The demo company's product invoices (SITIF.D).
#include "tools/demo/si_demo.h"

#include <vector>

#include "lib/format/text.h"
#include "lib/records/layouts/ar_layouts.h"
#include "lib/records/layouts/sitif_layouts.h"
#include "services/screen/dates.h"

namespace desk::demo {
namespace {

using records::Layout;
using records::set_date;
using records::set_packed;
using records::set_text;

// Writes three sample product invoices into a newly created SITIF file. receivables_files reads
// the A/R setup record for the data path, then takes three customer IDs from the customer file.
// si_demo creates and opens the invoice file, and one InvoiceWriter per invoice turns header,
// item, charge and comment calls into records added to it. The item calls return their amounts,
// which si_demo sums and passes through state_tax for the closing tax line. File access goes
// through the shared DemoContext, so its opens and closes must keep their order.
constexpr int kProductInvoiceFileBlocks = 96;

std::string record_start(const Layout& layout, char letter, const std::string& number) {
  std::string rec = records::blank_record(layout);
  set_text(rec, layout, "document_letter", std::string(1, letter));
  set_text(rec, layout, "invoice_number", number);
  return rec;
}

// Filled by position in si_demo's brace lists, so reordering the int64_t members would still
// compile and silently swap figures. A quantity of 1200 means 12 units, and -200 means two units
// returned.
struct Item {
  char code;
  const char* product_id;
  const char* description;
  int64_t ordered;   // hundredths
  int64_t shipped;   // hundredths
  int64_t price;     // cents
  int64_t discount;  // cents
  bool taxable;
};

// Keeps a reference to the DemoContext, which must outlive the writer and have SITIF open before
// the first call. Records are added in call order, so header() comes first.
class InvoiceWriter {
 public:
  InvoiceWriter(DemoContext& demo, char letter, std::string number)
      : demo_(demo), letter_(letter), number_(std::move(number)) {}

  void header(int day, const std::string& customer_id, const std::vector<std::string>& ship_to,
              const std::string& po_number, const std::string& po_date, const std::string& salesman,
              char terms_code, const std::string& ship_date, const std::string& ship_via,
              const std::string& order_number) {
    const Layout& a = records::product_invoice_header_layout();
    std::string rec = record_start(a, letter_, number_);
    set_date(rec, a, "invoice_date", day);
    set_text(rec, a, "customer_id", customer_id);
    const char* fields[] = {"ship_to_name", "ship_to_address_1", "ship_to_address_2",
                            "ship_to_address_3"};
    // A list of fewer than four lines, or an empty one as for the credit memo, leaves the
    // remaining fields as record_start made them; lines past the fourth are dropped.
    for (size_t i = 0; i < ship_to.size() && i < 4; ++i) set_text(rec, a, fields[i], ship_to[i]);
    demo_.add_record(a, rec);

    const Layout& b = records::product_invoice_header_b_layout();
    rec = record_start(b, letter_, number_);
    set_text(rec, b, "po_number", po_number);
    set_text(rec, b, "po_date", po_date);
    set_text(rec, b, "salesman", salesman);
    set_text(rec, b, "terms", std::string(1, terms_code));
    set_text(rec, b, "ship_date", ship_date);
    set_text(rec, b, "ship_via", ship_via);
    set_text(rec, b, "order_number", order_number);
    demo_.add_record(b, rec);
  }

  // The amount is quantity shipped (ordered for returns) x price, less the
  // discount; returns are negative.
  int64_t item(const Item& it) {
    const Layout& l = records::product_item_line_layout();
    std::string rec = record_start(l, letter_, number_);
    const bool ret = it.code == 'R' || it.code == 'Q';
    // With 600 ordered and 500 shipped, the ball valve is billed for 5 units: 500 * 1475 / 100 =
    // 7375 cents. The sign of a return comes from the caller, which passes negative quantities.
    const int64_t quantity = ret ? it.ordered : it.shipped;
    // Hundredths times cents must be divided by 100 to get back to cents, and the division drops
    // any fraction. The furnace filter gives 1200 * 850 / 100 - 1020 = 9180.
    const int64_t amount = quantity * it.price / 100 - it.discount;
    set_text(rec, l, "line_code", std::string(1, it.code));
    set_text(rec, l, "product_id", it.product_id);
    set_text(rec, l, "product_code", "1");
    set_text(rec, l, "description", it.description);
    set_text(rec, l, "unit", "EA");
    set_packed(rec, l, "quantity_ordered", static_cast<double>(it.ordered));
    set_packed(rec, l, "quantity_shipped", static_cast<double>(it.shipped));
    set_packed(rec, l, "further_amount_1", 0);
    set_packed(rec, l, "further_amount_2", 0);
    set_packed(rec, l, "unit_price", static_cast<double>(it.price));
    set_packed(rec, l, "discount", static_cast<double>(it.discount));
    set_packed(rec, l, "amount", static_cast<double>(amount));
    set_text(rec, l, "first_gl_account", "4000");
    set_text(rec, l, "second_gl_account", "1200");
    set_text(rec, l, "te_flag", it.taxable ? "T" : "E");
    demo_.add_record(l, rec);
    return amount;
  }

  // Serves both freight and tax lines. Nothing is returned, so a charge stays out of the taxable
  // sum that si_demo builds from item().
  void charge(char code, int64_t cents, const std::string& comment, const char* te) {
    const Layout& l = records::product_charge_line_layout();
    std::string rec = record_start(l, letter_, number_);
    set_text(rec, l, "line_code", std::string(1, code));
    set_packed(rec, l, "amount", static_cast<double>(cents));
    set_text(rec, l, "first_gl_account", "4100");
    set_text(rec, l, "second_gl_account", "1200");
    set_text(rec, l, "comment", comment);
    set_text(rec, l, "te_flag", te);
    demo_.add_record(l, rec);
  }

  void comment(const std::string& text) {
    const Layout& l = records::product_comment_line_layout();
    std::string rec = record_start(l, letter_, number_);
    set_text(rec, l, "line_code", "M");
    set_text(rec, l, "comment", text);
    demo_.add_record(l, rec);
  }

 private:
  DemoContext& demo_;
  char letter_;
  std::string number_;
};

// 6% state tax on the taxable cents, rounded half away from zero.
int64_t state_tax(int64_t taxable_cents) {
  // The sign is taken off first because integer division truncates toward zero, so adding 50
  // rounds as intended only for positive values. 5075 cents give (30450 + 50) / 100 = 305, and
  // -8900 give -534.
  int64_t a = taxable_cents < 0 ? -taxable_cents : taxable_cents;
  int64_t tax = (a * 6 + 50) / 100;
  return taxable_cents < 0 ? -tax : tax;
}

// Data path of the A/R system record and the first customer IDs on file.
struct ReceivablesFiles {
  std::string data_path;
  std::string infix;
  std::vector<std::string> customers;
  bool found = false;
};

// The customer list comes back empty when there is no A/R record; otherwise it holds exactly three
// IDs or the call throws. si_demo relies on this when it indexes 0 to 2 after testing only for an
// empty list.
ReceivablesFiles receivables_files(DemoContext& demo) {
  ReceivablesFiles out;
  demo.open_company_file();
  records::CompanyRecord ar = records::read_setup_record(demo.layer, "AR", "A/R SYSTEM RECORD FOR ");
  if (!ar.found) {
    demo.close_files();
    return out;  // no receivables module: no product invoices either
  }
  const Layout& arl = records::ar_system_layout();
  // Padding to the full record length lets the field reads below work on a stored record shorter
  // than the layout.
  std::string rec = format::pad_right(ar.record, static_cast<size_t>(arl.record_length));
  out.data_path = records::ar_data_path(records::get_text(rec, arl, "data_path"));
  out.infix = records::get_text(rec, arl, "file_infix");
  demo.close_files();
  out.found = true;

  const std::string customers =
      records::ar_file_name(out.data_path, "ARMST", out.infix, demo.company());
  demo.open_keyed(customers, "CUSTOMER FILE FOR " + demo.company(), records::kCustomerRecordLength);
  demo.layer.key_length = records::kCustomerKeyLength;
  demo.layer.key_text() = "";
  // Mode 1 makes the first find and mode 2 steps on from there. After either accepted status
  // key_text() is taken as a customer ID; any other status ends the loop, as does the third
  // customer.
  demo.layer.find_mode = 1;
  demo.layer.find();
  while ((demo.layer.status == 0 || demo.layer.status == recfile::kNextKey) &&
         out.customers.size() < 3) {
    out.customers.push_back(demo.layer.key_text());
    demo.layer.find_mode = 2;
    demo.layer.find();
  }
  demo.close_files();
  if (out.customers.size() < 3) throw DemoError("TOO FEW CUSTOMERS FOR THE PRODUCT INVOICES");
  return out;
}

}  // namespace

void si_demo(DemoContext& demo) {
  ReceivablesFiles ar = receivables_files(demo);
  // Without receivables there is no data path to create the file in, so this step logs a line and
  // returns normally, before it reaches the module flag.
  if (ar.customers.empty()) {
    demo.log << "skipped SITIF.D" << demo.company() << ": no A/R system record\n";
    return;
  }
  const std::string name = records::ar_file_name(ar.data_path, "SITIF", demo.company());
  const std::string title = "TEMPORARY INVOICE FILE FOR " + demo.company();
  demo.create_keyed_file(name, title, kProductInvoiceFileBlocks);
  demo.open_keyed(name, title, records::kProductInvoiceRecordLength);

  const int day = demo.ctx.run_day;
  const std::string date = screen::days_to_date_text(day).value_or("01/01/50");
  // Purchase orders are dated a week before the run day; the test keeps a run day below 7 from
  // giving a negative day number.
  const std::string earlier = screen::days_to_date_text(day >= 7 ? day - 7 : day).value_or(date);

  {  // A discounted item, a second item, freight and a comment.
    InvoiceWriter inv(demo, ' ', "500101");
    inv.header(day, ar.customers[0], {"RECEIVING DOCK", "2200 WAREHOUSE ROAD", "UNIT 4", "SPRINGFIELD, IL 62702"},
               "PO-44120", earlier, "HARRIS", '0', date, "OUR TRUCK", "007731");
    int64_t taxable = inv.item({'S', "FLT-2020", "FURNACE FILTER 20X20", 1200, 1200, 850, 1020, true});
    taxable += inv.item({'S', "THR-100", "DIGITAL THERMOSTAT", 200, 200, 6495, 0, true});
    inv.charge('F', 1800, "GROUND", "E");
    inv.comment("THANK YOU FOR YOUR ORDER");
    // The taxable cents are 9180 + 12990 = 22170, so the tax line is 1330. The freight of 1800 is
    // not part of that sum.
    inv.charge('X', state_tax(taxable), "", " ");
  }
  {  // An order with a return line.
    InvoiceWriter inv(demo, ' ', "500102");
    inv.header(day, ar.customers[1], {"SAME AS SOLD TO"}, "7781", earlier, "PEREZ", '4', date,
               "PARCEL SERVICE", "007732");
    int64_t taxable = inv.item({'S', "VLV-075", "BALL VALVE 3/4 IN", 600, 500, 1475, 0, true});
    taxable += inv.item({'R', "VLV-050", "BALL VALVE 1/2 IN", -200, -200, 1150, 0, true});
    inv.comment("2 RETURNED - WRONG SIZE");
    // The return comes back as -2300 and lowers the taxable cents from 7375 to 5075, so tax is
    // charged on the net amount.
    inv.charge('X', state_tax(taxable), "", " ");
  }
  {  // A credit memo for returned goods.
    InvoiceWriter inv(demo, 'C', "500103");
    inv.header(day, ar.customers[2], {}, "RMA-311", earlier, "HARRIS", '0', date, "CUSTOMER PICKUP",
               "007705");
    int64_t taxable = inv.item({'R', "PMP-150", "CONDENSATE PUMP", -100, -100, 8900, 0, true});
    inv.charge('X', state_tax(taxable), "", " ");
  }
  demo.close_files();
  // The invoicing files (service and product invoices, service items) are
  // in place: the module counts as installed.
  demo.set_module_flag("invoicing_installed");
}

}  // namespace desk::demo
