// FaultEnv: failure injection, stop points and power-loss simulation over
// another Env. The durability model is described in fault_env.h.
#include "services/dos/fault_env.h"

#include <cstring>
#include <random>
#include <set>

#include "services/dos/host_path.h"

namespace desk::dos {

// One unsynced change of a file's content.
struct Op {
  // Growing and shrinking both count as kTruncate; data stays empty for it.
  enum Type { kWrite, kTruncate } type;
  uint64_t offset;   // write offset, or the new size of a truncate
  std::string data;  // bytes written
};

// A tracked file, the counterpart of an inode. While `captured` is false
// the file has no unsynced writes and its current content in the wrapped
// Env is durable. Once captured, `snapshot` holds the content as of the last
// sync and `ops` the changes since, in order.
struct FaultEnv::Node {
  std::string path;  // current path while attached
  // False once the file is removed or replaced by a rename. Its path in the wrapped Env then no
  // longer leads to it, so only the snapshot can bring it back.
  bool attached = true;
  bool captured = false;
  std::string snapshot;
  std::vector<Op> ops;
};

namespace {

// Returned by handles opened before drop_unsynced raised the generation, so a test cannot go on
// using them by accident.
IoStatus stale_status() {
  return IoStatus::Error(IoStatus::kIoError, "fault env: file opened before the power loss");
}

void apply(std::string* content, const Op& op, const std::string* garbage) {
  if (op.type == Op::kTruncate) {
    // A truncate that grows the file fills the new part with zeros.
    content->resize(op.offset, '\0');
    return;
  }
  // garbage, when given, stands in for the recorded bytes at the same offset; drop_unsynced makes
  // it the same length.
  const std::string& bytes = garbage ? *garbage : op.data;
  // A write past the end leaves a zero-filled gap: "xy" at offset 4 of "ab" gives six bytes, the
  // middle two zero.
  if (content->size() < op.offset + bytes.size()) content->resize(op.offset + bytes.size(), '\0');
  if (!bytes.empty()) std::memcpy(content->data() + op.offset, bytes.data(), bytes.size());
}

}  // namespace

class FaultEnv::FaultFile : public File {
 public:
  FaultFile(FaultEnv* env, std::shared_ptr<Node> node, std::unique_ptr<File> base)
      : env_(env), node_(std::move(node)), base_(std::move(base)), generation_(env->generation_) {}

  IoStatus read(uint64_t offset, size_t n, char* buf, size_t* got) override {
    *got = 0;
    // Staleness is tested before the stop, since a stop can be lifted by clear_faults while an old
    // handle stays dead.
    if (env_->stale(generation_)) return stale_status();
    if (env_->stopped_) return env_->stopped_status();
    return base_->read(offset, n, buf, got);
  }
  IoStatus write(uint64_t offset, const char* data, size_t n) override {
    if (env_->stale(generation_)) return stale_status();
    return env_->file_write(*node_, *base_, offset, data, n);
  }
  IoStatus sync() override {
    if (env_->stale(generation_)) return stale_status();
    return env_->file_sync(*node_, *base_);
  }
  IoStatus truncate(uint64_t size) override {
    if (env_->stale(generation_)) return stale_status();
    return env_->file_truncate(*node_, *base_, size);
  }
  IoStatus size(uint64_t* out) override {
    if (env_->stale(generation_)) return stale_status();
    if (env_->stopped_) return env_->stopped_status();
    return base_->size(out);
  }
  // Locks pass through; a handle from before a power loss holds none.
  IoStatus lock(uint64_t offset, LockMode mode) override {
    // Dropping a lock on an old handle succeeds so that cleanup code can run. Unlike reads and
    // writes, locks do not look at stopped_.
    if (env_->stale(generation_)) return mode == LockMode::kUnlock ? IoStatus::Ok() : stale_status();
    return base_->lock(offset, mode);
  }
  std::string identity() override { return base_->identity(); }

 private:
  FaultEnv* env_;
  // Shared with the env's table and its pending changes, so the record outlives the removal of the
  // file while a handle is open.
  std::shared_ptr<Node> node_;
  std::unique_ptr<File> base_;
  uint64_t generation_;
};

FaultEnv::FaultEnv(Env* base) : base_(base) {}
FaultEnv::~FaultEnv() = default;

// Faults add up, and when several match one call the first one registered decides the error code.
void FaultEnv::fail_nth(Call kind, uint64_t n, IoStatus::Code code) {
  faults_.push_back({kind, n, code});
}

void FaultEnv::no_space_from_write(uint64_t n) {
  no_space_armed_ = true;
  no_space_from_ = n;
}

// The budget counts bytes of growth: overwriting existing content costs nothing, and shrinking a
// file gives nothing back.
void FaultEnv::set_space_budget(uint64_t bytes) {
  budget_armed_ = true;
  budget_ = bytes;
}

// Also lifts a stop that has already fired. The call counters keep running, so later numbers still
// count from the same start.
void FaultEnv::clear_faults() {
  faults_.clear();
  no_space_armed_ = false;
  budget_armed_ = false;
  stop_armed_ = false;
  stopped_ = false;
}

void FaultEnv::stop_at(Call kind, uint64_t n, StopMode mode) {
  stop_armed_ = true;
  stop_kind_ = kind;
  stop_n_ = n;
  stop_mode_ = mode;
}

IoStatus FaultEnv::stopped_status() const {
  return IoStatus::Error(IoStatus::kIoError, "fault env: stopped");
}

// Every write, truncate, file sync and directory sync passes here before touching the wrapped Env,
// so a call that is stopped or failed has no effect there. Truncates count as writes.
IoStatus FaultEnv::enter(Call kind) {
  // Calls made after the stop are not counted.
  if (stopped_) return stopped_status();
  if (kind == Call::kWrite) {
    ++counts_.writes;
  } else {
    ++counts_.syncs;
  }
  auto count_of = [&](Call k) -> uint64_t {
    if (k == Call::kAny) return counts_.writes + counts_.syncs;
    // Without this, a fault on write 3 would fire again on the next sync, while the write counter
    // still stands at 3.
    if (k != kind) return 0;  // this call is not of that kind
    return k == Call::kWrite ? counts_.writes : counts_.syncs;
  };
  if (stop_armed_ && count_of(stop_kind_) == stop_n_) {
    // Set before the throw, so that destructors and handlers running during unwinding find the env
    // already stopped.
    stopped_ = true;
    stop_armed_ = false;
    if (stop_mode_ == StopMode::kThrow) throw Stopped();
    return stopped_status();
  }
  // The stop is tested first, so it wins when a fault is set for the same call.
  for (const Fault& f : faults_) {
    if (count_of(f.kind) == f.n) return IoStatus::Error(f.code, "fault env: injected failure");
  }
  return IoStatus::Ok();
}

std::shared_ptr<FaultEnv::Node> FaultEnv::node_at(const std::string& key) {
  auto it = nodes_.find(key);
  if (it != nodes_.end()) return it->second;
  auto node = std::make_shared<Node>();
  node->path = key;
  // Callers pass normalized paths, so different spellings of one path share a single record.
  nodes_[key] = node;
  return node;
}

IoStatus FaultEnv::read_whole(const std::string& path, std::string* out) {
  out->clear();
  std::unique_ptr<File> f;
  IoStatus st = base_->open(path, OpenMode::kRead, &f);
  if (!st.ok()) return st;
  uint64_t size = 0;
  st = f->size(&size);
  if (!st.ok()) return st;
  out->resize(size);
  size_t got = 0;
  st = f->read(0, size, out->data(), &got);
  // Cut back to what was really read, in case the read came up short.
  out->resize(got);
  return st;
}

// Reads by path, so it must run before the wrapped Env removes or replaces the file. A second call
// does nothing: the first snapshot is the durable one, and newer content is not.
IoStatus FaultEnv::capture(Node& node) {
  if (node.captured) return IoStatus::Ok();
  IoStatus st = read_whole(node.path, &node.snapshot);
  if (!st.ok()) return st;
  node.captured = true;
  return IoStatus::Ok();
}

IoStatus FaultEnv::file_write(Node& node, File& base, uint64_t offset, const char* data, size_t n) {
  IoStatus st = enter(Call::kWrite);
  if (!st.ok()) return st;
  // From the chosen write on, every write fails, not just one, until the faults are cleared.
  if (no_space_armed_ && counts_.writes >= no_space_from_)
    return IoStatus::Error(IoStatus::kNoSpace, "fault env: disk full");
  size_t len = n;
  bool cut = false;
  if (budget_armed_) {
    uint64_t size = 0;
    st = base.size(&size);
    if (!st.ok()) return st;
    uint64_t end = offset + n;
    // The furthest end the file may reach. With size 100 and budget 50 the limit is 150, so 40
    // bytes at offset 120 are cut to 30, the budget drops to 0 and kNoSpace is returned.
    uint64_t limit = size + budget_;
    if (end > limit) {
      cut = true;
      // A write that starts at or past the limit lands nothing at all.
      len = limit > offset ? static_cast<size_t>(limit - offset) : 0;
    }
    uint64_t new_end = offset + len;
    // Only the part beyond the old end is charged; a write wholly inside the file leaves the
    // budget alone.
    if (len > 0 && new_end > size) budget_ -= new_end - size;
  }
  if (len > 0) {
    // The durable content is read before the first unsynced change.
    if (!node.captured) {
      uint64_t size = 0;
      st = base.size(&size);
      if (!st.ok()) return st;
      node.snapshot.resize(size);
      size_t got = 0;
      st = base.read(0, size, node.snapshot.data(), &got);
      if (!st.ok()) return st;
      node.snapshot.resize(got);
      node.captured = true;
    }
    node.ops.push_back({Op::kWrite, offset, std::string(data, len)});
    st = base.write(offset, data, len);
    if (!st.ok()) return st;
  }
  // The error comes after the shortened write, so the caller finds part of its data in the file,
  // as on a full disk.
  if (cut) return IoStatus::Error(IoStatus::kNoSpace, "fault env: disk full (space budget)");
  return IoStatus::Ok();
}

IoStatus FaultEnv::file_truncate(Node& node, File& base, uint64_t new_size) {
  IoStatus st = enter(Call::kWrite);
  if (!st.ok()) return st;
  uint64_t size = 0;
  st = base.size(&size);
  if (!st.ok()) return st;
  // Shrinking needs no space, so it works even when the disk counts as full.
  if (new_size > size) {
    if (no_space_armed_ && counts_.writes >= no_space_from_)
      return IoStatus::Error(IoStatus::kNoSpace, "fault env: disk full");
    if (budget_armed_) {
      // Unlike a write, a growing truncate is all or nothing: if the growth does not fit, the size
      // stays as it was.
      if (new_size - size > budget_)
        return IoStatus::Error(IoStatus::kNoSpace, "fault env: disk full (space budget)");
      budget_ -= new_size - size;
    }
  }
  if (!node.captured) {
    node.snapshot.resize(size);
    size_t got = 0;
    st = base.read(0, size, node.snapshot.data(), &got);
    if (!st.ok()) return st;
    node.snapshot.resize(got);
    node.captured = true;
  }
  // The recorded size lets drop_unsynced replay or lose this change in its place among the writes.
  node.ops.push_back({Op::kTruncate, new_size, {}});
  return base.truncate(new_size);
}

IoStatus FaultEnv::file_sync(Node& node, File& base) {
  IoStatus st = enter(Call::kSync);
  if (!st.ok()) return st;
  st = base.sync();
  if (!st.ok()) return st;
  if (node.attached) {
    // The wrapped Env's content is now the durable one.
    node.captured = false;
    node.snapshot.clear();
    node.ops.clear();
  } else {
    // A removed file may still come back if its removal is undone: keep its
    // durable content in memory.
    for (const Op& op : node.ops) apply(&node.snapshot, op, nullptr);
    node.ops.clear();
  }
  return IoStatus::Ok();
}

IoStatus FaultEnv::open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) {
  if (stopped_) return stopped_status();
  std::string key = normalize_host_path(path);
  // Asked before the open, which would itself create the file and hide that it was new.
  bool existed = base_->exists(path);
  std::unique_ptr<File> file;
  IoStatus st = base_->open(path, mode, &file);
  if (!st.ok()) return st;
  bool created = !existed && (mode == OpenMode::kCreate || mode == OpenMode::kCreateNew);
  if (created) nodes_.erase(key);  // anything tracked there is out of date
  std::shared_ptr<Node> node = node_at(key);
  // The new name is not durable until its parent directory is synced; until then a power loss
  // removes the file, even if its content was synced.
  if (created) pending_.push_back({DirOp::kCreate, key, "", node, nullptr, {parent_path(key)}});
  *out = std::make_unique<FaultFile>(this, node, std::move(file));
  return IoStatus::Ok();
}

bool FaultEnv::exists(const std::string& path) { return base_->exists(path); }
bool FaultEnv::is_directory(const std::string& path) { return base_->is_directory(path); }
bool FaultEnv::is_link(const std::string& path) { return base_->is_link(path); }
bool FaultEnv::is_symlink(const std::string& path) { return base_->is_symlink(path); }

IoStatus FaultEnv::remove(const std::string& path) {
  if (stopped_) return stopped_status();
  // Directories and missing paths go straight to the wrapped Env; only files are tracked for
  // undoing.
  if (base_->is_directory(path) || !base_->exists(path)) return base_->remove(path);
  std::string key = normalize_host_path(path);
  std::shared_ptr<Node> node = node_at(key);
  // Once the file is gone from the wrapped Env, its content could no longer be read to restore it.
  IoStatus st = capture(*node);
  if (!st.ok()) return st;
  st = base_->remove(path);
  if (!st.ok()) return st;
  node->attached = false;
  nodes_.erase(key);
  pending_.push_back({DirOp::kRemove, key, "", node, nullptr, {parent_path(key)}});
  return IoStatus::Ok();
}

IoStatus FaultEnv::rename(const std::string& from, const std::string& to) {
  if (stopped_) return stopped_status();
  std::string f = normalize_host_path(from), t = normalize_host_path(to);
  if (f == t || base_->is_directory(from) || !base_->exists(from)) return base_->rename(from, to);
  std::shared_ptr<Node> node = node_at(f);
  std::shared_ptr<Node> replaced;
  if (base_->exists(to) && !base_->is_directory(to)) {
    // The target about to be replaced is captured as in remove, because undoing the rename must
    // bring it back.
    replaced = node_at(t);
    IoStatus st = capture(*replaced);
    if (!st.ok()) return st;
  }
  IoStatus st = base_->rename(from, to);
  if (!st.ok()) return st;
  if (replaced) replaced->attached = false;
  nodes_.erase(f);
  // The record moves with the file, so handles opened under the old name keep tracking the same
  // content.
  node->path = t;
  nodes_[t] = node;
  // A rename between two directories needs both synced before it is durable; within one directory
  // a single sync is enough.
  pending_.push_back({DirOp::kRename, f, t, node, replaced, {parent_path(f), parent_path(t)}});
  return IoStatus::Ok();
}

IoStatus FaultEnv::make_directory(const std::string& path) {
  if (stopped_) return stopped_status();
  return base_->make_directory(path);
}

IoStatus FaultEnv::list_directory(const std::string& path, std::vector<std::string>* names) {
  if (stopped_) {
    names->clear();
    return stopped_status();
  }
  return base_->list_directory(path, names);
}

IoStatus FaultEnv::sync_directory(const std::string& path) {
  IoStatus st = enter(Call::kSync);
  if (!st.ok()) return st;
  st = base_->sync_directory(path);
  if (!st.ok()) return st;
  std::string key = normalize_host_path(path);
  std::vector<DirOp> still;
  for (DirOp& op : pending_) {
    op.dirs.erase(key);
    // Entries that still wait for another directory keep their order, which the newest-first undo
    // in drop_unsynced relies on.
    if (!op.dirs.empty()) still.push_back(std::move(op));
  }
  pending_ = std::move(still);
  return IoStatus::Ok();
}

// With the records gone, a later drop_unsynced has nothing from before this point to undo.
void FaultEnv::mark_all_synced() {
  nodes_.clear();
  pending_.clear();
}

IoStatus FaultEnv::restore(Node& node, const std::string& path) {
  node.attached = true;
  node.path = path;
  std::unique_ptr<File> f;
  IoStatus st = base_->open(path, OpenMode::kCreate, &f);
  // kCreate may open an existing longer file, whose old tail must go before the snapshot is
  // written.
  if (st.ok()) st = f->truncate(0);
  if (st.ok()) st = f->write(0, node.snapshot.data(), node.snapshot.size());
  return st;
}

// Simulates the power loss in four steps that depend on their order. The surviving content is
// settled in memory first, then names are put back, and only then is content written to the files
// under their final names.
IoStatus FaultEnv::drop_unsynced(Lost how, uint32_t seed) {
  std::mt19937 rng(seed);
  IoStatus first;
  auto note = [&](const IoStatus& st) {
    // Keeps the first error and carries on, so one failed step does not leave the rest undone.
    if (!st.ok() && first.ok()) first = st;
  };

  // 1. Every tracked file's durable content, in a repeatable order.
  std::vector<Node*> order;
  std::set<Node*> seen;
  auto add = [&](Node* n) {
    // A node can be in the table and in several pending changes. It must be handled once, or its
    // operations would draw extra random numbers.
    if (n && seen.insert(n).second) order.push_back(n);
  };
  for (auto& [key, node] : nodes_) add(node.get());
  for (DirOp& op : pending_) {
    add(op.node.get());
    add(op.replaced.get());
  }
  for (Node* n : order) {
    if (!n->captured) continue;
    std::string content = n->snapshot;
    for (const Op& op : n->ops) {
      if (how == Lost::kDropAll) continue;
      // Each change draws its own fate, so a later write may survive an earlier one that was lost.
      // Garbled and torn outcomes (2 and 3) exist only for writes under kGarbleSome.
      uint32_t roll = rng() % (how == Lost::kGarbleSome && op.type == Op::kWrite ? 4 : 2);
      if (roll == 0) continue;  // lost
      if (roll == 1) {
        apply(&content, op, nullptr);  // kept
      } else if (roll == 2) {
        std::string garbage(op.data.size(), '\0');
        for (char& c : garbage) c = static_cast<char>(rng());
        apply(&content, op, &garbage);
      } else {
        // Torn: a prefix of the write landed, the rest did not.
        Op part = op;
        // The remainder is always below the full size, so a 10-byte write keeps 0 to 9 bytes.
        part.data.resize(op.data.empty() ? 0 : rng() % op.data.size());
        apply(&content, part, nullptr);
      }
    }
    n->snapshot = std::move(content);
    n->ops.clear();
  }

  // 2. Undo the directory changes not yet durable, newest first.
  for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
    DirOp& op = *it;
    switch (op.type) {
      case DirOp::kCreate:
        if (base_->exists(op.path) && !base_->is_directory(op.path)) note(base_->remove(op.path));
        // Marks the file as gone, so its content is not written back in step 3.
        op.node->attached = false;
        // The table entry is dropped only if it is still this file; another one may have taken the
        // path since.
        if (nodes_.count(op.path) && nodes_[op.path] == op.node) nodes_.erase(op.path);
        break;
      case DirOp::kRemove:
        // Recreated at once: an older rename being undone may move it.
        note(restore(*op.node, op.path));
        nodes_[op.path] = op.node;
        break;
      case DirOp::kRename:
        // The file moves back first, which frees the target name for the replaced file restored
        // below.
        note(base_->rename(op.to, op.path));
        nodes_.erase(op.to);
        op.node->path = op.path;
        op.node->attached = true;
        nodes_[op.path] = op.node;
        if (op.replaced) {
          note(restore(*op.replaced, op.to));
          nodes_[op.to] = op.replaced;
        }
        break;
    }
  }

  // 3. Put the durable content back into every file that had changes.
  for (auto& [key, node] : nodes_) {
    // A node that was not captured needs nothing, as its content in the wrapped Env is already the
    // durable one.
    if (node->captured && node->attached) note(restore(*node, key));
  }

  // 4. A fresh start: all durable, nothing armed, old handles dead.
  for (auto& [key, node] : nodes_) node->attached = false;
  nodes_.clear();
  pending_.clear();
  // Handles opened earlier keep the old number and from now on get stale_status().
  ++generation_;
  clear_faults();
  return first;
}

}  // namespace desk::dos
