// Lock files: an exclusive byte lock taken with a bounded wait.
#include "services/dos/lock_file.h"

#include <chrono>
#include <thread>

namespace desk::dos {

// Opens the lock file and tries an exclusive lock on byte 0 every 5 ms until it succeeds, fails
// for a reason other than kBusy, or the time runs out. On success the open file moves into the
// LockFile, whose destructor unlocks it.
IoStatus LockFile::acquire(Env& env, const std::string& path, int max_ms,
                           const std::function<void(bool waiting)>& notify,
                           std::unique_ptr<LockFile>* out) {
  out->reset();
  std::unique_ptr<File> file;
  IoStatus st = env.open(path, OpenMode::kCreate, &file);
  if (!st.ok()) return st;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(max_ms);
  bool waiting = false;
  for (;;) {
    st = file->lock(0, LockMode::kExclusive);
    // The clock is read after a try, so max_ms of 0 still makes one attempt.
    if (st.code != IoStatus::kBusy || std::chrono::steady_clock::now() >= give_up) break;
    if (!waiting && notify) notify(true);
    waiting = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Also runs when the wait ended in failure, so each notify(true) gets its notify(false).
  if (waiting && notify) notify(false);
  if (!st.ok()) return st;
  out->reset(new LockFile(std::move(file)));
  return IoStatus::Ok();
}

LockFile::~LockFile() { file_->lock(0, LockMode::kUnlock); }

}  // namespace desk::dos
