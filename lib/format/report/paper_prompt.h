// The question before every print run, "SET PAPER AT TOP OF FORM - PRESS
// 'ENTER'", and the printing flag of the error trap.
#pragma once

#include <string>
#include <string_view>

namespace desk::ui { class Ui; }

namespace desk::report {

inline constexpr std::string_view kPaperPromptText = "SET PAPER AT TOP OF FORM - PRESS 'ENTER'";

enum class PaperOutcome {
  kReady,   // any key but ESC: print
  kEscape,  // ESC: the caller leaves (ends the program or goes back a step)
};

// The screen string of the prompt: the program's directive head (for
// example "[M0501KH]"), the text, and its I field (for example
// "<I004401>" or "[H]<I174401>").
std::string paper_prompt_string(std::string_view head, std::string_view field);

// Shows the prompt and waits for one key.
PaperOutcome paper_prompt(ui::Ui& ui, std::string_view head, std::string_view field);

// Marks that printing has started: the error trap then treats a printer
// fault (error 72) as the quiet end of the program.
void begin_printing(ui::Ui& ui);

}  // namespace desk::report
