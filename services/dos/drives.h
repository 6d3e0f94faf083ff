// Drives: DOS drive letters and paths over host directories.
//
// C: is the data root given at construction (the --data directory). A: and B:
// are the diskette folders DRIVES/A and DRIVES/B under the data root, made
// the first time they are used. Other letters exist once map_drive() gives
// them a host directory. A DOS path is "[D:][\]DIR\...\NAME" with '\' or '/'
// between components (a path must not start with '/', which would be a host
// path); a path without a leading separator is taken from the drive's
// current directory, and a path without a drive from the current drive.
//
// Names are stored upper case: new files and directories get the upper-case
// name. Lookups ignore case: an existing host entry spelt in another case is
// found and used ("company.d01" is C:\COMPANY.D01). Should two host entries
// differ only in case, the first in byte order is used.
//
// Confinement: no request ever reaches a host file outside its drive's
// root. ".." above the root, a path starting with '/' (an absolute host
// path) and any symbolic link below the root are refused with kOutside; the
// drive root itself may lie anywhere, links included, since the operator
// chose it; the diskette folders DRIVES, DRIVES/A and DRIVES/B lie below the
// data root, so they must not be links. Every outcome the operator can cause (bad name, unknown drive,
// missing file, escape) is an IoStatus, never an exception.
//
// Everything goes through the Env given at construction, which must outlive
// the Drives. Not thread-safe (one program at a time, like DOS).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/dos/env.h"

namespace desk::dos {

// One entry of a directory listing.
struct DirEntry {
  std::string name;  // upper case, as DOS shows it ("ARMST001.D01")
  bool is_directory = false;
  uint64_t size = 0;  // bytes; 0 for directories
};

// A DOS path after translation.
struct DosPath {
  char drive = 'C';
  std::vector<std::string> parts;  // components below the drive root, DOS (upper) case
  std::string dos;                 // canonical "C:\DATA\FILE.D01" ("C:\" for a root)
  std::string host;                // host path, in the host's own case where entries exist
};

class Drives {
 public:
  // data_root: host directory of C:. It is not created here; C: simply does
  // not exist until it does.
  Drives(Env& env, std::string data_root);

  // Maps letter (either case) to host_dir, replacing any mapping, also of
  // C:, A: or B:. kBadDrive for a character that is not a letter. The
  // drive's current directory goes back to its root.
  IoStatus map_drive(char letter, const std::string& host_dir);
  // The host root of a drive ("" when the letter has none).
  std::string drive_root(char letter) const;

  // Makes path's drive current and its directory the drive's current one:
  // "A:" (drive only), "C:\DATA", "..", "\", "SUB". kBadDrive for a drive
  // without a mapping or whose folder cannot be made; kNotFound when the
  // directory does not exist. Nothing changes on failure.
  IoStatus directory_change(const std::string& path);
  // "C:\" or "C:\DATA\SUB": the current drive and its current directory.
  std::string current_directory() const;
  char current_drive() const { return current_; }

  // Translates a DOS path (see the header comment). The result's host path
  // need not exist. Fails with kBadDrive, kBadName or kOutside.
  IoStatus resolve(const std::string& path, DosPath* out);

  // Whether a file or directory exists (false on any error).
  bool exists(const std::string& path);
  bool is_directory(const std::string& path);
  // Opens a file (see Env::open); a new file gets the upper-case name.
  IoStatus open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out);
  // Deletes one file; kInvalid for a directory, kNotFound when missing.
  IoStatus file_delete(const std::string& path);
  // Renames a file or directory on one drive (DOS REN/move): kExists when
  // the new name is taken (nothing is replaced), kInvalid across drives.
  IoStatus file_rename(const std::string& from, const std::string& to);
  // Copies a file; when `to` is an existing directory the copy goes into it
  // under the source's name. The copy is written to a temporary file beside
  // the target, synced, renamed over the target and the directory synced, so
  // success means durable and a failure (kNoSpace on a full diskette, ...)
  // leaves any old target as it was and no temporary file behind. kInvalid
  // when source and target are the same file or the source is a directory.
  IoStatus file_copy(const std::string& from, const std::string& to);
  // Makes one directory (DOS MD): kExists when it is there, kNotFound when
  // its parent is missing.
  IoStatus make_directory(const std::string& path);
  // Removes an empty directory (DOS RD); the current directory of a drive
  // and drive roots cannot be removed (kDenied).
  IoStatus remove_directory(const std::string& path);

  // Lists the entries matching a pattern, sorted by name: "C:\DATA\AR*.*",
  // "*.D01", "A:????????.???". A path naming an existing directory lists all
  // of it. Wildcards are allowed only in the last component (else kBadName).
  // Host entries that DOS cannot show (names starting with '.', with
  // characters not allowed in DOS names, or symbolic links) are left out.
  // Entries differing only in case show once, as the one a lookup uses.
  IoStatus list(const std::string& pattern, std::vector<DirEntry>* out);

  Env& env() { return env_; }

 private:
  struct Drive {
    std::string root;                // host directory; "" when unmapped
    bool on_demand = false;          // made when first used (A:, B:)
    std::vector<std::string> cwd;    // current directory below the root
  };
  // Parses path into drive and upper-case components, applying "." and
  // "..", without touching the host.
  IoStatus parse(const std::string& path, bool allow_wild_last, char* drive,
                 std::vector<std::string>* parts);
  // Makes sure the drive's root exists (on-demand drives are created).
  IoStatus ready(char drive);
  // Finds the host name of each component (case-insensitively) and checks
  // for links; fills out->host.
  IoStatus to_host(char drive, const std::vector<std::string>& parts, DosPath* out);
  Drive& drive(char letter) { return drives_[letter - 'A']; }
  const Drive& drive(char letter) const { return drives_[letter - 'A']; }

  Env& env_;
  std::array<Drive, 26> drives_;
  char current_ = 'C';
};

// True when c may appear in a DOS file name (letters, digits and
// $ % ' - _ @ ~ ` ! ( ) { } ^ # &).
bool dos_name_char(char c);

}  // namespace desk::dos
