// Reading A/P transaction records into typed values.
#include "lib/records/ap_transaction.h"

namespace desk::records {

// Decodes an A/P transaction record into plain values and adds up its lines. read_ap_transaction
// blank-fills a short record, then takes each field by its name in the transaction layout. The two
// ledger account fields pass through account_code_number, so "01" and "1" give the same number.
// The totals are summed afresh from the arrays on each call.
int64_t ApTransaction::distribution_total() const {
  int64_t sum = 0;
  for (const ApDistribution& d : distributions) sum += d.cents;
  return sum;
}

int64_t ApTransaction::payment_total() const {
  int64_t sum = 0;
  for (int64_t p : payments) sum += p;
  return sum;
}

int account_code_number(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  // All blank or empty text gives 0, the same answer as text that is not a number.
  if (i == text.size()) return 0;
  int n = 0;
  for (; i < text.size(); ++i) {
    if (text[i] == ' ') break;
    if (text[i] < '0' || text[i] > '9') return 0;
    n = n * 10 + (text[i] - '0');
  }
  // Only blanks may follow the digits: "1 " is 1, but "1 2" is 0.
  for (; i < text.size(); ++i)
    if (text[i] != ' ') return 0;
  return n;
}

ApTransaction read_ap_transaction(std::string record) {
  const Layout& l = ap_transaction_layout();
  if (record.size() < static_cast<size_t>(l.record_length))
    record.resize(static_cast<size_t>(l.record_length), ' ');
  auto cents = [&](const std::string& field) {
    return static_cast<int64_t>(get_packed(record, l, field));
  };
  ApTransaction t;
  t.vendor_id = get_text(record, l, "vendor_id");
  t.invoice_reference = get_text(record, l, "invoice_reference");
  t.invoice_day = get_date(record, l, "invoice_date");
  t.due_day = get_date(record, l, "due_date");
  t.invoice_amount = cents("invoice_amount");
  t.discount = cents("discount_amount");
  for (int i = 1; i <= kApDistributionLines; ++i) {
    ApDistribution& d = t.distributions[static_cast<size_t>(i - 1)];
    d.account = get_text(record, l, ap_distribution_account_field(i));
    d.cents = cents(ap_distribution_amount_field(i));
  }
  for (int i = 1; i <= kApPaymentLines; ++i)
    t.payments[static_cast<size_t>(i - 1)] = cents(ap_payment_amount_field(i));
  // Only the first character of these one-letter codes is kept.
  t.status = get_text(record, l, "status")[0];
  t.class_code = get_text(record, l, "class_code")[0];
  t.posted = get_text(record, l, "posted_flag")[0];
  t.cash_account = account_code_number(get_text(record, l, "cash_account_number"));
  t.payables_account = account_code_number(get_text(record, l, "payables_account_number"));
  t.type = get_text(record, l, "transaction_type");
  return t;
}

}  // namespace desk::records
