// The schedules' page mechanics on captured lines: the heading block, a new
// page for each group and section, a new page once more than 57 lines are
// used (blocks kept whole), and the end line on the last printed page.
#include "lib/fixed_assets/schedule/schedule_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace desk::fixed_assets::schedule {
namespace {

struct Printed {
  report::CapturedLines out;
  report::PrintJob job;
  SchedulePage page;
  Printed() : job(out, setup()), page(job, "06/30/86") {}
  static report::ReportSetup setup() {
    chain::ChainContext c;
    c.run_date = "08/15/86";
    c.form_feed = "\f";
    c.compressed_print = "<SI>";
    return schedule_setup(c, "MAPLE RIDGE", "TEST SCHEDULE");
  }
  // The pages: the lines between form feeds.
  std::vector<std::vector<std::string>> pages() const {
    std::vector<std::vector<std::string>> p;
    for (const std::string& l : out.lines) {
      if (l == "\f") p.emplace_back();
      else if (!p.empty()) p.back().push_back(l);
    }
    return p;
  }
};

TEST(SchedulePage, HeadingBlockAndANewPageForEachGroup) {
  Printed p;
  p.page.section("TITLE - NEW ", {"HEADING 1", "HEADING 2"});
  p.page.group("GROUP A");
  p.page.block({"", "ASSET 1"});
  p.page.group("GROUP B");
  p.page.block({"", "ASSET 2   "});
  p.page.finish("<DC2>");
  const auto pages = p.pages();
  ASSERT_EQ(pages.size(), 3u) << "two pages and the closing form feed";
  const std::vector<std::string> first = {
      "<SI>",
      "",
      // the company name centred at 66 - 11 / 2 = column 61, "PAGE" at 120
      "RUN DATE 08/15/86" + std::string(43, ' ') + "MAPLE RIDGE" + std::string(48, ' ') + "PAGE 1",
      "GROUP A",
      std::string(60, ' ') + "TITLE - NEW",  // trailing blank dropped before centring
      std::string(50, ' ') + "FOR FISCAL YEAR ENDING 06/30/86",
      "",
      "HEADING 1",
      "HEADING 2",
      "",
      "ASSET 1",
  };
  EXPECT_EQ(pages[0], first);
  EXPECT_EQ(pages[1][3], "GROUP B");
  EXPECT_EQ(pages[1][10], "ASSET 2") << "trailing blanks dropped";
  EXPECT_EQ(pages[1][11], "");
  EXPECT_EQ(pages[1][12], "*** END OF - TEST SCHEDULE ***") << "the program title";
  EXPECT_EQ(pages[1][13], "<DC2>");
  EXPECT_TRUE(pages[2].empty());
}

TEST(SchedulePage, MoreThanFiftySevenLinesStartANewPageWithTheSameHeading) {
  Printed p;
  p.page.section("TITLE", {"H1", "H2", "H3"});
  p.page.group("GROUP A");
  // 10 heading lines; 24 blocks of 2 lines reach line 58, the 25th block
  // goes to the next page whole.
  for (int i = 1; i <= 25; ++i) p.page.block({"", "ASSET " + std::to_string(i)});
  const auto pages = p.pages();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].size(), 58u);
  EXPECT_EQ(pages[0].back(), "ASSET 24");
  EXPECT_EQ(pages[1][3], "GROUP A") << "the group heading again";
  EXPECT_NE(pages[1][2].find("PAGE 2"), std::string::npos);
  EXPECT_EQ(pages[1][11], "ASSET 25");
}

TEST(SchedulePage, ASectionThatPrintsNothingOpensNoPage) {
  Printed p;
  p.page.section("NEW", {"H"});
  p.page.group("GROUP A");
  p.page.block({"", "ASSET 1"});
  p.page.section("USED", {"H"});  // nothing printed in it
  p.page.finish("<DC2>");
  const auto pages = p.pages();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].back(), "<DC2>");
  EXPECT_EQ(pages[0][pages[0].size() - 2], "*** END OF - TEST SCHEDULE ***");
}

TEST(SchedulePage, RuleLines) {
  EXPECT_EQ(rule_line('-', 3, {2, 7}), " ---  ---");
}

}  // namespace
}  // namespace desk::fixed_assets::schedule
