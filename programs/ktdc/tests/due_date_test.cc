// Due dates for terms codes 0-4, including the day-of-month rule of terms 4.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "lib/records/layout.h"
#include "lib/records/layouts/ar_layouts.h"
#include "programs/ktdc/due_date.h"
#include "programs/ktdc/invoice_records.h"
#include "services/screen/dates.h"

namespace desk::ktdc {
namespace {

std::string due(const std::string& invoice_date, int terms, int day_value) {
  SecondDayValues days{30, 10, 60, 0, 25};
  days[terms] = day_value;
  std::optional<int32_t> invoice = screen::date_text_to_days(invoice_date);
  if (!invoice) return "bad date";
  std::optional<int32_t> d = due_date(*invoice, terms, days);
  if (!d) return "none";
  return screen::days_to_date_text(*d).value_or("none");
}

TEST(DueDate, TermsCodesZeroToFour) {
  struct Case {
    const char* invoice;
    int terms;
    int day_value;
    const char* expected;
  } cases[] = {
      {"03/15/86", 0, 30, "04/14/86"},  // net days
      {"12/15/99", 1, 30, "01/14/00"},  // across the year 99 -> 00
      {"03/15/86", 3, 0, "03/15/86"},   // zero days: due the same day
      {"03/15/86", 4, 25, "03/25/86"},  // day below the value: this month
      {"03/26/86", 4, 25, "04/25/86"},  // not below: next month
      {"03/25/86", 4, 25, "04/25/86"},  // equal counts as not below
      {"12/28/86", 4, 10, "01/10/87"},  // December to January
      {"01/31/86", 4, 30, "02/28/86"},  // February takes 28
      {"01/31/88", 4, 30, "02/28/88"},  // also in a leap year
      {"03/31/86", 4, 31, "04/30/86"},  // 04/31 does not exist: the last day
      {"03/15/86", 4, 0, "04/01/86"},   // day value 0: the first of next month
  };
  for (const Case& c : cases) {
    EXPECT_EQ(due(c.invoice, c.terms, c.day_value), c.expected)
        << c.invoice << " terms " << c.terms << " day " << c.day_value;
  }
}

TEST(DueDate, NoDueDateOutsideTermsOrWindow) {
  SecondDayValues days{30, 10, 60, 0, 25};
  EXPECT_FALSE(due_date(100, 5, days).has_value());
  EXPECT_FALSE(due_date(100, -1, days).has_value());
  EXPECT_FALSE(due_date(screen::kLastDay - 5, 0, days).has_value());
  EXPECT_EQ(due("12/30/49", 4, 25), "none");  // would fall in January 2050
}

// The day values as the A/R system record holds them: two digits, or one
// digit blank-padded on either side; a blank field is 0.
TEST(DueDate, TermsTableReadsBlankPaddedDayValues) {
  const records::Layout& ar = records::ar_system_layout();
  std::string rec = records::blank_record(ar);
  records::set_text(rec, ar, "terms_description_1", "NET 5");
  records::set_text(rec, ar, "second_day_0", "30");
  records::set_text(rec, ar, "second_day_1", "5");  // stored "5 "
  records::set_text(rec, ar, "second_day_2", " 7");
  records::set_text(rec, ar, "second_day_4", "25");
  TermsTable t = read_terms_table(rec);
  EXPECT_EQ(t.descriptions[1], "NET 5");
  EXPECT_EQ(t.second_days[0], 30);
  EXPECT_EQ(t.second_days[1], 5);
  EXPECT_EQ(t.second_days[2], 7);
  EXPECT_EQ(t.second_days[3], 0);
  EXPECT_EQ(t.second_days[4], 25);

  // 03/15/86 + 5 days is 03/20/86: what the form prints as the due date.
  InvoiceHeader h;
  h.invoice_day = screen::date_text_to_days("03/15/86").value();
  h.terms_code = 1;
  complete_dates_and_terms(h, t);
  EXPECT_EQ(h.texts.terms, "NET 5");
  EXPECT_EQ(h.texts.due_date, "03/20/86");
}

}  // namespace
}  // namespace desk::ktdc
