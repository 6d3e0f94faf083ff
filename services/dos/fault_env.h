// FaultEnv: an Env for crash and disk-full tests. It wraps another Env
// (normally a MemEnv or a scratch directory on posix_env), passes every call
// through, and can (a) fail a chosen write or sync or run out of space,
// (b) simulate a power loss by throwing away everything not yet made
// durable, and (c) stop dead at a chosen call so a test can crash the code
// under test at every write or sync point in turn.
//
// Counting. Two counters run from construction (or reset_counts()):
//   writes: File::write and File::truncate calls;
//   syncs:  File::sync and Env::sync_directory calls.
// Every such call is counted when it is made, also when it then fails.
// "The n-th write" is the call that brings `writes` to n (1-based);
// Call::kAny counts writes + syncs together. Other calls (open, read, size,
// rename, remove, make_directory, list_directory, exists ...) are not
// counted.
//
// Injected failures. A failed write or sync has no effect at all on the
// wrapped Env (nothing written, nothing synced), except the byte-budget
// case below, which writes the part that fits, as a real full disk does.
//
// Durability model (what drop_unsynced() keeps), that of a POSIX file system
// with an ordinary journal:
//   * A file's content is durable as of its last File::sync(). Each write or
//     truncate since then is "unsynced". Files are tracked by identity (like
//     inodes): a rename carries a file's unsynced writes along, and an open
//     handle of a removed file still tracks (and syncs) its data.
//   * Creating a file (open with kCreate/kCreateNew of a missing file),
//     removing a file and renaming a file are durable once the directory
//     holding the entry has been synced with sync_directory(); for a rename
//     across directories, once both have been synced. Until then they are
//     "unsynced" and are undone by a power loss: a created file disappears
//     (whatever was synced into it), a removed file comes back with its
//     durable content, a renamed file goes back to its old name and the file
//     it replaced comes back with its durable content.
//   * Directories themselves (make_directory, and remove or rename of a
//     directory) are passed through and count as durable at once. Don't
//     rename or remove a directory holding files with unsynced changes.
//   * Paths are compared after lexical normalisation (host_path.h); use one
//     spelling per file.
// Files that existed before the FaultEnv was made count as durable as they
// are at the moment they are first touched through it.
//
// Not thread-safe: one thread at a time, as the record-file engine uses it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/dos/env.h"

namespace desk::dos {

class FaultEnv : public Env {
 public:
  // base is not owned and must outlive this Env and every File it opened.
  explicit FaultEnv(Env* base);
  ~FaultEnv() override;

  enum class Call { kWrite, kSync, kAny };

  struct Counts {
    uint64_t writes = 0;
    uint64_t syncs = 0;
  };
  Counts counts() const { return counts_; }
  void reset_counts() { counts_ = {}; }

  // --- (a) failures -------------------------------------------------------
  // The n-th call of kind fails once with code (no effect). Several may be
  // armed at once.
  void fail_nth(Call kind, uint64_t n, IoStatus::Code code = IoStatus::kIoError);
  // From the n-th write call on, every write fails with kNoSpace without
  // writing, and so does every truncate that would grow a file. Shrinking
  // truncates and syncs still succeed (a full disk still frees space).
  void no_space_from_write(uint64_t n);
  // Files may grow by `bytes` more in total (summed over all files; growth is
  // new size minus old size, overwriting costs nothing, removal refunds
  // nothing). A write that would pass the budget writes its first bytes up
  // to the budget, then fails with kNoSpace; later growth fails the same way
  // with nothing written.
  void set_space_budget(uint64_t bytes);
  // Removes every armed failure, budget and stop, and leaves the stopped
  // state. Counts and unsynced tracking are kept.
  void clear_faults();

  // --- (c) stop at call n ---------------------------------------------------
  enum class StopMode {
    kThrow,  // the n-th call throws Stopped; later calls fail with kIoError
    kFail,   // the n-th call and every later call fail with kIoError
  };
  // Thrown by the stopping call in kThrow mode.
  struct Stopped : std::runtime_error {
    Stopped() : std::runtime_error("fault env: stopped at the chosen call") {}
  };
  // Arms a stop at the n-th call of kind (counted like the failures). The
  // stopping call has no effect. Once stopped, every call through this Env or
  // any File it opened that returns an IoStatus fails with kIoError "stopped"
  // and changes nothing; exists/is_directory/is_link still answer.
  // Typical crash test: run the workload once to read counts().syncs = S;
  // then for i in 1..S: fresh base, stop_at(Call::kSync, i, ...), run,
  // drop_unsynced(), reopen and check.
  void stop_at(Call kind, uint64_t n, StopMode mode);
  bool stopped() const { return stopped_; }

  // --- (b) power loss ---------------------------------------------------------
  enum class Lost {
    kDropAll,     // every unsynced write and truncate is lost
    kKeepSome,    // each unsynced write/truncate independently survives or not
    kGarbleSome,  // each unsynced write survives, is lost, lands as garbage
                  // (random bytes over its range) or is torn (only a prefix
                  // of it, possibly empty, lands); truncates survive or not
  };
  // Simulates a power loss followed by a restart: rewrites the wrapped Env so
  // that it holds only the durable state described above (surviving unsynced
  // writes, for kKeepSome/kGarbleSome, are re-applied in their original order
  // on top of the synced content; a seeded generator makes the choice
  // repeatable). Directory changes are always undone, never kept at random.
  // Afterwards everything counts as durable, all faults are cleared (as by
  // clear_faults()), and every File opened before fails with kIoError:
  // reopen files after a power loss. Counts are kept.
  // Returns the first error of the wrapped Env while rewriting, if any.
  IoStatus drop_unsynced(Lost how = Lost::kDropAll, uint32_t seed = 1);
  // Declares the current state durable (no power loss), e.g. after a test
  // has built its fixture.
  void mark_all_synced();

  // Env
  IoStatus open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override;
  bool exists(const std::string& path) override;
  bool is_directory(const std::string& path) override;
  IoStatus remove(const std::string& path) override;
  IoStatus rename(const std::string& from, const std::string& to) override;
  IoStatus make_directory(const std::string& path) override;
  IoStatus list_directory(const std::string& path, std::vector<std::string>* names) override;
  IoStatus sync_directory(const std::string& path) override;
  bool is_link(const std::string& path) override;
  bool is_symlink(const std::string& path) override;

  // Internals shared with the File wrapper.
  struct Node;
  class FaultFile;

 private:
  struct Fault {
    Call kind;
    uint64_t n;
    IoStatus::Code code;
  };
  struct DirOp {
    enum Type { kCreate, kRemove, kRename } type;
    std::string path;     // created/removed path, or the rename's source
    std::string to;       // rename target
    std::shared_ptr<Node> node;
    std::shared_ptr<Node> replaced;  // the file a rename replaced, if any
    std::set<std::string> dirs;      // directories still to be synced
  };

  // Counts a call and decides whether it may go ahead. Throws Stopped when
  // a kThrow stop is reached.
  IoStatus enter(Call kind);
  IoStatus stopped_status() const;
  // The tracked node at path, made (as durable, attached) when missing.
  std::shared_ptr<Node> node_at(const std::string& key);
  // Makes sure node holds its durable content in memory (read through base
  // at its current path when it has none yet).
  IoStatus capture(Node& node);
  IoStatus read_whole(const std::string& path, std::string* out);
  // Writes a captured node's durable content to path and attaches it there.
  IoStatus restore(Node& node, const std::string& path);

  // Write-path hooks used by FaultFile.
  IoStatus file_write(Node& node, File& base, uint64_t offset, const char* data, size_t n);
  IoStatus file_truncate(Node& node, File& base, uint64_t size);
  IoStatus file_sync(Node& node, File& base);
  bool stale(uint64_t generation) const { return generation != generation_; }

  Env* base_;
  Counts counts_;
  std::vector<Fault> faults_;
  bool no_space_armed_ = false;
  uint64_t no_space_from_ = 0;
  bool budget_armed_ = false;
  uint64_t budget_ = 0;
  bool stop_armed_ = false;
  Call stop_kind_ = Call::kAny;
  uint64_t stop_n_ = 0;
  StopMode stop_mode_ = StopMode::kFail;
  bool stopped_ = false;
  uint64_t generation_ = 0;
  std::map<std::string, std::shared_ptr<Node>> nodes_;  // files at their current paths
  std::vector<DirOp> pending_;                          // unsynced entry changes, oldest first
};

}  // namespace desk::dos
