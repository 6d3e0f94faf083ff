// The print job: the usual report settings from the chain context and the
// page mechanics through the job into a target.
#include "lib/format/report/print_job.h"

#include <gtest/gtest.h>

namespace desk::report {
namespace {

TEST(PrintJob, SettingsFromTheContextAndPagesIntoATarget) {
  chain::ChainContext c;
  c.run_date = "03/15/86";
  c.form_feed = "\f";
  c.compressed_print = "\x0f";
  ReportSetup narrow = report_setup(c, "DEMO COMPANY", "TITLE");
  EXPECT_EQ(narrow.width, 80);
  EXPECT_FALSE(narrow.setup_line.has_value()) << "no set-up string at 80 columns";
  EXPECT_FALSE(narrow.heading_line.has_value());
  ReportSetup wide = report_setup(c, "DEMO COMPANY", "TITLE", 132);
  EXPECT_EQ(wide.width, 132);
  EXPECT_EQ(wide.setup_line, "\x0f");

  CapturedLines out;
  {
    PrintJob job(out, narrow);
    job.begin_page({"HEAD"});
    job.line("DETAIL");
    job.end();
    job.finish();
  }
  // Form feed, blank, run-date line, title, program heading, detail, end.
  ASSERT_EQ(out.lines.size(), 7u);
  EXPECT_EQ(out.lines[0], "\f");
  EXPECT_EQ(out.lines[2].substr(0, 17), "RUN DATE 03/15/86");
  EXPECT_NE(out.lines[2].find("DEMO COMPANY"), std::string::npos);
  EXPECT_NE(out.lines[2].find("PAGE 1"), std::string::npos);
  EXPECT_EQ(out.lines[3], std::string(37, ' ') + "TITLE");
  EXPECT_EQ(out.lines[6], "*** END OF - TITLE ***");
}

}  // namespace
}  // namespace desk::report
