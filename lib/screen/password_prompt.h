// The password prompt: up to a number of tries at a hidden field, the entry
// upper-cased (a-z only), blank-filled to its width and handed to the
// caller's check (the password store's, which keeps only hashes). Whether a
// password is set at all is the caller's question: ask only when it is.
//
//   auto accepts = [&](const std::string& typed) {
//     return security::check_password(store, key, field, typed) != security::PasswordCheck::kRefused;
//   };
//   switch (ui::ask_password(ui(), accepts)) {
//     case PasswordOutcome::kAccepted: break;
//     case PasswordOutcome::kEscaped:  end_program();
//     case PasswordOutcome::kDenied:   end_program();   // "ACCESS DENIED!" was shown
//   }
#pragma once

#include <functional>
#include <string>

namespace desk::ui {

class Ui;

enum class PasswordOutcome {
  kAccepted,  // the check accepted an entry
  kEscaped,   // ESC at the prompt
  kDenied,    // every try was wrong; denied_message has been shown
};

struct PasswordPrompt {
  // The prompt with its hidden I field (an I field wider than 1 is not echoed).
  std::string screen_string = "[M0301KL]ENTER PASSWORD:[H]<I031708060>";
  int width = 8;
  int tries = 3;
  std::string wrong_message = "PLEASE ENTER CONTROLLER PASSWORD";  // after each wrong try but the last
  std::string denied_message = "ACCESS DENIED!";                   // after the last wrong try
};

// ESC at the prompt escapes; another special key asks again without
// counting a try. The typed text is cleared from the screen's entry text
// and from the string handed to the check once it returns.
PasswordOutcome ask_password(Ui& ui, const std::function<bool(const std::string& typed)>& accepts,
                             const PasswordPrompt& prompt = {});

}  // namespace desk::ui
