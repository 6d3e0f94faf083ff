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
  return 0;
}

// The first kl characters of key, blank-filled to 26.
std::string blank_filled(const std::string& key, int kl) {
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

template <typename Op>
int16_t Engine::change(OpenFile& f, Op op) {
  if (!f.store->writable()) return fail(kIoError, f.name + ": file is read only");
  int16_t st = op();
  if (group) {
    if (st == kDamaged || st == kIoError) group_failure = st;
    if (st != 0 && f.kf) message = f.name + ": " + f.kf->message();
    return st;
  }
  if (st == 0) {
    st = f.store->commit();
    if (st != 0) message = f.name + ": " + f.store->error();
  } else if (f.kf && !f.kf->message().empty()) {
    message = f.kf->message();
  }
  if (st == 0) {
    if (f.kf) f.kf->committed();
  } else {
    f.store->abort();
    if (f.kf) f.kf->rolled_back(false);
  }
  f.store->trim(cache_bytes);
  return st;
}

RecordFileService::RecordFileService(dos::Env& env, NameResolver resolve)
    : engine_(std::make_unique<Engine>(env, std::move(resolve))) {}

RecordFileService::~RecordFileService() {
  Engine& e = *engine_;
  if (e.group) e.rollback_group();
  for (size_t i = 0; i < e.handles.size(); ++i)
    if (e.handles[i].file) e.close_handle(static_cast<int16_t>(i + 1));
}

void RecordFileService::rf_init(int16_t& st) {
  engine_->message.clear();
  st = kOk;
}

void RecordFileService::set_cache_bytes(size_t bytes) { engine_->cache_bytes = bytes; }
const std::string& RecordFileService::last_message() const { return engine_->message; }
bool RecordFileService::in_group() const { return engine_->group; }

namespace {

// Writes content as a new file at path through a temporary name, so a
// crash leaves either the old file or the whole new one.
int16_t write_new_file(Engine& e, const std::string& name, const std::string& path, const std::string& content) {
  for (Handle& x : e.handles)
    if (x.file && x.file->path == path) return e.fail(kIoError, name + ": file is open");
  std::string tmp = path + "-new";
  std::unique_ptr<dos::File> f;
  dos::IoStatus s = e.env.open(tmp, dos::OpenMode::kCreate, &f);
  if (s.ok()) s = f->truncate(0);
  if (s.ok() && !content.empty()) s = f->write(0, content.data(), content.size());
  if (s.ok()) s = f->sync();
  f.reset();
  // A leftover write-ahead file belongs to the file being replaced.
  if (s.ok()) s = recover_file(e.env, path);
  if (s.ok()) s = e.env.rename(tmp, path);
  if (s.ok()) s = e.env.sync_directory(parent_directory(path));
  if (!s.ok()) {
    e.env.remove(tmp);
    return e.fail(s.code == dos::IoStatus::kNoSpace ? kFull : kIoError, name + ": " + s.message);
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
  uint64_t blocks = uint64_t(unit) * uint64_t(units) / kBlock;
  blocks = std::min<uint64_t>(blocks, 0xffffffffu);
  st = write_new_file(e, name, e.host(name), new_keyed_file_page(text, static_cast<uint32_t>(blocks), title));
}

void RecordFileService::rf_create_direct(const std::string& name, int16_t& st) {
  Engine& e = *engine_;
  e.message.clear();
  st = write_new_file(e, name, e.host(name), "");
}

void RecordFileService::rf_open_all(std::span<const std::string> names, std::span<const int16_t> lengths,
                                    std::span<int16_t> handles, int16_t& failed, int16_t& st) {
  Engine& e = *engine_;
  e.message.clear();
  failed = 0;
  st = kOk;
  for (size_t i = 0; i < names.size() && i < handles.size(); ++i) {
    if (names[i].empty()) break;
    int16_t len = i < lengths.size() ? lengths[i] : 0;
    int16_t s = e.open_file(names[i], len, &handles[i]);
    if (s != 0) {
      failed = static_cast<int16_t>(i + 1);
      st = s == kFileNotFound ? int16_t{kFilesMissing} : s;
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
    if (s != 0 && s != kNotOpen && st == 0) {
      st = s;
      failed = static_cast<int16_t>(i + 1);
    }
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
  x->keyed_access = true;
  x->file->kf->clear_positions();
  x->file->kf->header_block(hdr);
  st = x->file->kf->header().total_keys() == 0 ? int16_t{kEndBackward} : int16_t{kOk};
}

void RecordFileService::rf_close(int16_t h, int16_t& st) {
  Handle* x = engine_->handle(h);
  if (!x) {
    st = kNotOpen;
    return;
  }
  x->keyed_access = false;
  st = kOk;
}

void RecordFileService::rf_check_read(int16_t h, int16_t& st) {
  Handle* x = engine_->handle(h);
  st = x && x->keyed_access ? int16_t{kOk} : int16_t{kNotOpen};
}

void RecordFileService::rf_check_write(int16_t h, int16_t& st) {
  Handle* x = engine_->handle(h);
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
  std::string& k = e.key_buffer;
  blank_fill_into(key, len, k);
  st = f->kf->find(mode, ix, len, k, rn);
  if (st == kOk || st == kNextKey) key.swap(k);
  if (st == kDamaged) e.message = f->kf->message();
  if (!e.group) f->store->trim(e.cache_bytes);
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
  st = e.change(*f, [&] { return f->kf->delete_key(ix, len, k, rn); });
}

void RecordFileService::rf_read(int16_t h, int32_t rn, int16_t& rl, std::string& rec, int16_t& st) {
  Engine& e = *engine_;
  OpenFile* f = keyed_file(e, h, st);
  if (!f) return;
  st = f->kf->read(rn, rec);
  if (st == kOk) {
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
  std::string r = rec.substr(0, std::min<size_t>(rec.size(), rl));
  r.resize(rl, ' ');
  st = e.change(*f, [&] { return f->kf->write(rn, r); });
}

void RecordFileService::rf_read_header(int16_t h, std::string& hdr, int16_t& st) {
  Engine& e = *engine_;
  OpenFile* f = keyed_file(e, h, st);
  if (!f) return;
  f->kf->header_block(hdr);
  st = kOk;
}

void RecordFileService::rf_position(int16_t h, int32_t& position) {
  Handle* x = engine_->handle(h);
  position = x && x->file->kf ? x->file->kf->position() : 0;
}

void RecordFileService::rf_read_control(int16_t h, std::string& block, int16_t& st) {
  Engine& e = *engine_;
  OpenFile* f = keyed_file(e, h, st);
  if (!f) return;
  st = f->kf->read_control(block);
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
    if (rn != kHeaderRecord && rn != kControlRecord) {
      st = kNoRecord;
      return;
    }
    std::string r;
    st = f.kf->read(rn, r);
    if (st == kOk) rec = r;
    return;
  }
  if (rl == 0) rl = x->record_length;
  if (rl <= 0) {
    st = kBadArgument;
    return;
  }
  rec.assign(rl, ' ');
  if (rn < 1) {
    st = kNoRecord;
    return;
  }
  uint64_t off = uint64_t(rn - 1) * uint64_t(rl);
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
    uint64_t old = f.store->size();
    // A gap before the record is blank-filled.
    uint64_t from = std::min(old, off);
    uint64_t end = off + rl;
    int16_t s = 0;
    for (uint64_t at = from; at < end;) {
      uint32_t pno = static_cast<uint32_t>(at / kPageSize);
      uint32_t in = static_cast<uint32_t>(at % kPageSize);
      uint64_t n = std::min<uint64_t>(kPageSize - in, end - at);
      char* p = f.store->page_for_write(pno, &s);
      if (!p) return s;
      for (uint64_t i = 0; i < n; ++i) p[in + i] = at + i < off ? ' ' : r[at + i - off];
      at += n;
    }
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
  e.group = true;
  e.group_failure = 0;
  st = kOk;
}

void RecordFileService::group_commit(int16_t& st) {
  Engine& e = *engine_;
  if (!e.group) {
    st = e.fail(kGroupState, "no group is open");
    return;
  }
  st = e.commit_group();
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
  if (path.empty() || !e.env.exists(path)) {
    r.status = kFileNotFound;
    r.faults.push_back(name + ": file not found");
    return r;
  }
  dos::IoStatus s = recover_file(e.env, path);
  if (!s.ok()) {
    r.status = kIoError;
    r.faults.push_back(name + ": " + s.message);
    return r;
  }
  Store store(e.env, path, true);
  s = store.open(false);
  if (!s.ok()) {
    r.status = kIoError;
    r.faults.push_back(name + ": " + s.message);
    return r;
  }
  KeyedFile kf(store);
  int16_t st = kf.load(0);
  if (st != 0) {
    r.status = st;
    r.faults.push_back(kf.message());
  } else {
    kf.check(r);
    if (!r.faults.empty()) r.status = kDamaged;
  }
  store.close();
  return r;
}

}  // namespace desk::recfile
