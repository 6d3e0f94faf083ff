// The employee selection over an in-memory keyed file with scripted keys:
// all departments, a range of departments, one department's employee
// range, manual selection with its messages and "****", no departments,
// and a handler that re-keys the entry the walk stands on.
#include "lib/payroll/employee_selection.h"

#include <gtest/gtest.h>

#include <map>

#include "lib/screen/ui.h"
#include "services/screen/screen_service.h"
#include "services/screen/script_terminal.h"

namespace desk::payroll {
namespace {

// Keys: department, code, then a status character and an activity
// character (enough of the alternate key for the rules below); the
// record holds the name at 8-31.
class MemoryFile : public SelectionSource, public ui::PickSource {
 public:
  void add(const std::string& dept_code, char status, char activity, const std::string& name) {
    entries_[dept_code + status + activity] = dept_code + "0" + name;
  }
  std::optional<std::string> at_or_after(const std::string& key) override {
    auto it = entries_.lower_bound(key);
    if (it == entries_.end()) return std::nullopt;
    return it->first;
  }
  Eligibility eligibility(const std::string& key) override {
    if (key[7] != 'A') return Eligibility::kInactive;
    return key[6] == '3' ? Eligibility::kEligible : Eligibility::kInvalid;
  }
  ui::PickSource& pick_source() override { return *this; }
  // Pick source over the same keys.
  int16_t find(int mode, std::string& key, int32_t& rn) override {
    if (mode == 1) {
      std::string k = key;
      pos_ = entries_.lower_bound(format_key(k));
    } else if (pos_ != entries_.end()) {
      ++pos_;
    }
    if (pos_ == entries_.end()) return 102;
    key = pos_->first;
    rn = 1;
    return 0;
  }
  std::string read(int32_t) override { return pos_->second; }
  void set_key(const std::string&) override {}
  int key_length() const override { return 8; }
  // Moves an employee from status 3 to 4 (what the final register does).
  void move(const std::string& key) {
    std::string record = entries_.at(key);
    entries_.erase(key);
    std::string moved = key;
    moved[6] = '4';
    entries_[moved] = record;
  }

 private:
  static std::string format_key(std::string k) { return k.substr(0, std::min<size_t>(k.size(), 8)); }
  std::map<std::string, std::string> entries_;
  std::map<std::string, std::string>::iterator pos_ = entries_.end();
};

MemoryFile company() {
  MemoryFile f;
  f.add("01A100", '3', 'A', "ANDERSON, MARY");
  f.add("01B200", '3', 'A', "BAKER, THOMAS");
  f.add("01C300", '2', 'A', "CHAVEZ, LINDA");   // not eligible: status 2
  f.add("01E500", '3', 'I', "EVANS, SUSAN");    // inactive
  f.add("02F600", '3', 'A', "FOSTER, JAMES");
  f.add("02G700", '4', 'A', "GARCIA, ELENA");   // already printed
  f.add("03L020", '3', 'A', "LEWIS, ANNA");
  f.add("04Z900", '4', 'A', "ZIMMER, OTTO");    // a department with nobody eligible
  return f;
}

struct SelectionRun {
  std::vector<std::string> selected;  // department + code, in order
  std::vector<bool> passes;           // run() results
  std::string screens;
};

SelectionRun run(MemoryFile& file, const std::string& keys, int passes, bool departments = true,
        SelectionTexts texts = register_selection_texts(), bool move = false) {
  std::string snapshots;
  screen::ScriptTerminal terminal(screen::parse_key_script(keys),
                                  [&](const std::string& text) { snapshots += text; });
  screen::ScreenService service(&terminal, screen::FileOps{});
  ui::Ui u(service);
  EmployeeSelection selection(u, file, std::move(texts), departments, 3);
  SelectionRun r;
  for (int i = 0; i < passes; ++i) {
    r.passes.push_back(selection.run([&](const Selected& s) {
      r.selected.push_back(s.department + s.code);
      if (move) file.move(s.key);
    }));
  }
  r.screens = snapshots + terminal.last_screen();
  return r;
}

using Codes = std::vector<std::string>;

TEST(EmployeeSelection, AllDepartmentsSkipsTheIneligibleSilently) {
  MemoryFile f = company();
  SelectionRun r = run(f, "A", 1);
  EXPECT_EQ(r.selected, (Codes{"01A100", "01B200", "02F600", "03L020"}));
  EXPECT_EQ(r.passes, std::vector<bool>{true});
}

TEST(EmployeeSelection, EscapeAtTheOptionsList) {
  MemoryFile f = company();
  SelectionRun r = run(f, "{ESC}", 1);
  EXPECT_EQ(r.passes, std::vector<bool>{false});
  EXPECT_TRUE(r.selected.empty());
}

TEST(EmployeeSelection, RangeOfDepartments) {
  MemoryFile f = company();
  // R: beginning 02, ending 01 refused, department 04 has nobody eligible,
  // then 03.
  SelectionRun r = run(f, "R02{ENTER}01{ENTER}{SNAP}{ENTER}04{ENTER}{SNAP}{ENTER}03{ENTER}", 1);
  EXPECT_EQ(r.selected, (Codes{"02F600", "03L020"}));
  EXPECT_NE(r.screens.find("ENDING DEPARTMENT PRECEDES BEGINNING DEPARTMENT."), std::string::npos);
  EXPECT_NE(r.screens.find("NO ELIGIBLE EMPLOYEES FOR THIS DEPARTMENT."), std::string::npos);
}

TEST(EmployeeSelection, OneDepartmentsEmployeeRange) {
  MemoryFile f = company();
  // R, department 01 to 01, range R: C300 is not eligible, then A100;
  // ending A000 precedes it; then E500 is not eligible; then B200.
  SelectionRun r = run(f,
              "R01{ENTER}01{ENTER}R"
              "C300{ENTER}{SNAP}{ENTER}A100{ENTER}"
              "A000{ENTER}{SNAP}{ENTER}E500{ENTER}{ENTER}B200{ENTER}",
              1);
  EXPECT_EQ(r.selected, (Codes{"01A100", "01B200"}));
  EXPECT_NE(r.screens.find("EMPLOYEE NOT FOUND OR ELIGIBLE."), std::string::npos);
  EXPECT_NE(r.screens.find("ENDING EMPLOYEE PRECEDES BEGINNING EMPLOYEE"), std::string::npos);
}

TEST(EmployeeSelection, BlankEmployeeOpensTheListOfTheDepartment) {
  MemoryFile f = company();
  // R 01-01, all employees of the department (A), then a second pass with
  // R 02-02, range R and blank entries choosing from the list.
  SelectionRun r = run(f, "R01{ENTER}01{ENTER}A" "R02{ENTER}02{ENTER}R{ENTER}{SNAP}{ENTER}{ENTER}{ENTER}", 2);
  EXPECT_EQ(r.selected, (Codes{"01A100", "01B200", "02F600"}));
  EXPECT_NE(r.screens.find("< SELECT BEGINNING EMPLOYEE >"), std::string::npos);
  EXPECT_NE(r.screens.find("F600 - FOSTER, JAMES"), std::string::npos);
}

TEST(EmployeeSelection, ManualSelectionAndItsMessages) {
  MemoryFile f = company();
  // M, department 01: B200; E500 inactive; C300 invalid; X999 not on
  // file; ESC back to the department; 04 "****" has nobody; 02 "****";
  // ESC, ESC ends the manual selection.
  SelectionRun r = run(f,
              "M01{ENTER}B200{ENTER}E500{ENTER}{SNAP}{ENTER}C300{ENTER}{SNAP}{ENTER}X999{ENTER}{SNAP}{ENTER}"
              "{ESC}04{ENTER}****{ENTER}{SNAP}{ENTER}{ESC}02{ENTER}****{ENTER}{ESC}{ESC}",
              1);
  EXPECT_EQ(r.selected, (Codes{"01B200", "02F600"}));
  for (const char* m : {"INACTIVE EMPLOYEE", "INVALID SELECTION", "EMPLOYEE NOT ON FILE.",
                        "NO ELIGIBLE EMPLOYEES IN THIS DEPARTMENT."})
    EXPECT_NE(r.screens.find(m), std::string::npos) << m;
}

TEST(EmployeeSelection, WithoutDepartmentsRangeGoesToTheEmployeeRange) {
  MemoryFile f;
  f.add("00A100", '3', 'A', "ANDERSON, MARY");
  f.add("00B200", '3', 'A', "BAKER, THOMAS");
  SelectionRun r = run(f, "RA" "M{SNAP}B200{ENTER}{ESC}", 2, false);
  EXPECT_EQ(r.selected, (Codes{"00A100", "00B200", "00B200"}));
  EXPECT_EQ(r.screens.find("BEGINNING DEPARTMENT NUMBER"), std::string::npos);
}

TEST(EmployeeSelection, AHandlerThatReKeysTheEntryWalksEachEmployeeOnce) {
  // The final register moves each employee from status 3 to 4: the new key
  // sorts right after the old one. Every status-3 employee comes once.
  MemoryFile f = company();
  SelectionRun r = run(f, "A" "A", 2, true, register_selection_texts(), true);
  EXPECT_EQ(r.selected, (Codes{"01A100", "01B200", "02F600", "03L020"}));
}

TEST(EmployeeSelection, NothingSelectedMessageOfTheTransactionList) {
  MemoryFile f;
  f.add("01A100", '4', 'A', "ANDERSON, MARY");
  SelectionRun r = run(f, "A{SNAP}{ENTER}", 1, true, transaction_list_selection_texts());
  EXPECT_TRUE(r.selected.empty());
  EXPECT_NE(r.screens.find("NO TRANSACTIONS."), std::string::npos);
}

}  // namespace
}  // namespace desk::payroll
