// Test helper: the employee file's alternate keys as a run left them, with
// the part 0 record each one leads to, read through the record-file service.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "testkit/testkit.h"
#include "services/dos/env.h"
#include "services/recfile/recfile.h"

namespace desk::programs::wgck::testing {

struct KeyedRecord {
  std::string key;
  std::string record;
};

// Every key of index `index` (key length `kl`) in key order.
inline std::vector<KeyedRecord> index_entries(const testkit::DataRoot& root, const std::string& name,
                                              int index, int kl) {
  recfile::RecordFileService rf(*dos::posix_env(),
                                [&](const std::string& n) { return root.file(n); });
  std::vector<std::string> names = {name, ""};
  std::vector<int16_t> lengths = {255, 0};
  std::vector<int16_t> handles = {0, 0};
  int16_t failed = 0, st = 0;
  rf.rf_open_all(names, lengths, handles, failed, st);
  if (st != 0) throw std::runtime_error("cannot open " + name);
  int16_t ix = 1, open_kl = 0;
  std::string key(recfile::kKeyWidth, ' '), hdr(recfile::kHeaderWidth, ' ');
  int32_t rn = 0;
  rf.rf_open(handles[0], ix, open_kl, key, rn, hdr, st);
  std::vector<KeyedRecord> out;
  key.assign(recfile::kKeyWidth, ' ');
  rf.rf_find(1, handles[0], static_cast<int16_t>(index), static_cast<int16_t>(kl), key, rn, st);
  while (st == 0 || st == recfile::kNextKey) {
    std::string rec;
    int16_t rl = 0, rst = 0;
    rf.rf_read(handles[0], rn, rl, rec, rst);
    out.push_back({key.substr(0, static_cast<size_t>(kl)), rec});
    rf.rf_find(2, handles[0], static_cast<int16_t>(index), static_cast<int16_t>(kl), key, rn, st);
  }
  rf.rf_close(handles[0], st);
  rf.rf_close_all(handles, failed, st);
  return out;
}

}  // namespace desk::programs::wgck::testing
