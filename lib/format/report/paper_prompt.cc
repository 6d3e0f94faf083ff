// The paper prompt over the field-entry routines, and the printing flag.
#include "lib/format/report/paper_prompt.h"

#include "lib/screen/ui.h"
#include "services/screen/screen_service.h"

namespace desk::report {

std::string paper_prompt_string(std::string_view head, std::string_view field) {
  std::string text(head);
  text += kPaperPromptText;
  text += field;
  return text;
}

PaperOutcome paper_prompt(ui::Ui& ui, std::string_view head, std::string_view field) {
  // The key field starts empty, not with the answer of the question before.
  ui.entry_text.clear();
  ui.enter_any_key(paper_prompt_string(head, field));
  return ui.key == ui.screen().key_values().end_key() ? PaperOutcome::kEscape : PaperOutcome::kReady;
}

void begin_printing(ui::Ui& ui) { ui.printing_flag = "Y"; }

}  // namespace desk::report
