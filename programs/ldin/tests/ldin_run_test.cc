// LDIN run headless from key scripts: the three steps on a fresh company,
// the sizes for the default and the largest counts, the copy option's
// refusals, the order of the steps, the worksheet file, files that exist
// already, and leaving with steps undone.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/testkit.h"
#include "lib/ledger/account.h"
#include "lib/ledger/gl_setup.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/records/layouts/gl_layouts.h"
#include "lib/security/password_store.h"
#include "testkit/data_files.h"
#include "tools/demo/demo_command.h"

namespace desk::programs::ldin {
namespace {

using testkit::DataFiles;
namespace rl = desk::records;

const std::vector<std::string> kArgs = {"--start", "LDIN", "--company", "02", "--date", "03/15/86"};

// The demo company 01 (ledger installed) and a fresh company 02.
testkit::DataRoot two_companies() {
  testkit::DataRoot root = testkit::DataRoot::demo();
  std::ostringstream out, err;
  EXPECT_EQ(tools::run_demo_command({"--data", root.path(), "--company", "02"}, out, err), 0) << err.str();
  return root;
}

bool on_screen(const testkit::RunResult& r, size_t n, const std::string& text) {
  return n < r.snapshots.size() && r.snapshots[n].find(text) != std::string::npos;
}

std::string times(int n, const std::string& keys) {
  std::string out;
  for (int i = 0; i < n; ++i) out += keys;
  return out;
}

// Step 1 from the main list (highlighted first): path GLDATA made on
// request, the standard chart, the counts as given ("" keeps the default).
std::string step_one(const std::string& accounts = "", const std::string& budget = "",
                     const std::string& journal = "") {
  return "{ENTER}GLDATA{ENTER}Y{ENTER}S" + accounts + "{ENTER}" + budget + "{ENTER}" + journal +
         "{ENTER}";
}
// Step 2 with every option as it stands: 17 option fields, the 7 ranges
// and 9 journal names, each screen accepted; the department file made
// from the standard list; ESC at the department number.
const std::string kStepTwo = "{ENTER}" + times(17, "{ENTER}") + "{ENTER}" + times(16, "{ENTER}") +
                             "{ENTER}" + "{ENTER}" + "{ESC}";
// Step 3 accepted, then the "installed" message.
const std::string kStepThree = "{ENTER}{ENTER}{ENTER}";
// ESC at the main list (all steps done), ESC at the menu.
const std::string kLeave = "{ESC}{ESC}";

TEST(LdinRun, ThreeStepsOnAFreshCompany) {
  testkit::DataRoot root = two_companies();
  const std::string keys = step_one() + "{SNAP}{ENTER}" + kStepTwo + "{SNAP}" + kStepThree + kLeave;
  testkit::RunResult r = testkit::run(root, keys, kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  // 23552 + 16384 + 25600 + 6016 bytes for 150 accounts, 150 budget
  // accounts and 225 journal entries.
  EXPECT_EQ(r.row(0, 20), "You will need 71552 bytes on for your G/L data files.");
  // After step 2 the list offers step 3 first.
  EXPECT_TRUE(on_screen(r, 1, "INSTALLATION OPTIONS"));

  DataFiles files(root);
  const std::string gl = files.find("COMPANY.D02", 2, "GL");
  ASSERT_FALSE(gl.empty());
  const ledger::GlSetup setup = ledger::read_gl_setup(gl);
  EXPECT_EQ(setup.data_path, "GLDATA\\");
  EXPECT_EQ(setup.account_count, 150);
  EXPECT_EQ(setup.budget_account_count, 150);
  EXPECT_EQ(setup.journal_entry_count, 225);
  EXPECT_EQ(setup.allow_changes, 'Y');
  EXPECT_EQ(setup.force_control_reports, 'N');
  EXPECT_EQ(setup.fiscal_periods, "12");
  EXPECT_EQ(setup.current_period, " 1");
  // An unreadable period ending date was shown as day 11323.
  EXPECT_EQ(setup.period_ending_date, "01/01/81");
  EXPECT_FALSE(files.find("COMPANY.D02", 2, "G2").empty());
  EXPECT_EQ(files.find("COMPANY.D02", 2, "CO").substr(105, 1), "Y");
  EXPECT_EQ(files.all("GLDATA/GLMST000.D02", 6).size(), 94u);
  EXPECT_EQ(files.all("GLDATA/GLDPT.D02", 2).size(), 4u);
  EXPECT_TRUE(std::filesystem::exists(root.file("GLDATA/GLTRN000.D02")));
  EXPECT_TRUE(std::filesystem::exists(root.file("GLDATA/GLBGT.D02")));
}

TEST(LdinRun, LargestCountsAndOneTooMany) {
  testkit::DataRoot root = two_companies();
  // 25975 accounts x 154 bytes is over 4,000,000: refused, asked again.
  const std::string keys = "{ENTER}GLDATA{ENTER}Y{ENTER}N25975{ENTER}{SNAP}{ENTER}25974{ENTER}"
                           "38462{ENTER}{SNAP}{ENTER}38461{ENTER}35088{ENTER}{SNAP}{ENTER}"
                           "35087{ENTER}{SNAP}N{ENTER}{ESC}{ESC}Y{ENTER}{ESC}";
  testkit::RunResult r = testkit::run(root, keys, kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_TRUE(on_screen(r, 0, "THE MAXIMUM NUMBER OF RECORDS FOR THIS FILE IS 25974"));
  EXPECT_TRUE(on_screen(r, 1, "THE MAXIMUM NUMBER OF RECORDS FOR THIS FILE IS 38461"));
  EXPECT_TRUE(on_screen(r, 2, "THE MAXIMUM NUMBER OF RECORDS FOR THIS FILE IS 35087"));
  // Three files of 31256 sectors (4,000,768 bytes) + 6016.
  EXPECT_EQ(r.row(3, 20), "You will need 12008320 bytes on for your G/L data files.");
}

TEST(LdinRun, AccountCountBelowTheChosenChartIsAskedAgain) {
  // The standard chart brings 94 accounts and the demo company's 94 too: a
  // smaller count would leave step 3 with a master file too small for them
  // ("OUT OF SPACE" on a disk with room), so step 1 says why and asks again.
  testkit::DataRoot root = two_companies();
  const std::string keys = "{ENTER}GLDATA{ENTER}Y{ENTER}S50{ENTER}{SNAP}{ENTER}94{ENTER}{ENTER}{ENTER}{SNAP}N{ENTER}{ESC}"
                           "{ENTER}{ENTER}C01{ENTER}93{ENTER}{SNAP}{ENTER}{ESC}{ESC}Y{ENTER}{ESC}";
  testkit::RunResult r = testkit::run(root, keys, kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_TRUE(on_screen(r, 0, "THE CHART OF ACCOUNTS CHOSEN HOLDS 94 ACCOUNTS")) << r.snapshots[0];
  // 94 x 154 bytes: 113 + 7 sectors cut to 120 (15360 bytes), with the
  // default 150 budget accounts and 225 journal entries.
  EXPECT_EQ(r.row(1, 20), "You will need 63360 bytes on for your G/L data files.") << r.snapshots[1];
  EXPECT_TRUE(on_screen(r, 2, "THE CHART OF ACCOUNTS CHOSEN HOLDS 94 ACCOUNTS")) << r.snapshots[2];
}

TEST(LdinRun, CopyOptionRefusals) {
  testkit::DataRoot root = two_companies();
  {
    std::ostringstream out, err;
    ASSERT_EQ(tools::run_demo_command({"--data", root.path(), "--company", "03"}, out, err), 0);
  }
  // Company 04: "GL" record of generation 007 but no chart file.
  {
    std::ostringstream out, err;
    ASSERT_EQ(tools::run_demo_command({"--data", root.path(), "--company", "04"}, out, err), 0);
    DataFiles files(root);
    ledger::GlSetup other;
    other.generation = "007";
    files.add("COMPANY.D04", 2, "GL", ledger::gl_setup_record(other));
  }
  const std::string keys =
      "{ENTER}{ENTER}C"
      "02{ENTER}{SNAP}{ENTER}"   // the current company
      "AT{ENTER}{SNAP}{ENTER}"   // "AT"
      "09{ENTER}{SNAP}{ENTER}"   // no company file
      "03{ENTER}{SNAP}{ENTER}"   // no "GL" record
      "04{ENTER}{SNAP}{ENTER}"   // no chart of accounts
      "01{ENTER}{SNAP}"          // the demo company: its counts become the defaults
      "{ESC}{ESC}Y{ENTER}{ESC}";
  testkit::RunResult r = testkit::run(root, keys, kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_TRUE(on_screen(r, 0, "THE CURRENT COMPANY MAY NOT BE USED"));
  EXPECT_TRUE(on_screen(r, 1, "COMPANY ID 'AT' MAY NOT BE USED"));
  EXPECT_TRUE(on_screen(r, 2, "COMPANY FILE FOR 09 NOT FOUND"));
  EXPECT_TRUE(on_screen(r, 3, "GENERAL LEDGER NOT INSTALLED FOR 03"));
  EXPECT_TRUE(on_screen(r, 4, "GL CHART OF ACCOUNTS GEN. 007 FOR COMPANY 04 NOT FOUND"));
  EXPECT_EQ(r.row(5, 13), "Enter the number of accounts in your chart of accounts...:  150");
  // The company chosen stays on the screen while the counts are asked.
  // (the prompt ends in column 54, the field is in column 59)
  EXPECT_EQ(r.row(5, 11), "COMPANY ID TO COPY INTO THE CURRENT CHART OF ACCOUNTS:    01") << r.snapshots[5];
}

TEST(LdinRun, CopyCompanyWithScreenCharactersIsRefusedPlainlyAndEscGoesBack) {
  // The company field takes any characters: "[X" or "<X" is no company,
  // said in a message that shows the code, not read as screen directives.
  testkit::DataRoot root = two_companies();
  testkit::RunResult r = testkit::run(
      root, "{ENTER}{ENTER}C[X{ENTER}{SNAP}{ENTER}<X{ENTER}{SNAP}{ENTER}{ESC}{SNAP}{ESC}{ESC}Y{ENTER}{ESC}",
      kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_TRUE(on_screen(r, 0, "COMPANY FILE FOR (X NOT FOUND")) << r.snapshots[0];
  EXPECT_TRUE(on_screen(r, 1, "COMPANY FILE FOR (X NOT FOUND")) << r.snapshots[1];
  // ESC at the company prompt: back to the chart options, no message.
  EXPECT_TRUE(on_screen(r, 2, "COA OPTIONS")) << r.snapshots[2];
  EXPECT_FALSE(on_screen(r, 2, "NOT FOUND")) << r.snapshots[2];
  for (const std::string& snap : r.snapshots) EXPECT_EQ(snap.find("SYSTEM ERROR"), std::string::npos) << snap;
}

TEST(LdinRun, CopiedChartIsInstalled) {
  testkit::DataRoot root = two_companies();
  const std::string keys = "{ENTER}{ENTER}C01{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}" + kStepTwo +
                           kStepThree + kLeave;
  testkit::RunResult r = testkit::run(root, keys, kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  DataFiles files(root);
  std::vector<testkit::KeyedRecord> chart = files.all("GLMST000.D02", 6);
  ASSERT_EQ(chart.size(), 94u);
  for (const testkit::KeyedRecord& a : chart)
    EXPECT_FALSE(ledger::read_account(a.record).active()) << a.key;  // the demo's amounts are not copied
}

TEST(LdinRun, StepsInTheirOrderAndLeavingEarly) {
  testkit::DataRoot root = two_companies();
  const std::string keys =
      "{DOWN}{DOWN}{ENTER}{SNAP}{ENTER}"  // step 3 first
      "{DOWN}{ENTER}{SNAP}{ENTER}"        // step 2 first
      + step_one() + "{ENTER}" +
      "{DOWN}{ENTER}{SNAP}{ENTER}"        // step 3 before step 2
      "{ESC}{SNAP}{ENTER}"                // leave: not ended (N)
      "{ESC}Y{ENTER}{ESC}";               // leave: end anyway
  testkit::RunResult r = testkit::run(root, keys, kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_TRUE(on_screen(r, 0, "CALCULATE DISK SPACE SELECTION MUST BE RUN FIRST"));
  EXPECT_TRUE(on_screen(r, 1, "CALCULATE DISK SPACE SELECTION MUST BE RUN FIRST"));
  EXPECT_TRUE(on_screen(r, 2, "SET MODULE OPTIONS SELECTION MUST BE RUN FIRST"));
  EXPECT_TRUE(on_screen(r, 3, "You have not completed all three steps necessary to install"));
  DataFiles files(root);
  EXPECT_EQ(files.find("COMPANY.D02", 2, "GL"), "");
  EXPECT_EQ(files.find("COMPANY.D02", 2, "CO").substr(105, 1), "N");
}

TEST(LdinRun, EscAtAnAcceptQuestionLeavesTheStepUndone) {
  testkit::DataRoot root = two_companies();
  const std::string keys =
      // Step 1 up to its ACCEPT, ESC: step 2 is still refused.
      step_one() + "{ESC}{SNAP}{DOWN}{ENTER}{SNAP}{ENTER}" +
      // Step 1 done; step 2's options screen, ESC at its ACCEPT: the main
      // list, and step 3 still refused.
      "{ENTER}{ENTER}S{ENTER}{ENTER}{ENTER}{ENTER}" + "{ENTER}" + times(17, "{ENTER}") +
      "{ESC}{SNAP}{DOWN}{ENTER}{SNAP}{ENTER}" +
      // Step 2 again up to the department screen: number 07, ESC at
      // "NOT ON FILE - ADD": nothing added.
      kStepTwo.substr(0, kStepTwo.size() - 5) + "07{ENTER}{ESC}{SNAP}{ESC}{ESC}Y{ENTER}{ESC}";
  testkit::RunResult r = testkit::run(root, keys, kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_TRUE(on_screen(r, 0, "INSTALLATION OPTIONS")) << r.snapshots[0];
  EXPECT_TRUE(on_screen(r, 1, "CALCULATE DISK SPACE SELECTION MUST BE RUN FIRST")) << r.snapshots[1];
  EXPECT_TRUE(on_screen(r, 2, "INSTALLATION OPTIONS")) << r.snapshots[2];
  EXPECT_TRUE(on_screen(r, 3, "SET MODULE OPTIONS SELECTION MUST BE RUN FIRST")) << r.snapshots[3];
  EXPECT_TRUE(on_screen(r, 4, "ENTER DEPARTMENT:")) << r.snapshots[4];
  DataFiles files(root);
  EXPECT_EQ(files.all("GLDATA/GLDPT.D02", 2).size(), 4u);
}

TEST(LdinRun, WorksheetValuesAreOfferedForReview) {
  testkit::DataRoot root = two_companies();
  testkit::write_file(root.file("GLTXT.D02"), "\"GLW\",300,100,500\r\n");
  // N: step 1 is done with the worksheet's values; Y would review them.
  const std::string keys = "{SNAP}{ENTER}N{ENTER}" + kStepTwo + kStepThree + kLeave;
  std::filesystem::create_directories(root.file("GLW"));
  testkit::RunResult r = testkit::run(root, "{ENTER}" + keys, kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_TRUE(on_screen(r, 0, "DISK SPACE REQUIREMENTS ALREADY CALCULATED BY WORKSHEET PROGRAM."));
  DataFiles files(root);
  const ledger::GlSetup setup = ledger::read_gl_setup(files.find("COMPANY.D02", 2, "GL"));
  EXPECT_EQ(setup.data_path, "GLW\\");
  EXPECT_EQ(setup.account_count, 300);
  EXPECT_EQ(setup.budget_account_count, 100);
  EXPECT_EQ(setup.journal_entry_count, 500);
}

TEST(LdinRun, ExistingFilesAreReplacedOnlyWhenAsked) {
  testkit::DataRoot root = two_companies();
  testkit::RunResult first = testkit::run(root, step_one() + "{ENTER}" + kStepTwo + kStepThree + kLeave, kArgs);
  ASSERT_EQ(first.exit_status, 0) << first.err;
  {
    DataFiles files(root);
    files.remove("GLDATA/GLMST000.D02", 6, "100000");
  }
  // Again with an empty chart: the chart is kept (N), the others replaced.
  const std::string keys = "{ENTER}GLDATA{ENTER}N{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}" + kStepTwo +
                           "{ENTER}{ENTER}{SNAP}N{ENTER}Y{ENTER}Y{ENTER}{ENTER}" + kLeave;
  testkit::RunResult r = testkit::run(root, keys, kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_TRUE(on_screen(r, 0, "CHART OF ACCOUNTS FILE FOR COMPANY 02 ALREADY EXISTS"));
  DataFiles files(root);
  EXPECT_EQ(files.all("GLDATA/GLMST000.D02", 6).size(), 93u);
}

TEST(LdinRun, EnterAtDeleteKeepsTheExistingFile) {
  // "DELETE (Y/N)" of a file that holds the ledger starts at N: Enter
  // through the three questions keeps every file.
  testkit::DataRoot root = two_companies();
  testkit::RunResult first = testkit::run(root, step_one() + "{ENTER}" + kStepTwo + kStepThree + kLeave, kArgs);
  ASSERT_EQ(first.exit_status, 0) << first.err;
  {
    DataFiles files(root);
    files.remove("GLDATA/GLMST000.D02", 6, "100000");
  }
  const std::string keys = "{ENTER}GLDATA{ENTER}N{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}" + kStepTwo +
                           "{ENTER}{ENTER}{SNAP}{ENTER}{ENTER}{ENTER}{ENTER}" + kLeave;
  testkit::RunResult r = testkit::run(root, keys, kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_TRUE(on_screen(r, 0, "DELETE (Y/N)N")) << r.snapshots[0];
  DataFiles files(root);
  EXPECT_EQ(files.all("GLDATA/GLMST000.D02", 6).size(), 93u);
}

// Every file under the data root, with its bytes.
std::vector<std::pair<std::string, std::string>> all_files(const testkit::DataRoot& root) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root.path()))
    if (e.is_regular_file()) out.emplace_back(e.path().string(), testkit::read_file(e.path().string()));
  return out;
}

TEST(LdinRun, PasswordsAreMaskedAndKeptOnlyAsHashes) {
  testkit::DataRoot root = two_companies();
  const std::string step_two = "{ENTER}BOSS1{ENTER}clerk2{SNAP}{ENTER}" + times(15, "{ENTER}") + "{ENTER}" +
                               times(16, "{ENTER}") + "{ENTER}{ENTER}{ESC}";
  testkit::RunResult r = testkit::run(root, step_one() + "{ENTER}" + step_two + kStepThree + kLeave, kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  // Nothing typed shows in the fields.
  EXPECT_EQ(r.row(0, 4), "CONTROLLER PASSWORD........:");
  EXPECT_EQ(r.row(0, 5), "OPERATOR PASSWORD..........:");
  DataFiles files(root);
  const ledger::GlSetup setup = ledger::read_gl_setup(files.find("COMPANY.D02", 2, "GL"));
  EXPECT_EQ(setup.controller_password, security::kPasswordMarker);
  EXPECT_EQ(setup.operator_password, security::kPasswordMarker);
  security::PasswordStore store(*dos::posix_env(), root.path());
  EXPECT_TRUE(store.matches({"02", "GL", security::PasswordRole::kController}, "BOSS1"));
  // Kept upper case, as the prompts compare them.
  EXPECT_TRUE(store.matches({"02", "GL", security::PasswordRole::kOperator}, "CLERK2"));
  for (const auto& [path, bytes] : all_files(root)) {
    for (const char* secret : {"BOSS1", "CLERK2", "clerk2"})
      EXPECT_EQ(bytes.find(secret), std::string::npos) << secret << " in " << path;
  }
  for (const std::string& snap : r.snapshots) {
    EXPECT_EQ(snap.find("BOSS1"), std::string::npos);
    EXPECT_EQ(snap.find("clerk2"), std::string::npos);
  }

  // Again: the fields start as the marker and keep the passwords; the
  // operator's is removed by blanking it.
  const std::string again = "{ENTER}GLDATA{ENTER}S{ENTER}{ENTER}{ENTER}{ENTER}" + std::string("{ENTER}") +
                            "{ENTER} {ENTER}" +
                            times(15, "{ENTER}") + "{ENTER}" + times(16, "{ENTER}") + "{ENTER}{ESC}" +
                            "{ENTER}{ENTER}N{ENTER}N{ENTER}N{ENTER}{ENTER}" + kLeave;
  r = testkit::run(root, again, kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  const ledger::GlSetup after = ledger::read_gl_setup(DataFiles(root).find("COMPANY.D02", 2, "GL"));
  EXPECT_EQ(after.controller_password, security::kPasswordMarker);
  EXPECT_EQ(after.operator_password, std::string(8, ' '));
  EXPECT_TRUE(store.matches({"02", "GL", security::PasswordRole::kController}, "BOSS1"));
  EXPECT_FALSE(store.is_set({"02", "GL", security::PasswordRole::kOperator}));
}

TEST(LdinRun, DepartmentsAddedChangedAndDeleted) {
  testkit::DataRoot root = two_companies();
  const std::string departments = "05{ENTER}Y{ENTER}WAREHOUSE{ENTER}Y{ENTER}"  // added
                                  "01{ENTER}INSTALLS{ENTER}Y{ENTER}"          // renamed
                                  "02{ENTER}{ENTER}D{ENTER}"                  // deleted
                                  "03{ENTER}NOT THIS{ENTER}N{ENTER}"          // left as it was
                                  "{SNAP}{ESC}";
  const std::string step_two = "{ENTER}" + times(17, "{ENTER}") + "{ENTER}" + times(16, "{ENTER}") +
                               "{ENTER}" + "{ENTER}" + departments;
  testkit::RunResult r = testkit::run(root, step_one() + "{ENTER}" + step_two + "{ESC}Y{ENTER}{ESC}", kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_EQ(r.row(0, 5), ".NUMBER..NAME....................");
  EXPECT_EQ(r.row(0, 6), " 01      INSTALLS");
  EXPECT_EQ(r.row(0, 7), " 03      SERVICE CONTRACTS");
  EXPECT_EQ(r.row(0, 8), " 04      ADMINISTRATION");
  EXPECT_EQ(r.row(0, 9), " 05      WAREHOUSE");
  DataFiles files(root);
  std::vector<testkit::KeyedRecord> all = files.all("GLDATA/GLDPT.D02", 2);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(ledger::read_department(all[0].record).name, "INSTALLS                ");
  EXPECT_EQ(all[1].key, "03");
  EXPECT_EQ(ledger::read_department(all[3].record).name, "WAREHOUSE               ");
}

// The menu letter of a program line ("G - GENERAL LEDGER INSTALLATION").
std::string menu_letter(const std::string& menu, const std::string& title) {
  const size_t at = menu.find(" - " + title);
  return at == std::string::npos || at == 0 ? "?" : menu.substr(at - 1, 1);
}

TEST(LdinRun, FromTheMenuASecondCompanyIsInstalledThenMaintained) {
  testkit::DataRoot root = two_companies();
  const std::vector<std::string> args = {"--date", "03/15/86"};
  // Company 02 at the menu.
  testkit::RunResult menu = testkit::run(root, "02{ENTER}{ENTER}{SNAP}{ESC}{ESC}", args);
  const std::string ldin = menu_letter(menu.snapshots[0], "GENERAL LEDGER INSTALLATION");
  const std::string ldac = menu_letter(menu.snapshots[0], "CHART OF ACCOUNTS MAINTENANCE");
  ASSERT_NE(ldin, "?") << menu.snapshots[0];
  ASSERT_NE(ldac, "?");
  const std::string keys = "02{ENTER}{ENTER}" + ldin + step_one() + "{ENTER}" + kStepTwo + kStepThree +
                           "{ESC}" +
                           // Back at the menu: the accounts of company 02.
                           ldac + "N{ENTER}" +
                           "599500{ENTER}Y{ENTER}SEMINARS{ENTER}2{ENTER}{ENTER}{ENTER}1{ENTER}N{ENTER}" +
                           "{SEL}{SNAP}{ESC}{ESC}{ESC}";
  testkit::RunResult r = testkit::run(root, keys, args);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_TRUE(on_screen(r, 0, "SELECT ACCOUNT NUMBER")) << r.snapshots[0];
  DataFiles files(root);
  EXPECT_EQ(files.all("GLDATA/GLMST000.D02", 6).size(), 95u);
  EXPECT_FALSE(files.find("GLDATA/GLMST000.D02", 6, "599500").empty());
  // Company 01's ledger is untouched.
  EXPECT_TRUE(files.find("GLMST000.D01", 6, "599500").empty());
}

}  // namespace
}  // namespace desk::programs::ldin
