// Fuzz target: opens arbitrary bytes as a keyed file and walks it. The
// input is either the whole file, or patches (3-byte offset, 1 byte) over a
// small valid keyed file (format 2, or format 1), with the page hashes
// optionally recomputed so the structural checks behind them are reached
// too.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "services/dos/mem_env.h"
#include "services/recfile/disk_format.h"
#include "services/recfile/keyed_file.h"
#include "services/recfile/recfile.h"

using namespace desk;
using namespace desk::recfile;

namespace {

// A small valid keyed file in the given format: records of mixed lengths,
// some rewritten longer (format 2 moves them and leaves forwards), keys in
// two indexes, some deleted.
std::string make_base(uint16_t version) {
  dos::MemEnv env;
  {
    env.make_directory("/f");
    RecordFileService rf(env);
    int16_t st, failed;
    env.write_all("/f/BASE.D01", new_keyed_file_page("FUZZ", 100000, "FUZZ BASE", version));
    std::vector<std::string> names{"/f/BASE.D01", ""};
    std::vector<int16_t> lens{252, 0}, hs{0, 0};
    rf.rf_open_all(names, lens, hs, failed, st);
    for (int i = 0; i < 260; ++i) {
      std::string key = "K" + std::to_string(i % 97) + "-" + std::to_string(i);
      int32_t rn = 0;
      rf.rf_add_record(hs[0], 1, 26, key, rn, std::string(20 + i % 50, 'a' + i % 26), st);
      std::string alt = std::to_string(i % 7);
      rf.rf_add_key(hs[0], 2, 1, alt, rn, st);
      if (i % 5 == 0) {
        std::string k = key;
        rf.rf_delete_key(hs[0], 1, 26, k, rn, st);
      }
    }
    for (int32_t r = 3; r < 40; r += 3) rf.rf_write(hs[0], r, 255, std::string(255, 'w'), st);
    rf.rf_close_all(hs, failed, st);
  }
  std::string out;
  env.read_all("/f/BASE.D01", &out);
  return out;
}

const std::string& base_file(bool format1) {
  static const std::string packed = make_base(kFormatPacked);
  static const std::string fixed = make_base(kFormatFixed);
  return format1 ? fixed : packed;
}

void walk(RecordFileService& rf, int16_t h) {
  int16_t ix = 1, kl = 26, st = 0;
  std::string key(26, ' '), hdr(128, ' ');
  int32_t rn = 0;
  rf.rf_open(h, ix, kl, key, rn, hdr, st);
  for (int16_t i = 1; i <= kMaxIndexes; ++i) {
    key.assign(1, '\0');
    rf.rf_find_at_or_after(h, i, 1, key, rn, st);
    for (int n = 0; n < 120 && (st == 0 || st == kNextKey); ++n) {
      std::string rec;
      int16_t rl = 0, rst = 0;
      rf.rf_read(h, rn, rl, rec, rst);
      rf.rf_find_next(h, i, 26, key, rn, st);
    }
    key.assign(26, '\xff');
    rf.rf_find_mode3(h, i, 26, key, rn, st);
    for (int n = 0; n < 40 && (st == 0 || st == kNextKey); ++n) rf.rf_find_previous(h, i, 26, key, rn, st);
  }
  // Changes on a damaged file must fail cleanly, never crash.
  key = "NEWKEY";
  rf.rf_add_record(h, 1, 6, key, rn, "NEW RECORD", st);
  for (int32_t r : {3, 4, 20, 300}) {
    rf.rf_write(h, r, 255, std::string(255, 'g'), st);
    rf.rf_write(h, r, 3, "abc", st);
  }
  key = "K1-1";
  rn = 0;
  rf.rf_delete_key(h, 1, 4, key, rn, st);
  std::string block;
  rf.rf_read_control(h, block, st);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string file;
  if (data[0] & 1) {
    file.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  } else {
    file = base_file((data[0] & 4) != 0);
    for (size_t i = 1; i + 4 <= size; i += 4) {
      size_t off = (data[i] | (data[i + 1] << 8) | (data[i + 2] << 16)) % file.size();
      file[off] = static_cast<char>(data[i + 3]);
    }
    if (data[0] & 2) {
      for (size_t p = 0; p + kPageSize <= file.size(); p += kPageSize) {
        if (p == 0)  // the header's own checksum as well
          put32(file.data() + hdr::kChecksum,
                static_cast<uint32_t>(hash64(file.data(), hdr::kChecksum, 0x68647200ULL)));
        seal_page(file.data() + p, static_cast<uint32_t>(p / kPageSize));
      }
    }
  }
  dos::MemEnv env;
  env.make_directory("/f");
  env.write_all("/f/X.D01", file);
  {
    RecordFileService rf(env);
    std::vector<std::string> names{"/f/X.D01", ""};
    std::vector<int16_t> lens{252, 0}, hs{0, 0};
    int16_t failed, st;
    rf.rf_open_all(names, lens, hs, failed, st);
    if (st == 0) {
      walk(rf, hs[0]);
      rf.rf_close_all(hs, failed, st);
    }
    rf.check_file("/f/X.D01");
  }
  return 0;
}
