// Printed lines collected in one buffer, each followed by "\n": what a
// worker formats for the in-order part of a report to print, line by line
// (page mechanics on the caller's thread) or as one piece when the worker
// already laid the lines out on their pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/format/report/print_target.h"

namespace desk::report {

class LineBlock : public PrintTarget {
 public:
  void print_line(std::string_view line) override {
    text_.append(line);
    end_line();
  }
  // A line built in place: append its text to open_line(), then end_line().
  std::string& open_line() { return text_; }
  void end_line() {
    text_.push_back('\n');
    ends_.push_back(text_.size());
  }

  size_t lines() const { return ends_.size(); }
  // Line i without its "\n".
  std::string_view line(size_t i) const {
    const size_t from = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(from, ends_[i] - 1 - from);
  }
  // Every line, each with its "\n".
  std::string_view text() const { return text_; }
  // Lines first to first + n - 1, each with its "\n".
  std::string_view text(size_t first, size_t n) const {
    if (n == 0) return {};
    const size_t from = first == 0 ? 0 : ends_[first - 1];
    return std::string_view(text_).substr(from, ends_[first + n - 1] - from);
  }
  bool empty() const { return ends_.empty(); }
  // Empties the block and keeps its buffers.
  void clear() {
    text_.clear();
    ends_.clear();
  }

 private:
  std::string text_;
  std::vector<size_t> ends_;  // line i ends (after its "\n") at ends_[i]
};

}  // namespace desk::report
