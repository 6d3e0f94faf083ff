// The demo company made large: customers, service invoices and automatic
// transactions by the hundred thousand, written straight through the
// record-file service in bounded groups.
#include "tools/demo/large_demo.h"

#include <array>
#include <cstdio>
#include <functional>

#include "lib/format/text.h"
#include "lib/records/company_file.h"
#include "lib/records/layouts/ar_layouts.h"
#include "programs/rcfc/auto_record.h"

namespace desk::demo {
namespace {

using records::Layout;
using records::set_date;
using records::set_packed;
using records::set_text;

// Records per posting group: the group's changed pages stay in memory
// until its commit, so the group size bounds the memory.
constexpr long kRecordsPerGroup = 20000;

// Fills the digits from the right, so 37 at width 6 gives 000011. The width is fixed: higher
// digits that do not fit are dropped without an error. The value must not be negative, because its
// remainder indexes the digit string.
std::string base36(long v, int width) {
  std::string s(static_cast<size_t>(width), '0');
  for (int i = width - 1; i >= 0; --i, v /= 36) s[static_cast<size_t>(i)] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[v % 36];
  return s;
}

// The format sets a smallest width, not a largest: 42 gives 000042, but 1000000 keeps seven
// digits, which is why large_company limits the invoice count.
std::string six_digits(long v) {
  char b[24];
  std::snprintf(b, sizeof b, "%06ld", v);
  return b;
}

// Blocks of 128 bytes for `records` records of `length` bytes and their keys.
int32_t capacity_blocks(long records, int length) {
  // Rounds the length up to whole blocks and adds one block a record, plus 64 over. For 100
  // records of 200 bytes that is 100 * (2 + 1) + 64 = 364.
  return static_cast<int32_t>(records * ((length + 127) / 128 + 1) + 64);
}

// Turns a nonzero status into an exception, so the steps after a failed call do not run.
void check(int16_t st, const std::string& what) {
  if (st != 0) throw DemoError(what + ": STATUS " + std::to_string(st));
}

// Makes `name` afresh and fills it with `count` records of `length` bytes
// from make(i, &record) (the key is the layout's first key), in groups.
void fill_file(DemoContext& demo, const std::string& name, const std::string& title, const Layout& layout,
               long count, const std::function<void(long, std::string*)>& make) {
  recfile::RecordFileService& rf = demo.service;
  int16_t st = 0;
  rf.rf_create(name, title.substr(0, 22), 128, capacity_blocks(count, layout.record_length), title, st);
  check(st, "CANNOT CREATE " + name);
  // The second slot stays blank with length 0; the code below works through handles[0] alone.
  std::array<std::string, 2> names = {name, ""};
  std::array<int16_t, 2> lengths = {static_cast<int16_t>(layout.record_length), 0};
  std::array<int16_t, 2> handles = {0, 0};
  int16_t failed = 0;
  rf.rf_open_all(names, lengths, handles, failed, st);
  check(st, "CANNOT OPEN " + name);
  const int16_t key_length = static_cast<int16_t>(layout.key_length(1));
  std::string record;
  for (long i = 0; i < count; ++i) {
    // 45000 records give groups of 20000, 20000 and 5000, the last one committed after the loop.
    // The comma keeps the commit and its check together under the one if.
    if (i % kRecordsPerGroup == 0) {
      if (i > 0) rf.group_commit(st), check(st, "WRITE " + name);
      rf.group_begin(st);
      check(st, "WRITE " + name);
    }
    // The same string serves the next record too, so make must replace its whole content; the
    // callers assign a template first.
    make(i, &record);
    std::string key = records::build_key(layout, record, 1);
    // The key is padded to the service's full key width, while key_length still passes the
    // layout's own length.
    key.resize(recfile::kKeyWidth, ' ');
    int32_t rn = 0;
    rf.rf_add_record(handles[0], 1, key_length, key, rn, record, st);
    check(st, "WRITE " + name);
  }
  // With a count of 0 no group was begun, so there is nothing to commit.
  if (rf.in_group()) rf.group_commit(st), check(st, "WRITE " + name);
  std::array<int16_t, 1> to_close = {handles[0]};
  rf.rf_close_all(to_close, failed, st);
  check(st, "CLOSE " + name);
  demo.log << "created " << name << " with " << count << " records\n";
}

struct ArFiles {
  std::string data_path;
  std::string infix;
};

// Closes the files before testing the result, so a missing A/R record does not leave them open
// when the exception is thrown.
ArFiles ar_files(DemoContext& demo) {
  demo.open_company_file();
  records::CompanyRecord ar = records::read_setup_record(demo.layer, "AR", "A/R SYSTEM RECORD FOR ");
  demo.close_files();
  if (!ar.found) throw DemoError(ar.message);
  const Layout& a = records::ar_system_layout();
  // Padding to the full length gives every field its place even when the stored text is shorter.
  std::string rec = format::pad_right(ar.record, static_cast<size_t>(a.record_length));
  return {records::ar_data_path(records::get_text(rec, a, "data_path")), records::get_text(rec, a, "file_infix")};
}

// Changes one field of the record as it is now stored and writes the whole record back, so the
// other fields keep their values. The file has to stay open from the read to the write.
void set_next_invoice_number(DemoContext& demo, const std::string& number) {
  demo.open_company_file();
  records::CompanyRecord ar = records::read_setup_record(demo.layer, "AR", "A/R SYSTEM RECORD FOR ");
  if (!ar.found) throw DemoError(ar.message);
  const Layout& a = records::ar_system_layout();
  std::string rec = format::pad_right(ar.record, static_cast<size_t>(a.record_length));
  set_text(rec, a, "next_invoice_number", number);
  demo.ctx.record_texts[1] = rec;
  demo.layer.write_record();
  demo.close_files();
}

// The customer of invoice i: spread over the file, as real invoices are.
long customer_of_invoice(long invoice, long customers) { return (invoice * 7919) % customers; }

}  // namespace

LargeCompany large_company(DemoContext& demo, long records) {
  if (records < 1) throw DemoError("A LARGE COMPANY NEEDS AT LEAST ONE RECORD");
  LargeCompany made;
  const ArFiles ar = ar_files(demo);
  const std::string& cc = demo.company();
  const records::MoneyForm money = demo.money();

  // Customers: the fields every program reads, zero balances, tax code 001.
  const Layout& c = records::customer_layout();
  // The fields common to all customers are set once here; the lambda copies this template and
  // overwrites only what differs.
  std::string customer = records::new_record(c, money);
  set_text(customer, c, "address_line_1", "1 MAIN STREET");
  set_text(customer, c, "city_line", "SPRINGFIELD, IL 62701");
  set_text(customer, c, "phone", "217-555-0100");
  set_text(customer, c, "default_terms_code", "2");
  set_text(customer, c, "default_tax_code", "001");
  fill_file(demo, records::ar_file_name(ar.data_path, "ARMST", ar.infix, cc), "CUSTOMER FILE FOR " + cc, c,
            records, [&](long i, std::string* r) {
              *r = customer;
              set_text(*r, c, "customer_id", base36(i, 6));
              set_text(*r, c, "name", "CUSTOMER " + base36(i, 6));
            });
  made.customers = records;

  // Service invoices: header, labour, parts, state tax; four records each.
  const Layout& h = records::invoice_header_layout();
  const Layout& item = records::invoice_item_line_layout();
  const Layout& charge = records::invoice_charge_line_layout();
  std::string header = records::new_record(h, money);
  set_date(header, h, "invoice_date", demo.ctx.run_day);
  set_text(header, h, "terms", "2");
  std::string labour = records::new_record(item, money);
  set_text(labour, item, "line_code", "S");
  set_text(labour, item, "service_code", "LABOR-HR");
  set_text(labour, item, "description", "SERVICE LABOR - PER HOUR");
  set_text(labour, item, "product_code", "1");
  set_text(labour, item, "unit", "HR");
  // Quantities are in hundredths and money in cents: 2.00 hours at 55.00 make 110.00. The amount
  // is not calculated here, so it must be changed along with quantity or price.
  set_packed(labour, item, "quantity", 200);
  set_packed(labour, item, "unit_cost", 1800);
  set_packed(labour, item, "unit_price", 5500);
  set_packed(labour, item, "amount", 11000);
  set_text(labour, item, "first_gl_account", "1200");
  set_text(labour, item, "second_gl_account", "4100");
  set_text(labour, item, "te_flag", "E");
  // Starts as a copy of the labour line, so any field not set again below, such as the line code
  // and the first account, is the same on both lines.
  std::string parts = labour;
  set_text(parts, item, "service_code", "PARTS-KIT");
  set_text(parts, item, "description", "STANDARD REPAIR PARTS KIT");
  set_text(parts, item, "product_code", "2");
  set_text(parts, item, "unit", "KT");
  set_packed(parts, item, "quantity", 100);
  set_packed(parts, item, "unit_cost", 1200);
  set_packed(parts, item, "unit_price", 2995);
  set_packed(parts, item, "amount", 2995);
  set_text(parts, item, "second_gl_account", "4200");
  // Only the parts line has T here, which agrees with the tax line being worked out on 29.95 and
  // not on the labour.
  set_text(parts, item, "te_flag", "T");
  std::string tax = records::new_record(charge, money);
  set_text(tax, charge, "line_code", "X");
  set_packed(tax, charge, "amount", 187);  // 6.25 % of 29.95
  set_text(tax, charge, "first_gl_account", "1200");
  set_text(tax, charge, "second_gl_account", "2310");
  const std::array<const std::string*, 4> forms = {&header, &labour, &parts, &tax};
  fill_file(demo, records::ar_file_name(ar.data_path, "SITSF", cc), "INVOICE FILE FOR " + cc, h, records,
            [&](long i, std::string* r) {
              // Record 9 belongs to invoice 2, numbered 000003, and 9 % 4 = 1 makes it the labour
              // line.
              const long invoice = i / 4;
              *r = *forms[static_cast<size_t>(i % 4)];
              // The header layout is used on item and tax lines as well, so the three layouts must
              // hold these two fields at the same positions.
              set_text(*r, h, "document_letter", " ");
              set_text(*r, h, "invoice_number", six_digits(invoice + 1));
              if (i % 4 == 0) {
                // The remainder keeps the customer within the file. With 10000 customers invoice 1
                // goes to customer 7919, written 00063Z, and invoice 2 to 5838.
                set_text(*r, h, "customer_id", base36(customer_of_invoice(invoice, records), 6));
                set_text(*r, h, "invoice_description", "SERVICE CALL " + six_digits(invoice + 1));
              }
            });
  made.invoice_records = records;
  // Rounds up, since an invoice cut short still has its header: 10 records make 3 invoices.
  made.invoices = (records + 3) / 4;
  // The limit is one below 999999 because the next invoice number, one above the count, must also
  // fit in six digits.
  if (made.invoices > 999998) throw DemoError("TOO MANY INVOICES FOR SIX-DIGIT NUMBERS");
  set_next_invoice_number(demo, six_digits(made.invoices + 1));

  // Automatic transactions: four a customer, monthly service at 25.00.
  programs::rcfc::AutoTransaction t;
  t.line_code = 'S';
  t.product_code = "1";
  t.amount_cents = 2500;
  t.te_flag = "E";
  t.terms_code = "2";
  t.comment = "MAINT PLAN";
  t.frequency = "M";
  t.periods = 12;
  t.beginning_day = demo.ctx.run_day;
  t.tax_code = "001";
  const Layout& au = records::automatic_transaction_layout();
  const std::string automatic = programs::rcfc::new_transaction_record(t);
  fill_file(demo, records::ar_file_name(ar.data_path, "ARAUTO", cc), "AUTOMATIC TRANSACTION FILE FOR " + cc,
            au, records, [&](long i, std::string* r) {
              *r = automatic;
              // Record 9 becomes transaction 02 of customer 000002. The customer is on file
              // because i / 4 is below the record count.
              set_text(*r, au, "customer_id", base36(i / 4, 6));
              // Keeps the last two of the six digits, giving 01 to 04.
              set_text(*r, au, "automatic_transaction_number", six_digits(i % 4 + 1).substr(4));
            });
  made.automatic_transactions = records;
  return made;
}

}  // namespace desk::demo
