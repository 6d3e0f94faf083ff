// A fixed workload of single and grouped operations over two keyed files
// and a direct file, and a dump of the files' logical content, for the
// power-loss and disk-full tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "services/recfile/recfile.h"
#include "services/recfile/tests/fixture.h"

namespace desk::recfile::testing {

inline const std::vector<std::string> kWorkFiles{"/w/A.D01", "/w/B.D01", "/w/C.D01", ""};

// Makes the three files (through env) before the test Env wraps it.
inline void make_work_files(dos::Env& env) {
  env.make_directory("/w");
  RecordFileService rf(env);
  int16_t st;
  rf.rf_create(kWorkFiles[0], "FILE A", 128, 100000, "TITLE A", st);
  rf.rf_create(kWorkFiles[1], "FILE B", 128, 100000, "TITLE B", st);
  rf.rf_create_direct(kWorkFiles[2], st);
}

struct Work {
  RecordFileService& rf;
  std::vector<int16_t> hs;
};

using WorkOp = std::function<int16_t(Work&)>;

inline int32_t rn_of(Work& w, int file, const std::string& key) {
  Found f = find(w.rf, w.hs[file], 0, 1, key, static_cast<int>(key.size()));
  return f.st == 0 ? f.rn : 0;
}

// Each operation returns its status; a group counts as one operation.
inline std::vector<WorkOp> work_ops() {
  std::vector<WorkOp> ops;
  ops.push_back([](Work& w) { return add(w.rf, w.hs[0], 1, "K1", std::string(200, '1')); });
  ops.push_back([](Work& w) { return add(w.rf, w.hs[0], 1, "K2", std::string(250, '2')); });
  ops.push_back([](Work& w) {  // group over all three files
    int16_t st;
    w.rf.group_begin(st);  // may fail like any change (a full disk while healing)
    if (st != 0) return st;
    st = add(w.rf, w.hs[0], 1, "G1", "group one");
    if (st == 0) {
      std::string k = "ALT1";
      int32_t rn = rn_of(w, 0, "K1");
      w.rf.rf_add_key(w.hs[0], 2, 4, k, rn, st);
    }
    if (st == 0) st = add(w.rf, w.hs[1], 1, "G1", "group one in B");
    if (st == 0) w.rf.rf_write_direct(w.hs[2], 2, 30, "GROUP ONE", st);
    int16_t s2;
    if (st == 0)
      w.rf.group_commit(st);
    else
      w.rf.group_rollback(s2);
    return st;
  });
  ops.push_back([](Work& w) {
    std::string k = "K1";
    int32_t rn = 0;
    int16_t st;
    w.rf.rf_delete_key(w.hs[0], 1, 2, k, rn, st);
    return st;
  });
  ops.push_back([](Work& w) {
    int16_t st;
    w.rf.rf_write(w.hs[0], rn_of(w, 0, "K2"), 100, "REWRITTEN", st);
    return st;
  });
  ops.push_back([](Work& w) {
    int16_t st;
    w.rf.rf_write_direct(w.hs[2], 1, 30, "SINGLE", st);
    return st;
  });
  ops.push_back([](Work& w) {
    int16_t st;
    w.rf.rf_write_control(w.hs[0], "PRINTED", st);
    return st;
  });
  ops.push_back([](Work& w) {  // rolled back: no effect
    int16_t st;
    w.rf.group_begin(st);
    if (st != 0) return st;
    add(w.rf, w.hs[0], 1, "R1", "gone");
    w.rf.group_rollback(st);
    return st;
  });
  ops.push_back([](Work& w) {  // a larger group: B splits its first leaf
    int16_t st;
    w.rf.group_begin(st);
    if (st != 0) return st;
    for (int i = 0; i < 130 && st == 0; ++i) st = add(w.rf, w.hs[1], 1, "BULK" + std::to_string(1000 + i), "bulk");
    if (st == 0) st = add(w.rf, w.hs[0], 1, "G2", "group two");
    int16_t s2;
    if (st == 0)
      w.rf.group_commit(st);
    else
      w.rf.group_rollback(s2);
    return st;
  });
  ops.push_back([](Work& w) { return add(w.rf, w.hs[1], 1, "LAST", "last one"); });
  ops.push_back([](Work& w) {  // a bulk load: its new pages go straight to the file
    int16_t st;
    w.rf.group_begin(st);
    if (st != 0) return st;
    for (int i = 0; i < 4000 && st == 0; ++i) st = add(w.rf, w.hs[0], 1, "M" + std::to_string(5000 + i * 7 % 4000), std::string(200, 'm'));
    int16_t s2;
    if (st == 0)
      w.rf.group_commit(st);
    else
      w.rf.group_rollback(s2);
    return st;
  });
  ops.push_back([](Work& w) { return add(w.rf, w.hs[0], 1, "Z", "after the bulk"); });
  return ops;
}

// Opens the files, runs the operations for which pick(i) is true, closes.
// Returns the indexes of the operations that returned 0 (-1 for a failed
// open); statuses collects every status seen.
inline std::vector<int> run_work(dos::Env& env, const std::function<bool(int)>& pick,
                                 std::vector<int16_t>* statuses = nullptr) {
  RecordFileService rf(env);
  Work w{rf, std::vector<int16_t>(4, 0)};
  std::vector<int16_t> lens{252, 252, 30, 0};
  int16_t failed, st;
  rf.rf_open_all(kWorkFiles, lens, w.hs, failed, st);
  if (st != 0) return {-1};
  std::vector<int> ok;
  auto ops = work_ops();
  for (int i = 0; i < static_cast<int>(ops.size()); ++i) {
    if (!pick(i)) continue;
    int16_t s = ops[i](w);
    if (statuses) statuses->push_back(s);
    if (s == 0) ok.push_back(i);
  }
  rf.rf_close_all(w.hs, failed, st);
  return ok;
}

// The files' content as text: every key of indexes 1 and 2 with its record,
// the control blocks, the direct records.
inline std::string dump_work(dos::Env& env, std::string* error = nullptr) {
  RecordFileService rf(env);
  std::vector<int16_t> hs(4, 0);
  std::vector<int16_t> lens{252, 252, 30, 0};
  int16_t failed, st;
  rf.rf_open_all(kWorkFiles, lens, hs, failed, st);
  if (st != 0) {
    if (error) *error = rf.last_message();
    return "open failed " + std::to_string(st);
  }
  std::string out;
  for (int f = 0; f < 2; ++f) {
    for (int ix = 1; ix <= 2; ++ix) {
      Found k = find(rf, hs[f], 1, ix, std::string(1, '\0'), 1);
      while (k.st == 0 || k.st == kNextKey) {
        std::string rec;
        int16_t rl, s;
        rf.rf_read(hs[f], k.rn, rl, rec, s);
        out += std::to_string(f) + "/" + std::to_string(ix) + " " + k.key + " " + rec + "\n";
        k = find(rf, hs[f], 2, ix, "");
      }
    }
    std::string block;
    rf.rf_read_control(hs[f], block, st);
    out += "control " + block + "\n";
  }
  for (int r = 1;; ++r) {
    std::string rec;
    rf.rf_read_direct(hs[2], r, 30, rec, st);
    if (st != 0) break;
    out += "C " + rec + "\n";
  }
  rf.rf_close_all(hs, failed, st);
  return out;
}

}  // namespace desk::recfile::testing
