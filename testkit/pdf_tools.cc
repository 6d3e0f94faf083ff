// poppler's tools run on a test's PDF, their output read back.
#include "testkit/pdf_tools.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace desk::testkit {
namespace {

namespace fs = std::filesystem;

// Runs a command line made of paths the tests made themselves; its output.
std::string output_of(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) throw std::runtime_error("cannot run " + command);
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  // pclose gives the wait status rather than the bare exit code, so on Linux a tool that exits
  // with 1 is reported as 256.
  const int status = ::pclose(p);
  if (status != 0) throw std::runtime_error(command + " failed with status " + std::to_string(status));
  return out;
}

std::string quoted(const std::string& path) { return "'" + path + "'"; }

// getline yields no empty part after a final separator: "a\fb\f" gives two parts. Empty parts
// between separators are kept.
std::vector<std::string> split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, at)) parts.push_back(part);
  return parts;
}

// The casts to uint8_t stop a byte of 0x80 or more from sign-extending into the higher bits. Bytes
// 00 00 01 2C give 300. The caller makes sure that at + 3 lies inside b.
uint32_t big_endian(const std::string& b, size_t at) {
  return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
         (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

}  // namespace

bool pdf_tools_present() {
  return std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdftoppm >/dev/null 2>&1 "
                     "&& command -v pdfinfo >/dev/null 2>&1") == 0;
}

std::string compare_text(const std::string& page) {
  std::vector<std::string> lines;
  for (std::string line : split(page, '\n')) {
    std::string kept;
    for (char c : line)
      if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) kept += c;
    while (!kept.empty() && kept.back() == ' ') kept.pop_back();
    // Lines that became empty are still pushed, so blank lines inside the page keep their place in
    // the comparison.
    lines.push_back(kept);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
  // The smallest indentation among non-empty lines; indents of 5 and 8 give 5 and leave 0 and 3.
  // It stays npos only when no lines are left, and then substr is not reached.
  size_t indent = std::string::npos;
  for (const std::string& l : lines)
    if (!l.empty()) indent = std::min(indent, l.find_first_not_of(' '));
  std::string out;
  for (const std::string& l : lines) out += (l.empty() ? l : l.substr(indent)) + "\n";
  return out;
}

std::vector<std::string> job_page_texts(const std::string& job) {
  std::vector<std::string> pages;
  for (const std::string& page : split(job, '\f')) {
    const std::string t = compare_text(page);
    if (!t.empty()) pages.push_back(t);
  }
  return pages;
}

std::vector<std::string> pdf_page_texts(const std::string& pdf_path, double pitch) {
  char fixed[32];
  std::snprintf(fixed, sizeof fixed, "%.4f", pitch);
  const std::string text =
      output_of("pdftotext -layout -fixed " + std::string(fixed) + " " + quoted(pdf_path) + " -");
  std::vector<std::string> pages;
  for (const std::string& page : split(text, '\f')) {
    const std::string t = compare_text(page);
    if (!t.empty()) pages.push_back(t);
  }
  return pages;
}

std::vector<PngSize> pdf_page_images(const std::string& pdf_path) {
  // mkdtemp replaces the X's in place, so the template must be a writable string; afterwards dir
  // holds the real name.
  std::string dir = (fs::temp_directory_path() / "desk-png-XXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr) throw std::runtime_error("cannot make " + dir);
  output_of("pdftoppm -r 20 -png " + quoted(pdf_path) + " " + quoted(dir + "/page"));
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path().string());
  // directory_iterator gives no fixed order. pdftoppm pads its page numbers to equal width, so
  // sorting by name is sorting by page.
  std::sort(files.begin(), files.end());
  std::vector<PngSize> sizes;
  for (const std::string& f : files) {
    std::ifstream in(f, std::ios::binary);
    // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, the type at 12,
    // width at 16, height at 20. A file that fails the check below adds no entry.
    std::string head(24, '\0');
    in.read(head.data(), 24);
    // The signature, then the IHDR chunk: width and height, big-endian.
    if (in.gcount() == 24 && head.compare(12, 4, "IHDR") == 0)
      sizes.push_back({static_cast<int>(big_endian(head, 16)), static_cast<int>(big_endian(head, 20))});
  }
  fs::remove_all(dir);
  return sizes;
}

std::string pdf_info(const std::string& pdf_path, const std::string& field) {
  for (const std::string& line : split(output_of("pdfinfo -isodates " + quoted(pdf_path)), '\n')) {
    // rfind from position 0 tests only the start of the line, and the colon keeps "Page" from
    // matching "Pages:".
    if (line.rfind(field + ":", 0) != 0) continue;
    const size_t v = line.find_first_not_of(' ', field.size() + 1);
    return v == std::string::npos ? "" : line.substr(v);
  }
  return "";
}

std::string pdf_fonts(const std::string& pdf_path) { return output_of("pdffonts " + quoted(pdf_path)); }

}  // namespace desk::testkit
