// What KTEN writes: each accepted line, and the posting of a completed
// invoice to the customer, receivables transactions, tax file and service
// items as one group of the record-file service (all of it or none).
#include <cmath>

#include "lib/format/text.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/ar_layouts.h"
#include "lib/records/number_fields.h"
#include "lib/records/posting_group.h"
#include "lib/records/record_layer.h"
#include "lib/screen/ui.h"
#include "programs/kten/kten.h"
#include "services/recfile/recfile.h"

namespace desk::programs::kten {

namespace rl = desk::records;

namespace {

std::string gl_account(const std::string& glad_record, bool first) {
  std::string g = glad_record;
  g.resize(rl::kGlDistributionRecordLength, ' ');
  return rl::get_text(g, rl::gl_distribution_layout(),
                      first ? "first_gl_account" : "second_gl_account");
}

}  // namespace

bool Kten::amount_storable(double dollars) {
  return std::isfinite(dollars) && std::fabs(dollars) < 1e15 && rl::fits_packed(dollars * 100.0);
}

bool Kten::invoice_storable(const InvoiceTotals& t) const {
  // Tax is at most the rates' sum of the line total (manual taxes are
  // lines of their own); every total below is stored in cents.
  double rates = 0;
  for (int j = 0; j < kJurisdictions; ++j) rates += std::fabs(tax_.rate[j]);
  double total = std::fabs(t.line_total) * (1 + rates / 100.0);
  for (int j = 0; j < kJurisdictions; ++j) total += std::fabs(t.manual_tax[j]);
  const double payment = std::fabs(t.payment);
  for (double v : {total, total + payment, std::fabs(balance_) + total + payment,
                   std::fabs(second_balance_) + total + payment})
    if (!amount_storable(v)) return false;
  return true;
}

// Accepting a line: accounts exchanged for negative A X Y Z F amounts, the
// line record written at once (not for manual taxes), the totals, and for
// stocked items the sales and cost the posting will add to the service.
void Kten::accept_line() {
  if (swaps_accounts(line_.code, line_.amount)) std::swap(line_.account_1, line_.account_2);
  if (!is_manual_tax_code(line_.code)) write_line_record();
  accumulate_line(totals_, line_.code, line_.amount, line_.te_flag);
  if (is_stocked_code(line_.code)) {
    ServiceUpdate u;
    u.record = line_.service_record;
    u.sales = line_.amount * 100.0;
    u.cost = line_.quantity * line_.unit_cost * 100.0;
    service_updates_.push_back(u);
  }
}

void Kten::write_line_record() {
  const rl::Layout& layout = rl::invoice_line_layout_for(line_.code);
  std::string r = rl::blank_record(layout);
  rl::set_text(r, layout, "document_letter", std::string(1, letter_));
  rl::set_text(r, layout, "invoice_number", invoice_number_);
  rl::set_text(r, layout, "line_code", std::string(1, line_.code));
  if (is_item_code(line_.code)) {
    rl::set_text(r, layout, "service_code", format::pad_right(line_.service_code, 13));
    rl::set_text(r, layout, "description", format::pad_right(line_.description, 160));
    rl::set_text(r, layout, "product_code", format::pad_right(line_.product_code, 1));
    rl::set_text(r, layout, "unit", format::pad_right(line_.unit, 2));
    rl::set_packed(r, layout, "quantity", line_.quantity * 100.0);
    rl::set_packed(r, layout, "unit_cost", line_.unit_cost * 100.0);
    rl::set_packed(r, layout, "unit_price", line_.unit_price * 100.0);
    rl::set_packed(r, layout, "amount", line_.amount * 100.0);
    rl::set_text(r, layout, "first_gl_account", line_.account_1);
    rl::set_text(r, layout, "second_gl_account", line_.account_2);
    rl::set_text(r, layout, "te_flag", std::string(1, line_.te_flag));
  } else if (line_.code == 'M') {
    rl::set_text(r, layout, "comment", format::pad_right(line_.description, 78));
  } else {
    rl::set_text(r, layout, "product_code", format::pad_right(line_.product_code, 1));
    rl::set_packed(r, layout, "amount", line_.amount * 100.0);
    rl::set_text(r, layout, "first_gl_account", line_.account_1);
    rl::set_text(r, layout, "second_gl_account", line_.account_2);
    rl::set_text(r, layout, "comment", format::pad_right(line_.description, 40));
    rl::set_text(r, layout, "te_flag", std::string(1, line_.te_flag));
  }
  line_records_.push_back(r);
}

bool Kten::invoice_has_lines() { return !line_records_.empty(); }

// The header and lines kept in memory go to the invoice file (inside the
// caller's posting group); a full file takes the full-file exit.
void Kten::write_invoice_records() {
  if (invoices_.add(invoice_number_ + letter_ + "A", header_record_) == rl::Found::kFileFull)
    throw InvoiceFileFull{};
  for (const std::string& line : line_records_)
    if (invoices_.add(invoice_number_ + letter_ + "L", line) == rl::Found::kFileFull)
      throw InvoiceFileFull{};
}

void Kten::skip_used_invoice_numbers() {
  for (int tries = 0; tries < 1000000 && invoice_on_file(invoice_number_); ++tries) {
    last_generated_ = invoice_number_;
    advance_invoice_number();
  }
}

// Any record of the invoice number on file (whatever its letter and kind).
bool Kten::invoice_on_file(const std::string& number) {
  const rl::Found found = invoices_.seek(number + "  ");
  return (found == rl::Found::kFound || found == rl::Found::kNearKey) &&
         invoices_.key().compare(0, number.size(), number) == 0;
}

// Cancelling an invoice: nothing of it is on file yet, it is only
// forgotten.
void Kten::cancel_invoice() {
  release_invoice_number();
  header_record_.clear();
  line_records_.clear();
  service_updates_.clear();
}

// An invoice without lines kept at the operator's word: its header alone.
void Kten::keep_invoice_without_lines() {
  rl::PostingGroup group(records(), {&invoices_});
  try {
    write_invoice_records();
  } catch (const InvoiceFileFull&) {
    invoice_file_full(&group);
  }
  group.commit();
  number_reserved_ = false;  // the number is used
}

// The invoice file cannot take a record: every record of the invoice
// number goes (in one group), the label slot is set to "I" and the program
// exits, which starts it again.
void Kten::invoice_file_full(rl::PostingGroup* posting) {
  // The posting under way (if any) goes first: none of it is kept.
  if (posting != nullptr) posting->rollback();
  {
    rl::PostingGroup group(records(), {&invoices_});
    while (invoice_on_file(invoice_number_)) invoices_.delete_current();
    group.commit();
  }
  context().handoff_1 = "I";
  end_program();
}

void Kten::advance_invoice_number() {
  const std::string next = advance_invoice_number_text();
  if (automatic_ && next != invoice_number_) last_generated_ = next;
  invoice_number_ = next;
}

// Posting a completed invoice. Reads and the messages come first; then the
// generated tax lines, the customer, the receivables transactions, the tax
// record and the service items are written in one group, so that a crash or
// a full file leaves all of it or none.
void Kten::post_invoice() {

  // Generated tax lines: the distribution record of X, Y or Z with a blank
  // product code gives the accounts; when it is missing the line carries
  // blank accounts (and message 15 is shown).
  struct TaxLine {
    char letter;
    double amount;
    std::string account_1 = "    ", account_2 = "    ";
  };
  std::vector<TaxLine> tax_lines;
  for (int j = 0; j < kJurisdictions; ++j) {
    const double tax = totals_.tax(j);
    if (tax == 0) continue;
    TaxLine t{static_cast<char>('X' + j), tax};
    if (glad_.find_exact(std::string(1, t.letter) + " ") == rl::Found::kFound) {
      const std::string g = glad_.read();
      t.account_1 = gl_account(g, true);
      t.account_2 = gl_account(g, false);
    } else {
      error_message(message(15));
    }
    if (tax < 0) std::swap(t.account_1, t.account_2);
    tax_lines.push_back(t);
  }

  rl::PostingGroup group(records(), {&invoices_, &customers_, &transactions_, &taxes_, &services_});
  try {
    write_invoice_records();
  } catch (const InvoiceFileFull&) {
    invoice_file_full(&group);
  }
  for (const TaxLine& t : tax_lines) {
    const rl::Layout& layout = rl::invoice_charge_line_layout();
    std::string r = rl::blank_record(layout);
    rl::set_text(r, layout, "document_letter", std::string(1, letter_));
    rl::set_text(r, layout, "invoice_number", invoice_number_);
    rl::set_text(r, layout, "line_code", std::string(1, t.letter));
    rl::set_packed(r, layout, "amount", t.amount * 100.0);
    rl::set_text(r, layout, "first_gl_account", t.account_1);
    rl::set_text(r, layout, "second_gl_account", t.account_2);
    if (invoices_.add(invoice_number_ + letter_ + "L", r) == rl::Found::kFileFull)
      invoice_file_full(&group);
  }

  // The customer record, read again inside the group: another terminal may
  // have posted to the same customer since it was chosen.
  const rl::Layout& c = rl::customer_layout();
  std::string cust = customers_.read_at(customer_record_number_);
  const double balance_now = rl::get_packed(cust, c, "balance") / 100.0;
  const double second_balance_now = rl::get_packed(cust, c, "second_balance") / 100.0;
  const double new_balance = balance_now + totals_.invoice_total + totals_.payment;
  const double total_cents = cents_round(totals_.invoice_total);
  if (totals_.invoice_total >= 0) {
    rl::set_date(cust, c, "last_sale_date", invoice_day_);
    rl::set_packed(cust, c, "last_sale_amount", total_cents);
    rl::set_packed(cust, c, "sales_to_date", rl::get_packed(cust, c, "sales_to_date") + total_cents);
  } else {
    rl::set_date(cust, c, "last_credit_date", invoice_day_);
    rl::set_packed(cust, c, "last_credit_amount", total_cents);
    rl::set_packed(cust, c, "credits_to_date",
                   rl::get_packed(cust, c, "credits_to_date") + total_cents);
  }
  if (std::fabs(totals_.payment) >= 0.01 - 1e-9) {
    rl::set_packed(cust, c, "credits_to_date",
                   rl::get_packed(cust, c, "credits_to_date") + cents_round(totals_.payment));
  }
  rl::set_packed(cust, c, "balance", cents_round(new_balance));
  rl::set_packed(cust, c, "second_balance",
                 cents_round(second_balance_now + totals_.invoice_total + totals_.payment));
  customers_.write_at(customer_record_number_, cust);

  // Receivables transactions. A credit invoice (a negative invoice total)
  // has no discount, and its dates are the invoice date; the document
  // letter plays no part here (it only decides how the invoice prints).
  const bool credit = totals_.invoice_total < 0;
  const TermsDates dates = terms_dates(invoice_day_, terms_code_, terms_[terms_code_], credit);
  struct Transaction {
    char letter;
    const char* description;
    double amount;
  };
  std::vector<Transaction> transactions;
  if (std::fabs(totals_.invoice_total) > 0.005)
    transactions.push_back(totals_.invoice_total >= 0
                               ? Transaction{'S', "SALE", totals_.invoice_total}
                               : Transaction{'E', "CREDIT", totals_.invoice_total});
  if (std::fabs(totals_.payment) > 0.005) transactions.push_back({'P', "PAYMENT", totals_.payment});
  for (const Transaction& t : transactions) {
    const rl::Layout& a = rl::ar_transaction_layout();
    std::string r = rl::blank_record(a);
    rl::set_text(r, a, "customer_id", customer_id_);
    rl::set_text(r, a, "reference", invoice_number_);
    rl::set_text(r, a, "transaction_letter", std::string(1, t.letter));
    rl::set_text(r, a, "product_code", " ");
    rl::set_date(r, a, "transaction_date", invoice_day_);
    rl::set_date(r, a, "due_date", dates.due_date);
    rl::set_date(r, a, "discount_date", dates.discount_date);
    rl::set_int(r, a, "discount_percent", dates.discount_percent_x100);
    rl::set_packed(r, a, "amount", cents_round(t.amount));
    rl::set_text(r, a, "description", format::pad_right(t.description, 10));
    if (transactions_.add(customer_id_ + invoice_number_ + t.letter, r) == rl::Found::kFileFull) {
      // The transaction file is full: none of the posting is kept; the
      // program exits with the label slot "A" and starts again.
      group.rollback();
      context().handoff_1 = "A";
      end_program();
    }
  }

  // The tax record, read again.
  if (taxes_.find_exact(tax_key_) == rl::Found::kFound) {
    std::string r = taxes_.read();
    const rl::Layout& t = rl::tax_layout();
    auto add = [&](const char* field, double cents) {
      rl::set_packed(r, t, field, rl::get_packed(r, t, field) + cents);
    };
    add("state_taxable_sales", cents_round(totals_.taxable));
    add("state_non_taxable_sales", cents_round(totals_.non_taxable));
    add("state_tax", cents_round(totals_.tax(0)));
    add("county_taxable_sales", cents_round(totals_.taxable_j[1]));
    add("county_non_taxable_sales", cents_round(totals_.non_taxable + totals_.excess_j[1]));
    add("county_tax", cents_round(totals_.tax(1)));
    add("city_taxable_sales", cents_round(totals_.taxable_j[2]));
    add("city_non_taxable_sales", cents_round(totals_.non_taxable + totals_.excess_j[2]));
    add("city_tax", cents_round(totals_.tax(2)));
    taxes_.write(r);
  }

  // Service items: sales and cost of sales of the stocked lines.
  for (const ServiceUpdate& u : service_updates_) {
    std::string s = services_.read_at(u.record);
    const rl::Layout& v = rl::service_layout();
    rl::set_packed(s, v, "sales_to_date", rl::get_packed(s, v, "sales_to_date") + u.sales);
    rl::set_packed(s, v, "cost_of_sales_to_date",
                   rl::get_packed(s, v, "cost_of_sales_to_date") + u.cost);
    services_.write(s);
  }
  group.commit();
  number_reserved_ = false;  // the number is used
  service_updates_.clear();

  advance_invoice_number();
  check_transaction_file_room();
}

// After a posting: a transaction file at its capacity takes the file-open
// failure exit.
void Kten::check_transaction_file_room() {
  if (transactions_.header().full() || transactions_.full()) {
    context().file_full[static_cast<size_t>(transactions_.slot())] = -1;
    file_open_failure_exit(transactions_.slot());
  }
}

std::string Kten::advance_invoice_number_text() const {
  return kten::advance_invoice_number(invoice_number_, last_generated_, automatic_,
                                      highest_number_, restart_number_);
}

}  // namespace desk::programs::kten
