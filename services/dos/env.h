// The narrow interface through which the suite reaches the host's files.
// One real implementation (posix_env) and an in-memory one for tests
// (mem_env); tests wrap either to fail or stop at a chosen call.
// Paths given to an Env are host paths; DOS names are translated first by
// the drive layer (drives.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace desk::dos {

// Outcome of an Env call. ok() when code == kOk.
struct IoStatus {
  enum Code {
    kOk = 0,
    kNotFound,
    kExists,
    kNoSpace,
    kIoError,
    kDenied,
    kInvalid,
    // Drive layer (drives.h) outcomes for DOS paths:
    kBadDrive,  // no such drive letter
    kBadName,   // not a usable DOS path (bad character, wildcard, empty name)
    kOutside,   // would leave its drive root: "..", an absolute host path, a link
    kBusy,      // a lock is held by another open file (File::lock)
  };
  Code code = kOk;
  std::string message;  // host error text, for messages and logs

  bool ok() const { return code == kOk; }
  static IoStatus Ok() { return {}; }
  static IoStatus Error(Code c, std::string m) { return {c, std::move(m)}; }
};

// Lock modes of File::lock.
enum class LockMode { kUnlock, kShared, kExclusive };

// An open file with random access. Not thread-safe; one user at a time.
class File {
 public:
  virtual ~File() = default;
  // Reads up to n bytes at offset into buf; *got is the number read
  // (short at end of file, 0 past it).
  virtual IoStatus read(uint64_t offset, size_t n, char* buf, size_t* got) = 0;
  // Reads consecutive bytes from offset into count buffers of `each` bytes
  // in turn; *got is the number read in all (short at end of file).
  virtual IoStatus read_into(uint64_t offset, char* const* bufs, size_t count, size_t each, size_t* got) {
    *got = 0;
    for (size_t i = 0; i < count; ++i) {
      size_t n = 0;
      IoStatus s = read(offset + *got, each, bufs[i], &n);
      *got += n;
      if (!s.ok() || n < each) return s;
    }
    return IoStatus::Ok();
  }
  // Writes n bytes at offset, growing the file as needed. kNoSpace when the
  // disk is full; the file may then hold part of the write.
  virtual IoStatus write(uint64_t offset, const char* data, size_t n) = 0;
  // Makes every write so far durable (fdatasync).
  virtual IoStatus sync() = 0;
  // A hint: the disk may start taking the bytes written in [offset,
  // offset + n) now, without waiting for them; a later sync still decides
  // what is durable. Long sequential writers use it so that their final
  // sync has little left to wait for.
  virtual void start_writeback(uint64_t offset, uint64_t n) { (void)offset, (void)n; }
  virtual IoStatus truncate(uint64_t size) = 0;
  virtual IoStatus size(uint64_t* out) = 0;
  // Takes, changes or drops a lock on the byte at offset (locks are kept
  // apart from the data: they never touch or need content there). A lock
  // belongs to this open File, like an open file description's lock on
  // Linux: two Files of one file conflict even inside one process, and
  // every lock of a File goes when it is destroyed (or its process dies).
  // Never waits: kBusy when another File holds a conflicting lock; kDenied
  // for an exclusive lock on a file opened read only.
  virtual IoStatus lock(uint64_t offset, LockMode mode) {
    (void)offset, (void)mode;
    return IoStatus::Ok();
  }
  // Names the file itself (device and inode): equal for any two Files open
  // on one file, whatever path they were opened by. Orders lock taking.
  virtual std::string identity() { return ""; }
};

enum class OpenMode {
  kRead,       // existing file, read only
  kReadWrite,  // existing file
  kCreate,     // create or open for read and write
  kCreateNew,  // create; kExists when it is there
};

class Env {
 public:
  virtual ~Env() = default;
  // The caller owns *out. A symbolic link as the last component is never
  // followed (kDenied or kInvalid); links on the way are the caller's
  // concern (the drive layer refuses them below a drive root).
  virtual IoStatus open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) = 0;
  virtual bool exists(const std::string& path) = 0;
  virtual bool is_directory(const std::string& path) = 0;
  virtual IoStatus remove(const std::string& path) = 0;
  // Replaces `to` atomically when it exists.
  virtual IoStatus rename(const std::string& from, const std::string& to) = 0;
  virtual IoStatus make_directory(const std::string& path) = 0;  // ok when it exists
  // Names (not paths) of the entries of a directory, unsorted.
  virtual IoStatus list_directory(const std::string& path, std::vector<std::string>* names) = 0;
  // Makes the creation, removal and renaming of entries of the directory durable.
  virtual IoStatus sync_directory(const std::string& path) = 0;
  // True when path (after resolving links) is a symbolic link or leads through one.
  virtual bool is_link(const std::string& path) = 0;
  // True when path itself names a symbolic link (the last component only;
  // the link is not followed). Lets a caller check just the components
  // below a root that may itself lie under a link. The default is the
  // stricter is_link().
  virtual bool is_symlink(const std::string& path) { return is_link(path); }
};

// The process-wide real environment. Never deleted.
Env* posix_env();
// A fresh in-memory environment for tests.
std::unique_ptr<Env> new_mem_env();

}  // namespace desk::dos
