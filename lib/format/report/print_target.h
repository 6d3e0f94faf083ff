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
};

// Keeps every line, for tests and for previews.
class CapturedLines : public PrintTarget {
 public:
  void print_line(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

}  // namespace desk::report
