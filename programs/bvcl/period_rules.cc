// The summarising and carry-forward rules of the period end.
#include "programs/bvcl/period_rules.h"

#include <cstdio>

namespace desk::programs::bvcl {

namespace rl = desk::records;

namespace {
// Numbers outside 1-9 go to slot 0, which keeps the index inside the ten-element arrays.
size_t slot_of(int account) { return account >= 1 && account <= 9 ? static_cast<size_t>(account) : 0; }
}  // namespace

bool is_summarised(const rl::ApTransaction& t, int period_end_day) {
  // Posted transactions are summarised too: rules 1 and 3 and the
  // register rely on their distribution lines (see the header).
  if (t.status == 'C' || t.type == "VC") return false;
  // The date test is strict, so an invoice dated on the period end day itself is summarised. One
  // dated a day later is skipped only while its payments total zero.
  if (t.status == 'A' && t.invoice_day > period_end_day && t.class_code != '4' &&
      t.payment_total() == 0)
    return false;
  return true;
}

// A paid, unposted invoice of 10000 with discount 200 and distribution 10000 gives payments
// -10000, cash +9800, entered -10000 and discounts -200. The entries made from these sum to
// -10000, which its distribution lines offset.
void add_to_totals(const rl::ApTransaction& t, PeriodTotals& totals) {
  const size_t p = slot_of(t.payables_account), c = slot_of(t.cash_account);
  const int64_t d = t.discount, s = t.distribution_total();
  // Status is tested before class, so a paid class "4" transaction is counted once, with its
  // amount negated.
  if (t.status == 'P') {
    const int64_t a = -t.invoice_amount;
    totals.payments[p] += a;
    totals.cash[c] = totals.cash[c] - d - a;
    if (t.posted != 'Y') totals.entered[p] -= s;
    totals.discounts -= d;
  } else if (t.class_code == '4') {
    const int64_t a = t.invoice_amount;
    totals.payments[p] += a;
    totals.cash[c] = totals.cash[c] - d - a;
    totals.discounts -= d;
  } else if (t.posted != 'Y') {
    totals.entered[p] -= s;
  }
}

AccountFault account_number_fault(const rl::ApTransaction& t) {
  // The transaction's own totals: what it puts on slot 0 is lost.
  PeriodTotals own;
  // Using the real posting rules on empty totals means a bad number counts only where an amount
  // would land on it; a posted open transaction passes.
  add_to_totals(t, own);
  if (own.entered[0] != 0 || own.payments[0] != 0) return AccountFault::kPayables;
  if (own.cash[0] != 0) return AccountFault::kCash;
  return AccountFault::kNone;
}

std::vector<GlEntry> system_entries(const PeriodTotals& totals, const ApAccounts& accounts,
                                    int period_end_day) {
  std::vector<GlEntry> out;
  auto add = [&](const std::string& account, std::string_view label, int64_t cents) {
    if (cents == 0) return;
    std::string description(label);
    description.resize(24, ' ');
    out.push_back({account, description, cents, period_end_day, true});
  };
  // Entered and discount totals already carry the G/L sign; payments and cash are turned round, so
  // payments of -10000 become a debit of 10000.
  for (size_t k = 1; k <= 9; ++k) add(accounts.payables[k], kEnteredLabel, totals.entered[k]);
  for (size_t k = 1; k <= 9; ++k) add(accounts.payables[k], kPaymentLabel, -totals.payments[k]);
  for (size_t k = 1; k <= 9; ++k) add(accounts.cash[k], kCashLabel, -totals.cash[k]);
  add(accounts.discount, kDiscountLabel, totals.discounts);
  return out;
}

bool is_carried_forward(const rl::ApTransaction& t) {
  // Paid transactions drop out here, while "C" ones go on although is_summarised() skips them.
  if (t.status != 'A' && t.status != 'C') return false;
  if (t.type == "CK" || t.type == "PD" || t.type == "VC") return false;
  // A "PP" of 10000 with 4000 paid is carried; with 10000 paid it is not.
  if (t.type == "PP" && t.payment_total() == t.invoice_amount) return false;
  return true;
}

std::string carried_record(std::string record) {
  const rl::Layout& l = rl::ap_transaction_layout();
  record.resize(static_cast<size_t>(l.record_length), ' ');
  rl::set_byte(record, l, "flag_131", 0);
  // The mark stops add_to_totals() from counting the invoice as entered again in the next period.
  rl::set_text(record, l, "posted_flag", "Y");
  rl::set_text(record, l, "carried_mark", "*");
  const std::string type = rl::get_text(record, l, "transaction_type");
  if (type == "SP" || type == "SS") rl::set_text(record, l, "transaction_type", "NN");
  return record;
}

std::string next_master_record(std::string record, bool end_of_year) {
  const rl::Layout& m = rl::ap_master_layout();
  record.resize(static_cast<size_t>(m.record_length), ' ');
  rl::set_byte(record, m, "flag_161", 0);
  rl::set_byte(record, m, "flag_162", 0);
  if (end_of_year) {
    rl::set_packed(record, m, "year_amount_1", 0);
    rl::set_packed(record, m, "year_amount_2", 0);
  }
  return record;
}

std::string next_generation(const std::string& generation) {
  int n = 0;
  for (char ch : generation) n = (ch >= '0' && ch <= '9') ? n * 10 + (ch - '0') : n;
  char out[8];
  // The remainder is taken before adding 1, so 998 gives "999", 999 gives "001", and "000" never
  // comes out. A name without digits counts as 0 and gives "001".
  std::snprintf(out, sizeof out, "%03d", n % 999 + 1);
  return out;
}

}  // namespace desk::programs::bvcl
