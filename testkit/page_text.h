// Pages laid out by hand in tests, compared line by line with what a
// report printed.
//
//   EXPECT_EQ(testkit::trimmed(out.lines), testkit::page_lines(R"(
//   <FF>
//   HILLSIDE REPAIR ...
//   )"));
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace desk::testkit {

// The lines of a hand-written page after the raw string's first newline;
// a line "<FF>" stands for the form feed, "<WIDE>" and "<NORMAL>" for the
// compressed and normal print set-up strings.
std::vector<std::string> page_lines(std::string_view text);

// The lines without their trailing blanks (not seen on paper).
std::vector<std::string> trimmed(std::vector<std::string> lines);
// The lines of a print job's text, each without its trailing blanks.
std::vector<std::string> job_lines(const std::string& job);

}  // namespace desk::testkit
