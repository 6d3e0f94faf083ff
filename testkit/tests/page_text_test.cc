// Hand-written pages: the raw string's first newline dropped, the printer
// markers turned into their control characters, trailing blanks trimmed.
#include "testkit/page_text.h"

#include <gtest/gtest.h>

namespace desk::testkit {
namespace {

TEST(PageText, MarkersAndTrailingBlanks) {
  EXPECT_EQ(page_lines(R"(
<FF>
<WIDE>
  TITLE
<NORMAL>

 <FF>
)"),
            (std::vector<std::string>{"\f", "\x0f", "  TITLE", "\x12", "", " <FF>"}));
  EXPECT_EQ(trimmed({"AB  ", "   ", "C"}), (std::vector<std::string>{"AB", "", "C"}));
  EXPECT_EQ(job_lines("\fAB  \n\n  C \n"), (std::vector<std::string>{"\fAB", "", "  C"}));
}

}  // namespace
}  // namespace desk::testkit
