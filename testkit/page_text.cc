// Hand-written pages for report tests.
#include "testkit/page_text.h"

#include <sstream>
#include <utility>

namespace desk::testkit {

// Turns raw text into lists of lines for tests to compare with report output. page_lines swaps
// whole-line markers for control characters, while job_lines splits at newlines and passes the
// result through trimmed.
std::vector<std::string> page_lines(std::string_view text) {
  std::vector<std::string> out;
  if (!text.empty() && text.front() == '\n') text.remove_prefix(1);
  std::istringstream in{std::string(text)};
  for (std::string l; std::getline(in, l);) {
    if (l == "<FF>") l = "\f";
    if (l == "<WIDE>") l = "\x0f";
    if (l == "<NORMAL>") l = "\x12";
    out.push_back(l);
  }
  return out;
}

std::vector<std::string> trimmed(std::vector<std::string> lines) {
  // For an all-blank line find_last_not_of gives npos, npos + 1 wraps to 0, and erase(0) empties
  // it.
  for (std::string& l : lines) l.erase(l.find_last_not_of(' ') + 1);
  return lines;
}

std::vector<std::string> job_lines(const std::string& job) {
  std::vector<std::string> out;
  std::istringstream in(job);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return trimmed(std::move(out));
}

}  // namespace desk::testkit
