// F1 in KTEN: the field's help in a window (the transaction types at the
// type code), the program's general help where a field has no help number
// (the customer prompt); any key closes the window and entry goes on.
#include <gtest/gtest.h>

#include <string>

#include "testkit/invoice_keys.h"
#include "testkit/testkit.h"

namespace desk::programs::kten::testing {

using namespace ::desk::testkit;
using namespace ::desk::testkit::invoicing;
namespace {

TEST(KtenHelp, FieldHelpAndGeneralHelpInAWindow) {
  DataRoot root = DataRoot::demo();
  RunResult r = run(root,
                    "{F1}{SNAP}X" + header("ACME01") + "{F1}{SNAP}X{SNAP}{F8}Y{ENTER}" + leave(),
                    kten_args());
  EXPECT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  ASSERT_GE(r.snapshots.size(), 3u);
  // The customer prompt has no help number: KTEN's general help.
  EXPECT_NE(r.snapshots[0].find("< HELP >"), std::string::npos) << r.snapshots[0];
  EXPECT_NE(r.snapshots[0].find("TERMS CODES"), std::string::npos) << r.snapshots[0];
  // The type code: the fourteen types.
  EXPECT_NE(r.snapshots[1].find("SA SALE (STOCKED)"), std::string::npos) << r.snapshots[1];
  EXPECT_NE(r.snapshots[1].find("ST/CO/CI"), std::string::npos) << r.snapshots[1];
  // Closed by the next key, the type-code prompt is back.
  EXPECT_EQ(r.snapshots[2].find("< HELP >"), std::string::npos) << r.snapshots[2];
  EXPECT_NE(r.snapshots[2].find("('ESC' TO END)"), std::string::npos) << r.snapshots[2];
}

}  // namespace
}  // namespace desk::programs::kten::testing
