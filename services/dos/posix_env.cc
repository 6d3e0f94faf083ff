// The real Env: POSIX file calls (pread/pwrite, fdatasync, directory fsync).
// Every descriptor is opened with O_CLOEXEC so chained programs and print
// commands never inherit data files.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "services/dos/env.h"
#include "services/dos/host_path.h"

namespace desk::dos {
namespace {

IoStatus errno_status(const std::string& what, int err) {
  IoStatus::Code code;
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      code = IoStatus::kNotFound;
      break;
    case EEXIST:
    case ENOTEMPTY:
      code = IoStatus::kExists;
      break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      code = IoStatus::kNoSpace;
      break;
    case EACCES:
    case EPERM:
    case EROFS:
      code = IoStatus::kDenied;
      break;
    case EINVAL:
    case ENAMETOOLONG:
    case EISDIR:
      code = IoStatus::kInvalid;
      break;
    case ELOOP:  // O_NOFOLLOW met a link
      code = IoStatus::kDenied;
      break;
    default:
      code = IoStatus::kIoError;
  }
  return IoStatus::Error(code, what + ": " + std::strerror(err));
}

class PosixFile : public File {
 public:
  PosixFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixFile() override { ::close(fd_); }

  IoStatus read(uint64_t offset, size_t n, char* buf, size_t* got) override {
    size_t done = 0;
    while (done < n) {
      ssize_t r = ::pread(fd_, buf + done, n - done, static_cast<off_t>(offset + done));
      if (r < 0) {
        if (errno == EINTR) continue;
        *got = done;
        return errno_status(path_, errno);
      }
      if (r == 0) break;
      done += static_cast<size_t>(r);
    }
    *got = done;
    return IoStatus::Ok();
  }

  // The buffers in as few preadv calls as the host takes; a short transfer
  // goes on from the byte it stopped at.
  IoStatus read_into(uint64_t offset, char* const* bufs, size_t count, size_t each, size_t* got) override {
    constexpr size_t kMost = 64;
    size_t done = 0;
    while (done < count * each) {
      const size_t first = done / each;
      const size_t n = std::min(count - first, kMost);
      struct iovec v[kMost];
      for (size_t i = 0; i < n; ++i) v[i] = {bufs[first + i], each};
      const size_t skip = done - first * each;  // into the first buffer
      v[0].iov_base = bufs[first] + skip;
      v[0].iov_len = each - skip;
      ssize_t r = ::preadv(fd_, v, static_cast<int>(n), static_cast<off_t>(offset + done));
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) {
        *got = done;
        return errno_status(path_, errno);
      }
      if (r == 0) break;  // the end of the file
      done += static_cast<size_t>(r);
    }
    *got = done;
    return IoStatus::Ok();
  }

  IoStatus write(uint64_t offset, const char* data, size_t n) override {
    size_t done = 0;
    while (done < n) {
      ssize_t r = ::pwrite(fd_, data + done, n - done, static_cast<off_t>(offset + done));
      if (r < 0) {
        if (errno == EINTR) continue;
        return errno_status(path_, errno);
      }
      if (r == 0) return IoStatus::Error(IoStatus::kNoSpace, path_ + ": no space left on device");
      done += static_cast<size_t>(r);
    }
    return IoStatus::Ok();
  }

  IoStatus sync() override {
    while (::fdatasync(fd_) != 0) {
      if (errno != EINTR) return errno_status(path_, errno);
    }
    return IoStatus::Ok();
  }

  void start_writeback(uint64_t offset, uint64_t n) override {
#ifdef __linux__
    ::sync_file_range(fd_, static_cast<off_t>(offset), static_cast<off_t>(n), SYNC_FILE_RANGE_WRITE);
#else
    (void)offset, (void)n;
#endif
  }

  IoStatus truncate(uint64_t size) override {
    while (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
      if (errno != EINTR) return errno_status(path_, errno);
    }
    return IoStatus::Ok();
  }

  IoStatus size(uint64_t* out) override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return errno_status(path_, errno);
    *out = static_cast<uint64_t>(st.st_size);
    return IoStatus::Ok();
  }

  // Open-file-description locks: owned by this descriptor, not by the
  // process, so two descriptors conflict and closing one never drops the
  // other's locks (classic POSIX record locks do both wrong).
  IoStatus lock(uint64_t offset, LockMode mode) override {
    struct flock fl = {};
    fl.l_type = mode == LockMode::kUnlock ? F_UNLCK : mode == LockMode::kShared ? F_RDLCK : F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    fl.l_len = 1;
    while (::fcntl(fd_, F_OFD_SETLK, &fl) != 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EACCES) return IoStatus::Error(IoStatus::kBusy, path_ + ": in use");
      if (errno == EBADF) return IoStatus::Error(IoStatus::kDenied, path_ + ": opened read only");
      return errno_status(path_, errno);
    }
    return IoStatus::Ok();
  }

  std::string identity() override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return "";
    char buf[48];
    std::snprintf(buf, sizeof buf, "%016llx:%016llx", static_cast<unsigned long long>(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    return buf;
  }

 private:
  int fd_;
  std::string path_;
};

class PosixEnv : public Env {
 public:
  IoStatus open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override {
    // O_NOFOLLOW: a link in the last place is refused, never followed, so
    // a planted link cannot send a write (or a truncation) outside.
    int flags = O_CLOEXEC | O_NOFOLLOW;
    switch (mode) {
      case OpenMode::kRead:
        flags |= O_RDONLY;
        break;
      case OpenMode::kReadWrite:
        flags |= O_RDWR;
        break;
      case OpenMode::kCreate:
        flags |= O_RDWR | O_CREAT;
        break;
      case OpenMode::kCreateNew:
        flags |= O_RDWR | O_CREAT | O_EXCL;
        break;
    }
    // O_NONBLOCK so that opening a FIFO (which would wait for a writer)
    // returns at once and is refused below as not a regular file; it is
    // cleared again for the regular file.
    int fd;
    do {
      fd = ::open(path.c_str(), flags | O_NONBLOCK, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno_status(path, errno);
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      return IoStatus::Error(IoStatus::kInvalid, path + ": not a regular file");
    }
    int fl = ::fcntl(fd, F_GETFL);
    if (fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0) {
      int err = errno;
      ::close(fd);
      return errno_status(path, err);
    }
    *out = std::make_unique<PosixFile>(fd, path);
    return IoStatus::Ok();
  }

  bool exists(const std::string& path) override {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
  }

  bool is_directory(const std::string& path) override {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }

  IoStatus remove(const std::string& path) override {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return errno_status(path, errno);
    int r = S_ISDIR(st.st_mode) ? ::rmdir(path.c_str()) : ::unlink(path.c_str());
    if (r != 0) return errno_status(path, errno);
    return IoStatus::Ok();
  }

  IoStatus rename(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) return errno_status(from + " -> " + to, errno);
    return IoStatus::Ok();
  }

  IoStatus make_directory(const std::string& path) override {
    if (::mkdir(path.c_str(), 0755) == 0) return IoStatus::Ok();
    int err = errno;
    if (err == EEXIST) {
      if (is_directory(path)) return IoStatus::Ok();
      return IoStatus::Error(IoStatus::kExists, path + ": exists and is not a directory");
    }
    return errno_status(path, err);
  }

  IoStatus list_directory(const std::string& path, std::vector<std::string>* names) override {
    names->clear();
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr) return errno_status(path, errno);
    while (struct dirent* e = ::readdir(dir)) {
      std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      names->push_back(name);
    }
    ::closedir(dir);
    return IoStatus::Ok();
  }

  IoStatus sync_directory(const std::string& path) override {
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno_status(path, errno);
    int r;
    do {
      r = ::fsync(fd);
    } while (r != 0 && errno == EINTR);
    int err = errno;
    ::close(fd);
    if (r != 0) return errno_status(path, err);
    return IoStatus::Ok();
  }

  bool is_link(const std::string& path) override {
    // Walk the path one component at a time with lstat so a link anywhere
    // on the way is seen, not just one at the end.
    std::string prefix = (!path.empty() && path[0] == '/') ? "/" : "";
    for (const std::string& part : split_path(path)) {
      prefix = prefix.empty() ? part : join_path(prefix, part);
      struct stat st;
      if (::lstat(prefix.c_str(), &st) != 0) return false;
      if (S_ISLNK(st.st_mode)) return true;
    }
    return false;
  }

  bool is_symlink(const std::string& path) override {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  }
};

}  // namespace

Env* posix_env() {
  // A file-size limit (ulimit -f) would kill the process with SIGXFSZ
  // before a write could report it; ignored, the write fails with EFBIG,
  // which is handled like a full disk.
  static PosixEnv* env = (::signal(SIGXFSZ, SIG_IGN), new PosixEnv);
  return env;
}

}  // namespace desk::dos
