// Print jobs as PDF, rendered back with poppler's tools: the text of every
// page against the job, code-page 437 characters, the sheet and its
// orientation, the page count, the title and creation date, and errors.
#include "lib/format/report/pdf_job.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/format/printed_job.h"
#include "services/dos/env.h"
#include "services/dos/host_path.h"
#include "testkit/pdf_tools.h"
#include "testkit/testkit.h"

namespace desk::report {
namespace {

class PdfJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testkit::pdf_tools_present()) GTEST_SKIP() << testkit::kNoPdfTools;
  }
  // Writes the job under name into the scratch folder; its path.
  std::string job_file(const std::string& name, const std::string& bytes) {
    const std::string path = dos::join_path(dir_.path(), name);
    std::unique_ptr<dos::File> f;
    EXPECT_TRUE(env().open(path, dos::OpenMode::kCreate, &f).ok());
    EXPECT_TRUE(f->write(0, bytes.data(), bytes.size()).ok());
    return path;
  }
  dos::Env& env() { return *dos::posix_env(); }
  testkit::DataRoot dir_ = testkit::DataRoot::empty();
};

// A form feed line, the compressed-print line, a heading and a detail line
// of 132 columns, as a wide report prints a page.
std::string wide_page(int page) {
  std::string detail = "DETAIL OF PAGE " + std::to_string(page);
  detail += std::string(132 - detail.size() - 5, ' ') + "12.34";
  return "\f\n\x0f\n\nRUN DATE 03/15/86" + std::string(100, ' ') + "PAGE " + std::to_string(page) +
         "\n\n" + detail + "\n";
}

TEST_F(PdfJobTest, CodePage437CharactersComeBackAsTheirLookAlikes) {
  // Box drawing, shades and blocks, accented letters and signs as
  // code-page 437 bytes; a UTF-8 line; the Enter-key symbol in UTF-8 (its
  // code-page byte 17 is a printer control).
  const std::string job =
      "\xda\xc4\xc4\xc4\xc4\xc2\xc4\xc4\xc4\xc4\xbf\n"
      "\xb3 AB \xb3 CD \xb3\n"
      "\xc3\xc4\xc4\xc4\xc4\xc5\xc4\xc4\xc4\xc4\xb4\n"
      "\xc0\xc4\xc4\xc4\xc4\xc1\xc4\xc4\xc4\xc4\xd9\n"
      "\xc9\xcd\xcd\xbb \xb0\xb1\xb2\xdb \xdc\xdf \x82\x81\x84 \xe1 \x9c\x9d \xf8\xf1\xfd \xab\xac\n"
      "\xc8\xcd\xcd\xbc \xe0\xe3\xe4 \xec \xfb \x10\xae\xaf\n"
      "PRESS \xe2\x97\x84\xe2\x94\x80\xe2\x94\x80\xe2\x94\x98 TO CONTINUE\n";
  const std::string expected =
      "┌────┬────┐\n"
      "│ AB │ CD │\n"
      "├────┼────┤\n"
      "└────┴────┘\n"
      "╔══╗ ░▒▓█ ▄▀ éüä ß £¥ °±² ½¼\n"
      "╚══╝ απΣ ∞ √ «»\n"
      "PRESS ◄──┘ TO CONTINUE\n";
  const std::string path = job_file("PRINT-20260315-093012-001.txt", job);
  const std::string pdf = dos::join_path(dir_.path(), "out.pdf");
  write_job_pdf(env(), path, pdf);
  const std::vector<std::string> pages = testkit::pdf_page_texts(pdf, pdf_sheet(80).pitch);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0], expected);
  // One monospace font, embedded, holds them all.
  const std::string fonts = testkit::pdf_fonts(pdf);
  EXPECT_NE(fonts.find("DejaVuSansMono"), std::string::npos) << fonts;
  EXPECT_EQ(fonts.find(" no  "), std::string::npos) << "every font embedded:\n" << fonts;
}

TEST_F(PdfJobTest, WideJobOnLandscapeSheetsPageByPage) {
  const std::string job = wide_page(1) + wide_page(2) + "\n*** END OF - WIDE REPORT ***\n\x12\n\f\n";
  const std::string path = job_file("HXTC-20260315-093012-002.txt", job);
  const std::string pdf = dos::join_path(dir_.path(), "wide.pdf");
  write_job_pdf(env(), path, pdf);

  const PdfSheet sheet = pdf_sheet(132);
  EXPECT_EQ(testkit::pdf_page_texts(pdf, sheet.pitch), testkit::job_page_texts(job));
  const std::vector<testkit::PngSize> images = testkit::pdf_page_images(pdf);
  ASSERT_EQ(images.size(), 2u);
  for (const testkit::PngSize& png : images) {
    EXPECT_GT(png.width, png.height) << "landscape";
    EXPECT_NEAR(png.width, 220, 1);  // 11 inches at 20 dots to the inch
  }
  EXPECT_EQ(testkit::pdf_info(pdf, "Title"), "HXTC - WIDE REPORT");
  EXPECT_EQ(testkit::pdf_info(pdf, "CreationDate").substr(0, 19), "2026-03-15T09:30:12");
}

TEST_F(PdfJobTest, SixtySixLinesWithoutFormFeedsArePortraitPages) {
  // The blank-line new page: 66 lines a form, no form feed.
  std::string job;
  for (int i = 1; i <= 66 + 10; ++i) job += "LINE " + std::to_string(i) + "\n";
  const std::string path = job_file("KTDC-20260315-093012-003.txt", job);
  const std::string pdf = dos::join_path(dir_.path(), "plain.pdf");
  write_job_pdf(env(), path, pdf);
  const std::vector<testkit::PngSize> images = testkit::pdf_page_images(pdf);
  ASSERT_EQ(images.size(), 2u);
  EXPECT_LT(images[0].width, images[0].height) << "portrait";
  EXPECT_NEAR(images[0].height, 220, 1);
  const std::vector<std::string> pages = testkit::pdf_page_texts(pdf, pdf_sheet(80).pitch);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].substr(0, 14), "LINE 1\nLINE 2\n");
  EXPECT_EQ(pages[1].substr(0, 8), "LINE 67\n");
  // A job without an end line is titled by its name.
  EXPECT_EQ(testkit::pdf_info(pdf, "Title"), "KTDC-20260315-093012-003");
}

// The sheets hold the 66 lines and every column inside a quarter-inch
// margin: 80 columns portrait, wider jobs landscape with a smaller font.
TEST(PdfSheet, FormsFitTheirLetterSheets) {
  struct Case {
    int width;
    bool landscape;
  };
  for (const Case c : {Case{80, false}, Case{132, true}, Case{200, true}}) {
    const PdfSheet s = pdf_sheet(c.width);
    EXPECT_EQ(s.landscape(), c.landscape) << c.width;
    EXPECT_DOUBLE_EQ(s.width * s.height, 612.0 * 792.0) << "Letter";
    EXPECT_EQ(s.columns, c.width);
    EXPECT_LE(s.columns * s.pitch, s.width - 36 + 1e-9) << c.width;
    EXPECT_LE(66 * s.leading, s.height - 36 + 1e-9) << c.width;
    EXPECT_GE(s.left, 18 - 1e-9);
    EXPECT_LE(s.font_size, s.leading) << "lines do not run into each other";
  }
  EXPECT_GT(pdf_sheet(80).font_size, pdf_sheet(132).font_size);
}

TEST(PdfJob, FailuresAreReported) {
  testkit::DataRoot dir = testkit::DataRoot::empty();
  dos::Env& env = *dos::posix_env();
  EXPECT_THROW(write_job_pdf(env, dos::join_path(dir.path(), "MISSING-20260315-093012-001.txt"),
                             dos::join_path(dir.path(), "x.pdf")),
               PdfError);
  const std::string job = dos::join_path(dir.path(), "JOB-20260315-093012-001.txt");
  std::unique_ptr<dos::File> f;
  ASSERT_TRUE(env.open(job, dos::OpenMode::kCreate, &f).ok());
  ASSERT_TRUE(f->write(0, "X\n", 2).ok());
  EXPECT_THROW(write_job_pdf(env, job, dos::join_path(dir.path(), "no/such/folder/x.pdf")), PdfError);
}

}  // namespace
}  // namespace desk::report
