// The record line through the record mask, and the page layout of the two
// reports: 10 heading lines, a new page once more than 55 lines are used,
// the blank line between customers, the end, page numbers per report.
#include <gtest/gtest.h>

#include <algorithm>

#include "lib/format/report/line_block.h"
#include "lib/format/report/print_target.h"
#include "programs/rcfc/auto_report.h"
#include "programs/rcfc/tests/sample_transaction.h"

namespace desk::programs::rcfc {
namespace {

AutoTransaction sample() { return testing::sample_transaction(); }

TEST(RecordLine, EveryColumnByTheMask) {
  const std::string expected = std::string("BELL01") + "   " + "07" + "    " + "SA" + "    " +
                               "2 " + "    " + "I " + "   " + "       12.34 " + "  " + "T " +
                               "  " + "        0.62 " + " " + "        0.05 " + " " +
                               "        0.03-" + "  " + "3 " + "   " + "RETAINER  " + "  " +
                               "Q " + "   " + "   4" + "  " + "03/15/86";
  EXPECT_EQ(record_line(sample()), expected);
  EXPECT_EQ(expected.size(), 130u);
}

TEST(RecordLine, LargestAmountAndUnknownLineCode) {
  AutoTransaction t = sample();
  t.amount_cents = 99999999999;  // 999,999,999.99
  t.line_code = '\0';
  const std::string line = record_line(t);
  EXPECT_EQ(line.substr(15, 2), "  ");
  EXPECT_EQ(line.substr(32, 13), "999999999.99 ");
}

chain::ChainContext context() {
  chain::ChainContext c;
  c.run_date = "03/15/86";
  c.form_feed = "\f";
  c.compressed_print = "\x0f";
  c.normal_print = "\x12";
  c.report_heading = "";
  return c;
}

std::vector<std::string> heading(int page, const std::string& title) {
  const std::string company = "HILLSIDE REPAIR";  // 15 characters: column (132 - 15) / 2 = 58
  std::string run = "RUN DATE 03/15/86" + std::string(57 - 17, ' ') + company;
  run += std::string(119 - run.size(), ' ') + "PAGE " + std::to_string(page);
  std::string centred_title = std::string((132 - title.size()) / 2 - 1, ' ') + title;
  return {"\x0f", "", run, std::string(65, ' '), centred_title, "",
          std::string(kHeading1), std::string(kHeading2), std::string(kHeading3), ""};
}

TEST(AutoReport, PageHeadingsBreaksAndEnd) {
  const chain::ChainContext c = context();
  report::CapturedLines out;
  report::PrintJob job(out, auto_report_setup(c, "HILLSIDE REPAIR", std::string(kListingTitle)));
  AutoReport r(job, c.normal_print);
  AutoTransaction t = sample();
  for (int i = 0; i < 50; ++i) r.record(t);
  r.finish();

  std::vector<std::string> expected = {"\f"};
  for (const std::string& l : heading(1, "AUTOMATIC TRANSACTION LISTING")) expected.push_back(l);
  // 10 heading lines and 46 records: the page then holds 56 lines.
  for (int i = 0; i < 46; ++i) expected.push_back(record_line(t));
  expected.push_back("\f");
  for (const std::string& l : heading(2, "AUTOMATIC TRANSACTION LISTING")) expected.push_back(l);
  for (int i = 0; i < 4; ++i) expected.push_back(record_line(t));
  for (const char* l : {"", "*** END OF AUTOMATIC TRANSACTION LISTING ***", "\x12", "\f"})
    expected.push_back(l);
  EXPECT_EQ(out.lines, expected);
}

TEST(AutoReport, BlankLineBetweenCustomersButNotAtTheTopOfAPage) {
  const chain::ChainContext c = context();
  report::CapturedLines out;
  report::PrintJob job(out, auto_report_setup(c, "HILLSIDE REPAIR", "T"));
  AutoReport r(job, c.normal_print);
  AutoTransaction a = sample(), b = sample();
  b.customer_id = "CARTER";
  r.record(a, true);  // the first line of a page: no blank line
  r.record(a);
  r.record(b, true);
  ASSERT_EQ(out.lines.size(), 15u);
  EXPECT_EQ(out.lines[11], record_line(a));
  EXPECT_EQ(out.lines[12], record_line(a));
  EXPECT_EQ(out.lines[13], "");
  EXPECT_EQ(out.lines[14], record_line(b));
}

TEST(AutoReport, EmptyReportGetsItsHeadingAndEachReportStartsAtPageOne) {
  chain::ChainContext c = context();
  c.form_feed = std::string(1, '\0');  // blank lines to 66 instead
  report::CapturedLines out;
  {
    report::PrintJob job(out, auto_report_setup(c, "HILLSIDE REPAIR", control_report_title("AUTO")));
    AutoReport r(job, c.normal_print);
    r.finish();
    EXPECT_EQ(r.page(), 1);
  }
  // "AUTO Control Report" is 19 characters: column (132 - 19) / 2 = 56.
  // Heading (10), blank, end line, normal print: 13 lines, then blank lines to 66.
  ASSERT_EQ(out.lines.size(), 66u);
  EXPECT_EQ(out.lines[4], std::string(55, ' ') + "AUTO Control Report");
  EXPECT_EQ(out.lines[11], "*** END OF AUTO Control Report ***");
  EXPECT_EQ(out.lines[12], "\x12");
  report::PrintJob second_job(out, auto_report_setup(c, "HILLSIDE REPAIR", "T"));
  AutoReport second(second_job, c.normal_print);
  second.record(sample());
  EXPECT_NE(out.lines[68].find("PAGE 1"), std::string::npos);
}

// Lines printed a page's worth at a time, with the blank lines between
// customers among them (and at the joins of the pieces), land on the pages
// exactly as record() one record at a time puts them: runs that end at a
// page's last line, pass it, fill several pages, blank lines due at the
// top of a page, pieces of one record and pieces longer than a page.
TEST(AutoReport, LinesInPiecesPrintAsRecordsOneByOne) {
  const chain::ChainContext c = context();
  struct Case {
    std::vector<int> runs;  // records of each customer in turn
    size_t piece;           // records a piece
  } cases[] = {
      {{46}, 46}, {{47}, 5}, {{45, 1}, 46}, {{44, 2, 1}, 1}, {{1, 150, 3}, 7},
      {{45, 1, 1}, 45}, {{3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, 3}, {{2, 2, 2}, 2048},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::PrintToString(k.runs) + " in pieces of " + std::to_string(k.piece));
    std::vector<AutoTransaction> records;
    for (size_t r = 0; r < k.runs.size(); ++r) {
      for (int i = 0; i < k.runs[r]; ++i) {
        AutoTransaction t = sample();
        t.customer_id = "CUST" + std::to_string(10 + r);
        t.periods = static_cast<int>(records.size());  // every line different
        records.push_back(t);
      }
    }
    report::CapturedLines one_by_one, in_pieces;
    report::PrintJob job1(one_by_one, auto_report_setup(c, "HILLSIDE REPAIR", "T"));
    report::PrintJob job2(in_pieces, auto_report_setup(c, "HILLSIDE REPAIR", "T"));
    AutoReport r1(job1, c.normal_print), r2(job2, c.normal_print);
    for (size_t i = 0; i < records.size(); ++i)
      r1.record(records[i], i > 0 && records[i].customer_id != records[i - 1].customer_id);
    for (size_t from = 0; from < records.size(); from += k.piece) {
      report::LineBlock block;
      std::vector<bool> breaks;
      const size_t to = std::min(records.size(), from + k.piece);
      for (size_t i = from; i < to; ++i) {
        const bool changed = i > 0 && records[i].customer_id != records[i - 1].customer_id;
        if (changed && i == from) r2.customer_break();
        if (changed && i > from) {
          block.print_line("");
          breaks.push_back(true);
        }
        block.print_line(record_line(records[i]));
        breaks.push_back(false);
      }
      r2.record_lines(block, breaks);
    }
    r1.finish();
    r2.finish();
    EXPECT_EQ(in_pieces.lines, one_by_one.lines);
  }
}

}  // namespace
}  // namespace desk::programs::rcfc
