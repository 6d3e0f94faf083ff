// The password prompt: up to a number of tries at a hidden field, the entry
// upper-cased (a-z only) and compared with the stored password blank-filled
// to its width. A blank stored password asks nothing.
//
//   switch (ui::ask_password(ui(), stored_controller_password)) {
//     case PasswordOutcome::kAccepted: break;
//     case PasswordOutcome::kEscaped:  end_program();
//     case PasswordOutcome::kDenied:   end_program();   // "ACCESS DENIED!" was shown
//   }
#pragma once

#include <string>
#include <string_view>

namespace desk::ui {

class Ui;

enum class PasswordOutcome {
  kAccepted,  // the right password (or none stored)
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

PasswordOutcome ask_password(Ui& ui, std::string_view stored_password,
                             const PasswordPrompt& prompt = {});

}  // namespace desk::ui
