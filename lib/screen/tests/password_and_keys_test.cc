// The typed key result of the entry routines and the password prompt with
// its tries, over the headless screen service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/screen/key_result.h"
#include "lib/screen/password_prompt.h"
#include "lib/screen/ui.h"
#include "services/screen/screen_service.h"
#include "services/screen/script_terminal.h"

namespace desk::ui {
namespace {

struct Rig {
  explicit Rig(const std::string& script)
      : terminal(screen::parse_key_script(script),
                 [this](const std::string& s) { snaps.push_back(s); }),
        service(&terminal, screen::FileOps{}),
        ui(service) {
    service.set_key_values({3, 12});
  }
  std::vector<std::string> snaps;
  screen::ScriptTerminal terminal;
  screen::ScreenService service;
  Ui ui;
};

TEST(KeyResult, EveryKeyValueHasItsName) {
  struct Case {
    int16_t key;
    KeyKind kind;
    int number;
  } cases[] = {
      {0, KeyKind::kNormal, 0},     {1, KeyKind::kNormal, 0},     {2, KeyKind::kPickEscape, 0},
      {3, KeyKind::kSelection, 0},  {11, KeyKind::kEnd, 0},       {12, KeyKind::kNextProgram, 0},
      {257, KeyKind::kFunction, 1}, {266, KeyKind::kFunction, 10}, {7, KeyKind::kOther, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    KeyResult r = key_result_of(c.key, 3, 12);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.number, c.number);
    EXPECT_EQ(r.special(), c.key > 1) << "special() is the old key > 1 test";
  }
  // From the entry routines: ESC at a field.
  Rig rig("{ESC}");
  rig.ui.enter_any_key("[M0301]PROMPT<I031001>");
  EXPECT_TRUE(rig.ui.key_result().end());
  EXPECT_TRUE(rig.ui.end_key());
}

// A code outside its list is asked again; the status row names the answers.
TEST(ChoiceField, RefusedAnswerNamesTheAnswersOnTheStatusRow) {
  Rig rig("X{ENTER}{SNAP}T{ENTER}");
  rig.ui.choices = "TE";
  rig.ui.choice_width = 1;
  rig.ui.enter_choice_field("[M0301]T/E:<C031001>");
  EXPECT_EQ(rig.ui.choice_number, 1);
  ASSERT_FALSE(rig.snaps.empty());
  EXPECT_NE(rig.snaps[0].find("ANSWER ONE OF: T E"), std::string::npos) << rig.snaps[0];
}

// A default put in front of the answers ("E" + "TE") is named once.
TEST(ChoiceField, RefusedAnswerNamesEachAnswerOnce) {
  Rig rig("X{ENTER}{SNAP}T{ENTER}");
  rig.ui.choices = "ETE";
  rig.ui.choice_width = 1;
  rig.ui.enter_choice_field("[M0301]T/E:<C031001>");
  EXPECT_EQ(rig.ui.choice_number, 2);
  ASSERT_FALSE(rig.snaps.empty());
  EXPECT_NE(rig.snaps[0].find("ANSWER ONE OF: E T "), std::string::npos) << rig.snaps[0];
  EXPECT_EQ(rig.snaps[0].find("E T E"), std::string::npos) << rig.snaps[0];
}

TEST(PasswordPrompt, TriesUpperCaseAndTheOutcomes) {
  // The check sees the entry upper-cased and blank-filled to the width.
  std::vector<std::string> seen;
  auto secret = [&seen](const std::string& typed) {
    seen.push_back(typed);
    return typed == "SECRET  ";
  };
  struct Case {
    std::string keys;
    PasswordOutcome outcome;
    size_t checks;  // entries handed to the check
    const char* why;
  } cases[] = {
      {"secret{ENTER}", PasswordOutcome::kAccepted, 1, "typed in lower case"},
      {"WRONG{ENTER}{ENTER}SECRET{ENTER}", PasswordOutcome::kAccepted, 2, "second try"},
      {"A{ENTER}{ENTER}B{ENTER}{ENTER}C{ENTER}{ENTER}", PasswordOutcome::kDenied, 3, "three wrong tries"},
      {"{ESC}", PasswordOutcome::kEscaped, 0, "ESC at the prompt"},
      {"{F2}{F2}A{ENTER}{ENTER}B{ENTER}{ENTER}SECRET{ENTER}", PasswordOutcome::kAccepted, 3,
       "other special keys count no try"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    seen.clear();
    Rig rig(c.keys + "{SNAP}");
    EXPECT_EQ(ask_password(rig.ui, secret), c.outcome);
    EXPECT_EQ(seen.size(), c.checks);
    EXPECT_TRUE(rig.ui.entry_text.empty()) << "the typed password is not kept";
  }
  EXPECT_EQ(seen.back(), "SECRET  ");
  // The screens: the entry is hidden, the messages as given.
  Rig rig("WRONG{SNAP}{ENTER}{SNAP}{ENTER}X{ENTER}{ENTER}Y{ENTER}{SNAP}{ENTER}");
  EXPECT_EQ(ask_password(rig.ui, secret), PasswordOutcome::kDenied);
  ASSERT_GE(rig.snaps.size(), 3u);
  EXPECT_NE(rig.snaps[0].find("ENTER PASSWORD:"), std::string::npos);
  EXPECT_EQ(rig.snaps[0].find("WRONG"), std::string::npos) << "not echoed";
  EXPECT_NE(rig.snaps[1].find("PLEASE ENTER CONTROLLER PASSWORD"), std::string::npos);
  EXPECT_NE(rig.snaps[2].find("ACCESS DENIED!"), std::string::npos);
}

}  // namespace
}  // namespace desk::ui
