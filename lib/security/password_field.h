// What a set-up record's password field holds after an options screen: the
// entry left as the marker keeps the password, any other entry replaces it
// through the password store, blank removes it.
#pragma once

#include <string>

#include "lib/security/password_store.h"

namespace desk::security {

// `field` is what the record held before, `entry` what the operator left in
// the (masked) password field, which started as the marker when a password
// was set. A password an older release kept in clear moves into the store.
// Returns the field's new content: kPasswordMarker or eight blanks.
std::string settle_password_field(PasswordStore& store, const PasswordKey& key,
                                  const std::string& field, const std::string& entry);

// What a masked password field starts as: the marker when a password is
// set, else blank.
std::string password_entry_preset(const std::string& field);

}  // namespace desk::security
