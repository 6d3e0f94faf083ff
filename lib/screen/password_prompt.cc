// The password prompt over enter choice field.
#include "lib/screen/password_prompt.h"

#include "lib/format/text.h"
#include "lib/screen/ui.h"

namespace desk::ui {

PasswordOutcome ask_password(Ui& ui, const std::function<bool(const std::string& typed)>& accepts,
                             const PasswordPrompt& prompt) {
  const size_t width = static_cast<size_t>(prompt.width);
  for (int attempt = 1; attempt <= prompt.tries; ++attempt) {
    ui.entry_text = std::string(width, ' ');
    ui.enter_free_text(prompt.screen_string, prompt.width);
    std::string typed = format::pad_right(format::to_upper(ui.entry_text), width);
    // The typed password must not stay in the shared entry text.
    ui.entry_text.assign(ui.entry_text.size(), ' ');
    ui.entry_text.clear();
    if (ui.key_result().end()) return PasswordOutcome::kEscaped;
    if (ui.key_result().special()) {
      --attempt;  // another special key is no try
      continue;
    }
    const bool right = accepts(typed);
    typed.assign(typed.size(), ' ');
    if (right) return PasswordOutcome::kAccepted;
    if (attempt < prompt.tries) {
      ui.show_message_and_wait(prompt.wrong_message);
      ui.entry_text.clear();
    }
  }
  ui.show_message_and_wait(prompt.denied_message);
  ui.entry_text.clear();
  return PasswordOutcome::kDenied;
}

}  // namespace desk::ui
