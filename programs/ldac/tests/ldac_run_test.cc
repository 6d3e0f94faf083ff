// LDAC run headless over the demo ledger: add, change and delete with the
// control report and its totals checked line by line, and every refusal:
// account type, a department not set up, a department account without its
// master, an active account's deletion, changes the set-up record forbids;
// the account pick list.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "testkit/testkit.h"
#include "lib/ledger/account.h"
#include "lib/ledger/gl_setup.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/records/layouts/gl_layouts.h"
#include "testkit/data_files.h"
#include "tools/demo/demo_command.h"

namespace desk::programs::ldac {
namespace {

using testkit::DataFiles;

const std::vector<std::string> kArgs = {"--start", "LDAC", "--date", "03/15/86"};
constexpr const char* kMaster = "GLMST000.D01";
constexpr const char* kBudget = "GLBGT.D01";

std::string times(int n, const std::string& keys) {
  std::string out;
  for (int i = 0; i < n; ++i) out += keys;
  return out;
}

bool on_screen(const testkit::RunResult& r, size_t n, const std::string& text) {
  return n < r.snapshots.size() && r.snapshots[n].find(text) != std::string::npos;
}

std::vector<std::string> lines_of(const std::string& job) {
  std::vector<std::string> out;
  std::istringstream in(job);
  for (std::string l; std::getline(in, l);) {
    while (!l.empty() && (l.back() == ' ' || l.back() == '\r')) l.pop_back();
    out.push_back(l);
  }
  return out;
}

// A report line made of texts at their print columns (1-based).
std::string at(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string line;
  for (const auto& [column, text] : parts) {
    if (line.size() < static_cast<size_t>(column - 1)) line.resize(static_cast<size_t>(column - 1), ' ');
    line.replace(static_cast<size_t>(column - 1), text.size(), text);
  }
  return line;
}

// An account line: action at 1, number at 9, description at 18, type at
// 47, master/department at 52, group end at 57, balance column at 71.
std::string account(const std::string& action, const std::string& number, const std::string& description,
                    const std::string& type, const std::string& md, const std::string& column) {
  return at({{1, action}, {9, number}, {18, description}, {47, type}, {52, md}, {71, column}});
}

void set_gl_option(const testkit::DataRoot& root, char allow_changes) {
  DataFiles files(root);
  files.update("COMPANY.D01", 2, "GL", [&](std::string& rec) {
    rec.resize(records::kCompanyRecordLength, ' ');
    records::set_text(rec, records::gl_system_layout(), "allow_changes", std::string(1, allow_changes));
  });
}

TEST(LdacRun, AddChangeDeleteWithTheControlReportAndItsTotals) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  const std::string keys =
      // The control report, the paper.
      "Y{ENTER}{ENTER}"
      // Add 599500 SEMINARS, type 2, balance column 1, budget 50.00 a month.
      "599500{ENTER}Y{ENTER}SEMINARS{ENTER}2{ENTER}{ENTER}{ENTER}1{ENTER}Y{ENTER}" +
      times(12, "50{ENTER}") +
      // Add 599600 TRAINING without a budget.
      "599600{ENTER}Y{ENTER}TRAINING{ENTER}2{ENTER}{ENTER}{ENTER}1{ENTER}N{ENTER}"
      // Change 599500: a longer description, budgets kept.
      "599500{ENTER}{SNAP}N{ENTER}SEMINARS AND COURSES{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}" +
      times(12, "{ENTER}") +
      // Delete 599600.
      "599600{ENTER}D{ENTER}Y{ENTER}"
      // End: one account more; the hash total typed 100 short.
      "{ESC}1{ENTER}599400{ENTER}Y{ENTER}"
      // The menu.
      "{ESC}";
  testkit::RunResult r = testkit::run(root, keys, kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  // The account shown for the change, with its budget.
  EXPECT_EQ(r.row(0, 4), "DESCRIPTION.......: SEMINARS");
  EXPECT_EQ(r.row(0, 11), "01           0.00  08           0.00    01          50.00  07          50.00");

  DataFiles files(root);
  const ledger::GlAccount added = ledger::read_account(files.find(kMaster, 6, "599500"));
  EXPECT_EQ(added.description, "SEMINARS AND COURSES     ");
  EXPECT_EQ(added.type, '2');
  EXPECT_EQ(added.balance_column, '1');
  const ledger::GlBudget budget = ledger::read_budget(files.find(kBudget, 6, "599500"));
  for (int64_t p : budget.periods) EXPECT_EQ(p, 5000);
  EXPECT_EQ(files.find(kMaster, 6, "599600"), "");

  std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 1u);
  std::vector<std::string> lines = lines_of(jobs[0]);
  size_t first = 0;
  while (first < lines.size() && lines[first].rfind("RUN DATE", 0) != 0) ++first;
  ASSERT_LT(first, lines.size());
  const std::vector<std::string> expected = {
      // Company name (23) at 40 - 11 = 29, PAGE at 80 - 12 = 68.
      at({{1, "RUN DATE 03/15/86"}, {29, "MAPLE RIDGE SERVICE CO."}, {68, "PAGE 1"}}),
      // The title (44 characters) at 40 - 22 = 18.
      at({{18, "CHART OF ACCOUNTS MAINTENANCE CONTROL REPORT"}}),
      "",
      "ACTION  ACCOUNT  DESCRIPTION                TYPE  M/D  GROUP END  BAL. COL.",
      "------  -------  -------------------------  ----  ---  ---------  ---------",
      "",
      account("ADD", "599500", "SEMINARS", "2", "", "1"),
      account("ADD", "599600", "TRAINING", "2", "", "1"),
      account("CHANGE", "599500", "SEMINARS AND COURSES", "2", "", "1"),
      account("DELETE", "599600", "TRAINING", "2", "", "1"),
      "",
      "   ACCOUNT TOTALS:",
      at({{16, "ACCT. QTY.  ACCT. # HASH TOTAL"}}),
      // Quantity in 15-24 ("#########-"), hash in 28-43 ("###,###,###,###-").
      at({{1, "BATCH       ="}, {23, "1"}, {36, "599,400"}}),
      // 599500 + 599600 - 599600 counted.
      at({{1, "ACTUAL      ="}, {23, "1"}, {36, "599,500"}}),
      at({{1, "DIFFERENCE  ="}, {23, "0"}, {40, "100-"}}),
      "",
      "*** END OF - CHART OF ACCOUNTS MAINTENANCE CONTROL REPORT ***",
  };
  for (size_t i = 0; i < expected.size(); ++i) {
    ASSERT_LT(first + i, lines.size());
    EXPECT_EQ(lines[first + i], expected[i]) << "line " << i;
  }
}

TEST(LdacRun, RefusalsAndTheirMessages) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  const std::string keys =
      "N{ENTER}"
      // Type 0: refused, then ESC back to the number.
      "599700{ENTER}Y{ENTER}NEW ONE{ENTER}0{ENTER}{ENTER}{ENTER}{ENTER}{SNAP}{ENTER}{ESC}"
      // Department 09 is not set up.
      "310009{ENTER}Y{ENTER}SERVICE - OTHER{ENTER}2{ENTER}D{ENTER}{ENTER}1{ENTER}{SNAP}{ENTER}{ESC}"
      // Department 01 is, but master 340100 is not on file.
      "340101{ENTER}Y{ENTER}INTEREST - INSTALL{ENTER}2{ENTER}D{ENTER}{ENTER}1{ENTER}{SNAP}{ENTER}{ESC}"
      // Department 04 with its master 310000: added.
      "310004{ENTER}Y{ENTER}SERVICE INCOME - ADMIN{ENTER}2{ENTER}D{ENTER}{ENTER}1{ENTER}N{ENTER}"
      // The operating cash account has amounts: not deleted.
      "102000{ENTER}D{ENTER}Y{ENTER}{SNAP}{ENTER}"
      "{ESC}{ESC}";
  testkit::RunResult r = testkit::run(root, keys, kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_TRUE(on_screen(r, 0, "INVALID ACCOUNT TYPE"));
  EXPECT_TRUE(on_screen(r, 1, "INVALID DEPARTMENT.  THIS DEPARTMENT HAS NOT BEEN SET UP IN YOUR"));
  EXPECT_TRUE(on_screen(r, 1, "GENERAL LEDGER."));
  EXPECT_TRUE(on_screen(r, 2, "DEPARTMENT MASTER NOT ON FILE"));
  EXPECT_TRUE(on_screen(r, 3, "ACCOUNT IS ACTIVE - DELETE NOT ALLOWED"));
  DataFiles files(root);
  EXPECT_EQ(files.find(kMaster, 6, "599700"), "");
  EXPECT_EQ(files.find(kMaster, 6, "310009"), "");
  EXPECT_EQ(files.find(kMaster, 6, "340101"), "");
  EXPECT_EQ(ledger::read_account(files.find(kMaster, 6, "310004")).master_dept, 'D');
  EXPECT_NE(files.find(kMaster, 6, "102000"), "");
}

TEST(LdacRun, ChangesRefusedWhenTheSetUpRecordForbidsThem) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  set_gl_option(root, 'N');
  const std::string keys = "N{ENTER}"
                           "540000{ENTER}N{ENTER}{SNAP}{ENTER}"
                           "540000{ENTER}D{ENTER}{SNAP}{ENTER}"
                           // Adding stays allowed.
                           "599800{ENTER}Y{ENTER}GIFTS{ENTER}2{ENTER}{ENTER}{ENTER}1{ENTER}N{ENTER}"
                           "{ESC}{ESC}";
  testkit::RunResult r = testkit::run(root, keys, kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_TRUE(on_screen(r, 0, "CHANGES OR DELETIONS NOT ALLOWED"));
  EXPECT_TRUE(on_screen(r, 1, "CHANGES OR DELETIONS NOT ALLOWED"));
  DataFiles files(root);
  EXPECT_NE(files.find(kMaster, 6, "540000"), "");
  EXPECT_NE(files.find(kMaster, 6, "599800"), "");
}

TEST(LdacRun, AccountPickList) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  const std::string keys = "N{ENTER}{SEL}{SNAP}{DOWN}{ENTER}{SNAP}Y{ENTER}{ESC}{ESC}";
  testkit::RunResult r = testkit::run(root, keys, kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_TRUE(on_screen(r, 0, "SELECT ACCOUNT NUMBER"));
  EXPECT_TRUE(on_screen(r, 0, "100000 - CURRENT ASSET ACCOUNTS"));
  EXPECT_EQ(r.row(1, 2), "ACCOUNT NUMBER: 101000    ('ESC' TO END)");
  EXPECT_EQ(r.row(1, 4), "DESCRIPTION.......: PETTY CASH");
}

TEST(LdacRun, NextProgramKeysAtTheFirstQuestion) {
  // The next-program key offers the list (ESC there: the question again);
  // a function key starts the program of its menu line.
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::RunResult r = testkit::run(
      root, "{NEXT}{SNAP}{ESC}{SNAP}" + testkit::menu_function_key("PAYROLL REGISTER") + "{SNAP}{ESC}{ESC}", kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_TRUE(on_screen(r, 0, "SELECT NEXT PROGRAM")) << r.snapshots[0];
  EXPECT_TRUE(on_screen(r, 1, "PRINT CONTROL REPORT (Y/N):")) << r.snapshots[1];
  EXPECT_FALSE(on_screen(r, 1, "SELECT NEXT PROGRAM")) << r.snapshots[1];
  EXPECT_TRUE(on_screen(r, 2, "PAYROLL REGISTER")) << r.snapshots[2];
}

TEST(LdacRun, CompanyWithoutTheLedgerIsRefused) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  std::ostringstream out, err;
  ASSERT_EQ(tools::run_demo_command({"--data", root.path(), "--company", "02"}, out, err), 0);
  testkit::RunResult r = testkit::run(root, "{SNAP}{ENTER}{ESC}",
                                      {"--start", "LDAC", "--company", "02", "--date", "03/15/86"});
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_TRUE(on_screen(r, 0, "G/L SYSTEM RECORD FOR 02 NOT FOUND"));
}

}  // namespace
}  // namespace desk::programs::ldac
