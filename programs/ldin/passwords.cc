// LDIN's passwords: what step 2 typed goes to the password store; the
// "GL" record's fields keep only the store's marker.
#include "lib/format/text.h"
#include "lib/security/password_field.h"
#include "lib/security/password_store.h"
#include "programs/ldin/ldin.h"
#include "services/dos/drives.h"

namespace desk::programs::ldin {

void Ldin::set_passwords(ledger::GlSetup& setup) {
  security::PasswordStore store(session().drives.env(), session().drives.drive_root('C'));
  auto settle = [&](security::PasswordRole role, const std::string& field, const std::string& typed) {
    // Passwords are kept upper case (a-z only), as the prompts compare them.
    const std::string entry = format::pad_right(format::to_upper(typed), security::kPasswordFieldWidth);
    return security::settle_password_field(store, {company_, "GL", role}, field, entry);
  };
  setup.controller_password =
      settle(security::PasswordRole::kController, existing_controller_, controller_typed_);
  setup.operator_password = settle(security::PasswordRole::kOperator, existing_operator_, operator_typed_);
  existing_controller_ = setup.controller_password;
  existing_operator_ = setup.operator_password;
  controller_typed_ = security::password_entry_preset(existing_controller_);
  operator_typed_ = security::password_entry_preset(existing_operator_);
}

}  // namespace desk::programs::ldin
