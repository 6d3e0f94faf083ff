// LDIN's size arithmetic, worked out by hand from the rules: bytes = count x
// record length; P = bytes / 128 + 7 cut down to a multiple of 8; size =
// P x 128, at least 2048; total = the three sizes + 6016.
#include <gtest/gtest.h>

#include "programs/ldin/sizing.h"

namespace desk::programs::ldin {
namespace {

TEST(Sizing, FileSizes) {
  struct Case {
    int64_t count;
    int length;
    int64_t bytes, sectors, size;
    const char* why;
  } cases[] = {
      {150, 154, 23100, 184, 23552, "default accounts: 180 + 7 = 187, cut to 184"},
      {150, 104, 15600, 128, 16384, "default budget accounts: 121 + 7 = 128 stays"},
      {225, 114, 25650, 200, 25600, "default journal entries: 200 + 7 = 207, cut to 200"},
      {25974, 154, 3999996, 31256, 4000768, "most accounts: 31249 + 7 = 31256"},
      {38461, 104, 3999944, 31256, 4000768, "most budget accounts"},
      {35087, 114, 3999918, 31256, 4000768, "most journal entries"},
      {0, 154, 0, 0, 2048, "none: at least 2048 bytes"},
      {10, 114, 1140, 8, 2048, "8 + 7 = 15, cut to 8 = 1024 bytes, raised to 2048"},
      {1, 154, 154, 8, 2048, "1 + 7 = 8 exactly"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    FileSize f = file_size(c.count, c.length);
    EXPECT_EQ(f.bytes, c.bytes);
    EXPECT_EQ(f.sectors, c.sectors);
    EXPECT_EQ(f.size, c.size);
  }
}

TEST(Sizing, TotalsForTheDefaultAndTheLargestCounts) {
  EXPECT_EQ(ledger_sizes(150, 150, 225).total, 23552 + 16384 + 25600 + 6016);  // 71552
  EXPECT_EQ(ledger_sizes(25974, 38461, 35087).total, 3 * 4000768 + 6016);     // 12008320
}

TEST(Sizing, LargestCountPerFile) {
  EXPECT_EQ(max_count(154), 25974);
  EXPECT_EQ(max_count(104), 38461);
  EXPECT_EQ(max_count(114), 35087);
  EXPECT_TRUE(count_fits(25974, 154));
  EXPECT_FALSE(count_fits(25975, 154));
  EXPECT_TRUE(count_fits(38461, 104));
  EXPECT_FALSE(count_fits(38462, 104));
  EXPECT_FALSE(count_fits(35088, 114));
}

TEST(Sizing, CreatedFilesHoldEveryRecordTheyWereSizedFor) {
  // 150 accounts need 256 + 150 x (154 + 2 + 30) = 28156 bytes = 220 units
  // in the record-file service, more than the 184 units planned.
  EXPECT_EQ(creation_units(file_size(150, 154), 150, 154), 220);
  // No records: the planned 16 units (2048 bytes) are enough.
  EXPECT_EQ(creation_units(file_size(0, 154), 0, 154), 16);
}

}  // namespace
}  // namespace desk::programs::ldin
