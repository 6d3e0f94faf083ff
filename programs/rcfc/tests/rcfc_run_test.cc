// RCFC run headless from key scripts over the demo company: add, change
// and delete with the control report line by line, the A/R options at
// positions 82 and 83, the proposed taxes, exempt types, the field checks,
// the pick lists, the start-up messages, and the listing of the demo file
// against a page written by hand.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "testkit/testkit.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/ar_layouts.h"
#include "testkit/data_files.h"
#include "programs/rcfc/auto_record.h"
#include "testkit/page_text.h"
#include "programs/rcfc/rcfc.h"

namespace desk::programs::rcfc {
namespace {

using testkit::DataFiles;
using testkit::KeyedRecord;

const std::vector<std::string> kArgs = {"--start", "RCFC", "--date", "03/15/86"};
constexpr const char* kAutoFile = "ARAUTO.D01";
constexpr int kAutoKey = 8;

// Step 1 "N", the control report question "N" (or "Y" and the paper).
std::string to_form(bool control_report) {
  return control_report ? "N{ENTER}{ENTER}{ENTER}" : "N{ENTER}N{ENTER}";
}
// ESC at the customer (to step 1), ESC at step 1 (to the menu), ESC at the menu.
const std::string kLeave = "{ESC}{ESC}{ESC}";

// One report line laid out by hand from the record mask's columns: the
// amounts are given as their 13 printed characters ("       12.34 ").
std::string report_line(const std::string& id, const std::string& number, const std::string& type,
                        const std::string& product, const std::string& status,
                        const std::string& amount, const std::string& te,
                        const std::string& state, const std::string& county,
                        const std::string& city, const std::string& terms,
                        const std::string& comment, const std::string& frequency,
                        const std::string& periods, const std::string& date) {
  auto pad = [](std::string s, size_t n) {
    s.resize(n, ' ');
    return s;
  };
  return pad(id, 6) + "   " + number + "    " + type + "    " + pad(product, 2) + "    " +
         pad(status, 2) + "   " + amount + "  " + pad(te, 2) + "  " + state + " " + county + " " +
         city + "  " + pad(terms, 2) + "   " + pad(comment, 10) + "  " + pad(frequency, 2) + "   " +
         periods + "  " + date;
}
const std::string kZero = "        0.00";  // 0.00 without its sign column

// The page heading of the demo company (MAPLE RIDGE SERVICE CO., 23
// characters at column (132 - 23) / 2 = 54; PAGE at column 120), with the
// title starting at column `title_column`.
std::vector<std::string> heading(const std::string& title, int title_column, int page = 1) {
  std::string run = "RUN DATE 03/15/86" + std::string(36, ' ') + "MAPLE RIDGE SERVICE CO.";
  run += std::string(119 - run.size(), ' ') + "PAGE " + std::to_string(page);
  return {"\f", "\x0f", "", run, "", std::string(title_column - 1, ' ') + title, "",
          "CUST.   TRN.  TRN.  PROD           TRANS.             STATE        COUNTY         CITY       TRMS                   BILL   START",
          " ID      #    TYPE  CODE  STAT     AMOUNT     T/E      TAX          TAX           TAX        CODE   COMMENT    FRQ  PRDS   DATE",
          "------  ---   ----  ----  ----  ------------  ---  ------------  ------------  ------------  ----  ----------  ---  ----  --------",
          ""};
}

std::vector<std::string> end_lines(const std::string& title) {
  return {"", "*** END OF " + title + " ***", "\x12", "\f"};
}

void set_ar_option(const testkit::DataRoot& root, const char* field, const char* value) {
  DataFiles files(root);
  files.update("COMPANY.D01", 2, "AR", [&](std::string& rec) {
    rec.resize(records::kCompanyRecordLength, ' ');
    records::set_text(rec, records::ar_system_layout(), field, value);
  });
}

AutoTransaction stored(const testkit::DataRoot& root, const std::string& key) {
  DataFiles files(root);
  std::string rec = files.find(kAutoFile, kAutoKey, key);
  EXPECT_FALSE(rec.empty()) << key;
  return read_transaction(rec);
}

// The title of the control report: the program title from the menu.
const std::string kControlTitle = "AUTOMATIC RECEIVABLES TRANSACTIONS Control Report";

TEST(RcfcRun, AddChangeAndDeleteOnTheControlReport) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  const std::string keys =
      to_form(true) +
      // Add BELL01 01 (tax code 003: state 5 % with bracket table 10, 25,
      // 42, ...; terms code 3): 12.34 proposes 60 + 2 cents.
      "BELL01{ENTER}01{ENTER}{ENTER}"
      "SA{ENTER}1{ENTER}{ENTER}12.34{ENTER}{ENTER}{SNAP}{ENTER}{ENTER}{ENTER}"
      "{ENTER}RETAINER{ENTER}Q{ENTER}4{ENTER}{ENTER}{ENTER}"
      // Change it: inactive, 20.75 (100 + 5 bracket cents for 75 cents),
      // county tax typed over the proposal, terms 1, monthly, 6, 04/01/86.
      "BELL01{ENTER}01{ENTER}N{ENTER}"
      "{ENTER}{ENTER}I{ENTER}20.75{ENTER}{ENTER}{ENTER}0.10{ENTER}{ENTER}"
      "1{ENTER}{ENTER}M{ENTER}6{ENTER}04/01/86{ENTER}Y{ENTER}"
      // Delete it.
      "BELL01{ENTER}01{ENTER}D{ENTER}Y{ENTER}" +
      kLeave;
  testkit::RunResult r = testkit::run(root, keys, kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_EQ(r.row(0, 12), "STATE TAX.........:          0.62");

  std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 1u);
  std::vector<std::string> expected = heading(kControlTitle, 41);
  expected.push_back(report_line("BELL01", "01", "SA", "1", "A", "       12.34 ", "T",
                                 "        0.62 ", kZero + " ", kZero + " ", "3", "RETAINER", "Q",
                                 "   4", "03/15/86"));
  const std::string changed =
      report_line("BELL01", "01", "SA", "1", "I", "       20.75 ", "T", "        1.05 ",
                  "        0.10 ", kZero + " ", "1", "RETAINER", "M", "   6", "04/01/86");
  expected.push_back(changed);
  expected.push_back(changed);
  expected.push_back("*** DELETED ***");
  for (const std::string& l : end_lines(kControlTitle)) expected.push_back(l);
  for (std::string& l : expected)
    while (!l.empty() && l.back() == ' ') l.pop_back();
  EXPECT_EQ(testkit::job_lines(jobs[0]), expected);

  DataFiles files(root);
  EXPECT_EQ(files.find(kAutoFile, kAutoKey, "BELL0101"), "");
  EXPECT_EQ(files.all(kAutoFile, kAutoKey).size(), 9u);  // the demo's, unchanged
}

TEST(RcfcRun, NewRecordIsBuiltFromZeroBytesWithTheCustomersTaxCode) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::RunResult r = testkit::run(
      root,
      to_form(false) +
          "HARRIS{ENTER}07{ENTER}{ENTER}MD{ENTER}1{ENTER}{ENTER}5{ENTER}E{ENTER}"
          "{ENTER}SERVICE{ENTER}S{ENTER}2{ENTER}{ENTER}{ENTER}" + kLeave,
      kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err;
  DataFiles files(root);
  const std::string rec = files.find(kAutoFile, kAutoKey, "HARRIS07");
  ASSERT_EQ(rec.size(), 60u);
  EXPECT_EQ(rec.substr(0, 11), "HARRIS07B1A");
  EXPECT_EQ(rec[16], 'E');
  EXPECT_EQ(rec.substr(32, 11), "1SERVICE   ");
  EXPECT_EQ(rec.substr(43, 6), std::string(6, '\0'));
  EXPECT_EQ(rec[49], 'S');
  EXPECT_EQ(rec.substr(54, 2), std::string(2, '\0'));
  EXPECT_EQ(rec.substr(56, 3), "002");
  EXPECT_EQ(rec[59], '\0');
  AutoTransaction t = read_transaction(rec);
  EXPECT_EQ(t.amount_cents, 500);
  EXPECT_EQ(t.tax_cents, (std::array<int64_t, 3>{0, 0, 0}));
  EXPECT_EQ(t.periods, 2);
  EXPECT_EQ(t.beginning_day, 13222);  // the processing date, 03/15/86
}

TEST(RcfcRun, OptionNRefusesEveryChangeButTheListingWorks) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  set_ar_option(root, "auto_change_locked", "N");
  DataFiles files(root);
  const std::vector<KeyedRecord> before = files.all(kAutoFile, kAutoKey);
  const std::string keys =
      "Y{ENTER}{ENTER}" + to_form(false) +
      // Change, delete, add: each refused.
      "ACME01{ENTER}01{ENTER}Y{ENTER}{SNAP}{ENTER}"
      "ACME01{ENTER}02{ENTER}D{ENTER}{SNAP}{ENTER}"
      "ACME01{ENTER}09{ENTER}{ENTER}SA{ENTER}1{ENTER}{ENTER}10{ENTER}E{ENTER}{ENTER}{ENTER}"
      "{ENTER}1{ENTER}{ENTER}{ENTER}{SNAP}{ENTER}" +
      kLeave;
  testkit::RunResult r = testkit::run(root, keys, kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err;
  ASSERT_EQ(r.snapshots.size(), 4u);
  for (int n = 0; n < 3; ++n)
    EXPECT_NE(r.snapshots[n].find("CHANGES AND DELETIONS NOT ALLOWED"), std::string::npos) << n;
  const std::vector<KeyedRecord> after = files.all(kAutoFile, kAutoKey);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].record, before[i].record);
  std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_NE(jobs[0].find("AUTOMATIC TRANSACTION LISTING"), std::string::npos);
  EXPECT_NE(jobs[0].find("ADJUSTMENT"), std::string::npos);
}

TEST(RcfcRun, OptionYPrintsTheControlReportWithoutTheQuestion) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  set_ar_option(root, "auto_report_always", "Y");
  // ESC at the paper goes back to step 1 when the report is compulsory.
  testkit::RunResult r =
      testkit::run(root, "N{ENTER}{SNAP}{ESC}{SNAP}N{ENTER}{ENTER}{SNAP}" + kLeave, kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.snapshots[0].find("PRINT CONTROL REPORT"), std::string::npos);
  EXPECT_NE(r.snapshots[0].find("SET PAPER AT TOP OF FORM - PRESS 'ENTER'"), std::string::npos);
  EXPECT_NE(r.row(1, 2).find("PRINT A LISTING OF AUTOMATIC TRANSACTIONS (Y/N):"), std::string::npos);
  EXPECT_NE(r.snapshots[2].find("CUSTOMER ID.......:"), std::string::npos);
  // No change made: the report is its heading and its end.
  std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 1u);
  std::vector<std::string> expected = heading(kControlTitle, 41);
  for (const std::string& l : end_lines(kControlTitle)) expected.push_back(l);
  for (std::string& l : expected)
    while (!l.empty() && l.back() == ' ') l.pop_back();
  EXPECT_EQ(testkit::job_lines(jobs[0]), expected);
}

// Customer, amount and the tax code's bracket table: the proposals the
// three tax fields offer, stored as accepted.
TEST(RcfcRun, ProposedTaxes) {
  struct Case {
    const char* what;
    const char* customer;
    std::vector<int> state_table;  // empty: the demo's
    const char* amount;
    std::array<int64_t, 3> taxes;
  } cases[] = {
      // Tax code 003, table 10, 25, 42, ...: 5 x 12 = 60 cents + 2 for 34 cents.
      {"12.34 with bracket flag", "DELTA1", {}, "12.34", {62, 0, 0}},
      {"table 7 21 35, 40 cents", "DELTA1", {7, 21, 35}, "12.40", {60, 0, 0}},
      {"table 7 21 35, 30 cents", "DELTA1", {7, 21, 35}, "12.30", {62, 0, 0}},
      // Tax code 002 without brackets: 6.25 % 468.75, 1 % 75, 1.5 % 112.5
      // cents, rounded half away from zero.
      {"fractions of a cent", "BAKER1", {}, "75", {469, 75, 113}},
      // Tax code 001, 6.25 %: 2.32 gives exactly 14.5 cents, stored as 15.
      {"exactly half a cent", "ACME01", {}, "2.32", {15, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::DataRoot root = testkit::DataRoot::demo();
    if (!c.state_table.empty()) {
      DataFiles files(root);
      files.update("SITAX.D01", 3, "003", [&](std::string& rec) {
        for (int e = 0; e < 11; ++e)
          records::set_int(rec, records::tax_layout(), "state_bracket_" + std::to_string(e + 1),
                           e < static_cast<int>(c.state_table.size()) ? c.state_table[e] : 0);
      });
    }
    testkit::RunResult r = testkit::run(
        root,
        to_form(false) + c.customer + "{ENTER}05{ENTER}{ENTER}SA{ENTER}2{ENTER}{ENTER}" + c.amount +
            "{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}1{ENTER}{ENTER}{ENTER}" +
            kLeave,
        kArgs);
    ASSERT_EQ(r.exit_status, 0) << r.err;
    AutoTransaction t = stored(root, std::string(c.customer) + "05");
    EXPECT_EQ(t.te_flag, "T");
    EXPECT_EQ(t.tax_cents, c.taxes);
  }
}

TEST(RcfcRun, PaymentIsExemptWithoutQuestionAndPeriodsZeroIsRefused) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  // PA, product 1, status A, 50.00; then straight to the terms code.
  const std::string keys = to_form(false) +
                           "ACME01{ENTER}07{ENTER}{ENTER}PA{ENTER}1{ENTER}{ENTER}50{ENTER}{SNAP}"
                           "{ENTER}X{ENTER}{ENTER}0{ENTER}{SNAP}{ENTER}3{ENTER}{ENTER}{ENTER}" +
                           kLeave;
  testkit::RunResult r = testkit::run(root, keys, kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.row(0, 11), "TAX/EXEMPT (T/E)..:  E");
  EXPECT_NE(r.snapshots[1].find("PERIODS TO BILL MUST BE GREATER THAN ZERO"), std::string::npos);
  AutoTransaction t = stored(root, "ACME0107");
  EXPECT_EQ(t.line_code, 'P');
  EXPECT_EQ(t.te_flag, "E");
  EXPECT_EQ(t.tax_cents, (std::array<int64_t, 3>{0, 0, 0}));
  EXPECT_EQ(t.terms_code, "2");  // the customer's
  EXPECT_EQ(t.comment, "X         ");
  EXPECT_EQ(t.frequency, "M");
  EXPECT_EQ(t.periods, 3);
}

// A value outside its field's range is asked again with the bell and the
// reason on the status row, not in silence.
TEST(RcfcRun, RefusedFieldsSayWhy) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  const std::string keys = to_form(false) + "ACME01{ENTER}07{ENTER}{ENTER}SA{ENTER}1{ENTER}" +
                           "X{ENTER}{SNAP}A{ENTER}"      // status
                           "-5{ENTER}{SNAP}10{ENTER}"    // amount
                           "X{ENTER}{SNAP}E{ENTER}"      // T/E
                           "9{ENTER}{SNAP}1{ENTER}"      // terms code
                           "{ENTER}"                     // comment
                           "Z{ENTER}{SNAP}Q{ENTER}"      // frequency
                           "2{ENTER}{ENTER}{ENTER}" +    // periods, date, ACCEPT
                           kLeave;
  testkit::RunResult r = testkit::run(root, keys, kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err;
  const char* const reasons[] = {"ANSWER ONE OF: A I", "AMOUNT MAY NOT BE NEGATIVE",
                                 "ANSWER ONE OF: T E", "ANSWER ONE OF: 0 1 2 3 4",
                                 "ANSWER ONE OF: M B Q S A"};
  ASSERT_EQ(r.snapshots.size(), std::size(reasons) + 1);
  for (size_t i = 0; i < std::size(reasons); ++i)
    EXPECT_NE(r.row(i, 25).find(reasons[i]), std::string::npos) << r.snapshots[i];
  // What was finally typed is stored.
  AutoTransaction t = stored(root, "ACME0107");
  EXPECT_EQ(t.status, "A");
  EXPECT_EQ(t.amount_cents, 1000);
  EXPECT_EQ(t.te_flag, "E");
  EXPECT_EQ(t.terms_code, "1");
  EXPECT_EQ(t.frequency, "Q");
  EXPECT_EQ(t.periods, 2);
}

// Another terminal changes the file while this one keys: the change is
// made from a child process (another terminal) just before this run
// re-reads the file to write. A record added meanwhile is not added twice,
// one deleted meanwhile is neither rewritten nor deleted again; each is an
// ordinary message, not the error trap.
TEST(RcfcRun, ChangesMadeMeanwhileAtAnotherTerminal) {
  struct Case {
    const char* why;
    std::string keys;             // from the form, ending at the write
    bool other_adds;              // else the other terminal deletes ACME0101
    const char* key;              // the key both terminals mean
    size_t records_after;         // of ARAUTO (the demo has 9)
    const char* message;
  } cases[] = {
      {"both add ACME01 07",
       "ACME01{ENTER}07{ENTER}{ENTER}PA{ENTER}1{ENTER}{ENTER}50{ENTER}{ENTER}X{ENTER}{ENTER}"
       "3{ENTER}{ENTER}{ENTER}",
       true, "ACME0107", 10, "THIS TRANSACTION WAS ADDED MEANWHILE AT ANOTHER TERMINAL"},
      {"a change of a record deleted meanwhile", "ACME01{ENTER}01{ENTER}Y{ENTER}", false,
       "ACME0101", 8, "THIS TRANSACTION WAS DELETED MEANWHILE AT ANOTHER TERMINAL"},
      {"a deletion of a record deleted meanwhile", "ACME01{ENTER}01{ENTER}D{ENTER}Y{ENTER}",
       false, "ACME0101", 8, "THIS TRANSACTION WAS DELETED MEANWHILE AT ANOTHER TERMINAL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    testkit::DataRoot root = testkit::DataRoot::demo();
    const std::string copy = DataFiles(root).find(kAutoFile, kAutoKey, "ACME0102");
    auto other_terminal = [&] {
      pid_t pid = fork();
      if (pid == 0) {
        DataFiles files(root);
        if (c.other_adds) {
          files.add(kAutoFile, kAutoKey, c.key, std::string(c.key) + copy.substr(kAutoKey));
        } else {
          files.remove(kAutoFile, kAutoKey, c.key);
        }
        _exit(0);
      }
      int status = 0;
      waitpid(pid, &status, 0);
    };
    testkit::RunSpec spec;
    spec.keys = to_form(false) + c.keys + "{SNAP}{ENTER}" + kLeave;
    spec.args = kArgs;
    spec.adjust_registry = [&](chain::Registry& registry) {
      chain::ProgramInfo info = *registry.find("RCFC8.OVL");
      registry.add(info, [&] {
        auto p = std::make_unique<Rcfc>();
        p->set_before_write(other_terminal);
        return p;
      });
    };
    testkit::RunResult r = testkit::run(root, spec);
    ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
    ASSERT_FALSE(r.snapshots.empty());
    EXPECT_NE(r.snapshots[0].find(c.message), std::string::npos) << r.snapshots[0];
    DataFiles files(root);
    EXPECT_EQ(files.all(kAutoFile, kAutoKey).size(), c.records_after);
    EXPECT_EQ(files.with_prefix(kAutoFile, kAutoKey, c.key).size(), c.other_adds ? 1u : 0u);
  }
}

TEST(RcfcRun, EscGoesBackOneField) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  const std::string keys =
      to_form(false) +
      // Exempt, then ESC at the terms code: the T/E flag is asked again;
      // "T" proposes 6.25 % of 10.00 = 62.5 cents, stored as 63.
      "ACME01{ENTER}08{ENTER}{ENTER}SA{ENTER}1{ENTER}{ENTER}10{ENTER}E{ENTER}{ESC}T{ENTER}{SNAP}"
      "{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}1{ENTER}{ENTER}{ENTER}"
      // ESC at the type of a new record: back to the customer, nothing added.
      "ACME01{ENTER}09{ENTER}{ENTER}{ESC}{SNAP}" +
      kLeave;
  testkit::RunResult r = testkit::run(root, keys, kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.row(0, 12), "STATE TAX.........:          0.63");
  AutoTransaction t = stored(root, "ACME0108");
  EXPECT_EQ(t.te_flag, "T");
  EXPECT_EQ(t.tax_cents, (std::array<int64_t, 3>{63, 0, 0}));
  EXPECT_EQ(r.row(1, 4), "CUSTOMER ID.......:");
  EXPECT_EQ(DataFiles(root).find(kAutoFile, kAutoKey, "ACME0109"), "");
}

// A file whose index fills up during the run: the record that did not
// fit is marked on the control report, the report is ended, and the
// program leaves through the file-open failure exit.
TEST(RcfcRun, FileFullWhileAdding) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  DataFiles files(root);
  // How many records a small file takes, then the same file empty again.
  const int kBlocks = 12;
  files.recreate(kAutoFile, kBlocks, "AUTOMATIC TRANSACTION FILE FOR 01");
  size_t room = 0;
  try {
    for (;; ++room)
      files.add(kAutoFile, kAutoKey, "ZZZZZZ" + std::to_string(10 + room), std::string(60, '\0'));
  } catch (const std::runtime_error&) {
  }
  ASSERT_GT(room, 0u);
  ASSERT_LT(room, 80u);
  files.recreate(kAutoFile, kBlocks, "AUTOMATIC TRANSACTION FILE FOR 01");

  std::string keys = to_form(true);
  for (size_t n = 10; n < 10 + room + 1; ++n)
    keys += "ACME01{ENTER}" + std::to_string(n) +
            "{ENTER}{ENTER}PA{ENTER}1{ENTER}{ENTER}1{ENTER}{ENTER}{ENTER}{ENTER}1{ENTER}{ENTER}{ENTER}";
  testkit::RunResult r = testkit::run(root, keys + "{SNAP}{ENTER}{ESC}", kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_NE(r.snapshots[0].find("ARAUTO.D01"), std::string::npos) << r.snapshots[0];
  EXPECT_EQ(files.all(kAutoFile, kAutoKey).size(), room);
  std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 1u);
  std::vector<std::string> lines = testkit::job_lines(jobs[0]);
  // Heading, one line per record kept, the one refused and its mark, the end.
  ASSERT_EQ(lines.size(), 11 + room + 2 + 4);
  std::string refused = report_line("ACME01", std::to_string(10 + room), "PA", "1", "A",
                                    "        1.00 ", "E", kZero + " ", kZero + " ", kZero + " ",
                                    "2", "", "M", "   1", "03/15/86");
  while (refused.back() == ' ') refused.pop_back();
  EXPECT_EQ(lines[11 + room], refused);
  EXPECT_EQ(lines[12 + room], "*** NOT ADDED - FILE IS FULL ***");
  EXPECT_EQ(lines[14 + room], "*** END OF " + kControlTitle + " ***");
}

TEST(RcfcRun, EmptyFileHasNoListing) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  DataFiles(root).recreate(kAutoFile, 40, "AUTOMATIC TRANSACTION FILE FOR 01");
  testkit::RunResult r = testkit::run(root, "Y{ENTER}{SNAP}{ENTER}{ESC}{ESC}", kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_NE(r.snapshots[0].find("AUTO TRANSACTION FILE IS EMPTY"), std::string::npos);
  EXPECT_TRUE(testkit::print_jobs(root.print_dir()).empty());
}

TEST(RcfcRun, ListingOfTheDemoFile) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::RunResult r = testkit::run(root, "Y{ENTER}{ENTER}{ESC}{ESC}", kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err;
  std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 1u);
  const std::string title = "AUTOMATIC TRANSACTION LISTING";  // 29 characters: column 51
  std::vector<std::string> expected = heading(title, 51);
  const std::string z = kZero + " ";
  const std::vector<std::string> records = {
      report_line("ACME01", "01", "SA", "1", "A", "      150.00 ", "T", "        9.38 ", z, z, "2", "MAINT PLAN", "M", "  12", "01/01/87"),
      report_line("ACME01", "02", "PA", "1", "A", "       50.00 ", "E", z, z, z, "2", "DEPOSIT", "Q", "   4", "01/15/87"),
      "",
      report_line("BAKER1", "01", "SA", "3", "A", "       75.00 ", "T", "        4.69 ", "        0.75 ", "        1.13 ", "1", "RENTAL", "M", "  24", "02/01/87"),
      report_line("BAKER1", "02", "MD", "1", "I", "       25.00 ", "E", z, z, z, "1", "LATE FEE", "B", "   6", "02/01/87"),
      "",
      report_line("DELTA1", "01", "SA", "2", "A", "       12.34 ", "T", "        0.62 ", z, z, "3", "FILTERS", "S", "   2", "03/01/87"),
      report_line("DELTA1", "02", "FR", " ", "A", "       35.00 ", "T", "        1.75 ", z, z, "3", "DELIVERY", "A", "   1", "03/01/87"),
      "",
      report_line("HARRIS", "01", "SA", "1", "A", "     1200.00 ", "T", "       75.00 ", "       12.00 ", "       18.00 ", "1", "INSPECTION", "A", "   3", "04/01/87"),
      report_line("HARRIS", "02", "CR", "1", "I", "      100.00 ", "E", z, z, z, "1", "VOLUME CR", "Q", "   4", "04/01/87"),
      report_line("HARRIS", "03", "AD", "1", "A", "       10.00 ", "E", z, z, z, "1", "ADJUSTMENT", "M", "   1", "05/01/87"),
  };
  for (const std::string& l : records) expected.push_back(l);
  for (const std::string& l : end_lines(title)) expected.push_back(l);
  for (std::string& l : expected)
    while (!l.empty() && l.back() == ' ') l.pop_back();
  EXPECT_EQ(testkit::job_lines(jobs[0]), expected);
}

TEST(RcfcRun, LookupMessagesAndPickLists) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  DataFiles(root).update("ARMST001.D01", 6, "OWENS1", [](std::string& rec) {
    records::set_text(rec, records::customer_layout(), "default_tax_code", "099");
  });
  const std::string keys =
      to_form(false) +
      "NOBODY{ENTER}{SNAP}{ENTER}"              // 0: not on file
      "OWENS1{ENTER}{SNAP}{ENTER}"              // 1: no tax record
      "{SEL}{SNAP}{ENTER}"                      // 2: customer list; ABBOT1 chosen
      "{ESC}ACME01{ENTER}{ENTER}{SNAP}{ENTER}"  // 3: ACME01's transactions; 01 chosen
      "{SNAP}"                                  // 4: ACME01 01 shown
      "N{ENTER}{SEL}{SNAP}{DOWN}{DOWN}{DOWN}{DOWN}{ENTER}{SNAP}{ENTER}"  // 5, 6: SC (row 9, two a line)
      "{ENTER}9{ENTER}{SNAP}{ENTER}"            // 7: product S9
      "{SEL}{SNAP}{ESC}{ESC}{ESC}"              // 8: product list of S
      + std::string("{ESC}") + kLeave;
  testkit::RunResult r = testkit::run(root, keys, kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  ASSERT_GE(r.snapshots.size(), 9u);
  EXPECT_NE(r.snapshots[0].find("CUSTOMER NOT FOUND"), std::string::npos);
  EXPECT_NE(r.snapshots[1].find("TAX RECORD FOR THIS CUSTOMER NOT FOUND!"), std::string::npos);
  EXPECT_NE(r.snapshots[2].find("< SELECT CUSTOMER >"), std::string::npos);
  EXPECT_NE(r.snapshots[2].find(" ABBOT1 - ABBOTT DENTAL GROUP"), std::string::npos);
  EXPECT_NE(r.snapshots[3].find("< SELECT TRANS. >"), std::string::npos);
  EXPECT_NE(r.snapshots[3].find(" 01 - MAINT PLAN"), std::string::npos);
  EXPECT_NE(r.snapshots[3].find(" 02 - DEPOSIT"), std::string::npos);
  EXPECT_EQ(r.row(4, 4), "CUSTOMER ID.......:  ACME01");
  EXPECT_EQ(r.row(4, 5), "AUTO TRANS. #.....:  01");
  EXPECT_NE(r.snapshots[5].find("< SELECT TRANSACTION TYPE >"), std::string::npos);
  EXPECT_NE(r.snapshots[5].find("SC - SERVICE CHARGE"), std::string::npos);
  EXPECT_NE(r.snapshots[6].find("INVALID TYPE FOR AN AUTOMATIC TRANSACTION"), std::string::npos);
  EXPECT_NE(r.snapshots[7].find("INVALID PRODUCT CODE!"), std::string::npos);
  EXPECT_NE(r.snapshots[8].find("< SELECT PRODUCT CODE >"), std::string::npos);
  EXPECT_NE(r.snapshots[8].find(" 3 - SALES - OTHER"), std::string::npos);
  // Nothing was written.
  EXPECT_EQ(stored(root, "ACME0101").amount_cents, 15000);
}

TEST(RcfcRun, StartUpMessages) {
  struct Case {
    const char* file;
    const char* title;
    const char* message;
  } cases[] = {
      {"ARMST001.D01", "CUSTOMER FILE FOR 01",
       "ACCOUNTS RECEIVABLE MASTER FILE FOR 01 NOT FOUND OR EMPTY"},
      {"GLAD.D01", "GLAD FILE FOR 01", "G/L ACCOUNT FILE FOR 01 NOT FOUND OR EMPTY"},
      {"SITAX.D01", "TAX FILE FOR 01", "TAX FILE FOR 01 NOT FOUND OR EMPTY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    testkit::DataRoot root = testkit::DataRoot::demo();
    DataFiles(root).recreate(c.file, 40, c.title);
    testkit::RunResult r = testkit::run(root, "{SNAP}{ENTER}{ESC}", kArgs);
    ASSERT_EQ(r.exit_status, 0) << r.err;
    EXPECT_NE(r.snapshots[0].find(c.message), std::string::npos) << r.snapshots[0];
  }
}

}  // namespace
}  // namespace desk::programs::rcfc
