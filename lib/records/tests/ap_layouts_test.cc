// The payables layouts against their width lists and position tables, the
// YYMMDD key form, and the single-precision field of the work file.
#include <gtest/gtest.h>

#include <vector>

#include "lib/records/key_dates.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/ap_layouts.h"
#include "lib/records/layouts/company_layouts.h"
#include "services/screen/dates.h"

namespace desk::records {
namespace {

// The fields of a layout, in order, must follow a width list exactly.
void expect_width_list(const Layout& l, const std::vector<int>& widths) {
  // A layout may have more fields than the list, and those stay unchecked here. With fewer, the
  // loop would index past the end, so this stops the function first.
  ASSERT_GE(l.fields.size(), widths.size()) << l.name;
  int position = 1;
  for (size_t i = 0; i < widths.size(); ++i) {
    EXPECT_EQ(l.fields[i].position, position) << l.name << " field " << i + 1;
    EXPECT_EQ(l.fields[i].length, widths[i]) << l.name << " field " << i + 1;
    position += widths[i];
  }
}

TEST(ApLayouts, TransactionAndMasterFollowTheirWidthLists) {
  std::vector<int> tx = {6, 16, 2, 5, 2, 5, 2};
  // The seven leading fields take 38 positions, so these eight pairs of 6 and 5 run from 39 to
  // 126.
  for (int i = 0; i < 8; ++i) tx.insert(tx.end(), {6, 5});
  // Ten single fields from 127 to 144. The 2 and the first 1 put status at 129.
  tx.insert(tx.end(), {2, 1, 1, 1, 1, 1, 2, 2, 2, 5});
  // Eight pairs of 8 and 5 from 145 to 248; the closing 2 then ends the list at 250.
  for (int i = 0; i < 8; ++i) tx.insert(tx.end(), {8, 5});
  tx.push_back(2);
  // 7 + 16 + 10 + 16 + 1 fields: a slip in building the list shows here rather than as shifted
  // positions.
  ASSERT_EQ(tx.size(), 50u);
  expect_width_list(ap_transaction_layout(), tx);
  expect_width_list(ap_master_layout(),
                    {6, 25, 25, 25, 25, 10, 14, 5, 5, 5, 8, 2, 5, 1, 1, 5, 5, 5, 1, 1, 11, 5});
  const Layout& t = ap_transaction_layout();
  // The positions the period end and the aging report read.
  EXPECT_EQ(t.field("status").position, 129);
  EXPECT_EQ(t.field("posted_flag").position, 133);
  EXPECT_EQ(t.field("payables_account_number").position, 136);
  EXPECT_EQ(t.field("transaction_type").position, 138);
  // The first pair starts at 39 and its amount follows 6 positions later, at 45; seven more pairs
  // of 11 put the eighth at 122.
  EXPECT_EQ(t.field(ap_distribution_amount_field(8)).position, 45 + 7 * 11);
  EXPECT_EQ(t.field(ap_payment_amount_field(1)).position, 153);
  // Position 251 lies just past the 250 positions of the width list, so only this line checks it.
  EXPECT_EQ(t.field("carried_mark").position, 251);
  EXPECT_EQ(ap_master_layout().field("balance").position, 141);
  EXPECT_EQ(ap_master_layout().field("flag_162").encoding, Encoding::kByte);
}

TEST(ApLayouts, SystemRecordCoversEveryPositionOnce) {
  const Layout& a = ap_system_layout();
  std::vector<int> used(kCompanyRecordLength + 1, 0);
  for (const FieldDef& f : a.fields)
    for (int p = f.position; p < f.position + f.length; ++p) ++used[static_cast<size_t>(p)];
  // A count of 0 is a gap between fields and 2 is an overlap. Positions start at 1, so element 0
  // is not looked at.
  for (int p = 1; p <= kCompanyRecordLength; ++p) EXPECT_EQ(used[static_cast<size_t>(p)], 1) << p;
  struct Expect { const char* field; int position, length; };
  for (const Expect& e : std::vector<Expect>{{"data_path", 3, 30}, {"period_counter", 33, 1},
                                             {"period_flag", 34, 1}, {"period_total_1", 45, 5},
                                             {"period_total_2", 50, 5}, {"last_period_end", 60, 2},
                                             {"generation", 79, 3}, {"gl_posting", 84, 1},
                                             {"discount_account", 85, 6}, {"master_count", 93, 4},
                                             {"distribution_count", 101, 4}}) {
    EXPECT_EQ(a.field(e.field).position, e.position) << e.field;
    EXPECT_EQ(a.field(e.field).length, e.length) << e.field;
  }
  // Account k at 6k + 108 and 6k + 162.
  for (int k = 1; k <= 9; ++k) {
    // Accounts 1 to 9 start at 114 to 162 in the first table and at 168 to 216 in the second, so
    // the second begins one step of 6 after the first one's last entry.
    EXPECT_EQ(a.field(ap_payables_account_field(k)).position, 6 * k + 108);
    EXPECT_EQ(a.field(ap_cash_account_field(k)).position, 6 * k + 162);
  }
}

TEST(ApLayouts, TransactionKeysCarryTheDatesAsYymmdd) {
  const Layout& t = ap_transaction_layout();
  std::string r = new_record(t);
  set_text(r, t, "vendor_id", "ACME01");
  set_text(r, t, "class_code", "3");
  set_date(r, t, "invoice_date", *screen::date_text_to_days("03/15/86"));
  set_date(r, t, "due_date", *screen::date_text_to_days("12/01/07"));
  // Index 1 orders by vendor, class code and invoice date; index 2 puts class code and due date
  // ahead of the vendor.
  EXPECT_EQ(build_key(t, r, 1), "ACME013860315");
  EXPECT_EQ(build_key(t, r, 2), "3071201ACME01");
  EXPECT_EQ(t.key_length(1), kApTransactionKeyLength);
  EXPECT_EQ(t.key_length(2), kApTransactionKeyLength);
}

TEST(KeyDates, YymmddOfADay) {
  struct Case { const char* text; const char* yymmdd; const char* why; };
  const Case cases[] = {
      {"03/15/86", "860315", "year, month, day"},
      {"01/01/50", "500101", "day 0"},
      {"12/31/49", "491231", "the window's last day keeps its two-digit year"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(yymmdd_of_day(*screen::date_text_to_days(c.text)), c.yymmdd) << c.why;
  EXPECT_EQ(yymmdd_of_day(0), "500101");
  // The hundred years from day 0 hold 36525 days, so 65535 lies far past the window and is
  // expected to give zeros instead of a date.
  EXPECT_EQ(yymmdd_of_day(65535), "000000");
}

TEST(SingleField, WholeRecordNumbersRoundTrip) {
  const Layout& w = ap_work_layout();
  std::string r = new_record(w);
  // 16777215 is 2^24 - 1, which needs all 24 bits of a single's fraction, so one lost bit would
  // break the exact comparison.
  for (double n : {0.0, 3.0, 255.0, 32768.0, 16777215.0}) {
    set_single(r, w.field("record_number"), n);
    EXPECT_EQ(get_single(r, w.field("record_number")), n);
  }
  // MBF single 3.0: exponent 0x82, fraction 0x40 0 0 (sign bit clear).
  set_single(r, w.field("record_number"), 3.0);
  // 3.0 is 0.75 * 2^2, so the exponent byte is 128 + 2 = 0x82, stored last. The explicit length 4
  // is needed because the literal begins with zero bytes.
  EXPECT_EQ(r.substr(0, 4), std::string("\x00\x00\x40\x82", 4));
}

}  // namespace
}  // namespace desk::records
