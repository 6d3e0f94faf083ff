// Test fixtures for UTSV: each demo module's data files, the company file's
// records read and changed, set-up records made up, and the key scripts of
// a backup and a restore.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "lib/backup/backup_modules.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/company_layouts.h"
#include "testkit/data_files.h"
#include "testkit/testkit.h"

namespace desk::programs::utsv::testing {

namespace rl = desk::records;

// The company file (two-character keys) and other keyed files of a data
// root, over the test kit's record access.
class Records {
 public:
  explicit Records(const testkit::DataRoot& root) : files_(root) {}

  // The record under key ("" when none).
  std::string get(const std::string& file, const std::string& key) {
    return files_.find(file, static_cast<int>(key.size()), key);
  }
  // Overwrites the record under its key, or adds it.
  void put(const std::string& file, const std::string& record, int key_length = 2) {
    const std::string key = record.substr(0, key_length);
    if (files_.find(file, key_length, key).empty()) {
      files_.add(file, key_length, key, record);
    } else {
      files_.update(file, key_length, key, [&](std::string& r) { r = record; });
    }
  }
  void remove(const std::string& file, const std::string& key) {
    files_.remove(file, static_cast<int>(key.size()), key);
  }
  // A new keyed file holding records (keys of key_length).
  void create(const std::string& file, const std::vector<std::string>& records, int key_length) {
    files_.recreate(file, 64, "TEST FILE");
    for (const std::string& r : records) put(file, r, key_length);
  }
  // The company header's field, and setting it.
  std::string flag(const std::string& field) {
    std::string co = get("COMPANY.D01", "CO");
    co.resize(rl::kCompanyRecordLength, ' ');
    return rl::get_text(co, rl::company_header, field);
  }
  void set_flag(const std::string& field, const std::string& value) {
    std::string co = get("COMPANY.D01", "CO");
    co.resize(rl::kCompanyRecordLength, ' ');
    rl::set_text(co, rl::company_header, field, value);
    put("COMPANY.D01", co);
  }

 private:
  testkit::DataFiles files_;
};

// A module's files: DOS name under the root -> bytes.
struct ModuleFixture {
  std::string code;
  std::map<std::string, std::string> files;
};

inline std::string setup_record(const std::string& key, const std::string& path,
                                const std::string& generation, const std::string& rest = "") {
  std::string r = key + path;
  r.resize(78, ' ');
  r += generation + rest;
  r.resize(rl::kCompanyRecordLength, ' ');
  return r;
}

// A module of the demo company as a fixture of the same form: the files
// its backup covers, as the demo made them (set-up records stay in place).
inline ModuleFixture demo_module(const testkit::DataRoot& root, const std::string& code) {
  static const std::map<std::string, std::vector<std::string>> files = {
      {"GL", {"GLMST000.D01", "GLTRN000.D01", "GLBGT.D01", "GLDPT.D01"}},
      {"AP", {"APMST001.D01", "APTRN001.D01", "APAUTO.D01"}},
      {"AR", {"ARMST001.D01", "ARTRN001.D01", "ARAUTO.D01", "GLAD.D01", "SITAX.D01", "SITSF.D01",
              "SITIF.D01", "SISVC.D01", "TGLT.D01"}},
      {"PR", {"PREMP000.D01", "PRTRN.D01", "PRTAX.D01"}},
      {"FA", {"FA\\FAAST.D01", "FA\\FACLS.D01", "FA\\FATAX.D01"}},
  };
  ModuleFixture m{code, {}};
  for (const std::string& f : files.at(code)) {
    std::string host = f;
    for (char& c : host)
      if (c == '\\') c = '/';
    m.files[f] = testkit::read_file(root.file(host));
  }
  return m;
}

inline std::string host_name(const testkit::DataRoot& root, std::string dos_name) {
  for (char& c : dos_name)
    if (c == '\\') c = '/';
  return root.file(dos_name);
}

// The number (1-7) of a module on the selection screen.
inline int module_number(const std::string& code) {
  const auto& all = backup::backup_modules();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].code == code) return static_cast<int>(i) + 1;
  return 0;
}

// The seven yes/no fields with only module n answered yes.
inline std::string select_module(int n) {
  std::string keys;
  for (int i = 1; i < n; ++i) keys += "{DOWN}";
  keys += "Y{ENTER}";
  for (int i = n; i < 7; ++i) keys += "{ENTER}";
  return keys;
}

// UTSV started directly; the menu it chains back to is left with two ESCs.
inline std::vector<std::string> utsv_args() { return {"--start", "UTSV", "--date", "03/15/86"}; }
inline std::string leave() { return "{ESC}{ESC}"; }

// A whole backup of one module to A:, ending at the menu.
inline std::string backup_keys(int n) {
  return "B" + select_module(n) +
         "{ENTER}"     // accept: yes
         "{ENTER}"     // drive A
         "{ENTER}"     // format disks now: no
         "{ENTER}"     // ready: continue
         "{SNAP}"      // the completion window (or a message)
         "{ENTER}"     // continue
         "{ESC}" +     // accept: the end key
         leave();
}

// A whole restore of one module from A:, ending at the menu.
inline std::string restore_keys(int n) {
  return "R" + select_module(n) +
         "{ENTER}"     // accept: yes
         "{ENTER}"     // drive A
         "{ENTER}"     // ready: continue
         "{SNAP}"      // the completion window (or a message)
         "{ENTER}"     // continue
         "{ESC}" +     // accept: the end key
         leave();
}

}  // namespace desk::programs::utsv::testing
