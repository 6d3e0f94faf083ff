// What was typed stays visible: each accepted line is drawn in full on its
// row, so the next line's prompt does not take it away, and amounts of all
// kinds of line end in one column.
#include <gtest/gtest.h>

#include <string>

#include "testkit/invoice_keys.h"
#include "testkit/testkit.h"

namespace desk::programs::kten::testing {

using namespace ::desk::testkit;
using namespace ::desk::testkit::invoicing;
namespace {

TEST(KtenVisible, AcceptedLinesStayOnTheirRows) {
  DataRoot root = DataRoot::demo();
  RunResult r = run(root,
                    header("ACME01") + stocked("SA", "LABOR-HR", "2") +     // row 7
                        comment_line("CALLED OUT ON SUNDAY") +              // row 8
                        charge_no_product("FR", "UPS GROUND", "10", "T") +  // row 9
                        "{SNAP}{ESC}{ENTER}" + leave(),
                    kten_args());
  EXPECT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  // Work-window row n is screen row n + 1.
  const std::string item = r.row(0, 8), comment = r.row(0, 9), freight = r.row(0, 10);
  EXPECT_NE(comment.find("CALLED OUT ON SUNDAY"), std::string::npos) << comment;
  EXPECT_NE(freight.find("UPS GROUND"), std::string::npos) << freight;
  EXPECT_EQ(freight.find("AMOUNT:"), std::string::npos) << freight;
  // The type code's prompt is gone from a charge line whose service code
  // is not asked (it would stand where the service code of an item stands).
  EXPECT_EQ(freight.find("('ESC' TO END)"), std::string::npos) << freight;
  // 2 x 55.00 and the freight end in the same column.
  const size_t item_end = item.find("110.00") + 6, freight_end = freight.find("10.00") + 5;
  ASSERT_NE(item.find("110.00"), std::string::npos) << item;
  ASSERT_NE(freight.find("10.00"), std::string::npos) << freight;
  EXPECT_EQ(item_end, freight_end) << item << "\n" << freight;
}

// Brackets and angle brackets typed in a comment stay as typed on the
// accepted row (the row is drawn as a field value, not as screen text).
TEST(KtenVisible, CommentsKeepTheirBrackets) {
  DataRoot root = DataRoot::demo();
  RunResult r = run(root,
                    header("ACME01") + comment_line("SEE [NOTE 2] <URGENT>") +  // row 7
                        charge("MD", "1", "FEE <A>", "5", "E") +              // row 8
                        "{SNAP}{ESC}{ENTER}" + leave(),
                    kten_args());
  EXPECT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_NE(r.row(0, 8).find("SEE [NOTE 2] <URGENT>"), std::string::npos) << r.row(0, 8);
  EXPECT_NE(r.row(0, 9).find("FEE <A>"), std::string::npos) << r.row(0, 9);
}

}  // namespace
}  // namespace desk::programs::kten::testing
