// The ledger's set-up records at their positions: every position of the
// "GL" table, the "G2" defaults, and the account record's amounts.
#include <gtest/gtest.h>

#include "lib/ledger/account.h"
#include "lib/ledger/gl_setup.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/gl_layouts.h"

namespace desk::ledger {
namespace {

namespace rl = desk::records;

// Checks the ledger's fixed-position records from three sides: the positions in the layout tables,
// the text written from a struct, and the struct read back from that text. The tables count
// positions from 1 while substr counts from 0, so position p is looked up at p - 1. The tests
// build their own values and share no state, so they can run in any order.
TEST(GlSetup, EveryFieldAtItsPosition) {
  struct Case {
    const char* field;
    int position, length;
  } cases[] = {
      {"record_key", 1, 2},          {"data_path", 3, 30},
      {"controller_password", 63, 8}, {"operator_password", 71, 8},
      {"generation", 79, 3},          {"allow_changes", 82, 1},
      {"force_control_reports", 83, 1}, {"account_count", 84, 4},
      {"journal_entry_count", 88, 4}, {"update_from_payroll", 92, 1},
      {"update_from_payables", 93, 1}, {"update_from_receivables", 94, 1},
      {"force_balance", 95, 1},       {"fiscal_periods", 96, 2},
      {"current_period", 98, 2},      {"period_ending_date", 100, 8},
      {"department_income_statement", 108, 1}, {"print_account_numbers", 109, 1},
      {"subsidiary_schedules", 110, 1}, {"budget_account_count", 111, 4},
      {"update_from_fixed_assets", 115, 1}, {"consolidate_companies", 116, 1},
      {"consolidated_company_1", 189, 2}, {"consolidated_company_32", 251, 2},
  };
  const rl::Layout& l = rl::gl_system_layout();
  for (const Case& c : cases) {
    // Names the field in a failure, since the same two expectations serve all the rows.
    SCOPED_TRACE(c.field);
    EXPECT_EQ(l.field(c.field).position, c.position);
    EXPECT_EQ(l.field(c.field).length, c.length);
  }
  // Every position once, so a dump and load gives the record back.
  for (const rl::Layout* layout : {&rl::gl_system_layout(), &rl::gl_system2_layout()}) {
    // Index 0 stays unused so that positions 1 to 252 index directly. A count of 0 then shows a
    // gap and a count of 2 an overlap.
    std::vector<int> used(253, 0);
    for (const rl::FieldDef& f : layout->fields)
      for (int p = f.position; p < f.position + f.length; ++p) ++used[static_cast<size_t>(p)];
    for (int p = 1; p <= 252; ++p) EXPECT_EQ(used[static_cast<size_t>(p)], 1) << layout->name << " " << p;
  }
}

TEST(GlSetup, DefaultsAndRoundTrip) {
  GlSetup s;
  s.data_path = "GLDATA\\";
  s.account_count = 25974;
  // Index 31 is company 32, at position 189 + 31 * 2 = 251, the last two characters of the record.
  s.consolidated[31] = "AB";
  const std::string r = gl_setup_record(s);
  ASSERT_EQ(r.size(), 252u);
  EXPECT_EQ(r.substr(0, 2), "GL");
  EXPECT_EQ(r.substr(78, 9).substr(0, 5), "000YN");  // generation, changes Y, reports N
  // Offset 95 is position 96. The period is filled on the left with a blank, not a zero.
  EXPECT_EQ(r.substr(95, 4), "12 1");                // 12 periods, period 1
  EXPECT_EQ(r.substr(250, 2), "AB");
  const GlSetup back = read_gl_setup(r);
  EXPECT_EQ(back.data_path, "GLDATA\\");
  EXPECT_EQ(back.account_count, 25974);
  // This count and the budget count were not set above, so they show the defaults surviving the
  // write and the read.
  EXPECT_EQ(back.journal_entry_count, 225);
  EXPECT_EQ(back.budget_account_count, 150);
  // The data path goes in front as it stands, so it must bring its own closing backslash.
  EXPECT_EQ(master_file_name(back, "02"), "GLDATA\\GLMST000.D02");
  EXPECT_EQ(transaction_file_name(back, "02"), "GLDATA\\GLTRN000.D02");
  EXPECT_EQ(budget_file_name(back, "02"), "GLDATA\\GLBGT.D02");
  EXPECT_EQ(department_file_name(back, "02"), "GLDATA\\GLDPT.D02");

  const std::string g2 = gl_ranges_record(GlRanges{});
  // Two characters of "G2" and seven numbers, each right-aligned in 7, make 51, the offset where
  // the names begin.
  EXPECT_EQ(g2.substr(0, 2 + 7 * 7),
            "G2 100000 190000 300000 400000 999999 296000 297000");
  EXPECT_EQ(g2.substr(51, 18), "CASH RECEIPTS     ");
  // The ninth name, at offset 51 + 8 * 18 = 195, filled with blanks to 18.
  EXPECT_EQ(g2.substr(51 + 8 * 18, 18), "JOURNAL ENTRY 4   ");
}

TEST(GlAccount, AmountsAndNumbers) {
  GlAccount a;
  a.number = "310002";
  // 25 characters with the two closing blanks; after the 6 of the number, the type falls at offset
  // 31.
  a.description = "SERVICE INCOME - REPAIR  ";
  a.type = '2';
  a.master_dept = 'D';
  a.periods[12] = -123456789;
  a.prior_year_to_last_period = 5;
  const std::string r = account_record(a);
  ASSERT_EQ(r.size(), 154u);
  EXPECT_EQ(r.substr(0, 6), "310002");
  EXPECT_EQ(r.substr(31, 2), "2D");  // positions 32-33
  const GlAccount back = read_account(r);
  EXPECT_EQ(back.periods[12], -123456789);
  EXPECT_EQ(back.prior_year_to_last_period, 5);
  EXPECT_TRUE(back.active());
  // The department is the last two digits of 310002; the master number has zeros in their place.
  EXPECT_EQ(back.department(), "02");
  EXPECT_EQ(back.master_number(), "310000");
  EXPECT_FALSE(read_account(account_record(GlAccount{})).active());

  struct Number {
    const char* typed;
    const char* normal;
  } numbers[] = {{"4010", "004010"}, {" 310001 ", "310001"}, {"1234567", ""}, {"12A4", ""}, {"", ""}};
  // Short numbers are filled with zeros to six digits and outer blanks dropped; too many digits, a
  // letter or no input give an empty text.
  for (const Number& n : numbers) EXPECT_EQ(normal_account_number(n.typed), n.normal) << n.typed;
}

}  // namespace
}  // namespace desk::ledger
