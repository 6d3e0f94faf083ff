// Every help number the program screens use has a help text, and each
// program with screens has its general help; the texts fit the window.
#include "lib/screen/help_texts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace desk::ui {
namespace {

// Help numbers named in the program sources: the last three digits of a
// field specification ("<Y001501157>"), a pick-list row's "<069>", and
// KTDC's invoice-number prompts, which pass theirs as text ("169").
std::set<int> help_numbers_in_sources(
    std::vector<const char*> dirs = {"programs/kten", "programs/ktdc", "programs/rcfc", "programs/desk",
                                     "lib/records"}) {
  const char* root = std::getenv("DESK_SOURCE");
  if (root == nullptr) root = DESK_SOURCE_DIR;
  std::set<int> out;
  const std::regex field("[ANQRDYCI][0-9]{6}([0-9]{3})[>!A-Z]");
  const std::regex row("<([0-9]{3})>");
  const std::regex prompt("ask_invoice_number\\([^,]+, \"([0-9]{3})\"\\)");
  for (const char* dir : dirs) {
    for (const auto& entry : std::filesystem::directory_iterator(std::string(root) + "/" + dir)) {
      if (entry.path().extension() != ".cc") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string s = text.str();
      for (const std::regex* re : {&field, &row, &prompt})
        for (std::sregex_iterator it(s.begin(), s.end(), *re), end; it != end; ++it)
          out.insert(std::stoi((*it)[1]));
    }
  }
  return out;
}

TEST(HelpTexts, EveryNumberTheScreensUseHasItsText) {
  const std::set<int> used = help_numbers_in_sources();
  ASSERT_GT(used.size(), 30u) << "sources not found";
  for (int n : used) {
    if (n == 0) continue;  // no number: the screen's general help
    EXPECT_FALSE(help_text(n).empty()) << "help " << n;
  }
  for (const char* program : {"KTEN", "KTDC", "RCFC", "DESK"}) {
    const int n = general_help_number(program);
    EXPECT_NE(n, 0) << program;
    EXPECT_FALSE(help_text(n).empty()) << program;
  }
  EXPECT_FALSE(help_text(0).empty()) << "the keys, for programs without their own";
}

// The credit schedules' range fields carry numbers that other programs
// use for other fields: each program looks its own texts up first.
TEST(HelpTexts, ProgramsOwnTextsComeFirst) {
  const std::set<int> used = help_numbers_in_sources({"lib/fixed_assets/schedule"});
  ASSERT_FALSE(used.empty()) << "sources not found";
  for (const char* program : {"HXTC", "HXRP"}) {
    for (int n : used) {
      if (n == 0) continue;  // no number: the screen's general help
      const std::string t = program_help_text(program, n);
      EXPECT_FALSE(t.empty()) << program << " help " << n;
      EXPECT_NE(t, help_text(n)) << program << " help " << n << " is another program's";
    }
    EXPECT_FALSE(program_help_text(program, general_help_number(program)).empty()) << program;
  }
  // Other programs keep the shared texts.
  EXPECT_EQ(program_help_text("RCFC", 51), help_text(51));
  EXPECT_EQ(program_help_text("KTEN", 41), help_text(41));
}

TEST(HelpTexts, TextsFitTheHelpWindow) {
  for (int n = 0; n < 3000; ++n) {
    // 0-999 the shared texts, then those of HXTC and HXRP.
    const char* programs[] = {"", "HXTC", "HXRP"};
    const std::string t = program_help_text(programs[n / 1000], n % 1000);
    if (t.empty()) continue;
    std::istringstream in(t);
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
      ++lines;
      EXPECT_LE(line.size(), 67u) << "help " << n << ": " << line;
      EXPECT_EQ(line.find_first_of("[<"), std::string::npos) << "help " << n;
    }
    EXPECT_LE(lines, 15) << "help " << n;
  }
}

}  // namespace
}  // namespace desk::ui
