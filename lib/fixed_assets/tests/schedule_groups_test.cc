// Group letters of the credit schedules: the recovery group of a regrouped
// asset by type and life, the headings, and which letters name classes on
// each book.
#include "lib/fixed_assets/schedule_groups.h"

#include <gtest/gtest.h>

namespace desk::fixed_assets {
namespace {

TEST(ScheduleGroups, RecoveryLetterByTypeAndLife) {
  struct Case {
    char type;
    int life;
    char letter;
  } cases[] = {
      {'P', 1500, 'L'}, {'A', 500, 'L'},  {'R', 1500, 'M'}, {'R', 1900, 'Z'}, {'R', 3150, 'U'},
      {'R', 1800, 'N'}, {'R', 2750, 'N'}, {'T', 1500, 'O'}, {'T', 1900, 'Y'}, {'T', 2750, 'T'},
      {'T', 1800, 'P'}, {'T', 3150, 'P'}, {'N', 1500, 'Q'}, {'L', 0, 'R'},
  };
  for (const Case& c : cases)
    EXPECT_EQ(recovery_letter(c.type, c.life), c.letter) << c.type << " " << c.life;
}

TEST(ScheduleGroups, Headings) {
  ClassTable classes;
  classes[1].code = "EQUIP ";
  classes[1].description = "SHOP EQUIPMENT           ";
  EXPECT_EQ(group_heading(Book::kTax, 'B', classes), "CLASS:  EQUIP   SHOP EQUIPMENT");
  EXPECT_EQ(group_heading(Book::kTax, 'J', classes), "RECOVERY PERIOD:  5 YEAR  PERSONAL");
  EXPECT_EQ(group_heading(Book::kTax, 'T', classes), "RECOVERY PERIOD:  27.5 YEAR  RESIDENTIAL REAL");
  EXPECT_EQ(group_heading(Book::kTax, 'Z', classes), "RECOVERY PERIOD:  19 YEAR  COMMERCIAL REAL");
  EXPECT_EQ(group_heading(Book::kTax, 'W', classes), "RECOVERY PERIOD:  INVALID CLASS");
  // G on the tax book is the 7-year group; on the financial book class slot 7.
  classes[6].code = "TOOLS ";
  classes[6].description = "HAND TOOLS";
  EXPECT_EQ(group_heading(Book::kTax, 'G', classes), "RECOVERY PERIOD:  7 YEAR  PERSONAL");
  EXPECT_EQ(group_heading(Book::kFinancial, 'G', classes), "CLASS:  TOOLS   HAND TOOLS");
  EXPECT_TRUE(is_class_letter(Book::kOptionalTax, 'H'));
  EXPECT_FALSE(is_class_letter(Book::kTax, 'G'));
  EXPECT_FALSE(is_class_letter(Book::kFinancial, 'I'));
}

}  // namespace
}  // namespace desk::fixed_assets
