// Shipped files written into the data root when missing.
#include "lib/chain/shipped_files.h"

#include "services/dos/drives.h"
#include "services/dos/whole_file.h"

namespace desk::chain {

namespace {

// Writes shipped contents to drive C: one file at a time, counting the writes that succeed. The
// registry form passes each program's list to the vector form in registration order, so when two
// programs ship the same name, the one registered first supplies the file.
bool write_one(dos::Drives& drives, const ShippedFile& f) {
  const std::string name = "C:\\" + f.name;
  dos::DosPath target;
  // False covers both a file already present and a name that does not resolve.
  if (drives.exists(name) || !drives.resolve(name, &target).ok()) return false;
  return dos::write_whole_file(drives.env(), target.host, std::string(f.contents)).ok();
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
