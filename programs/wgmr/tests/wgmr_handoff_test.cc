// The payroll front end hands over SCR.$$$ and SCR1.$$$ and chains to WGMR;
// WGMR started without SCR.$$$ goes straight to its end; the end path
// deletes SCR1.$$$.
#include <gtest/gtest.h>

#include <filesystem>

#include "lib/chain/testkit/testkit.h"
#include "lib/payroll/handoff.h"
#include "lib/records/layouts/pr_layouts.h"
#include "programs/wgfe/wgfe.h"

namespace desk::programs::wgmr {
namespace {

namespace fs = std::filesystem;

TEST(WgmrHandoff, FrontEndChainsToWgmrWhichCleansUpAtItsEnd) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::RunResult r = testkit::run(root, "{SNAP}{ESC}{ESC}", {"--start", "WGFE", "--date", "06/30/86"});
  // WGMR's selection is on the screen after the chain.
  EXPECT_NE(r.snapshots[0].find("WGMR V4.22"), std::string::npos) << r.snapshots[0];
  EXPECT_NE(r.snapshots[0].find("DEPARTMENT..:"), std::string::npos);
  // SCR.$$$ read and deleted at the start, SCR1.$$$ deleted at the end.
  EXPECT_EQ(root.scratch_files(), std::vector<std::string>{});
  EXPECT_EQ(r.exit_status, 0) << r.err;
}

TEST(WgmrHandoff, WithoutScrFileWgmrGoesStraightToItsEnd) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::RunResult r = testkit::run(root, "{SNAP}{ESC}", {"--start", "WGMR", "--date", "06/30/86"});
  EXPECT_EQ(r.snapshots[0].find("DEPARTMENT..:"), std::string::npos) << r.snapshots[0];
}

// The texts fit their records, and the hand-off file reads back as written.
TEST(WgmrHandoff, FilesRoundTrip) {
  std::vector<std::string> texts = wgfe::screen_texts();
  ASSERT_EQ(texts.size(), 49u);
  std::string file = payroll::screen_text_file(texts);
  EXPECT_EQ(file.size(), 49u * 252u);
  for (int n = 1; n <= 49; ++n) EXPECT_EQ(payroll::screen_text(file, n), texts[static_cast<size_t>(n - 1)]) << n;
  // Column 6-7 of text 22 takes the screen line; 28-37 of text 21 the status word.
  EXPECT_EQ(texts[21].substr(5, 2), "00");
  EXPECT_EQ(texts[20].substr(27, 10), "INACTIVE  ");

  payroll::Handoff h;
  h.labels = {"BONUS", "MILEAGE", "AWARDS", "HEALTH", "401K", "CREDIT U", "UNION", "SAVBOND", "LOAN"};
  for (int k = 0; k < 3; ++k) h.boundaries[static_cast<size_t>(k)] = records::employee_boundaries(k);
  h.tax_code_list = "ILIN";
  h.deduction_kinds = "APAAAA";
  h.pr_record = std::string(252, ' ');
  payroll::Handoff back;
  std::string error;
  ASSERT_TRUE(payroll::parse_handoff(payroll::handoff_text(h), &back, &error)) << error;
  EXPECT_EQ(back.labels, h.labels);
  EXPECT_EQ(back.boundaries, h.boundaries);
  EXPECT_EQ(back.tax_code_list, "ILIN");
  EXPECT_EQ(back.deduction_kinds, "APAAAA");
  EXPECT_EQ(back.pr_record, h.pr_record);
  EXPECT_FALSE(payroll::parse_handoff("\"A\"\r\n", &back, &error));
}

}  // namespace
}  // namespace desk::programs::wgmr
