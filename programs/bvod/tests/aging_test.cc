// The aging rules on single transactions: the columns against the aging
// date 06/30/86, credits, open amounts and which transactions are aged.
#include <gtest/gtest.h>

#include "programs/bvod/aging.h"
#include "testkit/ap_fixture.h"

namespace desk::programs::bvod {
namespace {

namespace rl = desk::records;

// Builds a transaction that is_aged accepts when no account code is chosen; each test then changes
// just the fields it is about. Amounts are whole cents, and the single distribution equals the
// invoice amount, so the open amount comes to the same figure until a test sets the two apart.
rl::ApTransaction due(const char* date, int64_t distributed, char class_code = '1') {
  rl::ApTransaction t;
  t.status = 'A';
  t.class_code = class_code;
  t.type = "NN";
  t.due_day = testkit::day_of(date);
  t.distributions[0] = {"510000", distributed};
  t.invoice_amount = distributed;
  t.payables_account = 1;
  return t;
}

TEST(Aging, ColumnsAgainstTheAgingDate) {
  struct Case { const char* due; Column column; const char* why; };
  const Case cases[] = {
      {"07/15/86", kCurrent, "due after the aging date"},
      {"06/30/86", kCurrent, "due on the aging date"},
      {"06/29/86", k1To30, "one day"},
      {"05/31/86", k1To30, "30 days"},
      {"05/30/86", k31To60, "31 days"},
      {"05/01/86", k31To60, "60 days"},
      {"04/30/86", k61To90, "61 days"},
      {"04/01/86", k61To90, "90 days"},
      {"03/31/86", kOver90, "91 days"},
  };
  const int aging = testkit::day_of("06/30/86");
  for (const Case& c : cases) {
    // Fresh zeroed amounts for each case: age() adds to what it is given, so a shared array would
    // carry earlier cases along.
    Amounts a{};
    age(due(c.due, 1234), aging, a);
    // Stops short of the net due column, which is checked separately because it takes the amount
    // whatever the age.
    for (int col = 0; col < kTotalNetDue; ++col)
      EXPECT_EQ(a[static_cast<size_t>(col)], col == c.column ? 1234 : 0) << c.why << " column " << col;
    EXPECT_EQ(a[kTotalNetDue], 1234) << c.why;
  }
}

TEST(Aging, CreditsAndOpenAmounts) {
  const int aging = testkit::day_of("06/30/86");
  // A credit memo of -50.00: its invoice amount, not its distributions.
  rl::ApTransaction credit = due("03/01/86", -4000, '3');
  // Differs from the distributions on purpose: 4000 in the credits column would mean the wrong
  // source was read. Credits show as a positive figure while the net due falls by the same amount.
  credit.invoice_amount = -5000;
  Amounts a{};
  age(credit, aging, a);
  EXPECT_EQ(a[kCredits], 5000);
  EXPECT_EQ(a[kTotalNetDue], -5000);
  EXPECT_EQ(a[kOver90], 0) << "a credit goes to no aging column";
  // Distributions less payments; the invoice amount does not count.
  rl::ApTransaction part = due("06/30/86", 10000);
  part.invoice_amount = 99999;
  part.distributions[1] = {"520000", 2500};
  part.payments[0] = 4000;
  part.payments[7] = 500;
  // 10000 + 2500 distributed, less 4000 + 500 paid, leaves 8000.
  EXPECT_EQ(open_amount(part), 8000);
}

TEST(Aging, WhichTransactionsAreAged) {
  // Here account is the transaction's own payables account and code is the one asked for, where 0
  // takes all.
  struct Case { char status, class_code; const char* type; int account, code; bool aged; const char* why; };
  const Case cases[] = {
      {'A', '1', "NN", 1, 0, true, "open, all codes"},
      {'A', '2', "PP", 1, 0, true, "class 2"},
      {'A', '3', "NN", 1, 0, true, "a credit"},
      {'A', '5', "NN", 1, 0, true, "class 5"},
      {'A', '4', "NN", 1, 0, false, "class 4"},
      {'P', '1', "NN", 1, 0, false, "paid"},
      {'C', '1', "NN", 1, 0, false, "status C"},
      {'A', '1', "PD", 1, 0, false, "type PD"},
      {'A', '1', "NN", 1, 1, true, "account 01 is code 1"},
      {'A', '1', "NN", 2, 1, false, "another account code"},
  };
  for (const Case& c : cases) {
    rl::ApTransaction t = due("06/30/86", 100, c.class_code);
    t.status = c.status;
    t.type = c.type;
    t.payables_account = c.account;
    EXPECT_EQ(is_aged(t, c.code), c.aged) << c.why;
  }
  // A blank on either side of the digit is accepted; text that is not a number gives 0, which is
  // none of the codes 1-9.
  EXPECT_EQ(rl::account_code_number("01"), 1);
  EXPECT_EQ(rl::account_code_number(" 1"), 1);
  EXPECT_EQ(rl::account_code_number("1 "), 1);
  EXPECT_EQ(rl::account_code_number("A1"), 0);
}

}  // namespace
}  // namespace desk::programs::bvod
