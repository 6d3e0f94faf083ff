// Test helpers for the record-file service: an in-memory Env, one-call
// open and keyed-file shortcuts.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/dos/env.h"
#include "services/recfile/recfile.h"

namespace desk::recfile::testing {

// A file's whole content ("" when it does not open), and a file made to
// hold exactly `data`.
inline std::string file_text(dos::Env& env, const std::string& path) {
  std::unique_ptr<dos::File> f;
  if (!env.open(path, dos::OpenMode::kRead, &f).ok()) return "";
  uint64_t n = 0;
  f->size(&n);
  std::string data(n, '\0');
  size_t got = 0;
  f->read(0, n, data.data(), &got);
  data.resize(got);
  return data;
}

inline void put_file(dos::Env& env, const std::string& path, const std::string& data) {
  std::unique_ptr<dos::File> f;
  ASSERT_TRUE(env.open(path, dos::OpenMode::kCreate, &f).ok()) << path;
  ASSERT_TRUE(f->truncate(0).ok());
  ASSERT_TRUE(f->write(0, data.data(), data.size()).ok());
}

// Opens one file and returns its handle (0 on failure, status in st).
inline int16_t open_one(RecordFileService& rf, const std::string& name, int16_t len, int16_t& st) {
  std::vector<std::string> names{name, ""};
  std::vector<int16_t> lens{len, 0};
  std::vector<int16_t> hs{0, 0};
  int16_t failed = 0;
  rf.rf_open_all(names, lens, hs, failed, st);
  return hs[0];
}

inline void close_one(RecordFileService& rf, int16_t h) {
  std::vector<int16_t> hs{h, 0};
  int16_t failed = 0, st = 0;
  rf.rf_close_all(hs, failed, st);
  EXPECT_EQ(st, 0);
}

// Opens keyed access; returns rf_open's status.
inline int16_t keyed_open(RecordFileService& rf, int16_t h, std::string* hdr = nullptr) {
  int16_t ix = 1, kl = 26, st = 0;
  std::string key(26, ' '), header(128, ' ');
  int32_t rn = 0;
  rf.rf_open(h, ix, kl, key, rn, header, st);
  if (hdr) *hdr = header;
  return st;
}

inline int16_t add(RecordFileService& rf, int16_t h, int ix, const std::string& key, const std::string& rec,
                   int32_t* rn_out = nullptr) {
  std::string k = key;
  int32_t rn = 0;
  int16_t st = 0;
  rf.rf_add_record(h, static_cast<int16_t>(ix), static_cast<int16_t>(key.size() ? key.size() : 26), k, rn, rec, st);
  if (rn_out) *rn_out = rn;
  return st;
}

struct Found {
  int16_t st = 0;
  std::string key;  // as returned (26 characters) on 0/105
  int32_t rn = 0;
};

inline Found find(RecordFileService& rf, int16_t h, int mode, int ix, const std::string& key, int kl = 26) {
  Found f;
  f.key = key;
  rf.rf_find(mode, h, static_cast<int16_t>(ix), static_cast<int16_t>(kl), f.key, f.rn, f.st);
  return f;
}

inline std::string pad(const std::string& s, size_t n = 26) {
  std::string r = s;
  r.resize(n, ' ');
  return r;
}

inline int word(const std::string& hdr, int pos1) {
  return static_cast<uint8_t>(hdr[pos1 - 1]) | (static_cast<uint8_t>(hdr[pos1]) << 8);
}

}  // namespace desk::recfile::testing
