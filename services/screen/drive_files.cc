// file_exists / file_delete through the DOS drive layer.
#include "services/screen/drive_files.h"

namespace desk::screen {

FileOps drive_file_ops(desk::dos::Drives& drives) {
  FileOps ops;
  ops.exists = [&drives](const std::string& name) {
    return drives.exists(name) && !drives.is_directory(name);
  };
  ops.remove = [&drives](const std::string& name) { return drives.file_delete(name).ok(); };
  return ops;
}

}  // namespace desk::screen
