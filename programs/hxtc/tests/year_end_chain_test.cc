// The unattended year-end chain: HXTC with the hand-off flag prints every
// book without a question, starts HXRP, which does the same and starts
// HXPO; HXPO is not part of this system, so the run comes back to the menu
// with the missing-program message. Started from the command line and from
// the menu's own line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "programs/hxtc/tests/chain_pages.h"
#include "testkit/fa_fixture.h"
#include "testkit/testkit.h"

namespace desk::programs::hxtc {
namespace {

// The job whose first title line holds `title` ("" when none).
std::string job_titled(const std::vector<std::string>& jobs, const std::string& title) {
  for (const std::string& j : jobs)
    if (j.find(title + "\n") != std::string::npos) return j;
  return "";
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(YearEndChain, PrintsEveryBookOfBothSchedulesAndEndsAtTheMenu) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  // No key is needed until HXPO is found missing; Enter there, then ESC at the menu.
  testkit::RunResult r = testkit::run(root, "{SNAP}{ENTER}{SNAP}{ESC}",
                                      {"--start", "HXTC", "--year-end", "--date", "08/15/87"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_TRUE(contains(r.snapshots[0], "CANNOT LOCATE REQUESTED PROGRAM - RETURNING TO MENU PROGRAM"))
      << r.snapshots[0];
  EXPECT_TRUE(contains(r.snapshots[0], "HXRP V4.21")) << "the last program was the recapture schedule";
  EXPECT_TRUE(contains(r.snapshots[1], "MAIN MENU")) << r.snapshots[1];

  // The demo company uses the optional-tax book: three books each.
  const std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 6u);
  for (const char* book : {"TAX", "FIN", "OPT"}) {
    const std::string itc = job_titled(jobs, std::string("INVESTMENT TAX CREDIT SCHEDULE - ") + book + " - NEW");
    EXPECT_FALSE(itc.empty()) << book;
    EXPECT_TRUE(contains(itc, "FOR FISCAL YEAR ENDING 06/30/87")) << "the year being closed";
    EXPECT_TRUE(contains(itc, "*** END OF - INVESTMENT TAX CREDIT SCHEDULE ***"));
    const std::string recapture = job_titled(jobs, std::string("INVESTMENT TAX CREDIT RECAPTURE SCHEDULE - ") + book);
    EXPECT_TRUE(contains(recapture, "*** END OF - INVESTMENT TAX CREDIT RECAPTURE ***")) << book;
  }
  // The recapture schedule of the tax book, worked by hand from the demo
  // assets disposed of in 07/01/86-06/30/87.
  const std::vector<std::string> pages =
      testkit::job_pages(job_titled(jobs, "INVESTMENT TAX CREDIT RECAPTURE SCHEDULE - TAX"));
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0], testkit::expected_page(expected::kDemoRecaptureClass));
  EXPECT_EQ(pages[1], testkit::expected_page(expected::kDemoRecaptureThreeYear));
}

TEST(YearEndChain, ABookWithoutAssetsPrintsTheCentredLine) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::set_fa_field(root, "use_optional_tax", "N");
  testkit::write_fa_assets(root, {});
  testkit::RunResult r = testkit::run(root, "{ENTER}{ESC}", {"--start", "HXTC", "--year-end", "--date", "08/15/87"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  const std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 4u) << "tax and financial books of both schedules";
  const std::vector<std::string> pages = testkit::job_pages(job_titled(jobs, "INVESTMENT TAX CREDIT SCHEDULE - TAX"));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0], testkit::expected_page(expected::kNoAssetsTax));
}

TEST(YearEndChain, TheMenuLineStartsIt) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  // Find the menu letter of the year-end line first.
  testkit::RunResult menu = testkit::run(root, "{ENTER}{ENTER}{SNAP}{ESC}{ESC}", {"--date", "08/15/87"});
  const std::string& screen = menu.snapshots.at(0);
  const size_t at = screen.find(" - FIXED ASSET YEAR-END SCHEDULES");
  ASSERT_NE(at, std::string::npos) << screen;
  const char letter = screen[at - 1];
  testkit::RunResult r =
      testkit::run(root, std::string("{ENTER}{ENTER}") + letter + "{ENTER}{ESC}", {"--date", "08/15/87"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(testkit::print_jobs(root.print_dir()).size(), 6u);
}

}  // namespace
}  // namespace desk::programs::hxtc
