// Page mechanics of a report, checked line by line against pages written
// out by hand: three pages with headings and the end line, once with a
// form-feed string and once with the zero byte (blank lines to 66).
#include "lib/format/report/report.h"

#include <gtest/gtest.h>

namespace desk::report {
namespace {

std::string item(int n) { return std::string("LINE ") + (n < 10 ? "0" : "") + std::to_string(n); }

ReportSetup listing_setup(std::string form_feed, NewPageRule rule) {
  ReportSetup s;
  s.title = "TEST LISTING";
  s.company_name = "ACME SERVICE CO";
  s.run_date = "06/30/86";
  s.form_feed = std::move(form_feed);
  s.run_date_label = RunDateLabel::kColon;
  s.centre_rule = format::CentreRule::kHalfLength;
  s.new_page_rule = rule;
  return s;
}

// 25 items, a new page once more than 14 lines are used, the end line, and
// a new page after it.
void print_listing(Report& report) {
  for (int n = 1; n <= 25; ++n) {
    if (report.page() == 0 || report.lines_on_page() > 14) {
      report.begin_page({"ITEM      AMOUNT", "----  ----------", ""});
    }
    report.line(item(n));
  }
  report.blank();
  report.end();
  report.new_page();
}

// The heading of page n, worked out by hand: "RUN DATE: 06/30/86" takes
// columns 1-18; the 15-character company name starts at 40 - 7 = 33;
// "PAGE " at 80 - 12 = 68; the 12-character title at 40 - 6 = 34.
std::vector<std::string> heading(int page) {
  return {
      "",
      "RUN DATE: 06/30/86" + std::string(14, ' ') + "ACME SERVICE CO" + std::string(20, ' ') + "PAGE " +
          std::to_string(page),
      std::string(33, ' ') + "TEST LISTING",
      "ITEM      AMOUNT",
      "----  ----------",
      "",
  };
}

void append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
  to.insert(to.end(), lines.begin(), lines.end());
}

void append_items(std::vector<std::string>& to, int first, int last) {
  for (int n = first; n <= last; ++n) to.push_back(item(n));
}

void expect_lines(const std::vector<std::string>& got, const std::vector<std::string>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
}

TEST(Report, ThreePagesWithFormFeeds) {
  CapturedLines out;
  std::string printing = "N";
  ReportSetup setup = listing_setup("\f", NewPageRule::kAlways);
  setup.printing_flag = &printing;
  Report report(out, setup);
  print_listing(report);

  // Every page starts with the form-feed line, the first one included.
  std::vector<std::string> want;
  want.push_back("\f");
  append(want, heading(1));
  append_items(want, 1, 9);  // 6 + 9 = 15 lines, more than 14: next page
  want.push_back("\f");
  append(want, heading(2));
  append_items(want, 10, 18);
  want.push_back("\f");
  append(want, heading(3));
  append_items(want, 19, 25);
  want.push_back("");
  want.push_back("*** END OF - TEST LISTING ***");
  want.push_back("\f");
  expect_lines(out.lines, want);
  EXPECT_EQ(report.page(), 3);
  EXPECT_EQ(report.lines_on_page(), 0);
  EXPECT_EQ(printing, "Y");
}

TEST(Report, ThreePagesWithBlankLinesTo66) {
  CapturedLines out;
  Report report(out, listing_setup(std::string(1, '\0'), NewPageRule::kWhenTwoLinesUsed));
  print_listing(report);

  // No blank lines before page 1 (nothing used yet); pages 1 and 2 hold 15
  // lines and are filled with 51 blank lines; page 3 holds 13 + blank + end
  // line = 15 and is filled by the new page after the end line.
  std::vector<std::string> want;
  append(want, heading(1));
  append_items(want, 1, 9);
  append(want, std::vector<std::string>(51, ""));
  append(want, heading(2));
  append_items(want, 10, 18);
  append(want, std::vector<std::string>(51, ""));
  append(want, heading(3));
  append_items(want, 19, 25);
  want.push_back("");
  want.push_back("*** END OF - TEST LISTING ***");
  append(want, std::vector<std::string>(51, ""));
  expect_lines(out.lines, want);
  EXPECT_EQ(out.lines.size(), 3u * 66u);
}

TEST(Report, NewPageRules) {
  {  // fewer than two lines used: no new page under the two-line rule
    CapturedLines out;
    Report report(out, listing_setup("\f", NewPageRule::kWhenTwoLinesUsed));
    EXPECT_FALSE(report.new_page());
    report.line("ONE");
    EXPECT_FALSE(report.new_page());
    report.line("TWO");
    EXPECT_TRUE(report.new_page());
    EXPECT_EQ(out.lines, (std::vector<std::string>{"ONE", "TWO", "\f"}));
  }
  {  // blank lines: an empty page needs none; a page past 66 lines is filled to 132
    CapturedLines out;
    Report report(out, listing_setup(std::string(1, '\0'), NewPageRule::kAlways));
    EXPECT_TRUE(report.new_page());
    EXPECT_TRUE(out.lines.empty());
    for (int i = 0; i < 70; ++i) report.line("X");
    report.new_page();
    EXPECT_EQ(out.lines.size(), 132u);
    EXPECT_EQ(out.lines[70], "");
  }
  {  // an empty form-feed string keeps the forms in step the same way
    CapturedLines out;
    Report report(out, listing_setup("", NewPageRule::kAlways));
    report.line("X");
    report.new_page();
    EXPECT_EQ(out.lines.size(), 66u);
  }
}

TEST(Report, WideHeadingWithSetupLineAndRestart) {
  CapturedLines out;
  ReportSetup s;
  s.title = "AUTOMATIC TRANSACTION LISTING";
  s.company_name = "ACME SERVICE CO";
  s.run_date = "06/30/86";
  s.form_feed = "\f";
  s.width = 132;
  s.page_column = 120;
  s.centre_rule = format::CentreRule::kWholePart;
  s.setup_line = "\x1b\x0f";
  s.heading_line = "ACCOUNTS RECEIVABLE";
  Report report(out, s);
  report.begin_page({"", "CUST.", ""});
  report.blank();
  report.end(EndLineStyle::kPlain);
  report.line("\x1b\x12");
  report.new_page();
  report.set_page(0);
  report.begin_page();

  // Company: (132 - 15) / 2 = 58.5 -> column 58; heading line (19):
  // 56.5 -> 56; title (29): 51.5 -> 51; "PAGE " at 120.
  const std::string run_line =
      "RUN DATE 06/30/86" + std::string(40, ' ') + "ACME SERVICE CO" + std::string(47, ' ') + "PAGE 1";
  std::vector<std::string> page = {
      "\f", "\x1b\x0f", "", run_line, std::string(55, ' ') + "ACCOUNTS RECEIVABLE",
      std::string(50, ' ') + "AUTOMATIC TRANSACTION LISTING",
  };
  std::vector<std::string> want = page;
  append(want, {"", "CUST.", "", "", "*** END OF AUTOMATIC TRANSACTION LISTING ***", "\x1b\x12", "\f"});
  append(want, page);  // page numbering started again at 1
  expect_lines(out.lines, want);
  EXPECT_EQ(run_line.size(), 125u);
}

TEST(Report, EndLineForms) {
  EXPECT_EQ(end_line("PAYROLL REGISTER"), "*** END OF - PAYROLL REGISTER ***");
  EXPECT_EQ(end_line("X", EndLineStyle::kDashedTwoStars), "** END OF - X **");
  EXPECT_EQ(end_line("X", EndLineStyle::kPlain), "*** END OF X ***");
  EXPECT_EQ(end_line("X", EndLineStyle::kPlainTwoStars), "** END OF X **");
  CapturedLines out;
  ReportSetup s;
  s.title = "PAYROLL REGISTER";
  s.width = 132;
  s.centre_rule = format::CentreRule::kWholePart;
  Report report(out, s);
  report.end(EndLineStyle::kPlain, true);  // 31 characters: (132 - 31) / 2 = 50.5 -> column 50
  EXPECT_EQ(out.lines.back(), std::string(49, ' ') + "*** END OF PAYROLL REGISTER ***");
}

TEST(Report, DefaultHeadingCentresAsTheBanner) {
  // Without a rule of its own a report centres as every 80-column line
  // does: 40 - whole part of (n x 0.5). The 23-character company name
  // starts at 40 - 11 = 29, the 17-character title at 40 - 8 = 32.
  CapturedLines out;
  ReportSetup s;
  s.title = "CUSTOMER LISTING.";
  s.company_name = "MAPLE RIDGE SERVICE CO.";
  s.run_date = "03/15/86";
  s.form_feed = "\f";
  Report report(out, s);
  report.begin_page();
  const std::string run_line =
      "RUN DATE 03/15/86" + std::string(11, ' ') + "MAPLE RIDGE SERVICE CO." + std::string(16, ' ') + "PAGE 1";
  expect_lines(out.lines, {"\f", "", run_line, std::string(31, ' ') + "CUSTOMER LISTING."});
  EXPECT_EQ(run_line.find("PAGE"), 67u);  // column 80 - 12 = 68
}

}  // namespace
}  // namespace desk::report
