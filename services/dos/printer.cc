// The printer device: job files in the printer folder, optional print command.
#include "services/dos/printer.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "services/dos/host_path.h"
#include "services/dos/print_command.h"

namespace desk::dos {

// Writes the pieces of one job file in order on a thread of its own, and
// syncs after every few megabytes, so that the disk takes a long job while
// it is still printing and the sync at its end has only the tail left.
// After the first failure the later pieces are dropped; the failure is
// kept for the printer to report.
class Printer::JobWriter {
 public:
  explicit JobWriter(File& file)
      : file_(file), thread_([this] {
          pthread_setname_np(pthread_self(), "desk-print");
          serve();
        }) {}
  ~JobWriter() { finish(); }

  // Queues bytes for `offset`, waiting while too many pieces wait already.
  // Gives back an empty buffer to collect the next piece in.
  std::string write(uint64_t offset, std::string bytes) {
    std::unique_lock<std::mutex> lock(mutex_);
    room_.wait(lock, [this] { return queue_.size() < kMostWaiting; });
    queue_.push_back({offset, std::move(bytes)});
    work_.notify_one();
    std::string spare = std::move(spare_);
    spare.clear();
    return spare;
  }
  // The first failure so far (without waiting), reported once.
  IoStatus take_failure() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (reported_) return IoStatus{};
    reported_ = !failure_.ok();
    return failure_;
  }
  // Waits for every piece; the first failure not reported yet.
  IoStatus finish() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!thread_.joinable()) return IoStatus{};
      stopping_ = true;
    }
    work_.notify_one();
    thread_.join();
    return take_failure();
  }

 private:
  static constexpr size_t kMostWaiting = 4;
  static constexpr uint64_t kSyncEvery = 8u << 20;
  struct Piece {
    uint64_t offset;
    std::string bytes;
  };

  void serve() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      work_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and all written
      Piece piece = std::move(queue_.front());
      queue_.pop_front();
      const bool failed = !failure_.ok();
      lock.unlock();
      IoStatus st;
      if (!failed) st = file_.write(piece.offset, piece.bytes.data(), piece.bytes.size());
      unsynced_ += piece.bytes.size();
      if (st.ok() && !failed && unsynced_ >= kSyncEvery) {
        st = file_.sync();
        unsynced_ = 0;
      }
      lock.lock();
      if (!st.ok() && failure_.ok()) failure_ = st;
      spare_ = std::move(piece.bytes);
      room_.notify_one();
    }
  }

  File& file_;
  std::mutex mutex_;
  std::condition_variable work_;  // a piece waits, or stop
  std::condition_variable room_;  // a piece was taken
  std::deque<Piece> queue_;
  std::string spare_;  // the buffer of the last piece written, for reuse
  IoStatus failure_;
  bool reported_ = false;
  bool stopping_ = false;
  uint64_t unsynced_ = 0;  // bytes written since the last sync (the thread's own)
  std::thread thread_;  // last: starts once the rest is made
};

std::string default_printer_folder(const std::string& data_root) {
  return join_path(normalize_host_path(data_root), "PRINT");
}

PrintTime local_print_time() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

Printer::Printer(Env& env, std::string folder, std::string program_code, PrintClock clock)
    : env_(env), folder_(normalize_host_path(folder)), clock_(std::move(clock)) {
  set_program_code(program_code);
  // The real file system's files take writes from any thread.
  background_ = &env == posix_env();
}

void Printer::set_program_code(const std::string& program_code) {
  code_.clear();
  for (char c : program_code) {
    if (std::isalnum(static_cast<unsigned char>(c)))
      code_ += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (code_.empty()) code_ = "PRINT";
}

Printer::~Printer() {
  if (!file_) return;
  try {
    end_job();
  } catch (const PrinterError&) {
    // Already reported to the hook by raise().
  }
}

void Printer::raise(const std::string& message) {
  if (hook_) hook_(kPrinterErrorCode, message);
  throw PrinterError(message);
}

void Printer::start_job() {
  // Make the folder and any missing parents.
  std::string so_far = folder_.size() && folder_[0] == '/' ? "/" : "";
  for (const std::string& part : split_path(folder_)) {
    so_far = so_far.empty() ? part : join_path(so_far, part);
    if (env_.is_directory(so_far)) continue;
    IoStatus st = env_.make_directory(so_far);
    if (!st.ok()) raise("PRINTER FOLDER " + folder_ + ": " + st.message);
  }
  PrintTime t = clock_();
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d%02d-", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  for (int seq = 1; seq <= 999; ++seq) {
    char num[16];
    std::snprintf(num, sizeof num, "%03d", seq);
    std::string path = join_path(folder_, code_ + stamp + num + ".txt");
    IoStatus st = env_.open(path, OpenMode::kCreateNew, &file_);
    if (st.ok()) {
      path_ = path;
      offset_ = 0;
      if (background_) writer_ = std::make_unique<JobWriter>(*file_);
      return;
    }
    if (st.code != IoStatus::kExists) raise("PRINT FILE " + path + ": " + st.message);
  }
  raise("PRINT FILE: no free sequence number in " + folder_);
}

void Printer::flush() {
  if (buffer_.empty()) return;
  if (writer_) {
    const IoStatus failed = writer_->take_failure();
    if (!failed.ok()) {
      buffer_.clear();
      raise("PRINT FILE " + path_ + ": " + failed.message);
    }
    const uint64_t at = offset_;
    offset_ += buffer_.size();
    buffer_ = writer_->write(at, std::move(buffer_));
    return;
  }
  IoStatus st = file_->write(offset_, buffer_.data(), buffer_.size());
  if (!st.ok()) {
    buffer_.clear();
    raise("PRINT FILE " + path_ + ": " + st.message);
  }
  offset_ += buffer_.size();
  buffer_.clear();
}

// The job file is made at the first line (so a folder that cannot take it
// shows at once); lines then collect in memory and go out in large writes.
void Printer::write(const char* bytes, size_t n) {
  if (!file_) start_job();
  buffer_.append(bytes, n);
  if (buffer_.size() >= kBufferBytes) flush();
}

void Printer::print_line(std::string_view text) {
  write(text.data(), text.size());
  write("\n", 1);
}

void Printer::print_raw(std::string_view bytes) { write(bytes.data(), bytes.size()); }

JobResult Printer::end_job() {
  JobResult result;
  if (!file_) return result;
  result.had_job = true;
  result.path = path_;
  try {
    flush();
    const IoStatus written = finish_writes();
    if (!written.ok()) raise("PRINT FILE " + path_ + ": " + written.message);
  } catch (const PrinterError&) {
    finish_writes();
    file_.reset();
    path_.clear();
    throw;
  }
  IoStatus st = file_->sync();
  file_.reset();
  path_.clear();
  if (st.ok()) st = env_.sync_directory(folder_);
  if (!st.ok()) raise("PRINT FILE " + result.path + ": " + st.message);
  if (end_hook_) end_hook_(result.path);
  if (command_.empty()) return result;
  JobResult ran = run_command(result.path);
  result.command_run = ran.command_run;
  result.command_ok = ran.command_ok;
  result.message = ran.message;
  if (!result.command_ok && hook_) hook_(0, result.message);
  return result;
}

IoStatus Printer::finish_writes() {
  if (!writer_) return IoStatus{};
  const IoStatus st = writer_->finish();
  writer_.reset();
  return st;
}

JobResult Printer::run_command(const std::string& path) {
  const CommandResult ran = run_print_command(command_, path);
  JobResult r;
  r.command_run = ran.run;
  r.command_ok = ran.ok;
  r.message = ran.message;
  return r;
}

}  // namespace desk::dos
