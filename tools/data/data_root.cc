// The tools' data root over the DOS drive layer (C: = the data root).
#include "tools/data/data_root.h"

#include "services/dos/drives.h"
#include "services/dos/host_path.h"

namespace desk::tools {
namespace {

// Opens a host directory as the data root and answers for the DOS names under it. open_data_root
// normalizes the path, makes the directory when allowed, and only then builds the object that owns
// the drive layer. Later lookups go through that layer, and a failed one comes back as an empty
// string, so callers must test for it.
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

namespace {

// Makes dir and any missing parents.
dos::IoStatus make_directories(dos::Env& env, const std::string& dir) {
  if (dir.empty() || env.is_directory(dir)) return dos::IoStatus::Ok();
  std::string parent = dos::parent_path(dir);
  // A path that is its own parent has nothing above it, which ends the recursion.
  if (parent != dir) {
    dos::IoStatus s = make_directories(env, parent);
    if (!s.ok()) return s;
  }
  return env.make_directory(dir);
}

}  // namespace

std::unique_ptr<DataRoot> open_data_root(dos::Env& env, const std::string& dir, std::string* error,
                                         bool create) {
  if (dir.empty()) {
    *error = "the data root (--data) is empty";
    return nullptr;
  }
  std::string root = dos::normalize_host_path(dir);
  if (!env.is_directory(root)) {
    if (!create) {
      *error = "data root " + dir + " does not exist";
      return nullptr;
    }
    dos::IoStatus s = make_directories(env, root);
    // Looked up again even after success, so the message can be empty here.
    if (!s.ok() || !env.is_directory(root)) {
      *error = "cannot use data root " + dir + (s.message.empty() ? "" : ": " + s.message);
      return nullptr;
    }
  }
  return std::make_unique<DrivesRoot>(env, root);
}

}  // namespace desk::tools
