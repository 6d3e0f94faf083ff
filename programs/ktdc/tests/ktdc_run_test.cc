// KTDC run headless from key scripts over fixture files: whole printed
// pages of both invoice files, the terms-4 due dates, the printed-before
// warning and control-block mark, the range checks and messages, and the
// start-up messages.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/testkit.h"
#include "lib/chain/program.h"
#include "lib/records/layouts/ar_layouts.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/records/layouts/sitif_layouts.h"
#include "programs/ktdc/ktdc.h"
#include "programs/ktdc/tests/expected_pages.h"
#include "testkit/invoice_keys.h"
#include "services/dos/env.h"
#include "services/screen/dates.h"
#include "tools/data/data_root.h"
#include "tools/demo/demo_context.h"

namespace desk::ktdc {
namespace {

using records::Layout;
using records::set_date;
using records::set_packed;
using records::set_text;

int day_of(const char* date) { return screen::date_text_to_days(date).value(); }

// Writes fixture files into a data root through the record-file service.
class Fixture {
 public:
  explicit Fixture(const testkit::DataRoot& root) {
    std::string error;
    data_ = tools::open_data_root(env_, root.path(), &error);
    if (!data_) throw std::runtime_error(error);
    rf_ = std::make_unique<recfile::RecordFileService>(env_, data_->resolver());
    ctx_.company_code = "01";
    records::set_standard_money_form(ctx_);
    layer_ = std::make_unique<records::RecordLayer>(ctx_, *rf_);
    layer_->initialise();
    demo_ = std::make_unique<demo::DemoContext>(
        demo::DemoContext{env_, root.path(), *rf_, ctx_, *layer_, log_});
  }
  ~Fixture() { layer_->close_all_files(); }

  demo::DemoContext& demo() { return *demo_; }

  void company_file(bool with_ar = true) {
    demo_->create_keyed_file("COMPANY.D01", "COMPANY FILE FOR 01", 32);
    demo_->open_company_file();
    const Layout& co = records::company_header;
    std::string rec = records::blank_record(co);
    set_text(rec, co, "company_name", " HILLSIDE REPAIR SERVICES");  // leading blank dropped
    set_text(rec, co, "address_line_1", "120 MAIN STREET");
    set_text(rec, co, "address_line_2", "SUITE 4");
    set_text(rec, co, "address_line_3", "SPRINGFIELD, ST 12345");
    demo_->add_record(co, rec);
    if (with_ar) {
      const Layout& ar = records::ar_system_layout();
      rec = records::blank_record(ar);
      set_text(rec, ar, "file_infix", "001");
      set_text(rec, ar, "terms_description_0", "NET 30");
      set_text(rec, ar, "second_day_0", "30");
      set_text(rec, ar, "terms_description_4", "25TH OF MO");
      set_text(rec, ar, "second_day_4", "25");
      demo_->add_record(ar, rec);
    }
    demo_->close_files();
  }

  void customers(bool any = true) {
    demo_->create_keyed_file("ARMST001.D01", "CUSTOMER FILE FOR 01", 64);
    demo_->open_keyed("ARMST001.D01", "CUSTOMER FILE FOR 01", records::kCustomerRecordLength);
    if (any) {
      const Layout& c = records::customer_layout();
      std::string rec = records::blank_record(c);
      set_text(rec, c, "customer_id", "C00010");
      set_text(rec, c, "name", "BAKER SUPPLY");
      set_text(rec, c, "address_line_1", "14 ELM ROAD");
      set_text(rec, c, "city_line", "RIVERTON, ST 54321");
      for (const char* f : {"last_sale_amount", "sales_to_date", "credit_limit", "last_credit_amount",
                            "credits_to_date", "balance", "second_balance"})
        set_packed(rec, c, f, 0);
      demo_->add_record(c, rec);
    }
    demo_->close_files();
  }

  void open_service_file(int blocks = 128) {
    demo_->create_keyed_file("SITSF.D01", "SERVICE INVOICE FILE FOR 01", blocks);
    demo_->open_keyed("SITSF.D01", "SERVICE INVOICE FILE FOR 01", records::kInvoiceRecordLength);
  }
  void open_product_file() {
    demo_->create_keyed_file("SITIF.D01", "TEMPORARY INVOICE FILE FOR 01", 128);
    demo_->open_keyed("SITIF.D01", "TEMPORARY INVOICE FILE FOR 01",
                      records::kProductInvoiceRecordLength);
  }

  std::string start(const Layout& l, char letter, const std::string& number) {
    std::string rec = records::blank_record(l);
    set_text(rec, l, "document_letter", std::string(1, letter));
    set_text(rec, l, "invoice_number", number);
    return rec;
  }

  void service_header(char letter, const std::string& number, const char* date,
                      const std::string& customer, char terms, const std::string& description) {
    const Layout& l = records::invoice_header_layout();
    std::string rec = start(l, letter, number);
    set_date(rec, l, "invoice_date", day_of(date));
    set_text(rec, l, "customer_id", customer);
    set_text(rec, l, "terms", std::string(1, terms));
    set_text(rec, l, "invoice_description", description);
    demo_->add_record(l, rec);
  }
  void service_item(char letter, const std::string& number, char code, const std::string& text,
                    int64_t cents, bool taxable) {
    const Layout& l = records::invoice_item_line_layout();
    std::string rec = start(l, letter, number);
    set_text(rec, l, "line_code", std::string(1, code));
    set_text(rec, l, "description", text);
    for (const char* f : {"quantity", "unit_cost", "unit_price"}) set_packed(rec, l, f, 0);
    set_packed(rec, l, "amount", static_cast<double>(cents));
    set_text(rec, l, "te_flag", taxable ? "T" : "E");
    demo_->add_record(l, rec);
  }
  void service_charge(char letter, const std::string& number, char code, const std::string& comment,
                      int64_t cents) {
    const Layout& l = records::invoice_charge_line_layout();
    std::string rec = start(l, letter, number);
    set_text(rec, l, "line_code", std::string(1, code));
    set_packed(rec, l, "amount", static_cast<double>(cents));
    set_text(rec, l, "comment", comment);
    set_text(rec, l, "te_flag", "E");
    demo_->add_record(l, rec);
  }

  // The product invoice of the format test, as records.
  void product_invoice() {
    const Layout& a = records::product_invoice_header_layout();
    std::string rec = start(a, ' ', "000301");
    set_date(rec, a, "invoice_date", day_of("03/15/86"));
    set_text(rec, a, "customer_id", "C00010");
    set_text(rec, a, "ship_to_name", "BAKER SUPPLY WAREHOUSE");
    set_text(rec, a, "ship_to_address_1", "200 DOCK STREET");
    set_text(rec, a, "ship_to_address_2", "GATE 3");
    set_text(rec, a, "ship_to_address_3", "RIVERTON, ST 54322");
    demo_->add_record(a, rec);
    const Layout& b = records::product_invoice_header_b_layout();
    rec = start(b, ' ', "000301");
    set_text(rec, b, "po_number", "PO-7781");
    set_text(rec, b, "po_date", "03/01/86");
    set_text(rec, b, "salesman", "JONES");
    set_text(rec, b, "terms", "4");
    set_text(rec, b, "ship_date", "03/14/86");
    set_text(rec, b, "ship_via", "OUR TRUCK");
    set_text(rec, b, "order_number", "004410");
    demo_->add_record(b, rec);
    product_item('S', "WIDGET-100", "STEEL WIDGET", 1000, 1000, 1250, 1250, 11250);
    product_item('R', "GADGET-7", "BLUE GADGET", -200, -200, 800, 0, -1600);
    const Layout& ch = records::product_charge_line_layout();
    rec = start(ch, ' ', "000301");
    set_text(rec, ch, "line_code", "F");
    set_packed(rec, ch, "amount", 2000);
    set_text(rec, ch, "comment", "TRUCK");
    set_text(rec, ch, "te_flag", "E");
    demo_->add_record(ch, rec);
    const Layout& m = records::product_comment_line_layout();
    rec = start(m, ' ', "000301");
    set_text(rec, m, "line_code", "M");
    set_text(rec, m, "comment", "THANK YOU");
    demo_->add_record(m, rec);
    rec = start(ch, ' ', "000301");
    set_text(rec, ch, "line_code", "X");
    set_packed(rec, ch, "amount", 772);
    demo_->add_record(ch, rec);
  }

  void product_item(char code, const char* id, const char* text, int64_t ordered, int64_t shipped,
                    int64_t price, int64_t discount, int64_t amount) {
    const Layout& l = records::product_item_line_layout();
    std::string rec = start(l, ' ', "000301");
    set_text(rec, l, "line_code", std::string(1, code));
    set_text(rec, l, "product_id", id);
    set_text(rec, l, "description", text);
    set_text(rec, l, "unit", "EA");
    set_packed(rec, l, "quantity_ordered", static_cast<double>(ordered));
    set_packed(rec, l, "quantity_shipped", static_cast<double>(shipped));
    set_packed(rec, l, "further_amount_1", 0);
    set_packed(rec, l, "further_amount_2", 0);
    set_packed(rec, l, "unit_price", static_cast<double>(price));
    set_packed(rec, l, "discount", static_cast<double>(discount));
    set_packed(rec, l, "amount", static_cast<double>(amount));
    set_text(rec, l, "te_flag", "T");
    demo_->add_record(l, rec);
  }

  // First character of a keyed file's control block.
  char control_mark(const std::string& name) {
    demo_->open_keyed(name, name, 252);
    int16_t st = 0;
    std::string block;
    rf_->rf_read_control(ctx_.file_handles[1], block, st);
    demo_->close_files();
    return st == 0 && !block.empty() ? block[0] : '?';
  }

 private:
  dos::Env& env_ = *dos::posix_env();
  std::unique_ptr<tools::DataRoot> data_;
  std::unique_ptr<recfile::RecordFileService> rf_;
  chain::ChainContext ctx_;
  std::unique_ptr<records::RecordLayer> layer_;
  std::ostringstream log_;
  std::unique_ptr<demo::DemoContext> demo_;
};

// The service invoices: 000123 with a payment, 000130 of a customer not on
// file with terms code 4.
void service_invoices(Fixture& f) {
  f.open_service_file();
  f.service_header(' ', "000123", "03/15/86", "C00010", '0',
                   std::string("QUARTERLY MAINTENANCE") + std::string(14, ' ') + "ON-SITE VISIT");
  f.service_item(' ', "000123", 'S', "REPAIR OF PUMP", 12500, true);
  f.service_charge(' ', "000123", 'F', "UPS GROUND", 1250);
  f.service_charge(' ', "000123", 'X', "", 750);
  f.service_charge(' ', "000123", 'P', "CHECK 1001", -5000);
  f.service_header(' ', "000130", "03/26/86", "C00099", '4', "ANNUAL CONTRACT");
  f.service_item(' ', "000130", 'N', "SERVICE CONTRACT 1986", 48000, false);
  f.demo().close_files();
}

void standard_files(Fixture& f) {
  f.company_file();
  f.customers();
  service_invoices(f);
  f.open_product_file();
  f.product_invoice();
  f.demo().close_files();
}

const std::vector<std::string> kArgs = {"--start", "KTDC", "--date", "03/31/86"};

// Leaves KTDC from the range choice and the menu after it.
constexpr const char* kLeave = "{ESC}{ESC}{ESC}{ESC}{ESC}{ESC}{ESC}";

std::string two_pages(std::string_view a, std::string_view b) {
  return expected::page(a) + "\f\n" + expected::page(b) + "\f\n";
}

bool screen_has(const testkit::RunResult& r, const std::string& text) {
  for (const std::string& s : r.snapshots)
    if (s.find(text) != std::string::npos) return true;
  return false;
}

TEST(KtdcRun, PrintsAllServiceInvoicesAndMarksTheFile) {
  testkit::DataRoot root = testkit::DataRoot::empty();
  {
    Fixture f(root);
    standard_files(f);
  }
  // Company Y, titles Y, service invoices, all, no guide; then leave.
  testkit::RunResult r =
      testkit::run(root, std::string("{ENTER}{ENTER}S{SNAP}AN{ENTER}{SNAP}") + kLeave, kArgs);
  ASSERT_GE(r.snapshots.size(), 2u) << r.err;
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_FALSE(screen_has(r, "HAVE BEEN PRINTED")) << r.snapshots[0];
  std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 1u) << r.err << r.final_screen();
  EXPECT_EQ(jobs[0], two_pages(expected::kServiceWithPayment, expected::kDeletedCustomerTerms4));
  {
    Fixture f(root);
    EXPECT_EQ(f.control_mark("SITSF.D01"), '1');
    EXPECT_NE(f.control_mark("SITIF.D01"), '1');  // nothing printed from it
  }

  // A second run warns before the range choice.
  r = testkit::run(root, std::string("{ENTER}{ENTER}S{SNAP}{ENTER}AN{ENTER}") + kLeave, kArgs);
  ASSERT_GE(r.snapshots.size(), 1u) << r.err;
  EXPECT_NE(r.snapshots[0].find("SOME, OR ALL INVOICES HAVE BEEN PRINTED - PRESS 'ENTER'"),
            std::string::npos)
      << r.snapshots[0];
  EXPECT_EQ(testkit::print_jobs(root.print_dir()).size(), 2u);
}

// Enough invoices for several batches of the print run: every page comes
// in key order, whole, for all invoices and for a range whose ends lie
// inside batches; the invoices of the range are those printed.
TEST(KtdcRun, ManyInvoicesPrintInKeyOrderAcrossBatches) {
  constexpr int kInvoices = 601;
  auto number = [](int n) {
    std::string digits = std::to_string(n);
    return std::string(6 - digits.size(), '0') + digits;
  };
  testkit::DataRoot root = testkit::DataRoot::empty();
  {
    Fixture f(root);
    f.company_file();
    f.customers();
    f.open_service_file(8192);
    for (int n = 1; n <= kInvoices; ++n) {
      // Each one the invoice of kServiceWithPayment under its own number.
      f.service_header(' ', number(n), "03/15/86", "C00010", '0',
                       std::string("QUARTERLY MAINTENANCE") + std::string(14, ' ') + "ON-SITE VISIT");
      f.service_item(' ', number(n), 'S', "REPAIR OF PUMP", 12500, true);
      f.service_charge(' ', number(n), 'F', "UPS GROUND", 1250);
      f.service_charge(' ', number(n), 'X', "", 750);
      f.service_charge(' ', number(n), 'P', "CHECK 1001", -5000);
    }
    f.demo().close_files();
  }
  const std::string page = expected::page(expected::kServiceWithPayment);
  const size_t at = page.find("000123");
  auto pages = [&](int from, int to) {
    std::string out;
    for (int n = from; n <= to; ++n) out += std::string(page).replace(at, 6, number(n)) + "\f\n";
    return out;
  };
  testkit::RunResult r = testkit::run(
      root, std::string("{ENTER}{ENTER}SAN{ENTER}R000200{ENTER}000517{ENTER}N{ENTER}") + kLeave, kArgs);
  EXPECT_EQ(r.exit_status, 0) << r.err;
  std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 2u) << r.err << r.final_screen();
  EXPECT_EQ(jobs[0], pages(1, kInvoices));
  EXPECT_EQ(jobs[1], pages(200, 517));
}

// Titles "N", then ESC at the range choice back to the kind and on to
// printing: the operator's "N" still holds (only the way back to the titles
// question brings the titles back), so no field title prints but the
// customer ID's.
TEST(KtdcRun, TitlesOffSurviveEscapeFromTheRangeChoice) {
  testkit::DataRoot root = testkit::DataRoot::empty();
  {
    Fixture f(root);
    standard_files(f);
  }
  testkit::RunResult r =
      testkit::run(root, std::string("{ENTER}N{ENTER}S{ESC}SAN{ENTER}") + kLeave, kArgs);
  EXPECT_EQ(r.exit_status, 0) << r.err;
  std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 1u) << r.err << r.final_screen();
  EXPECT_EQ(jobs[0].find("INVOICE NO.:"), std::string::npos) << jobs[0];
  EXPECT_EQ(jobs[0].find("TERMS.....:"), std::string::npos) << jobs[0];
  EXPECT_NE(jobs[0].find("\nCUST. ID..: C00010\n            NET 30\n            04/14/86\n"),
            std::string::npos)
      << jobs[0];
}

TEST(KtdcRun, ProductInvoiceFromFileWithTermsFourDueDate) {
  testkit::DataRoot root = testkit::DataRoot::empty();
  {
    Fixture f(root);
    standard_files(f);
  }
  testkit::RunResult r = testkit::run(root, std::string("{ENTER}{ENTER}PAN{ENTER}") + kLeave, kArgs);
  std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 1u) << r.err << r.final_screen();
  EXPECT_EQ(jobs[0], expected::page(expected::kProductDiscountReturn) + "\f\n");
}

TEST(KtdcRun, RangeChecksAndTheGuide) {
  testkit::DataRoot root = testkit::DataRoot::empty();
  {
    Fixture f(root);
    standard_files(f);
  }
  // Range: 999999 does not exist; then 000130 to 000123 is refused; ESC
  // back to the beginning, 123 (read as 000123) to 000123, with one
  // alignment guide before the invoice.
  testkit::RunResult r = testkit::run(
      root,
      std::string("{ENTER}{ENTER}SR999999{ENTER}{SNAP}{ENTER}000130{ENTER}000123{ENTER}{SNAP}{ENTER}"
                  "{ESC}123{ENTER}000123{ENTER}Y{ENTER}N{ENTER}") +
          kLeave,
      kArgs);
  ASSERT_GE(r.snapshots.size(), 2u) << r.err;
  EXPECT_NE(r.snapshots[0].find("INVOICE NOT FOUND"), std::string::npos) << r.snapshots[0];
  EXPECT_NE(r.snapshots[1].find(std::string(kEndBelowBeginMessage)), std::string::npos)
      << r.snapshots[1];
  EXPECT_EQ(r.exit_status, 0) << r.err;
  std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 2u) << r.err << r.final_screen();
  EXPECT_EQ(jobs[0].substr(0, jobs[0].find('\f')), expected::page(expected::kServiceGuide));
  EXPECT_EQ(jobs[1], expected::page(expected::kServiceWithPayment) + "\f\n");
  EXPECT_FALSE(screen_has(r, "NO INVOICES FOUND WITHIN SPECIFIED RANGE"));
}

// Going back a step clears the answers of the later steps: ESC at the
// guide question (back to the range list) and ESC there (back to the kind).
TEST(KtdcRun, GoingBackClearsTheLaterSteps) {
  testkit::DataRoot root = testkit::DataRoot::empty();
  {
    Fixture f(root);
    standard_files(f);
  }
  testkit::RunResult r = testkit::run(
      root, "{ENTER}{ENTER}SR{ENTER}{ENTER}{SEL}{ENTER}{SNAP}{ESC}{SNAP}{ESC}{SNAP}" +
                std::string(kLeave),
      kArgs);
  ASSERT_GE(r.snapshots.size(), 3u) << r.err;
  EXPECT_NE(r.snapshots[0].find("ENDING INVOICE NUMBER...: 000123"), std::string::npos)
      << r.snapshots[0];
  EXPECT_EQ(r.snapshots[1].find("ENDING INVOICE NUMBER"), std::string::npos) << r.snapshots[1];
  EXPECT_EQ(r.snapshots[1].find("BEGINNING INVOICE NUMBER"), std::string::npos) << r.snapshots[1];
  EXPECT_EQ(r.snapshots[2].find("R - RANGE OF INVOICES"), std::string::npos) << r.snapshots[2];
}

// After printing, and after ESC at the kind list, the step asked again
// starts on a clean area: the range choice, the ending number or the kind
// of the run just printed are not left standing beside it.
TEST(KtdcRun, AfterPrintingTheNextChoiceStartsClean) {
  testkit::DataRoot root = testkit::DataRoot::empty();
  {
    Fixture f(root);
    standard_files(f);
  }
  testkit::RunResult r = testkit::run(
      root,
      "{ENTER}{ENTER}SAN{ENTER}{SNAP}"                 // all printed: the range list again
      "R{ENTER}{ENTER}{SEL}{ENTER}N{ENTER}{SNAP}"      // a range printed: its beginning again
      "{ESC}{ESC}{ESC}{SNAP}" + std::string(kLeave),   // back to the titles question
      kArgs);
  ASSERT_GE(r.snapshots.size(), 3u) << r.err;
  EXPECT_EQ(testkit::print_jobs(root.print_dir()).size(), 2u) << r.final_screen();
  // Work-window row n is screen row n + 1.
  // (The open range list shows its own row "A - ALL INVOICES" further right.)
  EXPECT_NE(r.row(0, 10).find("A - ALL INVOICES"), 0u) << r.snapshots[0];
  EXPECT_EQ(r.snapshots[1].find("ENDING INVOICE NUMBER...: 000"), std::string::npos) << r.snapshots[1];
  EXPECT_EQ(r.snapshots[2].find("S - SERVICE INVOICES"), std::string::npos) << r.snapshots[2];
}

TEST(KtdcRun, RangeAskedButNothingPrintedShowsTheEndMessage) {
  testkit::DataRoot root = testkit::DataRoot::empty();
  {
    Fixture f(root);
    standard_files(f);
  }
  // A range is chosen from the invoice list (a blank beginning number, the
  // selection key at the ending number), then the operator backs out
  // without printing.
  testkit::RunResult r = testkit::run(
      root,
      "{ENTER}{ENTER}SR{ENTER}{SNAP}{ENTER}{SEL}{ENTER}{SNAP}"
      "{ESC}{ESC}{ESC}{ESC}{ESC}{SNAP}{ENTER}{ESC}{ESC}",
      kArgs);
  ASSERT_GE(r.snapshots.size(), 3u) << r.err;
  EXPECT_NE(r.snapshots[0].find("< SELECT INVOICE >"), std::string::npos) << r.snapshots[0];
  EXPECT_NE(r.snapshots[0].find(" 000123 - C00010"), std::string::npos) << r.snapshots[0];
  EXPECT_NE(r.snapshots[0].find(" 000130 - C00099"), std::string::npos) << r.snapshots[0];
  EXPECT_NE(r.snapshots[1].find("BEGINNING INVOICE NUMBER: 000123"), std::string::npos)
      << r.snapshots[1];
  EXPECT_NE(r.snapshots[1].find("ENDING INVOICE NUMBER...: 000123"), std::string::npos)
      << r.snapshots[1];
  EXPECT_NE(r.snapshots[2].find("NO INVOICES FOUND WITHIN SPECIFIED RANGE - PRESS 'ENTER'"),
            std::string::npos)
      << r.snapshots[2];
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_TRUE(testkit::print_jobs(root.print_dir()).empty());
}

// From the menu (company and date accepted, "C - INVOICE PRINTING"), the
// demo company's product invoices print: three invoices, one with a
// discounted item, one with a return line, and a credit memo.
TEST(KtdcRun, DemoProductInvoicesPrintFromTheMenu) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::RunResult r = testkit::run(root, std::string("{ENTER}{ENTER}C{ENTER}{ENTER}PAN{ENTER}") + kLeave,
                                      {"--date", "03/31/86"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 1u) << r.err << r.final_screen();
  const std::string& job = jobs[0];
  auto count = [&](const std::string& text) {
    size_t n = 0;
    for (size_t at = job.find(text); at != std::string::npos; at = job.find(text, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("TOTAL DUE:"), 3u);
  EXPECT_EQ(count("DISC. ON ABOVE ITEM"), 1u);
  EXPECT_EQ(count("CREDIT MEMO"), 1u);
  EXPECT_GE(count("-     0.00 EA"), 1u);  // a return prints nothing shipped
  EXPECT_EQ(count("DELETED CUSTOMER"), 0u);
}

// An invoice keyed in KTEN, then the next-program key, "C - INVOICE
// PRINTING", and KTDC prints it into a print job file.
TEST(KtdcRun, InvoiceKeyedInKtenPrintsAfterChaining) {
  namespace kt = testkit::invoicing;
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::RunResult r = testkit::run(
      root,
      kt::header("ABBOT1") + kt::stocked("SA", "LABOR-HR", "2") + kt::finish_invoice() +
          "{NEXT}C{ENTER}{ENTER}SAN{ENTER}" + kLeave,
      kt::kten_args());
  EXPECT_EQ(r.exit_status, 0) << r.err;
  std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 1u) << r.err << r.final_screen();
  EXPECT_NE(jobs[0].find("       ABBOTT DENTAL GROUP\n"), std::string::npos) << jobs[0];
  EXPECT_NE(jobs[0].find("CUST. ID..: ABBOT1\n"), std::string::npos) << jobs[0];
  // 2 hours of labour at 55.00, tax exempt.
  EXPECT_NE(jobs[0].find("SERVICE LABOR - PER HOUR                                                110.00\n"),
            std::string::npos)
      << jobs[0];
}

// Start-up failures and the empty-file choices, each with its message.
TEST(KtdcRun, StartUpAndEmptyFileMessages) {
  struct Case {
    const char* name;
    bool ar;
    bool customers;
    bool service;
    bool product;
    const char* keys;
    const char* message;
  } cases[] = {
      {"no AR record", false, true, true, true, "{SNAP}", "A/R SYSTEM RECORD FOR 01 NOT FOUND"},
      {"empty customer file", true, false, true, true, "{SNAP}",
       "CUSTOMER FILE FOR 01 NOT FOUND OR EMPTY"},
      {"both invoice files empty", true, true, false, false, "{SNAP}",
       "NO PRODUCT OR SERVICE INVOICES TO PRINT"},
      {"product file empty", true, true, true, false, "{ENTER}{ENTER}P{SNAP}",
       "NO PRODUCT INVOICES TO PRINT"},
      {"service file empty", true, true, false, true, "{ENTER}{ENTER}S{SNAP}",
       "NO SERVICE INVOICES TO PRINT"},
  };
  for (const Case& c : cases) {
    testkit::DataRoot root = testkit::DataRoot::empty();
    {
      Fixture f(root);
      f.company_file(c.ar);
      f.customers(c.customers);
      if (c.service) {
        service_invoices(f);
      } else {
        f.open_service_file();
        f.demo().close_files();
      }
      f.open_product_file();
      if (c.product) f.product_invoice();
      f.demo().close_files();
    }
    testkit::RunResult r =
        testkit::run(root, std::string(c.keys) + "{ENTER}{ESC}{ESC}{ESC}{ESC}{ESC}{ESC}", kArgs);
    ASSERT_GE(r.snapshots.size(), 1u) << c.name << r.err;
    EXPECT_EQ(r.exit_status, 0) << c.name << r.err;
    EXPECT_NE(r.snapshots[0].find(c.message), std::string::npos) << c.name << "\n" << r.snapshots[0];
  }
}

}  // namespace
}  // namespace desk::ktdc

namespace desk::ktdc {
namespace {

// The printer folder is a plain file, so no job can be written: the
// operator is told, the invoices are not marked printed, and the run does
// not end as a success.
TEST(KtdcRun, PrintJobThatCannotBeWrittenIsToldAndFailsTheRun) {
  testkit::DataRoot root = testkit::DataRoot::empty();
  {
    Fixture f(root);
    standard_files(f);
  }
  { std::ofstream(root.print_dir()) << "not a folder\n"; }
  testkit::RunResult r =
      testkit::run(root, std::string("{ENTER}{ENTER}SAN{ENTER}{SNAP}") + kLeave, kArgs);
  ASSERT_GE(r.snapshots.size(), 1u) << r.err;
  EXPECT_NE(r.snapshots[0].find("PRINT JOB COULD NOT BE WRITTEN - THE REPORT WAS NOT PRINTED"), std::string::npos)
      << r.snapshots[0];
  EXPECT_EQ(r.exit_status, chain::kExitPrintFailed) << r.err;
  EXPECT_NE(r.err.find("a print job could not be written"), std::string::npos) << r.err;
  Fixture f(root);
  EXPECT_NE(f.control_mark("SITSF.D01"), '1');
}

}  // namespace
}  // namespace desk::ktdc
