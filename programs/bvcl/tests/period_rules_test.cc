// The summarising rules, the system-generated entries and the carry-forward
// rules on single transactions, each case with its reason.
#include <gtest/gtest.h>

#include "lib/records/layouts/ap_layouts.h"
#include "programs/bvcl/period_rules.h"

namespace desk::programs::bvcl {
namespace {

namespace rl = desk::records;

// A day number, so kPeriodEnd + 1 in the cases is 07/01/86, the first day outside the period.
constexpr int kPeriodEnd = 13329;  // 06/30/86

// Builds a transaction with a single distribution and a single payment. Without an invoice day it
// is dated ten days before the period end, so the date does not decide the case. Both account
// numbers are 1, which is why the totals are later read at index 1.
rl::ApTransaction tx(char status, char class_code, char posted, const char* type, int64_t amount,
                     int64_t discount, int64_t distributed, int64_t paid, int invoice_day = kPeriodEnd - 10) {
  rl::ApTransaction t;
  t.status = status;
  t.class_code = class_code;
  t.posted = posted;
  t.type = type;
  t.invoice_amount = amount;
  t.discount = discount;
  t.distributions[0] = {"510000", distributed};
  t.payments[0] = paid;
  t.invoice_day = invoice_day;
  t.cash_account = 1;
  t.payables_account = 1;
  return t;
}

// Status C and type VC keep a transaction out even inside the period. The posted flag does not
// matter here. After the period end a transaction still counts if it has a payment, is class 4 or
// has status P.
TEST(PeriodRules, WhichTransactionsAreSummarised) {
  struct Case { rl::ApTransaction t; bool summarised; const char* why; };
  // The date cases sit on both sides of the limit: an unpaid invoice dated 13329 is in, the same
  // invoice dated 13330 is out, and 13330 with 40 paid is in again.
  const Case cases[] = {
      {tx('A', '1', 'N', "NN", 100, 0, 100, 0), true, "an open invoice of the period"},
      {tx('C', '1', 'N', "NN", 100, 0, 100, 0), false, "status C"},
      {tx('A', '1', 'N', "VC", 100, 0, 100, 0), false, "a voided check"},
      {tx('A', '1', 'Y', "NN", 100, 0, 100, 0), true, "already posted: its lines still go to the register"},
      {tx('A', '1', 'N', "NN", 100, 0, 100, 0, kPeriodEnd + 1), false, "after the period end, nothing paid"},
      {tx('A', '1', 'N', "PP", 100, 0, 100, 40, kPeriodEnd + 1), true, "after the period end with a payment"},
      {tx('A', '4', 'N', "CK", 100, 0, 100, 0, kPeriodEnd + 1), true, "class 4 after the period end"},
      {tx('A', '1', 'N', "NN", 100, 0, 100, 0, kPeriodEnd), true, "dated on the period end"},
      {tx('P', '1', 'N', "CK", 100, 0, 100, 0, kPeriodEnd + 1), true, "paid after the period end"},
  };
  // EXPECT_EQ lets the loop go on after a failure, so one run reports every wrong case, each with
  // its reason.
  for (const Case& c : cases) EXPECT_EQ(is_summarised(c.t, kPeriodEnd), c.summarised) << c.why;
}

// Pins the signs. A paid 10000 with discount 200 gives entered -10000, payments -10000, cash 10000
// - 200 = 9800 and discounts -200. Class 4 turns payments and cash round: 5000 with discount 100
// gives payments 5000 and cash -(5000 + 100) = -5100, while the discount stays negative.
TEST(PeriodRules, TotalsByTheSignRules) {
  struct Case {
    rl::ApTransaction t;
    int64_t entered, payments, cash, discounts;
    const char* why;
  };
  // The open case has an invoice amount of 7500 but distributions of 7000, so a mix-up of the two
  // would show. The posted cases lose only the entered amount; payment, cash and discount are
  // still totalled.
  const Case cases[] = {
      {tx('P', '1', 'N', "CK", 10000, 200, 10000, 9800), -10000, -10000, 9800, -200,
       "paid with a discount: payment of the whole amount, cash less the discount"},
      {tx('P', '1', 'Y', "CK", 10000, 200, 10000, 9800), 0, -10000, 9800, -200,
       "paid and already posted: no entered invoice"},
      {tx('A', '4', 'N', "CK", 5000, 100, 5000, 0), 0, 5000, -5100, -100,
       "class 4: the amount as it stands, entered untouched"},
      {tx('A', '1', 'N', "NN", 7500, 0, 7000, 0), -7000, 0, 0, 0,
       "open: the distribution total, not the invoice amount"},
      {tx('A', '1', 'Y', "NN", 7500, 0, 7500, 0), 0, 0, 0, 0, "open and posted: nothing"},
      {tx('A', '3', 'N', "NN", -5000, 0, -5000, 0), 5000, 0, 0, 0, "a credit memo enters a debit"},
  };
  for (const Case& c : cases) {
    // Fresh totals for each case, because add_to_totals adds to what is already there.
    PeriodTotals t;
    add_to_totals(c.t, t);
    // Entered, payments and cash are kept by account number, while the discounts are one figure
    // for all accounts.
    EXPECT_EQ(t.entered[1], c.entered) << c.why;
    EXPECT_EQ(t.payments[1], c.payments) << c.why;
    EXPECT_EQ(t.cash[1], c.cash) << c.why;
    EXPECT_EQ(t.discounts, c.discounts) << c.why;
  }
}

// A number outside 1 to 9 is a fault only if the transaction would put an amount on it. The same
// payables number 0 is therefore a fault on an unposted open invoice and none on a posted one.
TEST(PeriodRules, AccountNumbersOutsideOneToNineWhereAnAmountWouldGoOnThem) {
  // The transaction is taken by value, so the lambda changes and returns its own copy. The
  // payables number comes before the cash number.
  auto with = [](rl::ApTransaction t, int payables, int cash) {
    t.payables_account = payables;
    t.cash_account = cash;
    return t;
  };
  struct Case { rl::ApTransaction t; AccountFault fault; const char* why; };
  const Case cases[] = {
      {with(tx('P', '1', 'N', "CK", 10000, 200, 10000, 9800), 9, 1), AccountFault::kNone, "9 is the last number"},
      {with(tx('P', '1', 'N', "CK", 10000, 200, 10000, 9800), 10, 1), AccountFault::kPayables,
       "paid: payment and entered invoice on payables 10"},
      {with(tx('P', '1', 'N', "CK", 10000, 200, 10000, 9800), 1, 0), AccountFault::kCash,
       "paid: cash on a blank or unreadable number"},
      {with(tx('A', '4', 'N', "CK", 5000, 0, 5000, 0), 1, 12), AccountFault::kCash, "class 4: cash on 12"},
      {with(tx('A', '1', 'N', "NN", 7500, 0, 7500, 0), 0, 1), AccountFault::kPayables,
       "open: the entered invoice on payables 0"},
      {with(tx('A', '1', 'N', "NN", 7500, 0, 7500, 0), 1, 0), AccountFault::kNone,
       "open: no cash entry, the cash number is not used"},
      {with(tx('A', '1', 'Y', "NN", 7500, 0, 7500, 0), 0, 0), AccountFault::kNone,
       "open and posted: nothing goes on either number"},
  };
  for (const Case& c : cases) EXPECT_EQ(account_number_fault(c.t), c.fault) << c.why;
}

// The entries come in groups: entered invoices, payments, cash, then the discount. Within a group
// the account number ascends, and a zero total gives no entry.
TEST(PeriodRules, SystemEntriesInTheirOrderAndOnlyWhenNonZero) {
  PeriodTotals t;
  // Account 2 is filled before account 1, yet 200000 must come out ahead of 201000: the order
  // follows the number, not the order of filling.
  t.entered[2] = -300;
  t.entered[1] = -100;
  t.payments[1] = -50;
  t.cash[2] = 40;
  t.discounts = -2;
  ApAccounts a;
  a.payables[1] = "200000";
  a.payables[2] = "201000";
  a.cash[1] = "100000";
  a.cash[2] = "101000";
  a.discount = "450000";
  const std::vector<GlEntry> e = system_entries(t, a, kPeriodEnd);
  // Five totals are not zero, so five entries are due. ASSERT stops the test here on another size,
  // since the lines below index up to e[4].
  ASSERT_EQ(e.size(), 5u);
  // The description is padded to 24 characters, the width it has in the transfer record.
  EXPECT_EQ(e[0].account + e[0].description, "200000ENTERED INVOICES        ");
  EXPECT_EQ(e[0].cents, -100);
  EXPECT_EQ(e[1].account, "201000");
  EXPECT_EQ(e[2].account + e[2].description.substr(0, 7), "200000PAYMENT");
  // Payments and cash change sign on their way to an entry, -50 to 50 and 40 to -40; entered
  // invoices and the discount keep theirs.
  EXPECT_EQ(e[2].cents, 50) << "minus the payments";
  EXPECT_EQ(e[3].account + e[3].description.substr(0, 4), "101000CASH");
  EXPECT_EQ(e[3].cents, -40) << "minus the cash total";
  EXPECT_EQ(e[4].account, "450000");
  EXPECT_EQ(e[4].cents, -2);
  for (const GlEntry& g : e) EXPECT_TRUE(g.system);
  // Zero totals give no entries even though the accounts are set up.
  EXPECT_TRUE(system_entries(PeriodTotals{}, a, kPeriodEnd).empty());
}

// Not the reverse of being summarised: status C is left out of the summary but is carried forward.
// A PP goes on only while something is open, as with 100 - 60 = 40, and drops out at 100 - 100 =
// 0.
TEST(PeriodRules, WhatIsCarriedForward) {
  struct Case { rl::ApTransaction t; bool carried; const char* why; };
  const Case cases[] = {
      {tx('A', '1', 'N', "NN", 100, 0, 100, 0), true, "open"},
      {tx('C', '1', 'N', "NN", 100, 0, 100, 0), true, "status C"},
      {tx('P', '1', 'N', "NN", 100, 0, 100, 100), false, "paid"},
      {tx('A', '1', 'N', "CK", 100, 0, 100, 0), false, "a check"},
      {tx('A', '1', 'N', "PD", 100, 0, 100, 0), false, "PD"},
      {tx('A', '1', 'N', "VC", 100, 0, 100, 0), false, "a voided check"},
      {tx('A', '1', 'N', "PP", 100, 0, 100, 100), false, "part payments that pay it all"},
      {tx('A', '1', 'N', "PP", 100, 0, 100, 60), true, "part payments that leave some open"},
      {tx('A', '1', 'N', "SP", 100, 0, 100, 0), true, "SP"},
  };
  for (const Case& c : cases) EXPECT_EQ(is_carried_forward(c.t), c.carried) << c.why;
}

TEST(PeriodRules, CarriedCopyAndNextMaster) {
  const rl::Layout& l = rl::ap_transaction_layout();
  // SP and SS become NN in the carried copy, while PP and NN keep their type.
  for (const auto& [type, carried_type] : std::vector<std::pair<std::string, std::string>>{
           {"SP", "NN"}, {"SS", "NN"}, {"PP", "PP"}, {"NN", "NN"}}) {
    std::string r = rl::new_record(l);
    rl::set_text(r, l, "transaction_type", type);
    // A value other than zero, so that the check below proves the byte was cleared.
    rl::set_byte(r, l, "flag_131", 7);
    rl::set_text(r, l, "posted_flag", "N");
    const std::string c = carried_record(r);
    EXPECT_EQ(rl::get_text(c, l, "transaction_type"), carried_type) << type;
    // String indexes count from 0 and the field names from 1, so index 130 is flag_131.
    EXPECT_EQ(c[130], '\0');
    EXPECT_EQ(c[132], 'Y');
    EXPECT_EQ(c[250], '*');
    EXPECT_EQ(c.size(), 252u);
  }
  const rl::Layout& m = rl::ap_master_layout();
  std::string r = rl::new_record(m);
  rl::set_byte(r, m, "flag_161", 1);
  rl::set_byte(r, m, "flag_162", 1);
  rl::set_packed(r, m, "year_amount_1", 500);
  rl::set_packed(r, m, "year_amount_2", 600);
  rl::set_packed(r, m, "balance", 700);
  // Both runs start from the same record. The flags are cleared and the balance of 700 stays
  // either way; only the year end sets the two year amounts to zero.
  for (bool year_end : {false, true}) {
    const std::string n = next_master_record(r, year_end);
    EXPECT_EQ(n[160], '\0');
    EXPECT_EQ(n[161], '\0');
    EXPECT_EQ(rl::get_packed(n, m, "year_amount_1"), year_end ? 0 : 500);
    EXPECT_EQ(rl::get_packed(n, m, "year_amount_2"), year_end ? 0 : 600);
    EXPECT_EQ(rl::get_packed(n, m, "balance"), 700);
  }
  // Generations are three digits with leading zeros, and 999 wraps to 001, so 000 is not produced.
  EXPECT_EQ(next_generation("001"), "002");
  EXPECT_EQ(next_generation("099"), "100");
  EXPECT_EQ(next_generation("999"), "001");
}

}  // namespace
}  // namespace desk::programs::bvcl
