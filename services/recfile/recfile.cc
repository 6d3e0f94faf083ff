// The operations of the record-file service over the engine's open files.
#include "services/recfile/recfile.h"

#include <algorithm>

#include "services/recfile/engine.h"

namespace desk::recfile {
namespace {

// Key argument check: kl 0 means 26; returns 0 or the status.
int16_t key_length(int16_t kl, int* out) {
  if (kl < 0) return kBadArgument;
  if (kl > kKeyWidth) return kKeyTooLong;
  *out = kl == 0 ? kKeyWidth : kl;
  // The length is written on success alone, so callers must test the status before using it.
  return 0;
}

// The first kl characters of key, blank-filled to 26.
std::string blank_filled(const std::string& key, int kl) {
  // With kl 3, ABCDEF becomes ABC followed by 23 blanks; a key shorter than kl is simply filled
  // up.
  std::string k = key.substr(0, std::min<size_t>(key.size(), kl));
  k.resize(kKeyWidth, ' ');
  return k;
}

// The same into a reused buffer (finds run in tight loops).
void blank_fill_into(const std::string& key, int kl, std::string& out) {
  out.assign(key, 0, std::min<size_t>(key.size(), kl));
  out.resize(kKeyWidth, ' ');
}

}  // namespace

// Runs op as one change to f: lock, op, then commit or abort, and unlock. Inside a group the
// commit and the unlocking are left to the end of the group, and op's status is handed straight
// back.
template <typename Op>
int16_t Engine::change(OpenFile& f, Op op) {
  if (!f.store->writable()) return fail(kIoError, f.name + ": file is read only");
  // The writer lock from before the change is worked out (so it is made on
  // the file as it stands) to the end of its commit; a group holds it on
  // every file from group_begin.
  bool locked_here = !f.store->writing();
  if (locked_here) {
    int16_t st = f.store->begin_write();
    // Follows the store once the lock is held and before op runs, so that op does not start from a
    // state older than the lock.
    if (st == 0 && f.kf) st = f.kf->follow_store();
    if (st != 0) {
      // A busy lock does not mark the group as failed; another failure at this point does.
      if (group && st != kBusy) group_failure = st;
      std::string why = f.kf && st != kBusy ? f.kf->message() : "";
      message = f.name + ": " + (why.empty() ? f.store->error() : why);
      // Called even when begin_write itself failed. In a group the lock state is left for the
      // group's end to deal with.
      if (!group) f.store->end_write();
      return st;
    }
  }
  int16_t st = op();
  if (group) {
    // Damage and I/O errors are remembered for the whole group. Other statuses, such as a full
    // file, go back to the caller without marking it.
    if (st == kDamaged || st == kIoError) group_failure = st;
    if (st != 0 && f.kf) message = f.name + ": " + f.kf->message();
    return st;
  }
  if (st == 0) {
    // The result of the commit replaces op's status, so a commit that fails takes the abort path
    // below just as a failed op does.
    st = f.store->commit();
    if (st != 0) message = f.name + ": " + f.store->error();
  } else if (f.kf && !f.kf->message().empty()) {
    message = f.kf->message();
  }
  if (st == 0) {
    if (f.kf) f.kf->committed();
  } else {
    // The store drops its changes first, and then the keyed file is told, so that the two do not
    // disagree about what the file holds.
    f.store->abort();
    if (f.kf) f.kf->rolled_back(false);
  }
  // The lock is given up after the commit or abort has finished, and the cache is trimmed after
  // that.
  f.store->end_write();
  f.store->trim(cache_bytes);
  return st;
}

RecordFileService::RecordFileService(dos::Env& env, NameResolver resolve)
    : engine_(std::make_unique<Engine>(env, std::move(resolve))) {
  // DOS names resolve within drive C:, the data root.
  if (engine_->resolve) {
    std::string root = engine_->resolve("C:\\");
    // The root is taken from the resolver when it names an existing directory; otherwise the
    // engine's own setting stands.
    if (!root.empty() && env.is_directory(root)) engine_->root = root;
  }
}

RecordFileService::~RecordFileService() {
  Engine& e = *engine_;
  // An open group is rolled back while its files are still open, and the handles are closed
  // afterwards.
  if (e.group) e.rollback_group();
  for (size_t i = 0; i < e.handles.size(); ++i)
    if (e.handles[i].file) e.close_handle(static_cast<int16_t>(i + 1));
}

void RecordFileService::rf_init(int16_t& st) {
  // Clears the message and nothing else; open files and a running group are left alone.
  engine_->message.clear();
  st = kOk;
}

void RecordFileService::set_cache_bytes(size_t bytes) { engine_->cache_bytes = bytes; }
std::string RecordFileService::host_name(const std::string& name) const { return engine_->host(name); }
dos::Env& RecordFileService::env() const { return engine_->env; }
const std::string& RecordFileService::last_message() const { return engine_->message; }

void RecordFileService::cache_counts(int16_t h, size_t& cached, uint64_t& read) {
  Handle* x = engine_->handle(h);
  // An unknown handle gives zero counts, as there is no status to report it with.
  cached = x ? x->file->store->cached_pages() : 0;
  read = x ? x->file->store->pages_read() : 0;
}
bool RecordFileService::in_group() const { return engine_->group; }

namespace {

// Writes content as a new file at path through a temporary name, so a
// crash leaves either the old file or the whole new one. The temporary
// "<path>-new" is made exclusively (never through a link) and locked while
// it is written: one found unlocked is a crash's leftover and is replaced,
// one found locked is another process's and the call gives 125. A file
// another process has open is not replaced (125).
int16_t write_new_file(Engine& e, const std::string& name, const std::string& path, const std::string& content) {
  for (Handle& x : e.handles)
    if (x.file && x.file->path == path) return e.fail(kIoError, name + ": file is open");
  auto failed = [&](const dos::IoStatus& s) {
    // A full disk is told apart from other I/O errors, so the caller sees kFull for it.
    return e.fail(s.code == dos::IoStatus::kNoSpace ? kFull : kIoError, name + ": " + s.message);
  };
  // A leftover write-ahead file belongs to the file being replaced.
  if (e.env.exists(path)) {
    std::string msg;
    int16_t st = recover_file(e.env, path, e.root, &msg);
    // The file may have gone since the test above; then there is nothing to recover and creation
    // goes on.
    if (st != 0 && st != kFileNotFound) return e.fail(st, name + ": " + msg);
  }
  std::unique_ptr<dos::File> old;
  // The old file stays open in this variable until the function returns, so a lock gained here
  // covers the rename as well.
  if (e.env.exists(path) && e.env.open(path, dos::OpenMode::kReadWrite, &old).ok() &&
      old->lock(kOpenLock, dos::LockMode::kExclusive).code == dos::IoStatus::kBusy)
    return e.fail(kBusy, name + ": file in use on another terminal");
  // The temporary lies beside the target, so the rename does not have to cross file systems.
  std::string tmp = path + "-new";
  std::unique_ptr<dos::File> f;
  dos::IoStatus s = e.env.open(tmp, dos::OpenMode::kCreateNew, &f);
  if (s.code == dos::IoStatus::kExists || (!s.ok() && e.env.is_symlink(tmp))) {
    std::unique_ptr<dos::File> other;
    // Trying the writer lock tells a leftover from a file being written: a writer holds that lock
    // for as long as it works.
    if (e.env.open(tmp, dos::OpenMode::kReadWrite, &other).ok() &&
        other->lock(kWriterLock, dos::LockMode::kExclusive).code == dos::IoStatus::kBusy)
      return e.fail(kBusy, name + ": being written by another terminal");
    // Closes the probe, and with it the lock just gained, before the leftover is removed. Creation
    // is then tried once more; if the name exists again, the call fails.
    other.reset();
    s = e.env.remove(tmp);
    if (s.ok()) s = e.env.open(tmp, dos::OpenMode::kCreateNew, &f);
  }
  if (!s.ok()) return failed(s);
  s = f->lock(kWriterLock, dos::LockMode::kExclusive);
  if (s.ok() && !content.empty()) s = f->write(0, content.data(), content.size());
  // The order matters: the contents reach the disk before the rename makes them visible, and the
  // directory is synced last so that the rename itself survives a crash.
  if (s.ok()) s = f->sync();
  if (s.ok()) s = e.env.rename(tmp, path);
  if (s.ok()) s = e.env.sync_directory(parent_directory(path));
  f.reset();
  if (!s.ok()) {
    // If the rename succeeded and the directory sync failed, the temporary name is already gone
    // and this finds nothing to remove.
    e.env.remove(tmp);
    return failed(s);
  }
  return kOk;
}

}  // namespace

void RecordFileService::rf_create(const std::string& name, const std::string& text, int32_t unit, int32_t units,
                                  const std::string& title, int16_t& st) {
  Engine& e = *engine_;
  e.message.clear();
  if (unit <= 0 || units < 0) {
    st = e.fail(kBadArgument, name + ": bad size");
    return;
  }
  // Multiplied in 64 bits, as two large 32-bit sizes would overflow. The division rounds down, so
  // a part block is not counted.
  uint64_t blocks = uint64_t(unit) * uint64_t(units) / kBlock;
  // Capped because the cast below would otherwise wrap a larger count round to a small one.
  blocks = std::min<uint64_t>(blocks, 0xffffffffu);
  st = write_new_file(e, name, e.host(name), new_keyed_file_page(text, static_cast<uint32_t>(blocks), title));
}

void RecordFileService::rf_create_direct(const std::string& name, int16_t& st) {
  Engine& e = *engine_;
  e.message.clear();
  // A direct file has no header, so it starts with no bytes at all.
  st = write_new_file(e, name, e.host(name), "");
}

void RecordFileService::rf_open_all(std::span<const std::string> names, std::span<const int16_t> lengths,
                                    std::span<int16_t> handles, int16_t& failed, int16_t& st) {
  Engine& e = *engine_;
  e.message.clear();
  failed = 0;
  st = kOk;
  for (size_t i = 0; i < names.size() && i < handles.size(); ++i) {
    // An empty name ends the list, even if more names follow it.
    if (names[i].empty()) break;
    int16_t len = i < lengths.size() ? lengths[i] : 0;
    int16_t s = e.open_file(names[i], len, &handles[i]);
    if (s != 0) {
      // Positions in the list count from 1, which leaves 0 to mean that no file failed.
      failed = static_cast<int16_t>(i + 1);
      st = s == kFileNotFound ? int16_t{kFilesMissing} : s;
      // The files opened before the failing one stay open. Zeroing the rest lets rf_close_all,
      // which stops at the first 0, close exactly those.
      for (size_t j = i; j < handles.size(); ++j) handles[j] = 0;
      return;
    }
  }
}

void RecordFileService::rf_close_all(std::span<int16_t> handles, int16_t& failed, int16_t& st) {
  Engine& e = *engine_;
  failed = 0;
  st = kOk;
  if (e.group) e.rollback_group();
  for (size_t i = 0; i < handles.size(); ++i) {
    if (handles[i] == 0) break;
    int16_t s = e.close_handle(handles[i]);
    // The first real failure is the one reported, yet the loop goes on so that the remaining files
    // are closed too. A handle that was not open does not count as a failure.
    if (s != 0 && s != kNotOpen && st == 0) {
      st = s;
      failed = static_cast<int16_t>(i + 1);
    }
    // Zeroed so that a second call with the same array finds nothing to close.
    handles[i] = 0;
  }
}

void RecordFileService::rf_open(int16_t h, int16_t& /*ix*/, int16_t& /*kl*/, std::string& /*key*/,
                                int32_t& /*rn*/, std::string& hdr, int16_t& st) {
  Engine& e = *engine_;
  Handle* x = e.handle(h);
  if (!x) {
    st = e.fail(kNotOpen, "handle " + std::to_string(h) + " is not open");
    return;
  }
  if (!x->file->keyed) {
    st = e.fail(kNotKeyed, x->file->name + ": not a keyed file");
    return;
  }
  if ((st = e.enter_read(*x->file)) != 0) return;
  // This flag is what rf_check_read and rf_check_write test; the file itself was opened earlier,
  // by rf_open_all.
  x->keyed_access = true;
  x->file->kf->clear_positions();
  x->file->kf->header_block(hdr);
  // A file without keys gives kEndBackward although the open worked: the header has been filled in
  // and keyed access is on.
  st = x->file->kf->header().total_keys() == 0 ? int16_t{kEndBackward} : int16_t{kOk};
  e.leave_read(*x->file);
}

void RecordFileService::rf_close(int16_t h, int16_t& st) {
  Handle* x = engine_->handle(h);
  if (!x) {
    st = kNotOpen;
    return;
  }
  // Ends keyed access through this handle. The file stays open until rf_close_all.
  x->keyed_access = false;
  st = kOk;
}

void RecordFileService::rf_check_read(int16_t h, int16_t& st) {
  Handle* x = engine_->handle(h);
  st = x && x->keyed_access ? int16_t{kOk} : int16_t{kNotOpen};
}

void RecordFileService::rf_check_write(int16_t h, int16_t& st) {
  Handle* x = engine_->handle(h);
  // A missing handle or keyed access is reported ahead of a read-only file.
  if (!x || !x->keyed_access)
    st = kNotOpen;
  else if (!x->file->store->writable())
    st = kIoError;
  else
    st = kOk;
}

namespace {

// The keyed file behind h, or nullptr with st set.
OpenFile* keyed_file(Engine& e, int16_t h, int16_t& st) {
  Handle* x = e.handle(h);
  if (!x) {
    st = e.fail(kNotOpen, "handle " + std::to_string(h) + " is not open");
    return nullptr;
  }
  if (!x->file->keyed) {
    st = e.fail(kNotKeyed, x->file->name + ": not a keyed file");
    return nullptr;
  }
  // The pointer is borrowed from the handle and must not be kept after the handle is closed.
  return x->file.get();
}

}  // namespace

void RecordFileService::rf_find(int mode, int16_t h, int16_t ix, int16_t kl, std::string& key, int32_t& rn,
                                int16_t& st) {
  Engine& e = *engine_;
  OpenFile* f = keyed_file(e, h, st);
  if (!f) return;
  int len;
  if ((st = key_length(kl, &len)) != 0) return;
  if (ix < 1 || ix > kMaxIndexes || mode < 0 || mode > 4) {
    st = kBadArgument;
    return;
  }
  if ((st = e.enter_read(*f)) != 0) return;
  if (mode == 2 || mode == 4) {
    // A step ignores the key given: the one found comes back in it.
    st = f->kf->find(mode, ix, len, key, rn);
  } else {
    std::string& k = e.key_buffer;
    blank_fill_into(key, len, k);
    // The search runs on the buffer, so a search that finds nothing leaves the caller's key as it
    // was.
    st = f->kf->find(mode, ix, len, k, rn);
    // Swapping hands the found key over without a copy, and the caller's old string becomes the
    // buffer for the next find.
    if (st == kOk || st == kNextKey) key.swap(k);
  }
  e.leave_read(*f);
  if (st == kDamaged) e.message = f->kf->message();
  // Within a group the cache may pass its limit; group_commit trims the open files afterwards.
  if (!e.group) f->store->trim(e.cache_bytes);
}

void RecordFileService::rf_read_next(int16_t h, int16_t ix, int32_t max, KeyRecords& rows, int16_t& st) {
  Engine& e = *engine_;
  // Emptied before the checks, so a refused call does not leave the rows of an earlier one.
  rows.clear();
  OpenFile* f = keyed_file(e, h, st);
  if (!f) return;
  if (ix < 1 || ix > kMaxIndexes || max < 1) {
    st = kBadArgument;
    return;
  }
  if ((st = e.enter_read(*f)) != 0) return;
  st = f->kf->read_next(ix, max, rows);
  e.leave_read(*f);
  if (st == kDamaged) e.message = f->kf->message();
  if (!e.group) f->store->trim(e.cache_bytes);
}

void RecordFileService::rf_change_stamp(int16_t h, uint64_t& stamp, int16_t& st) {
  Engine& e = *engine_;
  OpenFile* f = keyed_file(e, h, st);
  if (!f) return;
  // Entering a read is what notices another process's commit.
  if ((st = e.enter_read(*f)) != 0) return;
  stamp = f->kf->change_stamp();
  e.leave_read(*f);
}

void RecordFileService::rf_local_change_stamp(int16_t h, uint64_t& stamp, int16_t& st) {
  Engine& e = *engine_;
  OpenFile* f = keyed_file(e, h, st);
  if (!f) return;
  // No read is entered, so another process's commit goes unnoticed here until some other call
  // enters one. In return there is no lock to wait for.
  stamp = f->kf->change_stamp();
  st = kOk;
}

void RecordFileService::rf_find_equal(int16_t h, int16_t ix, int16_t kl, std::string& key, int32_t& rn,
                                      int16_t& st) {
  rf_find(0, h, ix, kl, key, rn, st);
}
void RecordFileService::rf_find_at_or_after(int16_t h, int16_t ix, int16_t kl, std::string& key, int32_t& rn,
                                            int16_t& st) {
  rf_find(1, h, ix, kl, key, rn, st);
}
void RecordFileService::rf_find_next(int16_t h, int16_t ix, int16_t kl, std::string& key, int32_t& rn,
                                     int16_t& st) {
  rf_find(2, h, ix, kl, key, rn, st);
}
void RecordFileService::rf_find_mode3(int16_t h, int16_t ix, int16_t kl, std::string& key, int32_t& rn,
                                      int16_t& st) {
  rf_find(3, h, ix, kl, key, rn, st);
}
void RecordFileService::rf_find_previous(int16_t h, int16_t ix, int16_t kl, std::string& key, int32_t& rn,
                                         int16_t& st) {
  rf_find(4, h, ix, kl, key, rn, st);
}

void RecordFileService::rf_add_key(int16_t h, int16_t ix, int16_t kl, std::string& key, int32_t& rn,
                                   int16_t& st) {
  Engine& e = *engine_;
  OpenFile* f = keyed_file(e, h, st);
  if (!f) return;
  int len;
  if ((st = key_length(kl, &len)) != 0) return;
  std::string k = blank_filled(key, len);
  // The lambda runs inside change, under the writer lock, and its status decides between commit
  // and abort.
  st = e.change(*f, [&] { return f->kf->add_key(ix, k, rn); });
  if (st == kFull && e.message.empty()) e.message = f->name + ": file is full";
}

void RecordFileService::rf_add_record(int16_t h, int16_t ix, int16_t kl, std::string& key, int32_t& rn,
                                      const std::string& rec, int16_t& st) {
  Engine& e = *engine_;
  OpenFile* f = keyed_file(e, h, st);
  if (!f) return;
  int len;
  if ((st = key_length(kl, &len)) != 0) return;
  std::string k = blank_filled(key, len);
  // The new record number is kept apart until change returns: op may succeed and the commit still
  // fail, and then rn must not name a record that was rolled back.
  int32_t got = 0;
  st = e.change(*f, [&] { return f->kf->add_record(ix, k, rec, got); });
  if (st == kOk) rn = got;
  if (st == kFull && e.message.empty()) e.message = f->name + ": file is full";
}

void RecordFileService::rf_delete_key(int16_t h, int16_t ix, int16_t kl, std::string& key, int32_t& rn,
                                      int16_t& st) {
  Engine& e = *engine_;
  OpenFile* f = keyed_file(e, h, st);
  if (!f) return;
  int len;
  if ((st = key_length(kl, &len)) != 0) return;
  std::string k = blank_filled(key, len);
  // Passes the length along with the blank-filled key, since the filling hides how many characters
  // the caller gave.
  st = e.change(*f, [&] { return f->kf->delete_key(ix, len, k, rn); });
}

void RecordFileService::rf_read(int16_t h, int32_t rn, int16_t& rl, std::string& rec, int16_t& st) {
  Engine& e = *engine_;
  OpenFile* f = keyed_file(e, h, st);
  if (!f) return;
  if ((st = e.enter_read(*f)) != 0) return;
  st = f->kf->read(rn, rec);
  e.leave_read(*f);
  if (st == kOk) {
    // The length comes from the record found; on failure rl keeps the caller's value.
    rl = static_cast<int16_t>(rec.size());
  } else if (st == kDamaged) {
    e.message = f->kf->message();
  }
  if (!e.group) f->store->trim(e.cache_bytes);
}

void RecordFileService::rf_write(int16_t h, int32_t rn, int16_t rl, const std::string& rec, int16_t& st) {
  Engine& e = *engine_;
  OpenFile* f = keyed_file(e, h, st);
  if (!f) return;
  if (rl < 0 || rl > kMaxRecordLength) {
    st = kBadArgument;
    return;
  }
  // Cut or blank-filled to exactly rl characters: AB with rl 5 is stored as AB and three blanks.
  std::string r = rec.substr(0, std::min<size_t>(rec.size(), rl));
  r.resize(rl, ' ');
  st = e.change(*f, [&] { return f->kf->write(rn, r); });
}

void RecordFileService::rf_read_header(int16_t h, std::string& hdr, int16_t& st) {
  Engine& e = *engine_;
  OpenFile* f = keyed_file(e, h, st);
  if (!f) return;
  if ((st = e.enter_read(*f)) != 0) return;
  f->kf->header_block(hdr);
  e.leave_read(*f);
  st = kOk;
}

void RecordFileService::rf_position(int16_t h, int32_t& position) {
  Handle* x = engine_->handle(h);
  // Gives 0 both for an unknown handle and for a file that is not keyed.
  position = x && x->file->kf ? x->file->kf->position() : 0;
}

void RecordFileService::rf_read_control(int16_t h, std::string& block, int16_t& st) {
  Engine& e = *engine_;
  OpenFile* f = keyed_file(e, h, st);
  if (!f) return;
  if ((st = e.enter_read(*f)) != 0) return;
  st = f->kf->read_control(block);
  e.leave_read(*f);
}

void RecordFileService::rf_write_control(int16_t h, const std::string& block, int16_t& st) {
  Engine& e = *engine_;
  OpenFile* f = keyed_file(e, h, st);
  if (!f) return;
  st = e.change(*f, [&] { return f->kf->write_control(block); });
}

void RecordFileService::rf_read_direct(int16_t h, int32_t rn, int16_t rl, std::string& rec, int16_t& st) {
  Engine& e = *engine_;
  Handle* x = e.handle(h);
  if (!x) {
    st = e.fail(kNotOpen, "handle " + std::to_string(h) + " is not open");
    return;
  }
  OpenFile& f = *x->file;
  if (f.keyed) {
    // A keyed file gives out just its header and control records this way; its other records go
    // through rf_read.
    if (rn != kHeaderRecord && rn != kControlRecord) {
      st = kNoRecord;
      return;
    }
    std::string r;
    if ((st = e.enter_read(f)) != 0) return;
    st = f.kf->read(rn, r);
    e.leave_read(f);
    if (st == kOk) rec = r;
    return;
  }
  // Length 0 stands for the record length the handle was opened with; if that is 0 as well, the
  // call is refused.
  if (rl == 0) rl = x->record_length;
  if (rl <= 0) {
    st = kBadArgument;
    return;
  }
  // From here on a failing read leaves rec as rl blanks instead of its old contents.
  rec.assign(rl, ' ');
  if (rn < 1) {
    st = kNoRecord;
    return;
  }
  // Records count from 1: with rl 128, record 3 starts at byte 256. The product is taken in 64
  // bits because large files pass the 32-bit range.
  uint64_t off = uint64_t(rn - 1) * uint64_t(rl);
  if ((st = e.enter_read(f)) != 0) return;
  // Leaves the read on each way out below, including the early returns.
  struct Leave {
    Engine& e;
    OpenFile& f;
    ~Leave() { e.leave_read(f); }
  } leave{e, f};
  // A record that is partly past the end counts as missing: with 250 bytes and rl 100, record 3
  // would need bytes 200 to 299.
  if (off + rl > f.store->size()) {
    st = kNoRecord;
    return;
  }
  std::string out(rl, '\0');
  uint64_t done = 0;
  while (done < uint64_t(rl)) {
    uint64_t at = off + done;
    uint32_t pno = static_cast<uint32_t>(at / kPageSize);
    uint32_t in = static_cast<uint32_t>(at % kPageSize);
    // A record may cross page borders, so each turn copies up to the end of the page or of the
    // record, whichever comes first.
    uint64_t n = std::min<uint64_t>(kPageSize - in, rl - done);
    char* p = f.store->page(pno, &st);
    if (!p) {
      e.message = f.store->error();
      rec.assign(rl, ' ');
      return;
    }
    std::memcpy(out.data() + done, p + in, n);
    done += n;
  }
  // Handed over after the last piece has been copied, so the caller does not see half a record.
  rec = out;
  st = kOk;
  if (!e.group) f.store->trim(e.cache_bytes);
}

void RecordFileService::rf_write_direct(int16_t h, int32_t rn, int16_t rl, const std::string& rec, int16_t& st) {
  Engine& e = *engine_;
  Handle* x = e.handle(h);
  if (!x) {
    st = e.fail(kNotOpen, "handle " + std::to_string(h) + " is not open");
    return;
  }
  OpenFile& f = *x->file;
  if (f.keyed) {
    // In a keyed file the control record alone can be written directly; the other records belong
    // to rf_write and the key calls.
    if (rn != kControlRecord) {
      st = kBadArgument;
      return;
    }
    st = e.change(f, [&] { return f.kf->write_control(rec); });
    return;
  }
  if (rl == 0) rl = x->record_length;
  if (rl <= 0 || rn < 1) {
    st = kBadArgument;
    return;
  }
  std::string r = rec.substr(0, std::min<size_t>(rec.size(), rl));
  r.resize(rl, ' ');
  uint64_t off = uint64_t(rn - 1) * uint64_t(rl);
  st = e.change(f, [&]() -> int16_t {
    // The size is taken inside op, under the writer lock, so that it cannot be one from before
    // another process's commit.
    uint64_t old = f.store->size();
    // A gap before the record is blank-filled.
    uint64_t from = std::min(old, off);
    // With 250 bytes, rl 100 and record 5, writing runs from 250 to 500: blanks up to 399, then
    // the record, and the size becomes 500.
    uint64_t end = off + rl;
    int16_t s = 0;
    for (uint64_t at = from; at < end;) {
      uint32_t pno = static_cast<uint32_t>(at / kPageSize);
      uint32_t in = static_cast<uint32_t>(at % kPageSize);
      uint64_t n = std::min<uint64_t>(kPageSize - in, end - at);
      char* p = f.store->page_for_write(pno, &s);
      // Pages already changed need no undoing here, as the failing status makes change abort, or
      // marks the group as failed if it is damage or an I/O error.
      if (!p) return s;
      for (uint64_t i = 0; i < n; ++i) p[in + i] = at + i < off ? ' ' : r[at + i - off];
      at += n;
    }
    // Taking the larger keeps the file's length when a record in its middle is rewritten.
    f.store->set_size(std::max(old, end));
    return 0;
  });
}

void RecordFileService::group_begin(int16_t& st) {
  Engine& e = *engine_;
  if (e.group) {
    st = e.fail(kGroupState, "a group is already open");
    return;
  }
  if ((st = e.begin_group()) != 0) return;
  // Set once begin_group has succeeded, so a failed begin leaves no group to end.
  e.group = true;
  e.group_failure = 0;
  st = kOk;
}

void RecordFileService::read_begin(int16_t& st) {
  Engine& e = *engine_;
  if (e.reading) {
    st = e.fail(kGroupState, "a read transaction is already open");
    return;
  }
  std::vector<OpenFile*> files = e.files_in_lock_order();
  for (size_t i = 0; i < files.size(); ++i) {
    if ((st = e.enter_read(*files[i])) != 0) {
      // If one file refuses, the reads entered before it are left again, so a failed call holds
      // none.
      for (size_t j = 0; j < i; ++j) e.leave_read(*files[j]);
      return;
    }
  }
  e.reading = true;
  st = kOk;
}

void RecordFileService::read_end(int16_t& st) {
  Engine& e = *engine_;
  if (!e.reading) {
    st = e.fail(kGroupState, "no read transaction is open");
    return;
  }
  for (OpenFile* f : e.files_in_lock_order()) e.leave_read(*f);
  e.reading = false;
  st = kOk;
}

void RecordFileService::set_lock_wait(int max_ms, std::function<void(bool waiting)> notify) {
  engine_->wait.max_ms = max_ms;
  // The engine keeps one set of wait settings; check_file hands its own store a pointer to the
  // same one.
  engine_->wait.notify = std::move(notify);
}

// Replaces the root chosen by the constructor; recover_file is given this directory.
void RecordFileService::set_data_root(const std::string& host_dir) { engine_->root = host_dir; }

void RecordFileService::group_commit(int16_t& st) {
  Engine& e = *engine_;
  if (!e.group) {
    st = e.fail(kGroupState, "no group is open");
    return;
  }
  st = e.commit_group();
  // Trims whether or not the commit succeeded, as the calls within a group put this off.
  for (Handle& x : e.handles)
    if (x.file) x.file->store->trim(e.cache_bytes);
}

void RecordFileService::group_rollback(int16_t& st) {
  Engine& e = *engine_;
  if (!e.group) {
    st = e.fail(kGroupState, "no group is open");
    return;
  }
  e.rollback_group();
  st = kOk;
}

CheckReport RecordFileService::check_file(const std::string& name) {
  Engine& e = *engine_;
  CheckReport r;
  std::string path = e.host(name);
  if (path.empty() || (!e.env.exists(path) && !e.env.is_symlink(path))) {
    r.status = kFileNotFound;
    r.faults.push_back(name + ": file not found");
    return r;
  }
  std::string msg;
  // Recovery runs before the check reads anything, so that a leftover write-ahead file is dealt
  // with first.
  int16_t st = recover_file(e.env, path, e.root, &msg);
  if (st != 0) {
    // Statuses other than a missing or damaged file are all reported as an I/O error.
    r.status = st == kFileNotFound ? int16_t{kFileNotFound} : st == kDamaged ? int16_t{kDamaged} : int16_t{kIoError};
    r.faults.push_back(name + ": " + (msg.empty() ? "cannot be read" : msg));
    return r;
  }
  {
    std::unique_ptr<dos::File> f;
    char sig[6] = {};
    size_t got = 0;
    // A file shorter than the signature is not keyed either. If it cannot be opened or read, this
    // test is passed over and opening the store below reports the reason.
    if (e.env.open(path, dos::OpenMode::kRead, &f).ok() && f->read(0, 6, sig, &got).ok() &&
        (got < 6 || std::memcmp(sig, kSignatureText, 6) != 0)) {
      r.status = kNotKeyed;
      r.faults.push_back(name + ": not a keyed file");
      return r;
    }
  }
  Store store(e.env, path, true);
  store.set_lock_wait(&e.wait);
  st = store.open(false);
  // The read begun here is held until the check ends, so that load and check work on the same
  // state of the file.
  if (st == 0) st = store.begin_read();
  if (st != 0) {
    r.status = st == kBusy ? int16_t{kBusy} : int16_t{kIoError};
    r.faults.push_back(name + ": " + store.error());
    store.close();
    return r;
  }
  KeyedFile kf(store);
  st = kf.load(0);
  if (st != 0) {
    r.status = st;
    r.faults.push_back(kf.message());
  } else {
    kf.check(r, e.check_cache_bytes);
    // The check adds its findings to the report, and a single one is enough to call the file
    // damaged.
    if (!r.faults.empty()) r.status = kDamaged;
  }
  store.end_read();
  store.close();
  return r;
}

}  // namespace desk::recfile
