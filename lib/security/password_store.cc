// Password store: yescrypt hashes in the credentials file of the data root.
#include "lib/security/password_store.h"

#include <crypt.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

#include "services/dos/lock_file.h"
#include "services/dos/whole_file.h"

namespace desk::security {
namespace {

std::string_view trim_right(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

char role_letter(PasswordRole role) { return role == PasswordRole::kController ? 'C' : 'O'; }

std::string entry_prefix(const PasswordKey& key) {
  return key.company + " " + key.module + " " + role_letter(key.role) + " ";
}

// Compares two texts in time that depends on their lengths only.
bool equal_in_constant_time(std::string_view a, std::string_view b) {
  size_t n = a.size() > b.size() ? a.size() : b.size();
  unsigned char diff = a.size() == b.size() ? 0 : 1;
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    diff |= static_cast<unsigned char>(x ^ y);
  }
  return diff == 0;
}

// crypt_r with `setting` (a fresh salt, or a kept hash to check against).
// "" when the library refuses the setting.
std::string hash_with(std::string_view password, const std::string& setting) {
  auto data = std::make_unique<crypt_data>();
  std::string pw(password);
  const char* out = crypt_r(pw.c_str(), setting.c_str(), data.get());
  // Failures return NULL or a string starting with '*'.
  std::string result = (out == nullptr || out[0] == '*') ? std::string() : std::string(out);
  explicit_bzero(data.get(), sizeof(crypt_data));
  explicit_bzero(pw.data(), pw.size());
  return result;
}

std::string new_hash(std::string_view password) {
  char salt[CRYPT_GENSALT_OUTPUT_SIZE];
  // yescrypt at the library's default cost; random salt from the system.
  if (crypt_gensalt_rn("$y$", 0, nullptr, 0, salt, sizeof salt) == nullptr)
    throw PasswordStoreError("password store: no salt could be made");
  std::string h = hash_with(password, salt);
  if (h.empty()) throw PasswordStoreError("password store: hashing failed");
  return h;
}

}  // namespace

PasswordStore::PasswordStore(dos::Env& env, std::string data_root)
    : env_(env), data_root_(std::move(data_root)) {}

std::string PasswordStore::credentials_path() const {
  return data_root_ + "/" + std::string(kCredentialsFileName);
}

namespace {

std::vector<std::string> read_lines(dos::Env& env, const std::string& path) {
  std::string content;
  dos::IoStatus st = dos::read_whole_file(env, path, &content);
  if (st.code == dos::IoStatus::kNotFound) return {};
  if (!st.ok()) throw PasswordStoreError("cannot read " + path + ": " + st.message);
  std::vector<std::string> lines;
  std::istringstream in(content);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// The kept hash of `key` ("" when none).
std::string kept_hash(const std::vector<std::string>& lines, const PasswordKey& key) {
  std::string prefix = entry_prefix(key);
  for (const std::string& line : lines)
    if (line.compare(0, prefix.size(), prefix) == 0) return line.substr(prefix.size());
  return {};
}

}  // namespace

namespace {

// Holds the credentials file's lock (a byte of PASSWORD.LCK beside it) from
// reading the file to renaming its new version into place, so that two
// terminals changing passwords at once never lose one of the changes. Waits
// for another terminal's change as long as a record-file writer would.
std::unique_ptr<dos::LockFile> change_lock(dos::Env& env, const std::string& path) {
  std::unique_ptr<dos::LockFile> lock;
  const dos::IoStatus st = dos::LockFile::acquire(env, path, 30000, nullptr, &lock);
  if (!st.ok())
    throw PasswordStoreError("cannot lock " + path + ": " + (st.message.empty() ? "busy" : st.message));
  return lock;
}

}  // namespace

std::string PasswordStore::set(const PasswordKey& key, std::string_view password) {
  const auto lock = change_lock(env_, data_root_ + "/" + std::string(kCredentialsLockName));
  std::string_view pw = trim_right(password);
  std::string prefix = entry_prefix(key);
  std::vector<std::string> kept;
  for (std::string& line : read_lines(env_, credentials_path()))
    if (line.compare(0, prefix.size(), prefix) != 0) kept.push_back(std::move(line));
  if (!pw.empty()) kept.push_back(prefix + new_hash(pw));
  std::string content;
  for (const std::string& line : kept) content += line + "\n";
  dos::IoStatus st = dos::write_whole_file(env_, credentials_path(), content);
  if (!st.ok()) throw PasswordStoreError("cannot write " + credentials_path() + ": " + st.message);
  return pw.empty() ? std::string(kPasswordFieldWidth, ' ') : std::string(kPasswordMarker);
}

namespace {

std::string module_prefix(const std::string& company, const std::string& module) {
  return company + " " + module + " ";
}

// A line of the credentials file's form for the module: its prefix, a role
// letter, a blank and a hash ("$..." without blanks).
bool module_line(const std::string& line, const std::string& prefix) {
  if (line.compare(0, prefix.size(), prefix) != 0 || line.size() < prefix.size() + 3) return false;
  const char role = line[prefix.size()];
  const std::string_view hash = std::string_view(line).substr(prefix.size() + 2);
  return (role == 'C' || role == 'O') && line[prefix.size() + 1] == ' ' && hash.front() == '$' &&
         hash.find(' ') == std::string_view::npos;
}

}  // namespace

std::string PasswordStore::module_entries(const std::string& company, const std::string& module) const {
  const std::string prefix = module_prefix(company, module);
  std::string out;
  for (const std::string& line : read_lines(env_, credentials_path()))
    if (module_line(line, prefix)) out += line + "\n";
  return out;
}

void PasswordStore::replace_module_entries(const std::string& company, const std::string& module,
                                           std::string_view entries) {
  const auto lock = change_lock(env_, data_root_ + "/" + std::string(kCredentialsLockName));
  const std::string prefix = module_prefix(company, module);
  std::vector<std::string> given;
  std::istringstream in{std::string(entries)};
  for (std::string line; std::getline(in, line);)
    if (module_line(line, prefix)) given.push_back(line);
  // The module's lines take the place of its first old one (the end when it
  // had none), so the same lines give the same file, which is not written.
  const std::vector<std::string> old = read_lines(env_, credentials_path());
  std::vector<std::string> lines;
  bool placed = false;
  for (const std::string& line : old) {
    if (line.compare(0, prefix.size(), prefix) != 0) {
      lines.push_back(line);
    } else if (!placed) {
      lines.insert(lines.end(), given.begin(), given.end());
      placed = true;
    }
  }
  if (!placed) lines.insert(lines.end(), given.begin(), given.end());
  if (lines == old) return;
  std::string content;
  for (const std::string& line : lines) content += line + "\n";
  dos::IoStatus st = dos::write_whole_file(env_, credentials_path(), content);
  if (!st.ok()) throw PasswordStoreError("cannot write " + credentials_path() + ": " + st.message);
}

bool PasswordStore::is_set(const PasswordKey& key) const {
  return !kept_hash(read_lines(env_, credentials_path()), key).empty();
}

bool PasswordStore::matches(const PasswordKey& key, std::string_view typed) const {
  std::string kept = kept_hash(read_lines(env_, credentials_path()), key);
  std::string_view pw = trim_right(typed);
  if (kept.empty() || pw.empty()) return false;
  std::string h = hash_with(pw, kept);
  return !h.empty() && equal_in_constant_time(h, kept);
}

bool password_field_set(std::string_view field) { return !trim_right(field).empty(); }

PasswordCheck check_password(const PasswordStore& store, const PasswordKey& key,
                             std::string_view field, std::string_view typed) {
  if (!password_field_set(field)) return PasswordCheck::kNoPassword;
  bool ok = trim_right(field) == kPasswordMarker
                ? store.matches(key, typed)
                : equal_in_constant_time(trim_right(field), trim_right(typed));
  return ok ? PasswordCheck::kAccepted : PasswordCheck::kRefused;
}

}  // namespace desk::security
