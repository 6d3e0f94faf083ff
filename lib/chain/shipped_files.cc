// Shipped files written into the data root when missing.
#include "lib/chain/shipped_files.h"

#include <memory>

#include "services/dos/drives.h"

namespace desk::chain {

namespace {

bool write_one(dos::Drives& drives, const ShippedFile& f) {
  const std::string name = "C:\\" + f.name;
  if (drives.exists(name)) return false;
  dos::DosPath target;
  if (!drives.resolve(name, &target).ok()) return false;
  dos::Env& env = drives.env();
  const std::string temp = target.host + ".new";
  std::unique_ptr<dos::File> file;
  dos::IoStatus s = env.open(temp, dos::OpenMode::kCreate, &file);
  if (s.ok()) s = file->truncate(0);
  if (s.ok()) s = file->write(0, f.contents.data(), f.contents.size());
  if (s.ok()) s = file->sync();
  file.reset();
  if (s.ok()) s = env.rename(temp, target.host);
  if (s.ok()) {
    const size_t slash = target.host.find_last_of('/');
    s = env.sync_directory(slash == std::string::npos ? "." : target.host.substr(0, slash));
  }
  if (!s.ok()) env.remove(temp);
  return s.ok();
}

}  // namespace

int install_shipped_files(dos::Drives& drives, const std::vector<ShippedFile>& files) {
  int written = 0;
  for (const ShippedFile& f : files)
    if (write_one(drives, f)) ++written;
  return written;
}

int install_shipped_files(dos::Drives& drives, const Registry& registry) {
  int written = 0;
  for (const ProgramInfo* p : registry.programs()) written += install_shipped_files(drives, p->shipped);
  return written;
}

}  // namespace desk::chain
