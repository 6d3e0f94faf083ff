// Every help number the program screens use has a help text, and each
// program with screens has its general help; the texts fit the window.
#include "lib/screen/help_texts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace desk::ui {
namespace {

// Help numbers named in the program sources: the last three digits of a
// field specification ("<Y001501157>"), a pick-list row's "<069>", and
// KTDC's invoice-number prompts, which pass theirs as text ("169").
std::set<int> help_numbers_in_sources(std::initializer_list<const char*> dirs = {
                                           "programs/kten", "programs/ktdc", "programs/rcfc",
                                           "programs/desk", "lib/records"}) {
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
  for (const char* program : {"KTEN", "KTDC", "RCFC", "DESK", "WGMR"}) {
    const int n = general_help_number(program);
    EXPECT_NE(n, 0) << program;
    EXPECT_FALSE(help_text(n).empty()) << program;
  }
  EXPECT_FALSE(help_text(0).empty()) << "the keys, for programs without their own";
}

// A number without a text falls back to the program's general help, then
// to the keys; a number with one keeps it.
TEST(HelpTexts, NumberWithoutTextShowsTheGeneralHelp) {
  EXPECT_EQ(help_text_or_general(999, "WGMR"), help_text(general_help_number("WGMR")));
  EXPECT_EQ(help_text_or_general(999, "XXXX"), help_text(0));
  EXPECT_EQ(help_text_or_general(41, "WGMR"), help_text(41));
}

// The payables programs' numbers are their own: BVOD's 049 (the A/P
// account code) is not RCFC's 049 (an amount).
TEST(HelpTexts, ProgramsWithTheirOwnNumbers) {
  struct Case { const char* program; const char* dir; };
  for (const Case& c : {Case{"BVCL", "programs/bvcl"}, Case{"BVOD", "programs/bvod"}}) {
    for (int n : help_numbers_in_sources({c.dir})) {
      if (n == 0) continue;
      EXPECT_FALSE(help_text(c.program, n).empty()) << c.program << " help " << n;
    }
    const int general = general_help_number(c.program);
    EXPECT_NE(general, 0) << c.program;
    EXPECT_FALSE(help_text(c.program, general).empty()) << c.program;
  }
  EXPECT_NE(help_text("BVOD", 49).find("A/P ACCOUNT CODE"), std::string::npos);
  EXPECT_EQ(help_text("RCFC", 49), help_text(49));
  EXPECT_NE(help_text("RCFC", 49), help_text("BVOD", 49));
}

// The credit schedules' range fields carry numbers that other programs
// use for other fields: each program looks its own texts up first.
TEST(HelpTexts, ProgramsOwnTextsComeFirst) {
  const std::set<int> used = help_numbers_in_sources({"lib/fixed_assets/schedule"});
  ASSERT_FALSE(used.empty()) << "sources not found";
  for (const char* program : {"HXTC", "HXRP"}) {
    for (int n : used) {
      if (n == 0) continue;  // no number: the screen's general help
      const std::string t = help_text(program, n);
      EXPECT_FALSE(t.empty()) << program << " help " << n;
      EXPECT_NE(t, help_text(n)) << program << " help " << n << " is another program's";
    }
    EXPECT_FALSE(help_text(program, general_help_number(program)).empty()) << program;
  }
  // Other programs keep the shared texts.
  EXPECT_EQ(help_text("RCFC", 51), help_text(51));
  EXPECT_EQ(help_text("KTEN", 41), help_text(41));
}

TEST(HelpTexts, TextsFitTheHelpWindow) {
  for (const char* program : {"", "BVCL", "BVOD", "HXTC", "HXRP"})
  for (int n = 0; n < 1000; ++n) {
    const std::string t = help_text(program, n);
    if (t.empty()) continue;
    std::istringstream in(t);
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
      ++lines;
      EXPECT_LE(line.size(), 67u) << program << " help " << n << ": " << line;
      EXPECT_EQ(line.find_first_of("[<"), std::string::npos) << "help " << n;
    }
    EXPECT_LE(lines, 15) << "help " << n;
  }
}

}  // namespace
}  // namespace desk::ui
