// The suite's password store: salted, slow one-way hashes (yescrypt) of the
// module passwords, kept in one credentials file of the data root, keyed by
// company code + module code + role. The set-up records keep only a marker.
//
// Set-up records (e.g. "FA" and "GL" of the company file) have 8-character
// password fields. Their meaning for every reader stays: blank = no
// password. When a password is set the field holds kPasswordMarker, never
// the password or its hash; the password itself is checked here.
//
// Credentials file PASSWORD.DAT in the data root (drive C:), one line per
// password: company code, module code, role letter and the hash, separated
// by blanks ("01 FA C $y$j9T$..."). It is re-read on every call and replaced
// whole (temporary name, sync, rename), so several terminals sharing a data
// root see each other's changes and a crash never leaves it half written.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "services/dos/env.h"

namespace desk::security {

// What a set-up record's password field holds while a password is set.
inline constexpr std::string_view kPasswordMarker = "********";
// Width of the set-up records' password fields.
inline constexpr size_t kPasswordFieldWidth = 8;
// The credentials file's name in the data root.
inline constexpr std::string_view kCredentialsFileName = "PASSWORD.DAT";
// Empty file beside it whose lock serialises changes between terminals.
inline constexpr std::string_view kCredentialsLockName = "PASSWORD.LCK";

enum class PasswordRole { kController, kOperator };

// Whose password: company code ("01"), module code ("FA", "GL") and role.
struct PasswordKey {
  std::string company;
  std::string module;
  PasswordRole role = PasswordRole::kController;
};

// Thrown when the credentials file cannot be read or written.
struct PasswordStoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Passwords are compared as typed, with trailing blanks ignored (fields are
// blank-padded); a password of blanks only is "no password". Programs apply
// their own upper-casing before calling.
class PasswordStore {
 public:
  // data_root: host directory of drive C:. `env` must outlive the store.
  PasswordStore(dos::Env& env, std::string data_root);

  // Sets the password of `key`, or removes it when `password` is blank, and
  // returns what the set-up record's field is to hold: kPasswordMarker or
  // eight blanks.
  std::string set(const PasswordKey& key, std::string_view password);
  // Whether a password is kept for `key`.
  bool is_set(const PasswordKey& key) const;
  // Whether `typed` is the password of `key` (false when none is kept).
  // The hash of `typed` is compared with the kept one in constant time.
  bool matches(const PasswordKey& key, std::string_view typed) const;

  // The kept lines of one company's module, as the credentials file holds
  // them ("" when it keeps none): what a backup of the module carries.
  std::string module_entries(const std::string& company, const std::string& module) const;
  // Makes the kept lines of the module exactly those of `entries` (what
  // module_entries gave): the module's other lines go; lines of another
  // company or module, or not of the file's form, are ignored.
  void replace_module_entries(const std::string& company, const std::string& module,
                              std::string_view entries);

  std::string credentials_path() const;

 private:
  dos::Env& env_;
  std::string data_root_;
};

// Outcome of checking a typed password against a set-up record's field.
enum class PasswordCheck {
  kNoPassword,  // the field is blank: nothing to ask
  kAccepted,
  kRefused,
};

// The whole check a password prompt needs: a blank field asks nothing; the
// marker checks the store; any other text is a password kept in clear by an
// older release, compared (blank-padded, in constant time) with the field.
PasswordCheck check_password(const PasswordStore& store, const PasswordKey& key,
                             std::string_view field, std::string_view typed);

// True when the field holds a password or the marker (not blank).
bool password_field_set(std::string_view field);

}  // namespace desk::security
