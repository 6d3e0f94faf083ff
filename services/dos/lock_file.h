// An exclusive lock on an empty lock file beside shared data, held by one
// terminal at a time for a run that must not interleave with another's.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "services/dos/env.h"

namespace desk::dos {

// The lock is on byte 0 of host file `path` (made when missing, never
// written). It belongs to this object's open file: it goes when the object
// is destroyed or its process ends, however it ends.
class LockFile {
 public:
  // Takes the lock, waiting up to max_ms while another terminal holds it:
  // notify(true) when the wait starts, notify(false) when it ends (notify
  // may be empty). kBusy when the wait ran out; another failure when the
  // file cannot be opened or locked. On success *out holds the lock.
  static IoStatus acquire(Env& env, const std::string& path, int max_ms,
                          const std::function<void(bool waiting)>& notify,
                          std::unique_ptr<LockFile>* out);

  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;
  ~LockFile();

 private:
  explicit LockFile(std::unique_ptr<File> file) : file_(std::move(file)) {}
  std::unique_ptr<File> file_;
};

}  // namespace desk::dos
