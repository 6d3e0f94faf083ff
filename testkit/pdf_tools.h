// PDFs rendered back for tests with poppler's tools: the text of each page
// (pdftotext -layout at the sheet's fixed pitch, so every column is kept),
// each page as a PNG (pdftoppm) with its pixel size, and the document
// information (pdfinfo). Tests skip when the tools are not installed.
//
//   if (!testkit::pdf_tools_present()) GTEST_SKIP() << testkit::kNoPdfTools;
//   std::vector<std::string> pages = testkit::pdf_page_texts(pdf, pitch);
#pragma once

#include <string>
#include <vector>

namespace desk::testkit {

inline constexpr const char* kNoPdfTools =
    "pdftotext, pdftoppm or pdfinfo missing (apt-get install poppler-utils)";

bool pdf_tools_present();

// The text of each page, as compare_text() shapes it.
std::vector<std::string> pdf_page_texts(const std::string& pdf_path, double pitch);

// A page's text as the PDF and the text job are compared: control
// characters other than the line end left out, trailing blanks removed,
// blank lines at the top and bottom removed, and the indentation every
// line shares removed (the sheet's margin, or the job's own).
std::string compare_text(const std::string& page);

// The pages of a text job (split at its form feeds, empty pages dropped),
// each as compare_text() shapes it.
std::vector<std::string> job_page_texts(const std::string& job);

struct PngSize {
  int width = 0, height = 0;
};
// Each page rendered at 20 dots to the inch.
std::vector<PngSize> pdf_page_images(const std::string& pdf_path);

// One field of pdfinfo ("Title", "CreationDate", "Pages"), "" when absent.
std::string pdf_info(const std::string& pdf_path, const std::string& field);

// The output of pdffonts.
std::string pdf_fonts(const std::string& pdf_path);

}  // namespace desk::testkit
