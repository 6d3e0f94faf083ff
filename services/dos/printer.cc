// The printer device: job files in the printer folder, optional print command.
#include "services/dos/printer.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "services/dos/host_path.h"
#include "services/dos/print_command.h"

namespace desk::dos {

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
      return;
    }
    if (st.code != IoStatus::kExists) raise("PRINT FILE " + path + ": " + st.message);
  }
  raise("PRINT FILE: no free sequence number in " + folder_);
}

void Printer::flush() {
  if (buffer_.empty()) return;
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
  } catch (const PrinterError&) {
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

JobResult Printer::run_command(const std::string& path) {
  const CommandResult ran = run_print_command(command_, path);
  JobResult r;
  r.command_run = ran.run;
  r.command_ok = ran.ok;
  r.message = ran.message;
  return r;
}

}  // namespace desk::dos
