// Test helpers: reading and changing the records a run left in a scratch
// data root, through the record-file service, and the demo file names.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "testkit/testkit.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/ar_layouts.h"
#include "lib/records/layouts/company_layouts.h"
#include "services/dos/env.h"
#include "services/recfile/recfile.h"

namespace desk::testkit {

struct KeyedRecord {
  std::string key;
  std::string record;
};

class DataFiles {
 public:
  explicit DataFiles(const DataRoot& root)
      : root_(root),
        rf_(*dos::posix_env(), [this](const std::string& name) { return root_.file(name); }) {}

  // Every record of a keyed file in key order (equal keys in entry order),
  // by index 1 or another index of the file.
  std::vector<KeyedRecord> all(const std::string& name, int key_length, int16_t index = 1) {
    std::vector<KeyedRecord> out;
    with_file(name, [&](int16_t h) {
      std::string key(recfile::kKeyWidth, ' ');
      int32_t rn = 0;
      int16_t st = 0;
      rf_.rf_find(1, h, index, static_cast<int16_t>(key_length), key, rn, st);
      while (st == 0 || st == recfile::kNextKey) {
        std::string rec;
        int16_t rl = 0, rst = 0;
        rf_.rf_read(h, rn, rl, rec, rst);
        out.push_back({key.substr(0, key_length), rec});
        rf_.rf_find(2, h, index, static_cast<int16_t>(key_length), key, rn, st);
      }
    });
    return out;
  }

  // The 128-character control block (record 2) of a keyed file.
  std::string control(const std::string& name) {
    std::string block;
    with_file(name, [&](int16_t h) {
      int16_t st = 0;
      rf_.rf_read_control(h, block, st);
      if (st != 0) throw std::runtime_error("cannot read the control block of " + name);
    });
    return block;
  }

  // Record n of a direct (numbered) file of `length`-character records.
  std::string read_direct(const std::string& name, int32_t n, int16_t length) {
    std::string rec;
    with_direct_file(name, length, [&](int16_t h) {
      int16_t st = 0;
      rf_.rf_read_direct(h, n, length, rec, st);
      if (st != 0) throw std::runtime_error("cannot read record " + std::to_string(n) + " of " + name);
    });
    return rec;
  }
  void write_direct(const std::string& name, int32_t n, const std::string& record) {
    const int16_t length = static_cast<int16_t>(record.size());
    with_direct_file(name, length, [&](int16_t h) {
      int16_t st = 0;
      rf_.rf_write_direct(h, n, length, record, st);
      if (st != 0) throw std::runtime_error("cannot write record " + std::to_string(n) + " of " + name);
    });
  }

  // The records of a keyed file whose key starts with `prefix`.
  std::vector<std::string> with_prefix(const std::string& name, int key_length,
                                       const std::string& prefix) {
    std::vector<std::string> out;
    for (const KeyedRecord& r : all(name, key_length))
      if (r.key.compare(0, prefix.size(), prefix) == 0) out.push_back(r.record);
    return out;
  }

  // The first record with this key ("" when none).
  std::string find(const std::string& name, int key_length, const std::string& key) {
    for (const KeyedRecord& r : all(name, key_length))
      if (r.key == pad(key, key_length)) return r.record;
    return "";
  }

  // Changes the first record with this key in place.
  void update(const std::string& name, int key_length, const std::string& key,
              const std::function<void(std::string&)>& change) {
    bool done = false;
    with_file(name, [&](int16_t h) {
      std::string k = pad(key, recfile::kKeyWidth);
      int32_t rn = 0;
      int16_t st = 0;
      rf_.rf_find(0, h, 1, static_cast<int16_t>(key_length), k, rn, st);
      if (st != 0) return;
      std::string rec;
      int16_t rl = 0;
      rf_.rf_read(h, rn, rl, rec, st);
      change(rec);
      rf_.rf_write(h, rn, static_cast<int16_t>(rec.size()), rec, st);
      done = st == 0;
    });
    if (!done) throw std::runtime_error("cannot update " + key + " in " + name);
  }

  void add(const std::string& name, int key_length, const std::string& key,
           const std::string& record) {
    int16_t st = 1;
    with_file(name, [&](int16_t h) {
      std::string k = pad(key, recfile::kKeyWidth);
      int32_t rn = 0;
      rf_.rf_add_record(h, 1, static_cast<int16_t>(key_length), k, rn, record, st);
    });
    if (st != 0) throw std::runtime_error("cannot add " + key + " to " + name);
  }

  // Removes the key (and so the record) of the first record with this key.
  void remove(const std::string& name, int key_length, const std::string& key) {
    int16_t st = 1;
    with_file(name, [&](int16_t h) {
      std::string k = pad(key, recfile::kKeyWidth);
      int32_t rn = 0;
      rf_.rf_delete_key(h, 1, static_cast<int16_t>(key_length), k, rn, st);
    });
    if (st != 0) throw std::runtime_error("cannot remove " + key + " from " + name);
  }

  // Replaces a keyed file by an empty one of `blocks` blocks.
  void recreate(const std::string& name, int blocks, const std::string& title) {
    int16_t st = 0;
    rf_.rf_create(name, title.substr(0, 22), 128, blocks, title, st);
    if (st != 0) throw std::runtime_error("cannot create " + name);
  }

  recfile::CheckReport check(const std::string& name) { return rf_.check_file(name); }

  static std::string pad(std::string s, int n) {
    s.resize(static_cast<size_t>(n), ' ');
    return s;
  }

 private:
  void with_direct_file(const std::string& name, int16_t length,
                        const std::function<void(int16_t)>& body) {
    std::vector<std::string> names = {name, ""};
    std::vector<int16_t> lengths = {length, 0};
    std::vector<int16_t> handles = {0, 0};
    int16_t failed = 0, st = 0;
    rf_.rf_open_all(names, lengths, handles, failed, st);
    if (st != 0) throw std::runtime_error("cannot open " + name);
    body(handles[0]);
    rf_.rf_close_all(handles, failed, st);
  }
  void with_file(const std::string& name, const std::function<void(int16_t)>& body) {
    std::vector<std::string> names = {name, ""};
    std::vector<int16_t> lengths = {255, 0};
    std::vector<int16_t> handles = {0, 0};
    int16_t failed = 0, st = 0;
    rf_.rf_open_all(names, lengths, handles, failed, st);
    if (st != 0) throw std::runtime_error("cannot open " + name);
    int16_t ix = 1, kl = 0;
    std::string key(recfile::kKeyWidth, ' '), hdr(recfile::kHeaderWidth, ' ');
    int32_t rn = 0;
    rf_.rf_open(handles[0], ix, kl, key, rn, hdr, st);
    body(handles[0]);
    rf_.rf_close(handles[0], st);
    rf_.rf_close_all(handles, failed, st);
  }

  const DataRoot& root_;
  recfile::RecordFileService rf_;
};

// Field texts without trailing blanks, amounts of packed fields in units
// (cents / 100 for amounts).
inline std::string text(const std::string& rec, const records::Layout& l, const char* field) {
  std::string s = records::get_text(rec, l, field);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
inline double packed(const std::string& rec, const records::Layout& l, const char* field) {
  return records::get_packed(rec, l, field);
}

// Demo file names (data path blank, infix "001", company "01").
inline constexpr const char* kCompanyFile = "COMPANY.D01";
inline constexpr const char* kCustomerFile = "ARMST001.D01";
inline constexpr const char* kTransactionFile = "ARTRN001.D01";
inline constexpr const char* kInvoiceFile = "SITSF.D01";
inline constexpr const char* kServiceFile = "SISVC.D01";
inline constexpr const char* kTaxFile = "SITAX.D01";
inline constexpr const char* kGladFile = "GLAD.D01";

}  // namespace desk::testkit
