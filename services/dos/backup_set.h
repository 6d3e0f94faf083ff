// A backup set on a drive: the copied files under their source directories
// (relative to the source drive's root) and the control file that lists each
// file with its size and SHA-256 checksum.
//
// Control file "BACKUP.SET" in the drive's root, plain text, one line each:
//   DESK BACKUP SET 1
//   F <size> <sha256, 64 hex digits> <path>       one per file, e.g. DATA\GLMST000.D01
//   E <number of F lines> <sha256 of every line above, newlines included>
// Paths are DOS paths below the root with '\' between components, never host
// paths and never a drive, so a set is usable on any machine. The last line
// seals the list: a control file cut short or changed is refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/dos/drives.h"

namespace desk::dos {

inline constexpr const char* kBackupControlFile = "BACKUP.SET";

struct SetEntry {
  std::string path;    // "DATA\GLMST000.D01": DOS components below the root
  uint64_t size = 0;
  std::string sha256;  // 64 lower-case hex digits
};

struct BackupSet {
  std::vector<SetEntry> entries;  // in the order the files were backed up

  // The entry for path (compared as stored, upper case), or nullptr.
  const SetEntry* find(const std::string& path) const;
  // Adds an entry, replacing one with the same path in place.
  void put(SetEntry entry);
};

// The control file's text for a set, and back. parse_backup_set() fails
// (false, *problem says why) for a text that is not a whole, sealed control
// file or that names a path which is not a plain DOS path below the root.
std::string format_backup_set(const BackupSet& set);
bool parse_backup_set(const std::string& text, BackupSet* set, std::string* problem);

// SHA-256 of bytes, as 64 lower-case hex digits.
std::string sha256_hex(const std::string& bytes);

// Incremental SHA-256 over the bytes of a file as they are copied.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;
  void update(const char* data, size_t n);
  std::string hex();  // ends the digest

 private:
  void* ctx_;  // EVP_MD_CTX
};

// Size and checksum of a file (a DOS path).
IoStatus file_sha256(Drives& drives, const std::string& path, uint64_t* size, std::string* hex);

// Reads the set on drive letter (its control file in the root). kNotFound
// when there is none; kInvalid (message says why) when it is damaged.
IoStatus read_backup_set(Drives& drives, char drive, BackupSet* set);
// Writes the control file: to a temporary name beside it, synced, renamed
// over the old one, directory synced. So the control file on the drive is
// at all times either the old list or the new one, never a mix.
IoStatus write_backup_set(Drives& drives, char drive, const BackupSet& set);

// Checks every file of the set against its entry: present, a file, of its
// size and checksum. Returns one line per fault ("GLMST000.D01: CHECKSUM
// DOES NOT MATCH"); empty when the whole set is sound.
std::vector<std::string> verify_backup_set(Drives& drives, char drive, const BackupSet& set);

// The DOS path of an entry on a drive: "A:\DATA\GLMST000.D01".
std::string set_file_path(char drive, const std::string& entry_path);

}  // namespace desk::dos
