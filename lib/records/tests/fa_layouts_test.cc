// The fixed-asset layouts: positions the programs rely on, and every byte
// of the records covered once, so a dump and load give back the same bytes.
#include "lib/records/layouts/fa_layouts.h"

#include <gtest/gtest.h>

namespace desk::records {
namespace {

// Checks the fixed-asset layouts in two ways: a count per position shows gaps and overlaps between
// the fields, and a table ties chosen field names to a position and length. The count alone would
// still pass if two fields of equal length changed places; the table catches that for the fields
// it lists.
TEST(FaLayouts, CoverEveryPositionOnce) {
  for (const Layout* l : {&fa_system_layout(), &asset_layout(), &fa_tax_rates_layout(),
                          &fa_auto_limits_layout()}) {
    SCOPED_TRACE(std::string(l->name));
    std::vector<int> used(static_cast<size_t>(l->record_length) + 1, 0);
    for (const FieldDef& f : l->fields)
      for (int p = f.position; p < f.position + f.length; ++p) ++used[static_cast<size_t>(p)];
    for (int p = 1; p <= l->record_length; ++p) EXPECT_EQ(used[static_cast<size_t>(p)], 1) << p;
  }
}

TEST(FaLayouts, PositionsOfTheTables) {
  struct Case {
    const Layout& layout;
    const char* field;
    int position, length;
  } cases[] = {
      {fa_system_layout(), "controller_password", 63, 8},
      {fa_system_layout(), "incorporated", 100, 1},
      {fa_system_layout(), "gl_transfer_ending_date", 101, 6},
      {asset_layout(), "acquisition_date", 48, 2},
      {asset_layout(), "disposal_date", 76, 2},
      {asset_layout(), "tax_itc_rate", 98, 2},
      {asset_layout(), "tax_life", 122, 2},
      {asset_layout(), "fin_itc_rate", 139, 2},
      {asset_layout(), "opt_itc_rate", 180, 2},
      {asset_layout(), "opt_other_11", 214, 2},
      {fa_tax_rates_layout(), "db_percent_5", 1, 1},
      {fa_tax_rates_layout(), "db_percent_13", 9, 1},
      // The used-property table moved behind the percentages: 30-53.
      {fa_tax_rates_layout(), "used_limit_1_amount", 30, 4},
      {fa_tax_rates_layout(), "used_limit_4_year", 49, 1},
      {fa_tax_rates_layout(), "used_limit_final_amount", 50, 4},
      {fa_tax_rates_layout(), "qi_percent_under_5", 70, 2},
      {fa_tax_rates_layout(), "qi_percent_acrs_3", 78, 2},
      {fa_tax_rates_layout(), "recapture_acrs_0", 80, 2},
      {fa_tax_rates_layout(), "recapture_7_or_more_7", 158, 2},
      {fa_auto_limits_layout(), "limit_2_date", 15, 2},
      {fa_auto_limits_layout(), "limit_5_itc", 67, 4},
  };
  // The rows can be checked against each other: db_percent_13 lies 13 - 5 = 8 bytes after
  // db_percent_5, at 9, and used_limit_final_amount takes 50 to 53, right after the one-byte year
  // at 49.
  for (const Case& c : cases) {
    const FieldDef& f = c.layout.field(c.field);
    // EXPECT rather than ASSERT lets the loop go on, so one run reports every field that has
    // moved.
    EXPECT_EQ(f.position, c.position) << c.field;
    EXPECT_EQ(f.length, c.length) << c.field;
  }
}

}  // namespace
}  // namespace desk::records
