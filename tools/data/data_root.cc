// The tools' data root over the DOS drive layer (C: = the data root).
#include "tools/data/data_root.h"

#include "services/dos/drives.h"

namespace desk::tools {
namespace {

class DrivesRoot : public DataRoot {
 public:
  DrivesRoot(dos::Env& env, const std::string& dir) : drives_(env, dir) {}
  dos::Env& env() override { return drives_.env(); }
  std::string host_path(const std::string& dos_name) override {
    dos::DosPath p;
    if (!drives_.resolve(dos_name, &p).ok()) return "";
    return p.host;
  }

 private:
  dos::Drives drives_;
};

}  // namespace

std::unique_ptr<DataRoot> open_data_root(dos::Env& env, const std::string& dir, std::string* error) {
  if (dir.empty()) {
    *error = "the data root (--data) is empty";
    return nullptr;
  }
  if (!env.is_directory(dir)) {
    dos::IoStatus s = env.make_directory(dir);
    if (!s.ok() || !env.is_directory(dir)) {
      *error = "cannot use data root " + dir + (s.message.empty() ? "" : ": " + s.message);
      return nullptr;
    }
  }
  return std::make_unique<DrivesRoot>(env, dir);
}

}  // namespace desk::tools
