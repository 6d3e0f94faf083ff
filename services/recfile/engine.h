// The state behind RecordFileService: open files, handles and the group in
// progress.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/recfile/keyed_file.h"
#include "services/recfile/recfile.h"
#include "services/recfile/store.h"

namespace desk::recfile {

// One host file opened by the service; handles to the same path share it.
struct OpenFile {
  std::string name;  // as the program gave it
  std::string path;  // host path
  bool keyed = false;
  int16_t record_length = 0;
  int users = 0;
  std::unique_ptr<Store> store;
  std::unique_ptr<KeyedFile> kf;
};

struct Handle {
  std::shared_ptr<OpenFile> file;
  int16_t record_length = 0;
  bool keyed_access = false;
};

class Engine {
 public:
  Engine(dos::Env& env, NameResolver resolve) : env(env), resolve(std::move(resolve)) {}

  dos::Env& env;
  NameResolver resolve;
  std::vector<Handle> handles;  // handle h is handles[h - 1]; empty file = free
  bool group = false;
  int16_t group_failure = 0;  // a changing call failed half-way inside the group
  bool reading = false;       // a read transaction holds every file's read lock
  std::string root;           // the data root (host path) group members are named within
  LockWait wait;
  std::string message;
  size_t cache_bytes = 256u << 20;
  size_t check_cache_bytes = 16u << 20;  // pages a check keeps in memory
  std::string key_buffer;  // reused by finds

  std::string host(const std::string& name) const { return resolve ? resolve(name) : name; }
  Handle* handle(int16_t h);
  // Opens (or shares) a file; 0 or a failure status with message set.
  int16_t open_file(const std::string& name, int16_t record_length, int16_t* h);
  int16_t close_handle(int16_t h);
  // Runs a changing call on f: commits it alone outside a group.
  template <typename Op>
  int16_t change(OpenFile& f, Op op);
  // Around every reading call: the read lock (unless this process is the
  // writer), and cached pages checked against the file's change counter.
  int16_t enter_read(OpenFile& f);
  void leave_read(OpenFile& f);
  // The open files, each once, in the order every process takes their
  // locks (by file identity), so two groups never wait for each other.
  std::vector<OpenFile*> files_in_lock_order();
  int16_t begin_group();
  void end_group();
  int16_t commit_group();
  void rollback_group();
  int16_t fail(int16_t st, const std::string& msg) {
    message = msg;
    return st;
  }
};

}  // namespace desk::recfile
