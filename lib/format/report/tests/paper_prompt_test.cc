// The paper prompt through the headless screen: Enter prints, ESC leaves;
// the printing flag of the error trap.
#include "lib/format/report/paper_prompt.h"

#include <gtest/gtest.h>

#include "lib/screen/ui.h"
#include "services/screen/screen_service.h"
#include "services/screen/script_terminal.h"
#include "services/screen/virtual_screen.h"

namespace desk::report {
namespace {

struct Case {
  const char* keys;
  PaperOutcome outcome;
};

TEST(PaperPrompt, EnterPrintsEscapeLeaves) {
  const Case cases[] = {
      {"{ENTER}", PaperOutcome::kReady},
      {"X", PaperOutcome::kReady},
      {"{ESC}", PaperOutcome::kEscape},
  };
  for (const Case& c : cases) {
    screen::ScriptTerminal terminal(screen::parse_key_script(c.keys), nullptr);
    screen::ScreenService service(&terminal, screen::FileOps{});
    ui::Ui ui(service);
    EXPECT_EQ(paper_prompt(ui, "[M0501KH]", "<I004401>"), c.outcome) << c.keys;
    // Row 5 of the work window (screen row 6), from column 1.
    EXPECT_EQ(service.screen().row_text(6).substr(0, 40), "SET PAPER AT TOP OF FORM - PRESS 'ENTER'") << c.keys;
    EXPECT_EQ(ui.printing_flag, "N");
  }
}

TEST(PaperPrompt, StringAndPrintingFlag) {
  EXPECT_EQ(paper_prompt_string("[M1701KL]", "[H]<I174401>"),
            "[M1701KL]SET PAPER AT TOP OF FORM - PRESS 'ENTER'[H]<I174401>");
  screen::ScriptTerminal terminal({}, nullptr);
  screen::ScreenService service(&terminal, screen::FileOps{});
  ui::Ui ui(service);
  begin_printing(ui);
  EXPECT_EQ(ui.printing_flag, "Y");
}

}  // namespace
}  // namespace desk::report
