// Writing payables test companies through the layouts.
#include "testkit/ap_fixture.h"

#include <sstream>
#include <stdexcept>

#include "lib/records/layouts/ap_layouts.h"
#include "lib/records/layouts/company_layouts.h"
#include "services/screen/dates.h"
#include "tools/data/data_root.h"
#include "tools/demo/demo_context.h"

namespace desk::testkit {

namespace rl = desk::records;

// Builds a payables company on disk out of plain structs, so a test can run against real keyed
// files. write_ap_company opens the data root, then makes the company, master, transaction and, if
// asked, auto invoice files one after another, closing each before the next. Records start as
// strings from the record layer, are filled by field name and are then added to the open file.
// transaction_record serves both the transaction and the auto file. Dates pass through day_of,
// which throws std::runtime_error for a text that does not parse, so a mistyped date stops the
// test.
int day_of(const std::string& date_text) {
  std::optional<int32_t> d = screen::date_text_to_days(date_text);
  if (!d) throw std::runtime_error("bad date " + date_text);
  return *d;
}

namespace {

// Amounts are held as whole cents and widened to double for the packed fields, which is exact up
// to 2^53.
std::string transaction_record(const ApTransactionSpec& t) {
  const rl::Layout& l = rl::ap_transaction_layout();
  std::string r = rl::new_record(l);
  rl::set_text(r, l, "vendor_id", t.vendor);
  rl::set_text(r, l, "invoice_reference", t.reference);
  rl::set_date(r, l, "invoice_date", day_of(t.invoice_date));
  rl::set_packed(r, l, "invoice_amount", static_cast<double>(t.amount));
  // A spec without a due date falls due on its invoice date: "06/01/86" with an empty due_date
  // stores the same day number twice.
  rl::set_date(r, l, "due_date", day_of(t.due_date.empty() ? t.invoice_date : t.due_date));
  rl::set_packed(r, l, "discount_amount", static_cast<double>(t.discount));
  // Field names count from 1 and the vector from 0, so distributions[0] fills the account and
  // amount fields numbered 1. Numbers past the end of the vector keep what new_record put there.
  for (size_t i = 0; i < t.distributions.size(); ++i) {
    rl::set_text(r, l, rl::ap_distribution_account_field(static_cast<int>(i + 1)), t.distributions[i].text);
    rl::set_packed(r, l, rl::ap_distribution_amount_field(static_cast<int>(i + 1)),
                   static_cast<double>(t.distributions[i].cents));
  }
  for (size_t i = 0; i < t.payments.size(); ++i) {
    rl::set_text(r, l, rl::ap_payment_reference_field(static_cast<int>(i + 1)), t.payments[i].text);
    rl::set_packed(r, l, rl::ap_payment_amount_field(static_cast<int>(i + 1)),
                   static_cast<double>(t.payments[i].cents));
  }
  rl::set_text(r, l, "status", std::string(1, t.status));
  rl::set_text(r, l, "class_code", std::string(1, t.class_code));
  rl::set_byte(r, l, "flag_131", 1);
  rl::set_text(r, l, "posted_flag", std::string(1, t.posted));
  rl::set_text(r, l, "cash_account_number", t.cash);
  rl::set_text(r, l, "payables_account_number", t.payables);
  rl::set_text(r, l, "transaction_type", t.type);
  return r;
}

}  // namespace

// Throws when the data root cannot be opened, with the text open_data_root left in error.
void write_ap_company(const DataRoot& root, const ApCompany& co) {
  std::string error;
  std::unique_ptr<tools::DataRoot> data = tools::open_data_root(*dos::posix_env(), root.path(), &error);
  if (!data) throw std::runtime_error(error);
  recfile::RecordFileService rf(data->env(), data->resolver());
  chain::ChainContext ctx;
  ctx.company_code = "01";
  rl::set_standard_money_form(ctx);
  rl::RecordLayer layer(ctx, rf);
  std::ostringstream log;
  demo::DemoContext d{data->env(), root.path(), rf, ctx, layer, log};
  layer.initialise();

  // The header and the "AP" record both go into this one file, so it stays open until both are
  // added.
  d.create_keyed_file("COMPANY.D01", "COMPANY FILE FOR 01", 100);
  d.open_company_file();
  const rl::Layout& h = rl::company_header;
  std::string head = rl::blank_record(h);
  rl::set_text(head, h, "company_name", co.company_name);
  rl::set_text(head, h, "ap_installed", "Y");
  rl::set_text(head, h, "transfer_storage", co.transfer_storage);
  rl::set_text(head, h, "account_length", co.account_length);
  d.add_record(h, head);

  const rl::Layout& a = rl::ap_system_layout();
  std::string ap = rl::new_record(a);
  rl::set_text(ap, a, "record_key", "AP");
  rl::set_text(ap, a, "data_path", co.data_path);
  rl::set_byte(ap, a.field("period_counter"), co.period_counter);
  rl::set_text(ap, a, "period_flag", "Y");
  rl::set_packed(ap, a, "period_total_1", 12345);
  rl::set_packed(ap, a, "period_total_2", 678);
  // A company with no period closed yet gets two blanks in place of a day number. The field
  // position counts from 1, hence the minus 1 for the string offset, and replacing two characters
  // by two keeps the record length and all later fields in place.
  if (co.last_period_end.empty()) {
    const rl::FieldDef& f = a.field("last_period_end");
    ap.replace(static_cast<size_t>(f.position - 1), 2, "  ");
  } else {
    rl::set_date(ap, a, "last_period_end", day_of(co.last_period_end));
  }
  rl::set_text(ap, a, "generation", co.generation);
  rl::set_text(ap, a, "gl_posting", co.gl_posting);
  rl::set_text(ap, a, "discount_account", co.discount_account);
  // The three counts are constants, not taken from the lists in co: a company with two vendors
  // still carries a master_count of 5.
  rl::set_money(ap, a, "master_count", 5);
  rl::set_money(ap, a, "transaction_count", 10);
  rl::set_money(ap, a, "distribution_count", 10);
  // k names the field and k - 1 the array element: with the default accounts, k = 1 stores
  // "200000" and "100000", and k = 9 stores "999999" in both.
  for (int k = 1; k <= 9; ++k) {
    rl::set_text(ap, a, rl::ap_payables_account_field(k), co.payables[static_cast<size_t>(k - 1)]);
    rl::set_text(ap, a, rl::ap_cash_account_field(k), co.cash[static_cast<size_t>(k - 1)]);
  }
  d.add_record(a, ap);
  d.close_files();

  // The generation is part of the master and transaction file names, so changing co.generation
  // moves both files as well as changing the "AP" record.
  const std::string master = rl::ap_file_name(co.data_path, "APMST", co.generation, "01");
  d.create_keyed_file(master, "A/P MASTER FILE FOR 01", 100);
  d.open_keyed(master, "A/P MASTER FILE FOR 01", rl::kApMasterRecordLength);
  const rl::Layout& m = rl::ap_master_layout();
  for (const ApVendor& v : co.vendors) {
    std::string r = rl::new_record(m);
    rl::set_text(r, m, "vendor_id", v.id);
    rl::set_text(r, m, "name", v.name);
    rl::set_packed(r, m, "balance", static_cast<double>(v.balance));
    rl::set_packed(r, m, "year_amount_1", static_cast<double>(v.year_amount_1));
    rl::set_packed(r, m, "year_amount_2", static_cast<double>(v.year_amount_2));
    rl::set_byte(r, m, "flag_161", 1);
    rl::set_byte(r, m, "flag_162", 1);
    d.add_record(m, r);
  }
  d.close_files();

  const std::string trn = rl::ap_file_name(co.data_path, "APTRN", co.generation, "01");
  d.create_keyed_file(trn, "A/P TRANSACTION FILE FOR 01", 200);
  d.open_keyed(trn, "A/P TRANSACTION FILE FOR 01", rl::kApTransactionRecordLength);
  for (const ApTransactionSpec& t : co.transactions)
    d.add_record(rl::ap_transaction_layout(), transaction_record(t));
  d.close_files();

  if (co.with_auto_file) {
    const std::string autos = rl::ap_file_name(co.data_path, "APAUTO", "01");
    d.create_keyed_file(autos, "A/P AUTO INVOICE FILE FOR 01", 20);
    d.open_keyed(autos, "A/P AUTO INVOICE FILE FOR 01", rl::kApTransactionRecordLength);
    // One invoice of 10.00 with a single distribution of 1000 cents, so the distribution equals
    // the amount. Members not listed keep the struct defaults, such as status 'A' and no payments.
    // The vendor is fixed, and nothing here adds it to co.vendors.
    ApTransactionSpec recurring{"VEND01", "MONTHLY", "06/01/86", "06/30/86", 1000, 0, {{"510000", 1000}}};
    // The record is built with the transaction layout but added under the auto layout, so the two
    // must place their fields alike.
    d.add_record(rl::ap_auto_layout(), transaction_record(recurring));
    d.close_files();
  }
}

}  // namespace desk::testkit
