// Hand-written pages for report tests.
#include "testkit/page_text.h"

#include <sstream>

namespace desk::testkit {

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
  for (std::string& l : lines) l.erase(l.find_last_not_of(' ') + 1);
  return lines;
}

}  // namespace desk::testkit
