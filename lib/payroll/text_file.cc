// Whole-file read and the write-then-rename of scratch files.
#include "lib/payroll/text_file.h"

#include <memory>

namespace desk::payroll {
namespace {

// The temporary name beside the file: the host path with ".tmp" appended
// (never a DOS name, so no DOS listing shows it).
std::string temporary_of(const std::string& host) { return host + ".tmp"; }

std::string directory_of(const std::string& host) {
  size_t slash = host.find_last_of('/');
  return slash == std::string::npos ? "." : host.substr(0, slash);
}

}  // namespace

bool read_text_file(dos::Drives& drives, const std::string& dos_name, std::string* text) {
  std::unique_ptr<dos::File> f;
  if (!drives.open(dos_name, dos::OpenMode::kRead, &f).ok()) return false;
  uint64_t size = 0;
  if (!f->size(&size).ok()) return false;
  text->assign(static_cast<size_t>(size), '\0');
  size_t got = 0;
  if (!f->read(0, text->size(), text->data(), &got).ok()) return false;
  text->resize(got);
  return true;
}

bool write_text_file(dos::Drives& drives, const std::string& dos_name, const std::string& text) {
  dos::DosPath path;
  if (!drives.resolve(dos_name, &path).ok()) return false;
  dos::Env& env = drives.env();
  const std::string tmp = temporary_of(path.host);
  // Order: the whole text into the temporary file and synced; then the
  // rename replaces the old file in one step and the directory is synced.
  // A crash before the rename leaves the old file (or none) and a stray
  // temporary file, which the next write replaces.
  bool ok = false;
  {
    std::unique_ptr<dos::File> f;
    if (env.open(tmp, dos::OpenMode::kCreate, &f).ok() && f->truncate(0).ok() &&
        f->write(0, text.data(), text.size()).ok() && f->sync().ok())
      ok = true;
  }
  if (ok) ok = env.rename(tmp, path.host).ok();
  if (!ok) {
    env.remove(tmp);
    return false;
  }
  env.sync_directory(directory_of(path.host));
  return true;
}

void delete_text_file(dos::Drives& drives, const std::string& dos_name) {
  drives.file_delete(dos_name);
}

}  // namespace desk::payroll
