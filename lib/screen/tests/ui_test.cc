// The field, message and error-trap routines over the headless screen
// service: choice fields and their re-asking, the two message forms, and
// the trap's outcomes.
#include "lib/screen/ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lib/records/errors.h"
#include "services/dos/printer.h"
#include "services/screen/errors.h"
#include "services/screen/screen_service.h"
#include "services/screen/script_terminal.h"

namespace desk::ui {
namespace {

// A screen service on a key script, keeping every snapshot.
struct Rig {
  // The order of the members matters: the terminal's callback writes to snaps, the service holds a
  // pointer to the terminal, and ui works on the service, so each is built after what it uses and
  // destroyed before it. The callback holds this, so a copied Rig would still write into the snaps
  // of the first one.
  explicit Rig(const std::string& script)
      : terminal(screen::parse_key_script(script),
                 [this](const std::string& s) { snaps.push_back(s); }),
        service(&terminal, screen::FileOps{}),
        ui(service) {
    // Selection key 3 and next-program key 12; kEscKey below depends on the 3.
    service.set_key_values({3, 12});
  }
  // The screen now.
  std::string now() {
    // Without the refresh the text could lack what was drawn or closed since the last one.
    service.refresh();
    return screen::snapshot_text(service.screen());
  }
  // Number (from 1) of the first screen row holding text, 0 when none.
  static int row_of(const std::string& screen, const std::string& text) {
    size_t at = screen.find(text);
    if (at == std::string::npos) return 0;
    int row = 1;
    // Adds one for each line end in front of the match, so a text behind two line ends is on row
    // 3. The text must lie within one row.
    for (size_t i = 0; i < at; ++i) row += screen[i] == '\n';
    return row;
  }
  std::vector<std::string> snaps;
  screen::ScriptTerminal terminal;
  screen::ScreenService service;
  Ui ui;
};

constexpr int16_t kEscKey = 11;  // selection key 3 + 8

// ---- enter choice field ---------------------------------------------------------

TEST(ChoiceField, AnswersAreMatchedAtTheirOwnBoundaries) {
  struct Case {
    std::string choices;
    int width;
    std::string field;
    std::string keys;
    int choice_number;  // expected
    std::string why;
  };
  const Case cases[] = {
      {"YN", 1, "<C010101>", "N{ENTER}", 2, "N is the second answer"},
      {"YN", 1, "<C010101>", "X{ENTER}N{ENTER}", 2, "X is asked again, then N"},
      {"YN", 1, "<C010101>", "{ENTER}", 1, "the first answer is the default"},
      {"010203", 2, "<C010102>", "02{ENTER}", 2, "02 is the second answer"},
      {"010203", 2, "<C010102>", "10{ENTER}03{ENTER}", 3,
       "10 only occurs across 01 and 02: asked again"},
  };
  for (const Case& c : cases) {
    Rig rig(c.keys);
    // The answers and their width must be set before the call. The entry text needs no setting,
    // because a list of answers always puts its first one there as the default.
    rig.ui.choices = c.choices;
    rig.ui.choice_width = c.width;
    rig.ui.enter_choice_field("[M0101]ANSWER:" + c.field);
    EXPECT_EQ(rig.ui.key, 0) << c.why;
    EXPECT_EQ(rig.ui.choice_number, c.choice_number) << c.why;
    // With "10" then "03" for "010203", the answer is compared at offsets 0, 2 and 4 only, so the
    // "10" at offset 1 is refused. Keys left over would mean that the refused answer had been
    // taken.
    EXPECT_EQ(rig.terminal.keys_left(), 0u) << c.why;  // every answer was read
  }
}

TEST(ChoiceField, EscapeReturnsAtOnceWithTheAnswerAsTyped) {
  Rig rig("X{ESC}");
  rig.ui.choices = "YN";
  rig.ui.choice_width = 1;
  // A special key returns before the answers are compared, so choice_number keeps whatever it
  // held; the 0 makes that visible.
  rig.ui.choice_number = 0;
  rig.ui.enter_choice_field("<C010101>");
  EXPECT_EQ(rig.ui.key, kEscKey);
  EXPECT_EQ(rig.ui.choice_number, 0);
}

TEST(ChoiceField, EmptyChoicesReturnAnyAnswerUnchanged) {
  {
    Rig rig("XYZ{ENTER}");
    rig.ui.choices.clear();
    // An empty entry text does not have the width 3, so the field starts as three blanks before
    // XYZ is typed.
    rig.ui.choice_width = 3;
    rig.ui.enter_choice_field("<A010103>");
    EXPECT_EQ(rig.ui.entry_text, "XYZ");
  }
  {
    // The second entry point: the caller's width; a preset of another
    // length becomes blanks first.
    Rig rig("{ENTER}");
    // Eight characters against a width of 4. A preset of exactly four would have stayed as the
    // default and come back on ENTER.
    rig.ui.entry_text = "TOO LONG";
    rig.ui.enter_free_text("<A010104>", 4);
    EXPECT_EQ(rig.ui.entry_text, "    ");
    EXPECT_EQ(rig.ui.choices, "");
  }
  {
    // The first: one key.
    Rig rig("Q{ENTER}");
    // Sets the width to 1 and clears the answers itself, and both stay that way for the next
    // field.
    rig.ui.enter_any_key("<I010101>");
    EXPECT_EQ(rig.ui.entry_text, "Q");
    EXPECT_EQ(rig.ui.choice_width, 1);
  }
}

// ---- messages ---------------------------------------------------------------

TEST(Messages, ShowMessageAndWait) {
  Rig rig("{SNAP}{ENTER}");
  // Goes between the field list's last digit and its ">", giving "<I043601001>".
  rig.ui.message_extra = "001";
  rig.ui.show_message_and_wait("CUSTOMER NOT ON FILE");
  ASSERT_EQ(rig.snaps.size(), 1u);
  const std::string& shown = rig.snaps[0];
  // Line 1 at window row 2, the prompt at window row 4 with the Enter-key
  // symbol drawn as the look-alike Unicode characters.
  int line = Rig::row_of(shown, "CUSTOMER NOT ON FILE");
  int prompt = Rig::row_of(shown, "PRESS \u25C4\u2500\u2500\u2518 TO CONTINUE");
  ASSERT_GT(line, 0) << shown;
  EXPECT_EQ(prompt, line + 2) << shown;
  // Within the message window (rows 15-22).
  EXPECT_GE(line, 15);
  EXPECT_LE(prompt, 22);
  // Closed again, and message_extra cleared.
  EXPECT_EQ(rig.now().find("CUSTOMER NOT ON FILE"), std::string::npos);
  // Left in place, the text would also go into the field list of the next message.
  EXPECT_EQ(rig.ui.message_extra, "");
}

// A one-character answer of an earlier field is not shown as the key
// prompt's default.
TEST(Messages, KeyPromptStartsBlank) {
  Rig rig("{SNAP}{ENTER}{SNAP}{ENTER}");
  // One character is the very length at which a key field keeps its preset; a longer text would be
  // replaced by a blank anyway. Only the clearing inside the message routine keeps this "T" off
  // the screen.
  rig.ui.entry_text = "T";
  rig.ui.show_message_and_wait("PRODUCT CODE NOT ON FILE");
  rig.ui.entry_text = "E";
  rig.ui.show_three_line_message("LINE 1", "", "PRESS ANY KEY<I002001>");
  ASSERT_EQ(rig.snaps.size(), 2u);
  const std::string prompt = "PRESS \u25C4\u2500\u2500\u2518 TO CONTINUE";
  const std::string& first = rig.snaps[0];
  size_t at = first.find(prompt);
  ASSERT_NE(at, std::string::npos) << first;
  // Only the rest of the prompt's row is searched, since the message and the prompt contain a "T"
  // themselves. The positions are in bytes, as is prompt.size(), so the symbols of several bytes
  // do not shift the cut.
  std::string rest = first.substr(at + prompt.size(), first.find('\n', at) - at - prompt.size());
  EXPECT_EQ(rest.find('T'), std::string::npos) << rest;
  const std::string& second = rig.snaps[1];
  at = second.find("PRESS ANY KEY");
  ASSERT_NE(at, std::string::npos) << second;
  // 13 is the length of "PRESS ANY KEY".
  rest = second.substr(at + 13, second.find('\n', at) - at - 13);
  EXPECT_EQ(rest.find('E'), std::string::npos) << rest;
}

TEST(Messages, ThreeLinePromptPlacementAndFieldKind) {
  struct Case {
    std::string line2;
    std::string prompt;
    std::string keys;
    int prompt_offset;  // rows below line 1
    bool yes_no;
  };
  const Case cases[] = {
      {"SECOND LINE", "PRESS ENTER<I002001>", "{SNAP}{ENTER}", 4, false},
      {"", "PRESS ENTER<I002001>", "{SNAP}{ENTER}", 2, false},
      {"SECOND LINE", "CONTINUE (Y/N)?<Y002001>", "{SNAP}Y{ENTER}", 4, true},
  };
  for (const Case& c : cases) {
    Rig rig(c.keys);
    // Set to 0 so that the -1 for yes can only come from the answer. A key prompt does not touch
    // it.
    rig.ui.entry_yes = 0;
    rig.ui.show_three_line_message("FIRST LINE", c.line2, c.prompt);
    ASSERT_EQ(rig.snaps.size(), 1u);
    // The field list in angle brackets describes the entry and is not part of the text looked for
    // on the screen.
    const std::string prompt_text = c.prompt.substr(0, c.prompt.find('<'));
    int first = Rig::row_of(rig.snaps[0], "FIRST LINE");
    ASSERT_GT(first, 0);
    EXPECT_EQ(Rig::row_of(rig.snaps[0], prompt_text), first + c.prompt_offset) << rig.snaps[0];
    if (!c.line2.empty()) {
      EXPECT_EQ(Rig::row_of(rig.snaps[0], c.line2), first + 2);
    }
    EXPECT_EQ(rig.ui.entry_yes, c.yes_no ? -1 : 0);
    EXPECT_EQ(rig.now().find("FIRST LINE"), std::string::npos);  // window closed
  }
}

TEST(Messages, ExtraTextGoesInsideThePromptFieldList) {
  // A help number put into an I field: "<I002001" + "123" + ">".
  Rig rig("{ENTER}");
  rig.ui.message_extra = "123";
  rig.ui.show_three_line_message("ONE", "", "PRESS ENTER<I002001>");
  EXPECT_EQ(rig.ui.message_extra, "");
  // The ENTER was used up, so the lengthened field list was still accepted as a field.
  EXPECT_EQ(rig.terminal.keys_left(), 0u);
}

TEST(Messages, PromptWithoutFieldIsAProgrammingError) {
  Rig rig("");
  // The prompt is checked before the window is opened, so no key is needed and no window is left
  // standing.
  EXPECT_THROW(rig.ui.show_three_line_message("ONE", "", "NO FIELD HERE"), RuntimeError);
}

// ---- pick from list ----------------------------------------------------------------

TEST(PickFromList, EscapeSetsKeyTwo) {
  // The first string describes the list and the rows follow it, so the number returned counts from
  // the row after it: B is 2.
  std::vector<std::string> list = {"01Y00021050510300102AB<< PICK >", " A - ONE <000>",
                                   " B - TWO <000>"};
  {
    Rig rig("B");
    EXPECT_EQ(rig.ui.pick_from_list(list), 2);
    EXPECT_EQ(rig.ui.key, 0);
    // The choice alone does not end the use of the list; closing is a separate call with the same
    // strings.
    rig.ui.pick_from_list_close(list);
  }
  {
    Rig rig("{ESC}");
    EXPECT_EQ(rig.ui.pick_from_list(list), screen::kPickEscape);
    // The return value for ESC is above 200, which pick_from_list turns into key 2; a row number
    // gives key 0.
    EXPECT_EQ(rig.ui.key, 2);
  }
}

// ---- the error trap -----------------------------------------------------------------

TEST(ErrorTrap, StatusZeroShowsNothing) {
  Rig rig("");
  const std::string before = rig.now();
  // The form without an argument tests this member, the other one the number passed to it.
  rig.ui.status = 0;
  EXPECT_NO_THROW(rig.ui.check_status());
  EXPECT_NO_THROW(rig.ui.check_status(0));
  EXPECT_EQ(rig.now(), before);
  // A nonzero status goes to the trap, without a line reference.
  try {
    rig.ui.check_status(122);
    ADD_FAILURE() << "no error for status 122";
  } catch (const StatusError& e) {
    EXPECT_EQ(e.code(), 122);
    // Must be called inside the handler, because std::current_exception() is null once the handler
    // is left.
    TrapError t = Ui::capture(std::current_exception());
    EXPECT_EQ(t.code, 122);
    EXPECT_EQ(t.where, "");
  }
}

TEST(ErrorTrap, Error72WhileNotPrintingShowsTheSystemErrorWindow) {
  struct Case {
    std::string answer;
    TrapOutcome outcome;
  };
  const Case cases[] = {{"{SNAP}{ESC}", TrapOutcome::kStop},
                        {"{SNAP}{ENTER}", TrapOutcome::kEndOfProgram},
                        {"{SNAP}X", TrapOutcome::kEndOfProgram}};
  for (const Case& c : cases) {
    Rig rig(c.answer);
    // Needed for this path: the same error with "Y" here gives the print message instead of the
    // window.
    rig.ui.printing_flag = "N";
    EXPECT_EQ(rig.ui.error_trap({kDeviceFault, "PRINT"}), c.outcome) << c.answer;
    ASSERT_EQ(rig.snaps.size(), 1u);
    EXPECT_NE(rig.snaps[0].find("< SYSTEM ERROR >"), std::string::npos) << rig.snaps[0];
    EXPECT_NE(rig.snaps[0].find("72"), std::string::npos);
    EXPECT_NE(rig.snaps[0].find("PRINT"), std::string::npos);
    // The trap leaves the error code in status, where the program can still read it after the
    // window has closed.
    EXPECT_EQ(rig.ui.status, 72);
    EXPECT_EQ(rig.now().find("SYSTEM ERROR"), std::string::npos);  // closed again
  }
}

// Error 72 while printing ends the program after telling the operator that
// the job was not written (ending quietly would pass a lost report as
// printed); no SYSTEM ERROR window.
TEST(ErrorTrap, Error72WhilePrintingEndsTheProgramSayingTheJobWasNotWritten) {
  Rig rig("{SNAP}{ENTER}");
  rig.ui.printing_flag = "Y";
  EXPECT_EQ(rig.ui.error_trap({kDeviceFault, "PRINT"}), TrapOutcome::kEndOfProgram);
  // Reset by the trap, so another error 72 after this one would be handled as not printing.
  EXPECT_EQ(rig.ui.printing_flag, "N");
  ASSERT_EQ(rig.snaps.size(), 1u);
  EXPECT_NE(rig.snaps[0].find("PRINT JOB COULD NOT BE WRITTEN - THE REPORT WAS NOT PRINTED"), std::string::npos)
      << rig.snaps[0];
  EXPECT_EQ(rig.snaps[0].find("< SYSTEM ERROR >"), std::string::npos);
  // Another error while printing still shows the window.
  Rig other("{SNAP}{ENTER}");
  // The flag alone does not select the print message; it takes both the flag and error 72.
  other.ui.printing_flag = "Y";
  EXPECT_EQ(other.ui.error_trap({122, "WRITE"}), TrapOutcome::kEndOfProgram);
  ASSERT_EQ(other.snaps.size(), 1u);
  EXPECT_NE(other.snaps[0].find("< SYSTEM ERROR >"), std::string::npos);
}

TEST(ErrorTrap, CaptureGivesCodeAndWhere) {
  // Runs the thrower and captures inside the handler, while the exception is still current. The
  // code -1 is returned only when nothing was thrown, and it then fails the comparison with the
  // expected code.
  auto capture = [](auto&& thrower) {
    try {
      thrower();
    } catch (...) {
      return Ui::capture(std::current_exception());
    }
    return TrapError{-1, "nothing thrown"};
  };
  struct Expect {
    TrapError got;
    int code;
    std::string where_part;
  };
  // Each kind of exception is brought down to one code. A printer error becomes 72, the code the
  // trap treats specially while printing, and types it does not know become kInternalError.
  const Expect cases[] = {
      {capture([] { throw RuntimeError(72, "PRINT RUN"); }), 72, "PRINT RUN"},
      {capture([] { throw records::RecordStatusError(122, "FIND", "TAX FILE FOR 01"); }), 122,
       "FIND TAX FILE FOR 01"},
      {capture([] { throw screen::ScreenStringError("unknown directive", "[Q]"); }),
       kBadScreenString, "[Q]"},
      {capture([] { throw dos::PrinterError("disk full"); }), 72, "disk full"},
      {capture([] { throw records::FieldError("amount too large"); }), kOverflow,
       "amount too large"},
      {capture([] { throw std::runtime_error("surprise"); }), kInternalError, "surprise"},
      {capture([] { throw 42; }), kInternalError, ""},
  };
  for (const Expect& e : cases) {
    EXPECT_EQ(e.got.code, e.code) << e.where_part;
    // Only a part is looked for, so text around it does not matter. The thrown 42 has no text; its
    // empty part is found in any string, which leaves the code as the real check.
    EXPECT_NE(e.got.where.find(e.where_part), std::string::npos) << e.got.where;
  }
}

TEST(ErrorTrap, KeyScriptRunningOutIsNotSwallowed) {
  Rig rig("");
  // The trap waits for a key and the script has none. The exception must pass through it, or a
  // script that is too short would look like an answered window.
  EXPECT_THROW(rig.ui.error_trap({122, "READ"}), screen::KeyScriptExhausted);
}

}  // namespace
}  // namespace desk::ui
