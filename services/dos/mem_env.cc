// In-memory Env for tests.
#include "services/dos/mem_env.h"

#include <cstdio>
#include <cstring>
#include <set>

#include "services/dos/host_path.h"

namespace desk::dos {

// Keeps a file tree in memory as one sorted map from normalised absolute path to entry, where a
// file's entry shares a Data block holding its bytes and locks. Calls on the Env turn the path
// into a key and look it up under mu_; links are recorded but not followed. open() hands out a
// MemFile that holds the Data block itself, so reads, writes and locks go straight to the block
// under its own mutex. Where both mutexes are needed, mu_ is taken first.
struct MemEnv::Data {
  std::mutex mu;
  std::string bytes;
  // Locks by offset: the holders and whether the lock is exclusive.
  struct Held {
    std::set<const void*> owners;
    // True only with a single owner: an exclusive lock is refused while others hold the offset,
    // and a shared one while another holds it exclusively.
    bool exclusive = false;
  };
  std::map<uint64_t, Held> locks;
};

namespace {

// Relative paths are taken from "/".
std::string key(const std::string& path) {
  // Different spellings meet in one key: "data//x/" and "./data/x" both become "/data/x", while ""
  // and "." give "/". ".." stays an ordinary component.
  std::string p = normalize_host_path(path);
  if (p.empty() || p == ".") return "/";
  if (p[0] != '/') p = "/" + p;
  return p;
}

// One open handle. It keeps the Data block alive by itself, so it goes on working after its entry
// is removed or renamed. Locks belong to the handle, not the thread: two opens of the same file
// compete even within one thread.
class MemFile : public File {
 public:
  MemFile(std::shared_ptr<MemEnv::Data> data, bool writable)
      : data_(std::move(data)), writable_(writable) {}
  ~MemFile() override {
    std::lock_guard<std::mutex> lock(data_->mu);
    // Closing gives up this handle's locks at every offset; an offset that other handles share
    // stays locked for them. erase() supplies the next iterator because the erased one is no
    // longer valid.
    for (auto i = data_->locks.begin(); i != data_->locks.end();) {
      i->second.owners.erase(this);
      i = i->second.owners.empty() ? data_->locks.erase(i) : std::next(i);
    }
  }

  IoStatus lock(uint64_t offset, LockMode mode) override {
    std::lock_guard<std::mutex> lock(data_->mu);
    MemEnv::Data::Held& h = data_->locks[offset];
    // Asks whether any other handle holds the offset: with {this, B} it is 2 > 1, true; with
    // {this} alone 1 > 1, false, so a sole holder can switch between shared and exclusive without
    // unlocking.
    bool others = h.owners.size() > h.owners.count(this);
    if (mode == LockMode::kUnlock) {
      h.owners.erase(this);
    } else if (mode == LockMode::kExclusive && !writable_) {
      return IoStatus::Error(IoStatus::kDenied, "file opened read only");
    } else if (others && (h.exclusive || mode == LockMode::kExclusive)) {
      return IoStatus::Error(IoStatus::kBusy, "in use");
    } else {
      h.owners.insert(this);
      h.exclusive = mode == LockMode::kExclusive;
    }
    // Also removes the entry that operator[] has just made when an offset nobody held is unlocked.
    if (h.owners.empty()) data_->locks.erase(offset);
    return IoStatus::Ok();
  }

  std::string identity() override {
    char buf[32];
    // The block's address: handles of one file give the same string, also after a rename. It tells
    // two files apart only while both blocks are alive.
    std::snprintf(buf, sizeof buf, "%p", static_cast<void*>(data_.get()));
    return buf;
  }

  IoStatus read(uint64_t offset, size_t n, char* buf, size_t* got) override {
    std::lock_guard<std::mutex> lock(data_->mu);
    const std::string& b = data_->bytes;
    *got = 0;
    // Reading at or past the end succeeds with *got at 0. The test also keeps the subtraction
    // below from wrapping around.
    if (offset >= b.size()) return IoStatus::Ok();
    // With 10 bytes, offset 8 and n 4 this is min(4, 2) = 2, a short read.
    size_t k = std::min<uint64_t>(n, b.size() - offset);
    std::memcpy(buf, b.data() + offset, k);
    *got = k;
    return IoStatus::Ok();
  }

  IoStatus write(uint64_t offset, const char* data, size_t n) override {
    if (!writable_) return IoStatus::Error(IoStatus::kDenied, "file opened read only");
    std::lock_guard<std::mutex> lock(data_->mu);
    std::string& b = data_->bytes;
    // A write past the end fills the gap with zeros: 3 bytes at offset 12 of a 10-byte file make
    // it 15 long, with bytes 10 and 11 zero.
    if (b.size() < offset + n) b.resize(offset + n, '\0');
    // memcpy must not be given a null pointer, even for zero bytes.
    if (n > 0) std::memcpy(b.data() + offset, data, n);
    return IoStatus::Ok();
  }

  IoStatus sync() override { return IoStatus::Ok(); }

  IoStatus truncate(uint64_t size) override {
    if (!writable_) return IoStatus::Error(IoStatus::kDenied, "file opened read only");
    std::lock_guard<std::mutex> lock(data_->mu);
    data_->bytes.resize(size, '\0');
    return IoStatus::Ok();
  }

  IoStatus size(uint64_t* out) override {
    std::lock_guard<std::mutex> lock(data_->mu);
    *out = data_->bytes.size();
    return IoStatus::Ok();
  }

 private:
  std::shared_ptr<MemEnv::Data> data_;
  bool writable_;
};

}  // namespace

// The root has to exist from the start, because check_parent() looks it up for entries such as
// "/x".
MemEnv::MemEnv() { entries_["/"] = Entry{Kind::kDir, nullptr, ""}; }

bool MemEnv::has_children(const std::string& k) {
  std::string prefix = k + "/";
  // In sorted order the first key at or after the prefix is a child if there is one. The '/'
  // ending the prefix keeps "/ab" from counting as a child of "/a".
  auto i = entries_.lower_bound(prefix);
  return i != entries_.end() && i->first.compare(0, prefix.size(), prefix) == 0;
}

// Looks only at the components above the last: with a link at "/data/L", "/data/L/X" gives true
// but "/data/L" false. Callers that must refuse the link itself check its entry's kind. mu_ must
// be held.
bool MemEnv::through_link(const std::string& k) {
  std::string prefix = "/";
  std::vector<std::string> parts = split_path(k);
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    prefix = join_path(prefix, parts[i]);
    auto it = entries_.find(prefix);
    if (it != entries_.end() && it->second.kind == Kind::kLink) return true;
  }
  return false;
}

IoStatus MemEnv::check_parent(const std::string& k) {
  // Tested before the parent lookup, which would report kNotFound for a path directly below a
  // link, since a link is not a directory.
  if (through_link(k)) return IoStatus::Error(IoStatus::kDenied, k + ": leads through a link");
  auto it = entries_.find(parent_path(k));
  if (it == entries_.end() || it->second.kind != Kind::kDir)
    return IoStatus::Error(IoStatus::kNotFound, k + ": no such directory");
  return IoStatus::Ok();
}

IoStatus MemEnv::open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) {
  std::lock_guard<std::mutex> lock(mu_);
  std::string k = key(path);
  IoStatus st = check_parent(k);
  if (!st.ok()) return st;
  auto it = entries_.find(k);
  if (it != entries_.end()) {
    if (it->second.kind == Kind::kLink)
      return IoStatus::Error(IoStatus::kDenied, k + ": symbolic link not followed");
    if (it->second.kind == Kind::kDir)
      return IoStatus::Error(IoStatus::kInvalid, k + ": not a regular file");
    // The other modes open an existing file with its content kept; kCreate does not truncate.
    if (mode == OpenMode::kCreateNew) return IoStatus::Error(IoStatus::kExists, k + ": exists");
    *out = std::make_unique<MemFile>(it->second.data, mode != OpenMode::kRead);
    return IoStatus::Ok();
  }
  if (mode == OpenMode::kRead || mode == OpenMode::kReadWrite)
    return IoStatus::Error(IoStatus::kNotFound, k + ": no such file");
  Entry e{Kind::kFile, std::make_shared<Data>(), ""};
  // The map's copy shares its Data block with e, so later opens see what is written through the
  // new handle.
  entries_[k] = e;
  *out = std::make_unique<MemFile>(e.data, true);
  return IoStatus::Ok();
}

bool MemEnv::exists(const std::string& path) {
  std::lock_guard<std::mutex> lock(mu_);
  std::string k = key(path);
  // A link itself counts as existing, whatever its target; a path leading through one does not.
  return !through_link(k) && entries_.count(k) > 0;
}

bool MemEnv::is_directory(const std::string& path) {
  std::lock_guard<std::mutex> lock(mu_);
  std::string k = key(path);
  auto it = entries_.find(k);
  return !through_link(k) && it != entries_.end() && it->second.kind == Kind::kDir;
}

IoStatus MemEnv::remove(const std::string& path) {
  std::lock_guard<std::mutex> lock(mu_);
  std::string k = key(path);
  if (through_link(k)) return IoStatus::Error(IoStatus::kDenied, k + ": leads through a link");
  auto it = entries_.find(k);
  if (it == entries_.end()) return IoStatus::Error(IoStatus::kNotFound, k + ": no such file");
  if (k == "/") return IoStatus::Error(IoStatus::kDenied, "cannot remove /");
  if (it->second.kind == Kind::kDir && has_children(k))
    return IoStatus::Error(IoStatus::kExists, k + ": directory not empty");
  // Only the entry goes: a link is removed without touching its target, and a file's Data lives on
  // while a handle holds it.
  entries_.erase(it);
  return IoStatus::Ok();
}

IoStatus MemEnv::rename(const std::string& from, const std::string& to) {
  std::lock_guard<std::mutex> lock(mu_);
  std::string f = key(from), t = key(to);
  IoStatus st = check_parent(f);
  if (!st.ok()) return st;
  st = check_parent(t);
  if (!st.ok()) return st;
  auto it = entries_.find(f);
  if (it == entries_.end()) return IoStatus::Error(IoStatus::kNotFound, f + ": no such file");
  // Without this, has_children(t) below would reject renaming a non-empty directory to itself. It
  // follows the lookup, so a missing name still fails.
  if (f == t) return IoStatus::Ok();
  if (it->second.kind == Kind::kDir) {
    // Move the directory and everything under it.
    if (t.compare(0, f.size() + 1, f + "/") == 0)
      return IoStatus::Error(IoStatus::kInvalid, t + ": inside " + f);
    auto target = entries_.find(t);
    if (target != entries_.end()) {
      if (target->second.kind != Kind::kDir)
        return IoStatus::Error(IoStatus::kExists, t + ": not a directory");
      if (has_children(t)) return IoStatus::Error(IoStatus::kExists, t + ": directory not empty");
    }
    std::map<std::string, Entry> moved;
    for (auto i = entries_.begin(); i != entries_.end();) {
      // Scans the whole map because the tree need not be contiguous: "/a-b" sorts between "/a" and
      // "/a/x".
      if (i->first == f || i->first.compare(0, f.size() + 1, f + "/") == 0) {
        // For "/a" to "/b", substr(2) turns "/a/x" into "/b/x" and "/a" itself into "/b".
        moved[t + i->first.substr(f.size())] = i->second;
        i = entries_.erase(i);
      } else {
        ++i;
      }
    }
    for (auto& [k, e] : moved) entries_[k] = e;
    return IoStatus::Ok();
  }
  auto target = entries_.find(t);
  if (target != entries_.end() && target->second.kind == Kind::kDir)
    return IoStatus::Error(IoStatus::kInvalid, t + ": is a directory");
  // Copied first because erase() invalidates the iterator. A file or link at t is then replaced,
  // while handles already open on a replaced file keep its old Data.
  Entry e = it->second;
  entries_.erase(it);
  entries_[t] = e;
  return IoStatus::Ok();
}

IoStatus MemEnv::make_directory(const std::string& path) {
  std::lock_guard<std::mutex> lock(mu_);
  std::string k = key(path);
  auto it = entries_.find(k);
  if (it != entries_.end()) {
    if (it->second.kind == Kind::kDir) return IoStatus::Ok();
    return IoStatus::Error(IoStatus::kExists, k + ": exists and is not a directory");
  }
  // Missing parents are not created: "/a/b" without "/a" fails with kNotFound.
  IoStatus st = check_parent(k);
  if (!st.ok()) return st;
  entries_[k] = Entry{Kind::kDir, nullptr, ""};
  return IoStatus::Ok();
}

IoStatus MemEnv::list_directory(const std::string& path, std::vector<std::string>* names) {
  std::lock_guard<std::mutex> lock(mu_);
  names->clear();
  std::string k = key(path);
  auto it = entries_.find(k);
  // Needs its own test, as through_link() ignores the last component.
  if (it != entries_.end() && it->second.kind == Kind::kLink)
    return IoStatus::Error(IoStatus::kDenied, k + ": symbolic link not followed");
  if (through_link(k)) return IoStatus::Error(IoStatus::kDenied, k + ": leads through a link");
  if (it == entries_.end() || it->second.kind != Kind::kDir)
    return IoStatus::Error(IoStatus::kNotFound, k + ": no such directory");
  std::string prefix = k == "/" ? "/" : k + "/";
  // Entries are sorted, so everything under the directory follows prefix;
  // "/a-b" sorts between "/a" and "/a/", hence lower_bound, not next(it).
  for (auto i = entries_.lower_bound(prefix); i != entries_.end(); ++i) {
    if (i->first.compare(0, prefix.size(), prefix) != 0) break;
    std::string rest = i->first.substr(prefix.size());
    // When "/a" is listed, "/a/b/c" leaves "b/c" and is skipped; "b" comes from its own entry.
    if (rest.find('/') == std::string::npos) names->push_back(rest);
  }
  return IoStatus::Ok();
}

IoStatus MemEnv::sync_directory(const std::string& path) {
  // mu_ must not be held here: is_directory() locks it, and a std::mutex cannot be locked twice by
  // one thread.
  if (!is_directory(path)) return IoStatus::Error(IoStatus::kNotFound, path + ": no such directory");
  return IoStatus::Ok();
}

bool MemEnv::is_link(const std::string& path) {
  std::lock_guard<std::mutex> lock(mu_);
  std::string k = key(path);
  auto it = entries_.find(k);
  // True also for paths below a link, unlike is_symlink(), which asks only about the entry at the
  // path itself.
  return through_link(k) || (it != entries_.end() && it->second.kind == Kind::kLink);
}

bool MemEnv::is_symlink(const std::string& path) {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = entries_.find(key(path));
  return it != entries_.end() && it->second.kind == Kind::kLink;
}

IoStatus MemEnv::add_link(const std::string& path, const std::string& target) {
  std::lock_guard<std::mutex> lock(mu_);
  std::string k = key(path);
  IoStatus st = check_parent(k);
  if (!st.ok()) return st;
  if (entries_.count(k)) return IoStatus::Error(IoStatus::kExists, k + ": exists");
  // The target is stored as given and need not exist.
  entries_[k] = Entry{Kind::kLink, nullptr, target};
  return IoStatus::Ok();
}

bool MemEnv::read_all(const std::string& path, std::string* content) {
  std::lock_guard<std::mutex> lock(mu_);
  content->clear();
  auto it = entries_.find(key(path));
  if (it == entries_.end() || it->second.kind != Kind::kFile) return false;
  // MemFile's methods take only this mutex, so holding mu_ at the same time cannot deadlock with
  // them.
  std::lock_guard<std::mutex> dl(it->second.data->mu);
  *content = it->second.data->bytes;
  return true;
}

IoStatus MemEnv::write_all(const std::string& path, const std::string& content) {
  std::unique_ptr<File> f;
  IoStatus st = open(path, OpenMode::kCreate, &f);
  if (!st.ok()) return st;
  // kCreate keeps the old bytes, so without this "xy" written over "abcdef" would leave "xycdef".
  st = f->truncate(0);
  if (!st.ok()) return st;
  return f->write(0, content.data(), content.size());
}

std::unique_ptr<Env> new_mem_env() { return std::make_unique<MemEnv>(); }

}  // namespace desk::dos
