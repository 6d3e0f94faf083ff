// Key-script pieces and file checks for the employee maintenance tests:
// the selection, the answers on each screen, and what the employee file
// holds afterwards (parts, count, alternate keys).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lib/records/layout.h"
#include "lib/records/layouts/pr_layouts.h"
#include "testkit/data_files.h"
#include "testkit/testkit.h"

namespace desk::programs::wgmr::testing {

namespace rl = desk::records;

inline constexpr const char* kEmployeeFile = "PREMP000.D01";
inline constexpr const char* kPrTaxFile = "PRTAX.D01";

// WGMR by way of its front end, on the demo's run date.
inline std::vector<std::string> wgmr_args() { return {"--start", "WGFE", "--date", "06/30/86"}; }

inline std::string enters(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "{ENTER}";
  return s;
}
// Each value typed ("" keeps the default), then Enter.
inline std::string typed(const std::vector<std::string>& values) {
  std::string s;
  for (const std::string& v : values) s += v + "{ENTER}";
  return s;
}
// The department and the code at the selection.
inline std::string select(const std::string& department, const std::string& code) {
  return department + "{ENTER}" + code + "{ENTER}";
}
// ESC at the department (to the menu), ESC at the menu.
inline std::string leave() { return "{ESC}{ESC}"; }

// Screen 1 of a new employee: the 14 fields and ACCEPT.
inline std::string new_screen_1(const std::string& name, const std::string& ssn) {
  return typed({name, "1 ELM STREET", "", "SPRINGFIELD, IL", "62701", ssn, "", ""}) + enters(6) +
         "{ENTER}";
}
// Screen 2 of a new employee: hourly, weekly, single, one exemption.
inline std::string new_screen_2(const std::string& pay_type = "H") {
  return enters(5) + typed({"", "", "W", pay_type, "12.50", "40", "", "S", "1", ""}) + enters(15) +
         "{ENTER}";
}
// Screen 3 of a new employee: Illinois on row 1, no deductions.
inline std::string new_screen_3() { return typed({"IL"}) + enters(5) + enters(3) + enters(6) + "{ENTER}"; }

// --- the employee file afterwards ---

inline std::string part_key(const std::string& department, const std::string& code, int part) {
  return department + code + std::to_string(part);
}

// The record under a 7-character key ("" when none).
inline std::string employee_part(const testkit::DataRoot& root, const std::string& key) {
  testkit::DataFiles files(root);
  return files.find(kEmployeeFile, rl::kEmployeeKeyLength, key);
}

inline int employee_count(const testkit::DataRoot& root) {
  testkit::DataFiles files(root);
  return rl::get_int(files.control(kEmployeeFile), rl::employee_header_layout(), "employee_count");
}

// The alternate index holds exactly one key per employee, the one built
// from its part 0 as it is on file, pointing at that part 0.
inline void expect_alternate_keys_current(const testkit::DataRoot& root) {
  testkit::DataFiles files(root);
  std::vector<std::string> expected, actual;
  for (const testkit::KeyedRecord& r : files.all(kEmployeeFile, rl::kEmployeeKeyLength))
    if (r.key[6] == '0') expected.push_back(rl::build_key(rl::employee_layout(), r.record, 2));
  for (const testkit::KeyedRecord& r : files.all(kEmployeeFile, rl::kEmployeeAlternateKeyLength, 2)) {
    actual.push_back(r.key);
    EXPECT_EQ(r.record.substr(0, 7), r.key.substr(0, 6) + "0") << "alternate key " << r.key;
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(actual, expected);
}

// Every key of both indexes with its record, to compare before and after.
inline std::vector<std::string> whole_file(const testkit::DataRoot& root) {
  testkit::DataFiles files(root);
  std::vector<std::string> out;
  for (const testkit::KeyedRecord& r : files.all(kEmployeeFile, rl::kEmployeeKeyLength))
    out.push_back(r.key + "|" + r.record);
  for (const testkit::KeyedRecord& r : files.all(kEmployeeFile, rl::kEmployeeAlternateKeyLength, 2))
    out.push_back(r.key + "|" + r.record);
  out.push_back(files.control(kEmployeeFile));
  return out;
}

inline bool shows(const std::string& snapshot, const std::string& text) {
  return snapshot.find(text) != std::string::npos;
}

}  // namespace desk::programs::wgmr::testing
