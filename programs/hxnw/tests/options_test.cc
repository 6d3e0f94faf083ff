// HXNW's rules without the screens: account normalisation, the "FA" record
// fields written back, and the limitation row checks.
#include "programs/hxnw/options.h"

#include <gtest/gtest.h>

#include "lib/records/layouts/fa_layouts.h"

namespace desk::programs::hxnw {
namespace {

TEST(HxnwOptions, AccountNormalisation) {
  // An empty want means the entry is refused, which differs from 0, the valid result for no
  // account. The why text is printed on failure, as the loop reports the same source line for each
  // case.
  struct Case { int32_t typed; bool six; std::optional<int32_t> want; const char* why; } cases[] = {
      {0, true, 0, "no account"},
      {999, true, std::nullopt, "six-digit: three digits refused"},
      {6150, true, 615000, "six-digit: four digits x 100"},
      {61500, true, std::nullopt, "six-digit: five digits refused"},
      {615010, true, 615010, "six-digit: six digits as typed"},
      {99, false, std::nullopt, "five-digit: two digits refused"},
      {615, false, 61500, "five-digit: three digits x 100"},
      {6150, false, std::nullopt, "five-digit: four digits refused"},
      {61501, false, 61501, "five-digit: five digits as typed"},
      {100000, false, std::nullopt, "five-digit: above 99999 refused"},
  };
  for (const Case& c : cases) EXPECT_EQ(normalise_account(c.typed, c.six), c.want) << c.why;
}

// The record is filled with x so that a write outside the options area changes a byte that the
// last two checks compare.
TEST(HxnwOptions, PlacesPositions63To100AndKeepsTheRest) {
  std::string rec(records::kFaSystemRecordLength, 'x');
  rec.replace(0, 2, "FA");
  FaOptions o = read_options(rec);
  o.controller_field = "********";
  o.operator_field = "        ";
  o.last_month = 6;
  o.convention = 2;
  o.first_business_month = 7;
  o.first_accounting_year = 84;
  o.last_depreciation_year = 86;
  o.use_optional_tax = -1;
  place_options(o, &rec);
  // Offset 62 for 38 characters is positions 63-100. Months are padded with zeros (006, 007), the
  // convention and the years with blanks. The single Y comes from the -1; flags read from an x are
  // written as N.
  EXPECT_EQ(rec.substr(62, 38), "********        NN006NNY 2N007 84 86NN");
  EXPECT_EQ(rec.substr(2, 60), std::string(60, 'x'));
  EXPECT_EQ(rec.substr(100), std::string(28, 'x'));
}

// The result is exactly eight characters: shorter entries are filled with blanks and longer ones
// cut.
TEST(HxnwOptions, PasswordsUpperCasedWithQuotesBlanked) {
  EXPECT_EQ(normalise_password("ab\"c1"), "AB C1   ");
  EXPECT_EQ(normalise_password("toolongpassword"), "TOOLONGP");
}

// The second argument is the date of row 1, and a later row must be greater: 13000 is refused,
// 13001 passes. The row {13000, 100, -1, 0} has two faults and the date is reported first. Field
// numbers count from 1.
TEST(HxnwOptions, LimitRowChecks) {
  fixed_assets::AutoLimitRow row{18260, 0, 0, 0};
  EXPECT_FALSE(check_limit_row(row, 13000)) << "an unused row as offered";
  row.date = 18261;
  EXPECT_EQ(check_limit_row(row, 13000)->message, "INVALID EFFECTIVE DATE");
  row = {13000, 100, -1, 0};
  EXPECT_EQ(check_limit_row(row, 13000)->field, 1) << "not after row 1";
  row.date = 13001;
  EXPECT_EQ(check_limit_row(row, 13000)->message, "INVALID REMAINING YEARS DEPRECIATION");
  EXPECT_EQ(check_limit_row(row, 13000)->field, 3);
}

}  // namespace
}  // namespace desk::programs::hxnw
