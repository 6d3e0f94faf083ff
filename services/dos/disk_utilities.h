// The disk utilities of the DOS layer: the formatter, the backup program and
// the restore program, run in-process (never through a shell) with the
// argument texts the programs hand them and an `rc` outcome.
//
//   format  "A:"  "A:/4"  "A:/N:9 /T:80"   prepares a diskette drive's folder
//           as an empty diskette; the options are checked and recorded.
//   backup  "C:\DATA\GL???000.D01 A:"      starts a backup set on A: with the
//           "GLCOMP.D01 A:/A"              matching files; /A adds to the set.
//   restore "A: C:\*.* /S"                 brings the set's files matching the
//           target (below it with /S) back into the directories they came
//           from, after checking every file of the set; a set with any
//           damaged or missing file is refused whole, nothing restored.
//
// rc: 0 done; kUtilityFailed (4) the utility ran and failed, `message` says
// why. The data drive (C:, the data root) cannot be formatted nor receive a
// backup set.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "services/dos/backup_set.h"
#include "services/dos/drives.h"

namespace desk::dos {

inline constexpr int16_t kUtilityDone = 0;
inline constexpr int16_t kUtilityFailed = 4;

struct UtilityResult {
  int16_t rc = kUtilityDone;
  std::string message;  // upper case, for the operator; "" when done quietly
  int files = 0;        // files backed up or restored
  bool ok() const { return rc == kUtilityDone; }
};

// The record-file service keeps a write-ahead side file "<host path>-wal"
// beside every data file while it is open (and after a crash, until the file
// is opened again). A data file with a side file is not whole on its own.
inline constexpr const char* kSideFileSuffix = "-wal";
// The formatter's record of a diskette's density options, hidden from DOS
// listings (names starting with '.' are not shown).
inline constexpr const char* kFormatRecord = ".FORMAT";

class DiskUtilities {
 public:
  // drives must outlive the utilities. settle, when given, is called for a
  // file to back up that has a side file (DOS path), to let the record-file
  // service recover it; a file whose side file is still there afterwards is
  // in use and the backup fails.
  explicit DiskUtilities(Drives& drives,
                         std::function<void(const std::string& dos_path)> settle = nullptr);

  UtilityResult format(const std::string& arguments);
  UtilityResult backup(const std::string& arguments);
  UtilityResult restore(const std::string& arguments);

  // True when drive letter's folder is the data root, holds it or lies
  // inside it (other than the diskette folders of A: and B:).
  bool is_data_drive(char letter) const;
  // True when the file (a DOS path) has a side file, also after settle:
  // another program has it open for writing, or a crash left it unrecovered.
  bool in_use(const std::string& dos_path);

 private:
  Drives& drives_;
  std::function<void(const std::string&)> settle_;
};

}  // namespace desk::dos
