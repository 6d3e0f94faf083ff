// Settling a set-up record's password field after an options screen.
#include "lib/security/password_field.h"

namespace desk::security {

std::string settle_password_field(PasswordStore& store, const PasswordKey& key,
                                  const std::string& field, const std::string& entry) {
  const std::string marker(kPasswordMarker);
  if (entry == marker) {
    // Typing the marker over a blank field sets no password: the blank field comes back and the
    // store is not touched.
    if (!password_field_set(field) || field == marker) return field;
    return store.set(key, field);
  }
  // A blank entry also comes here; set() then drops the key's line and returns eight blanks.
  return store.set(key, entry);
}

std::string password_entry_preset(const std::string& field) {
  return password_field_set(field) ? std::string(kPasswordMarker) : std::string(kPasswordFieldWidth, ' ');
}

}  // namespace desk::security
