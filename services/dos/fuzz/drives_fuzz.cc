// Fuzzes DOS path translation: whatever the input, a translated path stays
// under its drive root and never passes through ".." or a link.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "services/dos/drives.h"
#include "services/dos/host_path.h"
#include "services/dos/mem_env.h"

using namespace desk::dos;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemEnv env;
  (void)env.make_directory("/data");
  (void)env.make_directory("/data/SUB");
  (void)env.make_directory("/other");
  (void)env.add_link("/data/L", "/other");
  Drives drives(env, "/data");
  std::string input(reinterpret_cast<const char*>(data), size);
  // The first line, when there are two, is a directory change.
  size_t nl = input.find('\n');
  if (nl != std::string::npos) {
    (void)drives.directory_change(input.substr(0, nl));
    input = input.substr(nl + 1);
  }
  DosPath p;
  if (drives.resolve(input, &p).ok()) {
    std::string root = drives.drive_root(p.drive);
    if (p.host != root && p.host.compare(0, root.size() + 1, root + "/") != 0) std::abort();
    for (const std::string& part : split_path(p.host.substr(root.size()))) {
      if (part == ".." || part == ".") std::abort();
    }
    if (env.is_link(p.host)) std::abort();
  }
  std::vector<DirEntry> entries;
  (void)drives.list(input, &entries);
  return 0;
}
