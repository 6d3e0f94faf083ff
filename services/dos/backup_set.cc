// The backup set's control file, checksums and the check of a whole set.
#include "services/dos/backup_set.h"

#include <openssl/evp.h>

#include <cctype>
#include <sstream>
#include <stdexcept>

#include "services/dos/host_path.h"

namespace desk::dos {
namespace {

// Keeps the list of files in a backup set as a sealed text file and checks the files on a drive
// against it. format_backup_set writes a signature, one line per file and a closing line with the
// count and a SHA-256 of what precedes it; parse_backup_set accepts nothing that departs from this
// form. read_backup_set and write_backup_set carry that text from and to the drive, and
// verify_backup_set hashes the files themselves. The writer and the parser must be changed
// together.
constexpr const char* kSignature = "DESK BACKUP SET 1";
constexpr const char* kControlTemp = "~SET.$$$";
constexpr size_t kChunk = 1 << 16;

bool is_hex64(const std::string& s) {
  if (s.size() != 64) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'a' || c > 'f')) return false;
  return true;
}

// A stored path: DOS name characters and '.', components separated by one
// '\', none empty, "." or "..", no drive and no leading separator.
bool valid_entry_path(const std::string& path) {
  if (path.empty() || path.front() == '\\' || path.back() == '\\') return false;
  std::string comp;
  auto component_ok = [](const std::string& c) {
    if (c.empty() || c == "." || c == "..") return false;
    bool only_dots = true;
    for (char ch : c) {
      if (ch != '.') only_dots = false;
      if (ch != '.' && !dos_name_char(ch)) return false;
      // Lower case is refused so that one DOS file cannot be listed under two spellings, which the
      // exact comparison in find would miss.
      if (std::islower(static_cast<unsigned char>(ch))) return false;
    }
    // Catches names such as "..." that the test for "." and ".." lets through.
    return !only_dots;
  };
  for (char ch : path) {
    if (ch == '\\') {
      if (!component_ok(comp)) return false;
      comp.clear();
    } else {
      comp += ch;
    }
  }
  // The last component has no separator after it, so the loop has not checked it yet.
  return component_ok(comp);
}

}  // namespace

// The pointer leads into entries and may dangle once an entry is added or the list is cleared.
const SetEntry* BackupSet::find(const std::string& path) const {
  for (const SetEntry& e : entries)
    if (e.path == path) return &e;
  return nullptr;
}

// Replacing in place keeps the order and leaves one entry per path, which parse_backup_set insists
// on.
void BackupSet::put(SetEntry entry) {
  for (SetEntry& e : entries) {
    if (e.path == entry.path) {
      e = std::move(entry);
      return;
    }
  }
  entries.push_back(std::move(entry));
}

Sha256::Sha256() : ctx_(EVP_MD_CTX_new()) {
  if (!ctx_ || EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(ctx_), EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 not available");
}

Sha256::~Sha256() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(ctx_)); }

void Sha256::update(const char* data, size_t n) {
  EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(ctx_), data, n);
}

// Finishes the digest, so it is called once, after the last update. The 32 bytes become 64
// characters, high half first: byte 175 gives "af".
std::string Sha256::hex() {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(ctx_), md, &len);
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < len; ++i) {
    out += digits[md[i] >> 4];
    out += digits[md[i] & 15];
  }
  return out;
}

std::string sha256_hex(const std::string& bytes) {
  Sha256 h;
  h.update(bytes.data(), bytes.size());
  return h.hex();
}

std::string format_backup_set(const BackupSet& set) {
  std::string body = std::string(kSignature) + "\n";
  for (const SetEntry& e : set.entries)
    body += "F " + std::to_string(e.size) + " " + e.sha256 + " " + e.path + "\n";
  // The sum covers the signature and the entry lines with their line ends. An empty set is the
  // signature followed by an "E 0" line.
  return body + "E " + std::to_string(set.entries.size()) + " " + sha256_hex(body) + "\n";
}

bool parse_backup_set(const std::string& text, BackupSet* set, std::string* problem) {
  // On failure the set is left empty, with the reason in problem; a caller must not expect its
  // earlier entries back.
  set->entries.clear();
  auto fail = [&](const std::string& why) {
    *problem = why;
    set->entries.clear();
    return false;
  };
  // Searched from the end, since the seal is the last line.
  size_t seal_at = text.rfind("\nE ");
  if (text.rfind(std::string(kSignature) + "\n", 0) != 0) return fail("NOT A BACKUP SET");
  if (seal_at == std::string::npos || text.empty() || text.back() != '\n')
    return fail("BACKUP SET CONTROL FILE INCOMPLETE");
  // The + 1 keeps the line end in the body, because the sum was taken with it.
  std::string body = text.substr(0, seal_at + 1);
  std::istringstream seal(text.substr(seal_at + 1));
  std::string tag, count, sum, extra;
  seal >> tag >> count >> sum;
  if (tag != "E" || !is_hex64(sum) || (seal >> extra))
    return fail("BACKUP SET CONTROL FILE INCOMPLETE");
  // Checked before the entries are read, so the lines below are parsed from a body that matches
  // its sum.
  if (sha256_hex(body) != sum) return fail("BACKUP SET CONTROL FILE DAMAGED");

  std::istringstream lines(body);
  std::string line;
  std::getline(lines, line);  // the signature
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    std::string f, size, hex, path;
    // Fields are split at white space, so a path containing a blank leaves an extra word and is
    // refused.
    if (!(in >> f >> size >> hex >> path) || f != "F" || (in >> extra))
      return fail("BACKUP SET CONTROL FILE DAMAGED");
    // Nineteen digits reach 9999999999999999999 at most, which fits in 64 bits, so stoull below
    // cannot overflow; twenty digits might not fit.
    if (size.empty() || size.size() > 19 || size.find_first_not_of("0123456789") != std::string::npos)
      return fail("BACKUP SET CONTROL FILE DAMAGED");
    if (!is_hex64(hex)) return fail("BACKUP SET CONTROL FILE DAMAGED");
    if (!valid_entry_path(path)) return fail("BACKUP SET NAMES AN INVALID PATH: " + path);
    if (set->find(path)) return fail("BACKUP SET NAMES A FILE TWICE: " + path);
    set->entries.push_back({path, std::stoull(size), hex});
  }
  // Compared as text, so a count written "03" does not match 3.
  if (std::to_string(set->entries.size()) != count)
    return fail("BACKUP SET CONTROL FILE DAMAGED");
  return true;
}

std::string set_file_path(char drive, const std::string& entry_path) {
  // Drive 'A' and "DATA\X.DAT" give "A:\DATA\X.DAT".
  return std::string(1, drive) + ":\\" + entry_path;
}

IoStatus file_sha256(Drives& drives, const std::string& path, uint64_t* size, std::string* hex) {
  std::unique_ptr<File> f;
  IoStatus st = drives.open(path, OpenMode::kRead, &f);
  if (!st.ok()) return st;
  Sha256 h;
  std::string buf(kChunk, '\0');
  uint64_t offset = 0;
  for (;;) {
    size_t got = 0;
    // A short read is no error: offset moves on by what was received, and a read of nothing ends
    // the file. Size and hex are set after that, so a failed read leaves them untouched.
    st = f->read(offset, buf.size(), buf.data(), &got);
    if (!st.ok()) return st;
    if (got == 0) break;
    h.update(buf.data(), got);
    offset += got;
  }
  *size = offset;
  *hex = h.hex();
  return IoStatus::Ok();
}

IoStatus read_backup_set(Drives& drives, char drive, BackupSet* set) {
  std::string name = std::string(1, drive) + ":\\" + kBackupControlFile;
  if (!drives.exists(name) || drives.is_directory(name))
    return IoStatus::Error(IoStatus::kNotFound, "NO BACKUP SET ON DRIVE " + std::string(1, drive));
  std::unique_ptr<File> f;
  IoStatus st = drives.open(name, OpenMode::kRead, &f);
  if (!st.ok()) return st;
  std::string text;
  std::string buf(kChunk, '\0');
  for (;;) {
    size_t got = 0;
    st = f->read(text.size(), buf.size(), buf.data(), &got);
    if (!st.ok()) return st;
    if (got == 0) break;
    text.append(buf.data(), got);
    // The limit is 67108864 bytes, tested after each chunk so that an oversized file is given up
    // early.
    if (text.size() > (64u << 20)) return IoStatus::Error(IoStatus::kInvalid, "BACKUP SET CONTROL FILE TOO LARGE");
  }
  std::string problem;
  if (!parse_backup_set(text, set, &problem)) return IoStatus::Error(IoStatus::kInvalid, problem);
  return IoStatus::Ok();
}

IoStatus write_backup_set(Drives& drives, char drive, const BackupSet& set) {
  const std::string root = std::string(1, drive) + ":\\";
  DosPath tmp, final_name;
  IoStatus st = drives.resolve(root + kControlTemp, &tmp);
  if (st.ok()) st = drives.resolve(root + kBackupControlFile, &final_name);
  if (!st.ok()) return st;
  Env& env = drives.env();
  const std::string text = format_backup_set(set);
  std::unique_ptr<File> f;
  st = env.open(tmp.host, OpenMode::kCreate, &f);
  // A temporary file left by an earlier attempt could be longer than the new text; its tail would
  // follow the seal.
  if (st.ok()) st = f->truncate(0);
  if (st.ok()) st = f->write(0, text.data(), text.size());
  // The text is synced and the file closed before the rename, so the final name does not come to
  // stand for half-written contents. A failure up to the rename removes the temporary file and
  // leaves the former control file in place.
  if (st.ok()) st = f->sync();
  f.reset();
  if (st.ok()) st = env.rename(tmp.host, final_name.host);
  if (!st.ok()) {
    (void)env.remove(tmp.host);
    return st;
  }
  // Makes the rename itself lasting. An error here is returned although the new file already bears
  // its final name.
  return env.sync_directory(parent_path(final_name.host));
}

std::vector<std::string> verify_backup_set(Drives& drives, char drive, const BackupSet& set) {
  std::vector<std::string> faults;
  // A file yields one fault at most, and checking goes on after it. Size is compared before the
  // checksum because it says more about what went wrong. Files on the drive that the set does not
  // name are not looked at.
  for (const SetEntry& e : set.entries) {
    const std::string path = set_file_path(drive, e.path);
    if (!drives.exists(path) || drives.is_directory(path)) {
      faults.push_back(e.path + ": MISSING");
      continue;
    }
    uint64_t size = 0;
    std::string hex;
    IoStatus st = file_sha256(drives, path, &size, &hex);
    if (!st.ok()) {
      faults.push_back(e.path + ": CANNOT BE READ");
    } else if (size != e.size) {
      faults.push_back(e.path + ": SIZE " + std::to_string(size) + " INSTEAD OF " +
                       std::to_string(e.size));
    } else if (hex != e.sha256) {
      faults.push_back(e.path + ": CHECKSUM DOES NOT MATCH");
    }
  }
  return faults;
}

}  // namespace desk::dos
