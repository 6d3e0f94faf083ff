// Type and line codes, and the automatic transaction record: a new record
// is 60 zero bytes with every field in place; a rewrite keeps the bytes
// between the fields.
#include <gtest/gtest.h>

#include "lib/records/number_fields.h"
#include "programs/rcfc/auto_record.h"
#include "programs/rcfc/tests/sample_transaction.h"

namespace desk::programs::rcfc {
namespace {

TEST(TypeCodes, ElevenTypesByOrdinal) {
  const char* types[] = {"SA", "RE", "PA", "CR", "FR", "AD", "MD", "MC", "ST", "CO", "CI"};
  // Paired with the types by position, so "FR" at index 4 goes with 'F' and "MC" at index 7 with
  // 'E'; a change of order in one list has to be made in the other.
  const char codes[] = "SRPCFABEXYZ";
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(line_code_of(types[i]), codes[i]) << types[i];
    EXPECT_EQ(type_code_of(codes[i]), types[i]);
  }
  // Only whole codes at their own positions: "A," and ",R" are none.
  for (const char* bad : {"SC", "EP", "BD", "A,", ",R", "XX", "S", ""})
    EXPECT_EQ(line_code_of(bad), 0) << bad;
  // An unknown code gives two blanks rather than an empty string, so the result keeps the width of
  // a type code.
  EXPECT_EQ(type_code_of('Q'), "  ");
  // "EP" has line code 0 just as an unknown type does, as the loop above shows; this test is what
  // tells the two apart.
  EXPECT_TRUE(is_type_without_line_code("EP"));
  EXPECT_FALSE(is_type_without_line_code("SA"));
}

TEST(TypeCodes, ExemptLineCodes) {
  for (char c : std::string("PCAREXYZ")) EXPECT_TRUE(is_exempt_code(c)) << c;
  // With the eight codes above, these three make up all eleven line codes, so each code is checked
  // on one side or the other.
  for (char c : std::string("SFB")) EXPECT_FALSE(is_exempt_code(c)) << c;
}

TEST(PickLists, RowsAndDescriptors) {
  auto types = transaction_type_list();
  // Row 0 is the list's descriptor, so the 15 rows hold 14 types.
  ASSERT_EQ(types.size(), 15u);
  EXPECT_EQ(types[0], "01Y01021032312780214< SELECT TRANSACTION TYPE >");
  EXPECT_EQ(types[9], " SC - SERVICE CHARGE <000>");
  EXPECT_EQ(type_of_row(types[6]), "PA");
  auto freq = frequency_list();
  ASSERT_EQ(freq.size(), 6u);
  EXPECT_EQ(freq[4], " S - SEMI-ANNUALLY <000>");
  auto terms = terms_list({"CASH       ", "2/10 NET 30", "NET 30     ", "X", "Y"});
  ASSERT_EQ(terms.size(), 6u);
  EXPECT_EQ(terms[0], "01Y01021072113390105< SELECT TERMS >");
  // Terms are numbered from 0 and the descriptor takes row 0, so code 1 stands in row 2.
  EXPECT_EQ(terms[2], " 1 - 2/10 NET 30 <000>");
}

AutoTransaction sample() { return testing::sample_transaction(); }

TEST(AutoRecord, NewRecordIsSixtyZeroBytesWithEveryFieldInPlace) {
  const std::string r = new_transaction_record(sample());
  ASSERT_EQ(r.size(), 60u);
  EXPECT_EQ(r.substr(0, 11), "BELL0107S2I");
  EXPECT_EQ(records::unpack_number(r.substr(11, 5)), 1234);
  EXPECT_EQ(r[16], 'T');
  EXPECT_EQ(records::unpack_number(r.substr(17, 5)), 62);
  EXPECT_EQ(records::unpack_number(r.substr(22, 5)), 5);
  // A negative tax shows that the packed field keeps its sign.
  EXPECT_EQ(records::unpack_number(r.substr(27, 5)), -3);
  EXPECT_EQ(r.substr(32, 11), "3RETAINER  ");
  EXPECT_EQ(r.substr(43, 6), std::string(6, '\0'));  // 44-49 not written
  EXPECT_EQ(r[49], 'Q');
  // A two-byte binary number, low byte first: 4 is stored as 04 00.
  EXPECT_EQ(r.substr(50, 2), std::string("\x04\x00", 2));
  EXPECT_EQ(records::unpack_date(r.substr(52, 2)), 13222);
  EXPECT_EQ(r.substr(54, 2), std::string(2, '\0'));  // 55-56 not written
  EXPECT_EQ(r.substr(56, 3), "003");
  EXPECT_EQ(r[59], '\0');  // 60 not written
}

TEST(AutoRecord, ReadBackAndRewriteKeepTheUnwrittenBytes) {
  std::string r = new_transaction_record(sample());
  // Marks bytes that belong to no field, so that a rewrite which cleared them would show.
  r.replace(43, 6, "OTHER1");
  r[59] = 'Z';
  AutoTransaction t = read_transaction(r);
  EXPECT_EQ(t.customer_id, "BELL01");
  EXPECT_EQ(t.amount_cents, 1234);
  EXPECT_EQ(t.tax_cents[2], -3);
  EXPECT_EQ(t.periods, 4);
  EXPECT_EQ(t.beginning_day, 13222);
  // The record holds just the line code 'S'; the two-letter type is worked out from it.
  EXPECT_EQ(t.type_code(), "SA");
  t.status = "A";
  t.amount_cents = 99;
  // Writes into the record as read; building a new one here would put zeros back over the marked
  // bytes.
  place_transaction(t, r);
  EXPECT_EQ(r.substr(43, 6), "OTHER1");
  EXPECT_EQ(r[59], 'Z');
  EXPECT_EQ(read_transaction(r).amount_cents, 99);
  EXPECT_EQ(r[10], 'A');
}

}  // namespace
}  // namespace desk::programs::rcfc
