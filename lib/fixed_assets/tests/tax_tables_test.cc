// Tax table records 1 and 4: the used-property limit of a year, the
// luxury-automobile row in force, and round trips that keep other bytes.
#include "lib/fixed_assets/tax_tables.h"

#include <gtest/gtest.h>

#include "services/screen/dates.h"

namespace desk::fixed_assets {
namespace {

// Checks the reading and writing of two tax table records and the lookups made on them. The round
// trips place a table into a record filled with x, so that a byte the writer must leave alone
// still shows as x, and then read it back. The lookups run on short tables whose unused entries
// must not be chosen.
int day(const char* mdy) { return static_cast<int>(*screen::date_text_to_days(mdy)); }

TEST(TaxTables, RatesRoundTripKeepsTheRestOfTheRecord) {
  std::string rec(192, 'x');
  TaxRates t = read_tax_rates(std::string(192, '\0'));
  t.db_percent_of(5) = 200;
  t.db_percent_of(13) = 110;
  t.used_limits[0] = {12500000, 88};
  t.used_limit_final_cents = 15000000;
  t.qi_acrs_3 = 6000;
  t.recapture_7_or_more[7] = 0;
  t.recapture_acrs[2] = 6000;
  place_tax_rates(t, &rec);
  // Arguments 5 and 13 land at offsets 0 and 8, the argument less 5, in one byte each. Without the
  // cast, 200 would compare as negative where char is signed.
  EXPECT_EQ(static_cast<unsigned char>(rec[0]), 200);
  EXPECT_EQ(static_cast<unsigned char>(rec[8]), 110);
  EXPECT_EQ(rec.substr(9, 20), std::string(20, 'x')) << "bytes 10-29 are not the used-property table";
  EXPECT_EQ(rec.substr(53, 16), std::string(16, 'x'));
  TaxRates back = read_tax_rates(rec);
  EXPECT_EQ(back.db_percent_of(13), 110);
  EXPECT_EQ(back.used_limits[0].cents, 12500000);
  EXPECT_EQ(back.used_limits[0].year, 88);
  EXPECT_EQ(back.qi_acrs_3, 6000);
  EXPECT_EQ(back.recapture_acrs[2], 6000);
}

TEST(TaxTables, UsedPropertyLimitOfAYear) {
  TaxRates t;
  t.used_limits = {UsedLimit{10000000, 85}, UsedLimit{12500000, 88}, UsedLimit{0, 0}, UsedLimit{0, 0}};
  t.used_limit_final_cents = 15000000;
  EXPECT_EQ(t.used_limit_for(84), 10000000);  // first entry whose year is greater
  EXPECT_EQ(t.used_limit_for(85), 12500000);
  EXPECT_EQ(t.used_limit_for(88), 15000000);  // none greater: the final amount
  EXPECT_EQ(t.used_limit_for(89), 15000000) << "the unused entries (year 0, no amount) are skipped";
  EXPECT_EQ(t.used_limit_for(0), 15000000) << "2000 comes after 1988";
  // Year 2 stands for 2002. The year 99 is past 85 and 88, so this is the first entry with a
  // greater year.
  t.used_limits[2] = UsedLimit{17500000, 2};
  EXPECT_EQ(t.used_limit_for(99), 17500000) << "an entry through 2001 applies to 1999";
}

TEST(TaxTables, AutoLimitRowInForce) {
  AutoLimits a = read_auto_limits(std::string(192, ' '));
  a.rows[0] = {day("06/19/84"), 400000, 600000, 100000};
  a.rows[1] = {day("04/03/85"), 320000, 480000, 67500};
  // Cleared by hand because the table was read from a record of blanks and not built from default
  // rows.
  for (size_t i = 2; i < 5; ++i) a.rows[i] = AutoLimitRow{};
  std::string rec(192, 'x');
  place_auto_limits(a, &rec);
  // The rows end at offset 70, and the 122 bytes behind them must stay as they were.
  EXPECT_EQ(rec.substr(70), std::string(122, 'x'));
  AutoLimits back = read_auto_limits(rec);
  EXPECT_TRUE(back.rows[2].unused());
  EXPECT_EQ(back.rows[1].itc_cents, 67500);
  EXPECT_EQ(back.itc_limit_on(day("04/02/85")), 100000);  // the day before row 2
  EXPECT_EQ(back.itc_limit_on(day("04/03/85")), 67500);   // row 2's own date
  EXPECT_EQ(back.itc_limit_on(day("06/18/84")), -1);      // before any row
}

}  // namespace
}  // namespace desk::fixed_assets
