// Where report lines go: the printer device in a real run, a list of lines
// in tests. A Report writes through this interface only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace desk::report {

class PrintTarget {
 public:
  virtual ~PrintTarget() = default;
  // One printed line, without its line end (the target adds it). The line
  // may hold printer control characters (a form feed, set-up strings).
  // A target that cannot print throws (the error trap's device fault).
  virtual void print_line(std::string_view line) = 0;
  // Whole lines, each ending in "\n", printed as they stand (laid out on
  // their pages already). A target may take them as one piece.
  virtual void print_text(std::string_view lines) {
    while (!lines.empty()) {
      const size_t end = lines.find('\n');
      print_line(lines.substr(0, end));
      lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
    }
  }
};

// Keeps every line, for tests and for previews.
class CapturedLines : public PrintTarget {
 public:
  void print_line(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

}  // namespace desk::report
