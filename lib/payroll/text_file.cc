// Whole-file read and the write-then-rename of scratch files, by DOS name.
#include "lib/payroll/text_file.h"

#include "services/dos/whole_file.h"

namespace desk::payroll {

// Resolves a DOS name to its host path, then reads or writes the whole file there in one call. A
// name that does not resolve gives false before any file is touched.
bool read_text_file(dos::Drives& drives, const std::string& dos_name, std::string* text) {
  dos::DosPath path;
  if (!drives.resolve(dos_name, &path).ok()) return false;
  return dos::read_whole_file(drives.env(), path.host, text).ok();
}

bool write_text_file(dos::Drives& drives, const std::string& dos_name, const std::string& text) {
  dos::DosPath path;
  if (!drives.resolve(dos_name, &path).ok()) return false;
  return dos::write_whole_file(drives.env(), path.host, text).ok();
}

void delete_text_file(dos::Drives& drives, const std::string& dos_name) {
  // The result is ignored, so a missing file passes quietly.
  drives.file_delete(dos_name);
}

}  // namespace desk::payroll
