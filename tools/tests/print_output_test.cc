// Print output of whole runs: the PDF beside each job (--pdf, or "PDF" in
// PRINTER.DAT) rendered back and compared with the text job, the viewer
// opened by the view key on a two-page 132-column register, and the
// `desk print` subcommands.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "lib/format/report/pdf_job.h"
#include "services/dos/print_jobs.h"
#include "testkit/invoice_keys.h"
#include "testkit/pdf_tools.h"
#include "testkit/testkit.h"
#include "tools/print/print_command.h"

namespace desk {
namespace {

namespace fs = std::filesystem;

// The job files of a run, oldest first.
std::vector<dos::JobFile> jobs_of(const testkit::DataRoot& root) {
  std::vector<dos::JobFile> jobs;
  EXPECT_TRUE(dos::list_print_jobs(*dos::posix_env(), root.print_dir(), &jobs).ok());
  std::reverse(jobs.begin(), jobs.end());
  return jobs;
}

// KTEN keys one invoice of 36 labour lines (more than a form holds), then
// the next-program key chains to KTDC, which prints the service invoices.
std::string long_invoice_keys() {
  namespace kt = testkit::invoicing;
  std::string keys = kt::header("ABBOT1");
  for (int hours = 1; hours <= 36; ++hours) keys += kt::stocked("SA", "LABOR-HR", std::to_string(hours));
  return keys + kt::finish_invoice() + "{NEXT}C{ENTER}{ENTER}SAN{ENTER}{ESC}{ESC}{ESC}{ESC}{ESC}{ESC}{ESC}";
}

TEST(PrintOutput, TwoPageInvoiceAsPdfWithThePdfOption) {
  if (!testkit::pdf_tools_present()) GTEST_SKIP() << testkit::kNoPdfTools;
  testkit::DataRoot root = testkit::DataRoot::demo();
  std::vector<std::string> args = testkit::invoicing::kten_args();
  args.push_back("--pdf");
  testkit::RunResult r = testkit::run(root, long_invoice_keys(), args);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  const std::vector<dos::JobFile> jobs = jobs_of(root);
  ASSERT_EQ(jobs.size(), 1u);
  const std::string job = testkit::read_file(jobs[0].path);
  const std::string pdf = dos::job_pdf_path(jobs[0].path);
  ASSERT_TRUE(fs::exists(pdf)) << r.err;

  // The invoice runs over two forms: the second repeats the header with
  // "PAGE: 2" and ends with the totals.
  const std::vector<std::string> text_pages = testkit::job_page_texts(job);
  ASSERT_EQ(text_pages.size(), 2u);
  EXPECT_NE(text_pages[1].find("PAGE: 2"), std::string::npos);
  EXPECT_NE(text_pages[1].find("TOTAL DUE:"), std::string::npos);
  EXPECT_EQ(testkit::pdf_page_texts(pdf, report::pdf_sheet(80).pitch), text_pages);
  const std::vector<testkit::PngSize> images = testkit::pdf_page_images(pdf);
  ASSERT_EQ(images.size(), 2u);
  for (const testkit::PngSize& png : images) {
    EXPECT_EQ(png.width, 170);  // 8.5 by 11 inches at 20 dots to the inch
    EXPECT_EQ(png.height, 220);
  }
  EXPECT_EQ(testkit::pdf_info(pdf, "Title"), jobs[0].id.name);
  EXPECT_EQ(testkit::pdf_info(pdf, "CreationDate").substr(0, 19), dos::job_iso_time(jobs[0].id.started));
}

// RCFC's listing of the demo file: 132 columns in compressed print, one
// page, landscape; the setting in the data root asks for the PDF.
TEST(PrintOutput, WideListingAsPdfByTheDataRootSetting) {
  if (!testkit::pdf_tools_present()) GTEST_SKIP() << testkit::kNoPdfTools;
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::write_file(root.file("PRINTER.DAT"), "\"PDF\",\"Y\"\r\n");
  testkit::RunResult r = testkit::run(root, "Y{ENTER}{ENTER}{ESC}{ESC}", {"--start", "RCFC", "--date", "03/15/86"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  const std::vector<dos::JobFile> jobs = jobs_of(root);
  ASSERT_EQ(jobs.size(), 1u);
  const std::string pdf = dos::job_pdf_path(jobs[0].path);
  ASSERT_TRUE(fs::exists(pdf)) << r.err;
  const std::string job = testkit::read_file(jobs[0].path);
  const std::vector<std::string> text_pages = testkit::job_page_texts(job);
  ASSERT_EQ(text_pages.size(), 1u);
  EXPECT_EQ(testkit::pdf_page_texts(pdf, report::pdf_sheet(132).pitch), text_pages);
  const std::vector<testkit::PngSize> images = testkit::pdf_page_images(pdf);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].width, 220);
  EXPECT_EQ(images[0].height, 170);
  EXPECT_EQ(testkit::pdf_info(pdf, "Title"), "RCFC - AUTOMATIC TRANSACTION LISTING");
}

// Without the option or the setting there is no PDF; a settings file that
// cannot be read is reported when the run ends, and printing goes on.
TEST(PrintOutput, NoPdfUnlessAskedAndABadSettingIsReported) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::RunResult r = testkit::run(root, "Y{ENTER}{ENTER}{ESC}{ESC}", {"--start", "RCFC", "--date", "03/15/86"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  std::vector<dos::JobFile> jobs = jobs_of(root);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_FALSE(fs::exists(dos::job_pdf_path(jobs[0].path)));

  testkit::write_file(root.file("PRINTER.DAT"), "\"PDF\",\"Y\"\r\n\"PAPER\",\"A4\"\r\n");
  r = testkit::run(root, "Y{ENTER}{ENTER}{ESC}{ESC}", {"--start", "RCFC", "--date", "03/15/86"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.err, "desk: PRINTER.DAT LINE 2: UNKNOWN SETTING PAPER\n");
  jobs = jobs_of(root);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_TRUE(fs::exists(dos::job_pdf_path(jobs[1].path))) << "the settings read before the bad line hold";
}

// A line of a text job as the viewer shows it: control characters left
// out, columns left+1 .. left+80, trailing blanks removed.
std::string shown(const std::string& line, size_t left) {
  std::string kept;
  for (char c : line)
    if (static_cast<unsigned char>(c) >= 0x20) kept += c;
  kept = kept.size() > left ? kept.substr(left, 80) : "";
  while (!kept.empty() && kept.back() == ' ') kept.pop_back();
  return kept;
}

// The lines of each page of a text job as printed: split at the form
// feeds, the line end of each form-feed line its own.
std::vector<std::vector<std::string>> job_lines(const std::string& job) {
  std::vector<std::vector<std::string>> pages;
  std::istringstream in(job);
  std::vector<std::string> page;
  for (std::string line; std::getline(in, line);) {
    if (line == "\f") {
      if (!page.empty()) pages.push_back(page);
      page.clear();
      continue;
    }
    page.push_back(line);
  }
  if (!page.empty()) pages.push_back(page);
  return pages;
}

// The payroll register of two employees: 132 columns, two pages. After
// it is printed the status row offers the viewer; the view key opens it,
// the operator pages and scrolls, ESC gives the program's screen back,
// and the offer ends with the program.
TEST(PrintOutput, ViewerPagesAndScrollsATwoPageWideRegister) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  const std::string keys =
      "{ENTER}{ENTER}Y{ENTER}"              // period end date, paper, pre-check register
      "M01{ENTER}B200{ENTER}A100{ENTER}"    // manual selection: two employees of 01
      "{ESC}{ESC}{SNAP}"                    // 0: selection ended; the pick list again
      "{ESC}{SNAP}"                         // 1: the register is printed
      "{VIEW}{SNAP}"                        // 2: page 1 (23 lines: all shown)
      "{DOWN}{SNAP}"                        // 3: nothing more to scroll on page 1
      "{PGDN}{SNAP}"                        // 4: page 2
      "{DOWN}{DOWN}{SNAP}"                  // 5: page 2 from its third line
      "{RIGHT}{RIGHT}{RIGHT}{SNAP}"         // 6: columns 53-132 (20, 40, then the last 80)
      "{LEFT}{SNAP}"                        // 7: columns 33-112
      "{PGDN}{SNAP}"                        // 8: no page 3: unchanged
      "{PGUP}{SNAP}"                        // 9: page 1 again, columns kept
      "{ESC}{SNAP}"                         // 10: the program's screen as it was
      "{ESC}{ESC}{ESC}";                    // leave WGCK; ESC at the menu
  testkit::RunResult r = testkit::run(root, keys, {"--start", "WGCK", "--date", "06/30/86"});
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  ASSERT_EQ(r.snapshots.size(), 12u);
  const std::vector<dos::JobFile> jobs = jobs_of(root);
  ASSERT_EQ(jobs.size(), 1u);
  const std::vector<std::vector<std::string>> pages = job_lines(testkit::read_file(jobs[0].path));
  ASSERT_EQ(pages.size(), 2u);
  ASSERT_EQ(pages[0].size(), 23u) << "page 1 fills the viewer's 23 rows";
  ASSERT_GT(pages[1].size(), 25u);
  const std::string name = " " + jobs[0].id.name;
  const std::string keys_row = "PGDN/PGUP PAGE  DOWN/UP LINE  RIGHT/LEFT COLUMNS  HOME/END  ESC BACK";
  const std::string lines_2 = std::to_string(pages[1].size());

  // The status row before and after the job ends.
  EXPECT_EQ(r.row(0, 25), "ESC END   F11/^P SELECT   F12/^N NEXT PROGRAM   F1 HELP");
  EXPECT_EQ(r.row(1, 25), "ESC END   F11/^P SELECT   F12/^N NEXT PROGRAM   F1 HELP   ^V VIEW PRINT");

  struct View {
    size_t snap;
    int page;     // 1-based
    size_t top;   // first line shown, 0-based
    size_t left;  // first column shown, 0-based
    std::string where;
  };
  const View views[] = {
      {2, 1, 0, 0, "PAGE 1 OF 2  LINES 1-23 OF 23  COLUMNS 1-80 OF 132"},
      {3, 1, 0, 0, "PAGE 1 OF 2  LINES 1-23 OF 23  COLUMNS 1-80 OF 132"},
      {4, 2, 0, 0, "PAGE 2 OF 2  LINES 1-23 OF " + lines_2 + "  COLUMNS 1-80 OF 132"},
      {5, 2, 2, 0, "PAGE 2 OF 2  LINES 3-25 OF " + lines_2 + "  COLUMNS 1-80 OF 132"},
      {6, 2, 2, 52, "PAGE 2 OF 2  LINES 3-25 OF " + lines_2 + "  COLUMNS 53-132 OF 132"},
      {7, 2, 2, 32, "PAGE 2 OF 2  LINES 3-25 OF " + lines_2 + "  COLUMNS 33-112 OF 132"},
      {8, 2, 2, 32, "PAGE 2 OF 2  LINES 3-25 OF " + lines_2 + "  COLUMNS 33-112 OF 132"},
      {9, 1, 0, 32, "PAGE 1 OF 2  LINES 1-23 OF 23  COLUMNS 33-112 OF 132"},
  };
  for (const View& v : views) {
    SCOPED_TRACE("snapshot " + std::to_string(v.snap));
    // Title row: the job on the left, where the view stands on the right.
    const std::string title = r.row(v.snap, 1);
    EXPECT_EQ(title.substr(0, name.size()), name);
    EXPECT_EQ(title.size(), 79u) << title;  // right-aligned, one blank at the end
    EXPECT_EQ(title.substr(title.size() - v.where.size()), v.where);
    const std::vector<std::string>& page = pages[v.page - 1];
    for (int row = 2; row <= 24; ++row) {
      const size_t line = v.top + static_cast<size_t>(row - 2);
      EXPECT_EQ(r.row(v.snap, row), line < page.size() ? shown(page[line], v.left) : "") << "row " << row;
    }
    EXPECT_EQ(r.row(v.snap, 25), keys_row);
  }
  // ESC gives the program's screen back exactly; leaving the program ends
  // the offer.
  EXPECT_EQ(r.snapshots[10], r.snapshots[1]);
  EXPECT_EQ(r.row(11, 25), "ESC END   F11/^P SELECT   F12/^N NEXT PROGRAM   F1 HELP");
}

// `desk print` over a data root with two jobs.
class PrintCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_.print_dir());
    testkit::write_file(root_.print_dir() + "/KTDC-20260315-093012-001.txt",
                        "\f\nINVOICE ONE\n\f\nINVOICE TWO\n\xb0\xb1\n\f\n");
    testkit::write_file(root_.print_dir() + "/RCFC-20260316-080000-001.txt",
                        "\f\n\x0fLISTING\n\n*** END OF LISTING ***\n\x12\n\f\n");
    testkit::write_file(root_.print_dir() + "/NOTES.txt", "not a job\n");
  }
  int run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    args.insert(args.begin(), {"--data", root_.path()});
    return tools::run_print_command(args, out_, err_);
  }
  testkit::DataRoot root_ = testkit::DataRoot::empty();
  std::ostringstream out_, err_;
};

TEST_F(PrintCommandTest, ListShowsJobsNewestFirst) {
  ASSERT_EQ(run({"list"}), 0) << err_.str();
  EXPECT_EQ(out_.str(),
            "JOB                       PROGRAM  DATE        TIME      PAGES       BYTES  PDF\n"
            "RCFC-20260316-080000-001  RCFC     03/16/2026  08:00:00      1          39  N\n"
            "KTDC-20260315-093012-001  KTDC     03/15/2026  09:30:12      2          33  N\n");
  testkit::DataRoot empty = testkit::DataRoot::empty();
  std::ostringstream out, err;
  EXPECT_EQ(tools::run_print_command({"list", "--printer", empty.path() + "/NONE"}, out, err), 0);
  EXPECT_EQ(out.str(), "no print jobs in " + empty.path() + "/NONE\n");
}

TEST_F(PrintCommandTest, ShowPrintsThePagesAsText) {
  ASSERT_EQ(run({"show", "KTDC-20260315-093012-001"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "INVOICE ONE\n\f\nINVOICE TWO\n░▒\n");
  ASSERT_EQ(run({"show", "RCFC-20260316-080000-001.txt"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "LISTING\n\n*** END OF LISTING ***\n\n");
}

TEST_F(PrintCommandTest, PdfBesideTheJobOrWhereAsked) {
  ASSERT_EQ(run({"pdf", "RCFC-20260316-080000-001"}), 0) << err_.str();
  const std::string beside = root_.print_dir() + "/RCFC-20260316-080000-001.pdf";
  EXPECT_EQ(out_.str(), beside + "\n");
  EXPECT_EQ(testkit::read_file(beside).substr(0, 5), "%PDF-");
  const std::string elsewhere = root_.path() + "/listing.pdf";
  ASSERT_EQ(run({"pdf", "RCFC-20260316-080000-001", "--out", elsewhere}), 0) << err_.str();
  EXPECT_EQ(testkit::read_file(elsewhere).substr(0, 5), "%PDF-");
  ASSERT_EQ(run({"list"}), 0);
  EXPECT_NE(out_.str().find("39  Y\n"), std::string::npos) << out_.str();
}

TEST_F(PrintCommandTest, SendRunsTheConfiguredCommandWithoutAShell) {
  // No command yet.
  EXPECT_EQ(run({"send", "KTDC-20260315-093012-001"}), 1);
  EXPECT_NE(err_.str().find("no print command"), std::string::npos) << err_.str();
  // The command copies the job into a folder whose name holds shell
  // metacharacters: they reach the command as they stand.
  const std::string folder = root_.path() + "/sent;echo x";
  fs::create_directories(folder);
  testkit::write_file(root_.file("PRINTER.DAT"), "\"COMMAND\",\"cp\",\"-t\",\"" + folder + "\"\r\n");
  ASSERT_EQ(run({"send", "KTDC-20260315-093012-001"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "KTDC-20260315-093012-001 sent to cp\n");
  EXPECT_EQ(testkit::read_file(folder + "/KTDC-20260315-093012-001.txt"),
            testkit::read_file(root_.print_dir() + "/KTDC-20260315-093012-001.txt"));
  // A command that fails is reported.
  testkit::write_file(root_.file("PRINTER.DAT"), "\"COMMAND\",\"/bin/false\"\r\n");
  EXPECT_EQ(run({"send", "KTDC-20260315-093012-001"}), 1);
  EXPECT_EQ(err_.str(), "desk print send: PRINT COMMAND /bin/false FAILED, EXIT CODE 1\n");
}

TEST_F(PrintCommandTest, UsageAndJobNameErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string message;  // the first line on stderr
  };
  const Case cases[] = {
      {{}, "desk print: no subcommand"},
      {{"print"}, "desk print: unknown subcommand print"},
      {{"show"}, "desk print show: no job named"},
      {{"list", "KTDC-20260315-093012-001"}, "desk print list: unexpected KTDC-20260315-093012-001"},
      {{"show", "KTDC-20260315-093012-001", "--out", "x.pdf"}, "desk print show: --out is for pdf only"},
      {{"pdf", "KTDC-20260315-093012-001", "--out"}, "desk print: option --out needs a value"},
      {{"show", "../../etc/passwd"},
       "desk print show: ../../etc/passwd is not a job name (desk print list shows them)"},
      {{"show", "NOTES"}, "desk print show: NOTES is not a job name (desk print list shows them)"},
      {{"send", "KTDC-20260101-000000-001"}, "desk print send: no print job KTDC-20260101-000000-001 in "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.args), 1) << c.message;
    EXPECT_EQ(err_.str().substr(0, c.message.size()), c.message) << err_.str();
  }
}

}  // namespace
}  // namespace desk
