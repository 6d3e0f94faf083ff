// Opening and closing files, and the multi-file group commit.
//
// Group commit order (the argument for all-or-nothing over several files).
// The coordinator is the changed keyed file first in file identity order
// (the first direct file when none is keyed), so that of two files the
// same one always coordinates. Each other keyed file's part is carried in
// the coordinator's write-ahead file; a direct file prepares its part in
// its own.
//  1. Each carried participant makes sure its write-ahead file's current
//     generation links the coordinator (its path and file id; appended and
//     synced once per generation, before anything of the group is written):
//     recovery of the participant reads the linked coordinators' files.
//  2. Every changed file writes the pages past its committed end
//     (Store::reserve), so a full disk is found before anything counts.
//  3. A carried participant rewrites the stamp in its write-ahead file's
//     head (not synced), so that another process about to write it sees a
//     group may have committed a part of it. A direct participant appends
//     its pages and a prepare marker naming the group and the coordinator
//     and syncs; that part counts only if the coordinator's write-ahead file
//     carries the coordinator's id and holds the group's commit naming the
//     participant's id.
//  4. The coordinator appends its pages, then for each carried participant
//     a part frame (its file id, the number of its part, its size, its
//     name) and its pages, then the group-commit marker listing every
//     participant, and syncs: the commit point, and the group's one sync
//     when every member is keyed.
//  5. Each file writes its pages in place (the participants first). A
//     carried part stays in the coordinator's file until the participant
//     has synced its data file and started a new generation (checkpoint or
//     close), a prepared part until the participant checkpoints: the
//     coordinator's write-ahead file is trimmed only after that (store.cc),
//     so a part can always be found by its file and its commit by the part.
// Recovery (store.cc) applies a carried part only when its group commit
// closed it, in commit-number order with the participant's own commits; a
// prepared part only when the coordinator's commit is there. A coordinator
// recovers the files it lists before removing its write-ahead file (or
// setting it aside when the coordinator itself was replaced from outside),
// and reports 114 when a participant can no longer find a carried part (no
// link, not in place). A crash before step 4 completes leaves no file with
// any of the group; after it, every file gets all of its part. The ids mean
// a file put at a coordinator's path from outside cannot confirm a group
// (its write-ahead files carry another id), and a group commit cannot
// confirm a part for a file that replaced a participant (whose own side
// file is then set aside unread, with its links).
#include <algorithm>
#include <random>

#include "services/recfile/engine.h"

namespace desk::recfile {
namespace {

constexpr size_t kMaxHandles = 64;

uint64_t fresh_group_id() { return fresh_random() | 1; }

}  // namespace

Handle* Engine::handle(int16_t h) {
  if (h < 1 || static_cast<size_t>(h) > handles.size()) return nullptr;
  Handle& x = handles[h - 1];
  return x.file ? &x : nullptr;
}

int16_t Engine::open_file(const std::string& name, int16_t record_length, int16_t* h) {
  *h = 0;
  std::string path = host(name);
  if (path.empty() || !env.exists(path) || env.is_directory(path))
    return fail(kFileNotFound, name + ": file not found");
  std::shared_ptr<OpenFile> shared;
  for (Handle& x : handles)
    if (x.file && x.file->path == path) shared = x.file;
  if (!shared) {
    // Recovery first: a torn page 0 is mended before its signature is read.
    std::string msg;
    int16_t rs = recover_file(env, path, root, &msg);
    if (rs != 0 && rs != kBusy) return fail(rs, name + ": " + msg);
    dos::IoStatus s;
    // The signature tells keyed files from direct ones.
    bool keyed = false;
    {
      std::unique_ptr<dos::File> f;
      s = env.open(path, dos::OpenMode::kRead, &f);
      if (!s.ok()) return fail(kIoError, name + ": " + s.message);
      char sig[6] = {};
      size_t got = 0;
      s = f->read(0, 6, sig, &got);
      if (!s.ok()) return fail(kIoError, name + ": " + s.message);
      keyed = got == 6 && std::memcmp(sig, kSignatureText, 6) == 0;
    }
    auto f = std::make_shared<OpenFile>();
    f->name = name;
    f->path = path;
    f->keyed = keyed;
    f->record_length = record_length;
    f->store = std::make_unique<Store>(env, path, keyed);
    f->store->set_lock_wait(&wait);
    f->store->set_root(root);
    int16_t st = f->store->open(true);
    if (st != 0 && f->store->denied()) st = f->store->open(false);
    if (st != 0) {
      std::string msg = f->store->error();
      if (msg.compare(0, path.size() + 2, path + ": ") == 0) msg = msg.substr(path.size() + 2);
      f->store->close();
      return fail(st, name + ": " + msg);
    }
    if (keyed) {
      f->kf = std::make_unique<KeyedFile>(*f->store);
      st = f->store->begin_read();
      if (st == 0) {
        st = f->kf->load(static_cast<uint16_t>(record_length > 0 ? record_length : 0));
        f->store->end_read();
      } else {
        f->kf->set_message(f->store->error());
      }
      if (st != 0) {
        std::string msg = f->kf->message();
        f->store->close();
        // Name the file as the program knows it.
        if (msg.compare(0, path.size() + 2, path + ": ") == 0) msg = msg.substr(path.size() + 2);
        return fail(st, name + ": " + (msg.empty() ? "cannot be read" : msg));
      }
    }
    shared = f;
  }
  size_t slot = 0;
  while (slot < handles.size() && handles[slot].file) ++slot;
  if (slot == kMaxHandles) return fail(kNoHandles, name + ": too many open files");
  if (slot == handles.size()) handles.emplace_back();
  ++shared->users;
  handles[slot].file = shared;
  handles[slot].record_length = record_length;
  handles[slot].keyed_access = false;
  *h = static_cast<int16_t>(slot + 1);
  return kOk;
}

int16_t Engine::close_handle(int16_t h) {
  Handle* x = handle(h);
  if (!x) return kNotOpen;
  std::shared_ptr<OpenFile> f = std::move(x->file);
  x->file.reset();
  x->keyed_access = false;
  int16_t st = 0;
  if (--f->users == 0) {
    st = f->store->close();
    if (st != 0) message = f->store->error();
  }
  return st;
}

std::vector<OpenFile*> Engine::files_in_lock_order() {
  std::vector<std::pair<std::string, OpenFile*>> keyed;
  for (Handle& x : handles) {
    if (!x.file) continue;
    bool seen = false;
    for (auto& [id, f] : keyed) seen = seen || f == x.file.get();
    if (!seen) keyed.emplace_back(x.file->store->identity(), x.file.get());
  }
  std::sort(keyed.begin(), keyed.end());
  std::vector<OpenFile*> out;
  for (auto& [id, f] : keyed) out.push_back(f);
  return out;
}

int16_t Engine::enter_read(OpenFile& f) {
  int16_t st = f.store->begin_read();
  if (st != 0) return fail(st, f.name + ": " + f.store->error());
  if (f.kf && (st = f.kf->follow_store()) != 0) {
    f.store->end_read();
    return fail(st, f.kf->message());
  }
  return 0;
}

void Engine::leave_read(OpenFile& f) { f.store->end_read(); }

int16_t Engine::begin_group() {
  std::vector<OpenFile*> files = files_in_lock_order();
  for (size_t i = 0; i < files.size(); ++i) {
    OpenFile* f = files[i];
    if (!f->store->writable()) continue;
    int16_t st = f->store->begin_write();
    if (st == 0 && f->kf) st = f->kf->follow_store();
    if (st != 0) {
      std::string why = f->kf && st != kBusy ? f->kf->message() : "";
      message = f->name + ": " + (why.empty() ? f->store->error() : why);
      for (size_t j = 0; j <= i; ++j) files[j]->store->end_write();
      return st;
    }
  }
  return 0;
}

void Engine::end_group() {
  for (Handle& x : handles)
    if (x.file) x.file->store->end_write();
}

void Engine::rollback_group() {
  for (Handle& x : handles) {
    if (!x.file) continue;
    x.file->store->abort();
    if (x.file->kf) x.file->kf->rolled_back();
  }
  end_group();
  group = false;
  group_failure = 0;
}

int16_t Engine::commit_group() {
  if (group_failure != 0) {
    int16_t st = group_failure;
    rollback_group();
    return st;
  }
  std::vector<OpenFile*> parts;
  for (Handle& x : handles) {
    if (!x.file || !x.file->store->changed()) continue;
    bool seen = false;
    for (OpenFile* p : parts) seen = seen || p == x.file.get();
    if (!seen) parts.push_back(x.file.get());
  }
  auto undo = [&](int16_t st, OpenFile* f) {
    message = f->store->error();
    for (OpenFile* p : parts) p->store->discard_unsynced();
    rollback_group();
    return st;
  };
  int16_t st = 0;
  if (parts.size() == 1) {
    st = parts[0]->store->commit();
    if (st != 0) return undo(st, parts[0]);
  } else if (parts.size() > 1) {
    // Members are named inside the data root: refuse a group that leaves it.
    for (OpenFile* p : parts)
      if (!root.empty() && relative_name(root, p->path).compare(0, 3, "../") == 0) {
        rollback_group();
        return fail(kBadArgument, p->name + ": outside the data root, cannot join a group");
      }
    // The coordinator is a keyed file when there is one (it can carry the
    // other keyed files' parts), the first by file identity: whatever order
    // programs open files in, of two files the same one coordinates, so no
    // two files carry each other's parts and each coordinator's side file
    // can be trimmed once its participants' are (never waiting on itself).
    std::stable_sort(parts.begin(), parts.end(), [](const OpenFile* a, const OpenFile* b) {
      if (a->keyed != b->keyed) return a->keyed;
      return a->store->identity() < b->store->identity();
    });
    const GroupMember coordinator{parts[0]->path, parts[0]->store->file_id()};
    std::vector<bool> carried(parts.size(), false);
    for (size_t i = 1; i < parts.size(); ++i) {
      if (!parts[0]->keyed || coordinator.file_id == 0 || !parts[i]->keyed) continue;
      if ((st = parts[i]->store->link_to(coordinator)) != 0) return undo(st, parts[i]);
      carried[i] = parts[i]->store->can_carry();
    }
    for (OpenFile* p : parts)
      if ((st = p->store->reserve()) != 0 || (st = p->store->hold_readers()) != 0) return undo(st, p);
    uint64_t id = fresh_group_id();
    std::vector<GroupMember> others;
    std::vector<Store*> in_coordinator;
    for (size_t i = 1; i < parts.size(); ++i) {
      Store& q = *parts[i]->store;
      st = carried[i] ? q.stamp_part(id) : q.write_prepare(id, coordinator);
      if (st != 0) return undo(st, parts[i]);
      others.push_back({parts[i]->path, q.file_id(), q.pending_lsn()});
      if (carried[i]) in_coordinator.push_back(&q);
    }
    if ((st = parts[0]->store->write_group_commit(id, others, in_coordinator)) != 0) return undo(st, parts[0]);
    // Committed. A failure from here on leaves the rest to recovery: the
    // group stays done and the failing file refuses further calls.
    for (size_t i = 1; i < parts.size(); ++i)
      if (parts[i]->store->apply() != 0) parts[i]->store->mark_broken();
    if (parts[0]->store->apply() != 0) parts[0]->store->mark_broken();
    // Participants keep their prepared parts until they checkpoint; the
    // coordinator's side file may be trimmed only once none is left, so
    // when it is due every file of this process checkpoints first.
    if (parts[0]->store->checkpoint_due()) {
      std::vector<OpenFile*> all = files_in_lock_order();
      for (OpenFile* f : all)
        if (f != parts[0] && f->store->checkpoint() != 0) f->store->mark_broken();
      if (parts[0]->store->checkpoint() != 0) parts[0]->store->mark_broken();
    }
    for (size_t i = 1; i < parts.size(); ++i) parts[i]->store->checkpoint_if_due();
  }
  for (Handle& x : handles)
    if (x.file && x.file->kf) x.file->kf->committed();
  end_group();
  group = false;
  group_failure = 0;
  return st;
}

}  // namespace desk::recfile
