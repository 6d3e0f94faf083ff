// The printer device: each print job becomes a new text file in the
// printer folder, optionally handed to a print command when it ends.
//
// A job starts with the first print_line()/print_raw() and ends with
// end_job() or when the Printer is destroyed (the program's end). Its file
// is named program code + date + time + sequence, e.g.
// "KTDC-20261223-093012-001.txt" (the time is the job's start; the sequence
// counts up from 001 until the name is new, so jobs never overwrite one
// another). The bytes are exactly what the program printed: print_line adds
// "\n", and page breaks are the program's own form-feed string sent with
// print_raw; the printer adds nothing.
//
// The job file is made at the first line; what is printed is collected and
// written in pieces of 1 MB, and end_job() writes the rest and syncs, so a
// job is complete and durable once end_job() returns. With background
// writes (the default on the real file system) the pieces are written by a
// thread of the job's own while the program goes on printing, in order, a
// few pieces at most waiting. A failure (disk full, folder missing and not
// creatable, ...) throws PrinterError, code 72, for the error trap
// ("printer error"), after calling the error hook if one is set: at the
// first line when the file cannot be made, else at the write that fails or,
// written in the background, at the next piece handed over (at the latest
// in end_job()). The print command is an argv vector, run
// with fork/execvp, never through a shell, with the finished job's host path
// appended as its last argument, stdin/stdout/stderr on /dev/null; the
// printer waits for it. Failing to run it, or its non-zero exit, is reported
// in the JobResult (and to the error hook with code 0); it is never fatal and
// the job file is kept either way.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "services/dos/env.h"

namespace desk::dos {

// Error code of the "printer error" condition seen by the error trap.
inline constexpr int kPrinterErrorCode = 72;

class PrinterError : public std::runtime_error {
 public:
  explicit PrinterError(const std::string& message) : std::runtime_error(message) {}
  int code() const { return kPrinterErrorCode; }
};

// The printer folder used unless --printer names another: PRINT under the
// data root.
std::string default_printer_folder(const std::string& data_root);

// Local wall-clock time, as the job's file name shows it.
struct PrintTime {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};
using PrintClock = std::function<PrintTime()>;
// The host's local time.
PrintTime local_print_time();

// What end_job() did.
struct JobResult {
  bool had_job = false;        // false: nothing was printed since the last end
  std::string path;            // host path of the finished job file
  bool command_run = false;    // a print command is set and was started
  bool command_ok = true;      // false: it could not be run or exited non-zero
  std::string message;         // why the command failed ("" when it did not)
};

class Printer {
 public:
  // folder: host directory for job files (made, with missing parents, on the
  // first job). program_code: the running program ("KTDC"); characters other
  // than letters and digits are dropped, letters upper-cased. env must
  // outlive the Printer; the print command sees host paths, so use it with
  // the real Env.
  Printer(Env& env, std::string folder, std::string program_code,
          PrintClock clock = local_print_time);
  // Ends an open job; errors there are reported to the hook, never thrown.
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // Names the jobs started from now on after another program (the
  // dispatcher calls it as each program starts).
  void set_program_code(const std::string& program_code);

  // Whether the jobs started from now on write their pieces on a thread of
  // their own. Only for an Env whose files take writes from another thread
  // while the program uses the Env (the real one; or a test's, when the
  // test does nothing else with it meanwhile).
  void set_background_writes(bool on) { background_ = on; }

  // The command run on each finished job; empty for none.
  void set_command(std::vector<std::string> argv) { command_ = std::move(argv); }
  // Called with (code, message) before a PrinterError is thrown (code 72)
  // and when the print command fails (code 0).
  using ErrorHook = std::function<void(int code, const std::string& message)>;
  void set_error_hook(ErrorHook hook) { hook_ = std::move(hook); }
  // Called with the host path of each finished job once its file is
  // complete, before the print command runs (the suite writes the job's PDF
  // and offers the viewer there). It must not throw.
  using JobEndHook = std::function<void(const std::string& path)>;
  void set_job_end_hook(JobEndHook hook) { end_hook_ = std::move(hook); }

  // Appends text + "\n" to the current job, starting one when none is open.
  void print_line(std::string_view text);
  // Appends bytes as they are (form feeds, partial lines, many lines).
  void print_raw(std::string_view bytes);
  // Ends the current job: the file is synced and closed, then the command
  // runs. Throws PrinterError when the file cannot be completed.
  JobResult end_job();

  bool in_job() const { return file_ != nullptr; }
  // Host path of the open job ("" when none).
  const std::string& job_path() const { return path_; }
  const std::string& folder() const { return folder_; }

 private:
  class JobWriter;
  static constexpr size_t kBufferBytes = 1u << 20;
  void start_job();
  // Waits for the background writes of the job; their first failure.
  IoStatus finish_writes();
  void write(const char* bytes, size_t n);
  void flush();
  [[noreturn]] void raise(const std::string& message);
  JobResult run_command(const std::string& path);

  Env& env_;
  std::string folder_;
  std::string code_;
  PrintClock clock_;
  std::vector<std::string> command_;
  ErrorHook hook_;
  JobEndHook end_hook_;
  std::unique_ptr<File> file_;
  std::string path_;
  uint64_t offset_ = 0;
  std::string buffer_;  // printed, not yet written
  bool background_ = false;
  std::unique_ptr<JobWriter> writer_;  // the open job's writes, when in the background
};

}  // namespace desk::dos
