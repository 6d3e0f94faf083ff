// HXNW run headless from key scripts over the demo company: the controller
// password, the checks of screens 2-6 with the cursor back on the failing
// field, the save sequence, and passwords kept out of every file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lib/chain/testkit/testkit.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/records/layouts/fa_layouts.h"
#include "programs/kten/tests/kten_files.h"
#include "services/screen/dates.h"

namespace desk::programs::hxnw {
namespace {

using kten::testing::DataFiles;
namespace rl = desk::records;

// Starts the run directly in HXNW with the given MM/DD/YY run date, so the key scripts begin at
// the program's own first prompt and not at the menu.
std::vector<std::string> args(const char* date) { return {"--start", "HXNW", "--date", date}; }

// Demo password, then Y at the main question.
const std::string kIn = "ASSETS{ENTER}{ENTER}";
// ESC at the main question (next-program selection: the menu), ESC at the menu.
const std::string kOut = "{ESC}{ESC}";
// An Enter at an ACCEPT (Y/N) question takes the screen as it stands, while N{ENTER} opens it for
// editing. The key is the same one that steps over a field; the separate name shows which of the
// two a script means.
const std::string kAccept = "{ENTER}";
// Each Enter leaves one field as it is. Callers write the count as fields per row times rows, for
// example 3 * 7 for seven class rows, so a changed row layout means changed counts.
std::string enters(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "{ENTER}";
  return s;
}

// Looks for the text anywhere on the snapshot, numbered from 0 in {SNAP} order. at() throws when
// the script took fewer snapshots than expected, so a run that ended early fails the test and does
// not read past the vector.
bool shows(const testkit::RunResult& r, size_t snap, const std::string& text) {
  return r.snapshots.at(snap).find(text) != std::string::npos;
}

// Changes one field of the stored "FA" record, and must be called before the run that is to see
// it. The resize brings the record to its full length with blanks first, so that the field's
// position exists even if the stored record is shorter.
void set_fa(const testkit::DataRoot& root, const char* field, const std::string& value) {
  DataFiles files(root);
  files.update("COMPANY.D01", 2, "FA", [&](std::string& rec) {
    rec.resize(rl::kFaSystemRecordLength, ' ');
    rl::set_text(rec, rl::fa_system_layout(), field, value);
  });
}

// Gives a date in its stored form, a blank and then the day number, like the " 18261" written out
// for 12/31/99 further down. The conversion result is dereferenced without a test, so pass only
// valid dates.
std::string day_text(const char* mdy) {
  return " " + std::to_string(*screen::date_text_to_days(mdy));
}

// The snapshot is taken before any key is sent, so the main question must come up by itself.
// N{ENTER} then leaves that question for the menu and ESC leaves the menu.
TEST(HxnwPassword, BlankPasswordAsksNothing) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  set_fa(root, "controller_password", "");
  testkit::RunResult r = testkit::run(root, "{SNAP}N{ENTER}{ESC}", args("08/15/86"));
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_TRUE(shows(r, 0, "DISPLAY FIXED ASSETS OPTIONS")) << r.snapshots[0];
  EXPECT_FALSE(shows(r, 0, "ENTER PASSWORD"));
}

// The second and third entries are near misses, one letter short and one letter long, so a
// comparison of only the leading characters would let one of them in. The Enter after each entry
// answers the message it caused.
TEST(HxnwPassword, ThreeWrongEntriesEndWithAccessDenied) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::RunResult r = testkit::run(root,
                                      "{SNAP}WRONG{ENTER}{SNAP}{ENTER}"  // 1st try
                                      "ASSET{ENTER}{ENTER}"              // 2nd try
                                      "ASSETSX{ENTER}{SNAP}{ENTER}"      // 3rd try
                                      "{SNAP}{ESC}",
                                      args("08/15/86"));
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_TRUE(shows(r, 0, "ENTER PASSWORD:"));
  EXPECT_TRUE(shows(r, 1, "PLEASE ENTER CONTROLLER PASSWORD")) << r.snapshots[1];
  EXPECT_FALSE(shows(r, 1, "WRONG")) << "the entry is not echoed";
  EXPECT_TRUE(shows(r, 2, "ACCESS DENIED!")) << r.snapshots[2];
  // The Enter after the third refusal already leads to the menu, so the script ends with one ESC
  // and not with the two of kOut.
  EXPECT_TRUE(shows(r, 3, "MAIN MENU")) << r.snapshots[3];
}

TEST(HxnwPassword, LowerCaseEntryIsUpperCased) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::RunResult r = testkit::run(root, "assets{ENTER}{SNAP}N{ENTER}{ESC}", args("08/15/86"));
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_TRUE(shows(r, 0, "DISPLAY FIXED ASSETS OPTIONS")) << r.snapshots[0];
}

// Screen 2 edited: nine fields; `keys` replaces the Enter of each field given.
std::string edit_fiscal(const std::vector<std::string>& fields) {
  // N at the ACCEPT question opens the nine fields. They are given in screen order: index 0 is the
  // last month, 4 the convention, 7 the first accounting year and 8 the last depreciation year. An
  // empty string keeps the field. Give all nine, or the keys that follow land in the remaining
  // fields.
  std::string s = "N{ENTER}";
  for (const std::string& f : fields) s += f + "{ENTER}";
  return s;
}

TEST(HxnwFiscalYear, TransferDateInsideTheJuneYearAndLastYearBeforeTheFirst) {
  // June year end, last depreciation year 86: the current year runs
  // 07/01/86-06/30/87; 06/30/86 (nothing transferred yet) is accepted.
  testkit::DataRoot root = testkit::DataRoot::demo();
  set_fa(root, "gl_transfer_ending_date", day_text("06/30/86"));
  // After the snapshot the first ESC leaves the ACCEPT question, and the two in kOut leave the
  // main question and the menu. A script with an ESC too few would not end the run.
  testkit::RunResult r = testkit::run(
      root,
      kIn + kAccept +
          // first accounting year 87 = last depreciation year 86 + 1
          edit_fiscal({"", "", "", "", "", "", "", "87", ""}) + "{SNAP}" + "{ESC}" + kOut,
      args("08/15/87"));
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_TRUE(shows(r, 0, "FIRST ACCOUNTING YEAR..........: 87")) << r.snapshots[0];
  EXPECT_TRUE(shows(r, 0, "ACCEPT (Y/N)")) << "valid: back to the display";
  EXPECT_FALSE(shows(r, 0, "INVALID"));
}

// 07/01/87 is one day past the current year of 07/01/86-06/30/87. All nine fields are kept as they
// are, so the stored date alone causes the refusal.
TEST(HxnwFiscalYear, TransferDateAfterTheCurrentYearIsRefused) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  set_fa(root, "gl_transfer_ending_date", day_text("07/01/87"));
  // The Enter after the snapshot answers the error message; only then does ESC leave the field
  // that the cursor went back to.
  testkit::RunResult r = testkit::run(root, kIn + kAccept + edit_fiscal({"", "", "", "", "", "", "", "", ""}) +
                                                "{SNAP}{ENTER}{ESC}" + kOut,
                                      args("08/15/87"));
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_TRUE(shows(r, 0, "GL TRANSFER DATE MUST BE IN THE CURRENT FISCAL YEAR")) << r.snapshots[0];
}

// With a December end and last depreciation year 98, the current year is 01/01/99-12/31/99. The
// transfer date falls on its last day, so the test holds the upper limit as inclusive, and the run
// date in 2000 checks that year 00 does not upset the comparison.
TEST(HxnwFiscalYear, Year98WithADecemberEndRunsTo123199) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  set_fa(root, "gl_transfer_ending_date", " 18261");  // 12/31/99, the current year's end
  testkit::RunResult r = testkit::run(
      root, kIn + kAccept + edit_fiscal({"12", "", "", "", "", "", "", "", "98"}) + "{SNAP}{ESC}" + kOut,
      args("01/15/00"));
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_TRUE(shows(r, 0, "GL TRANSFER ENDING DATE........: 12/31/99")) << r.snapshots[0];
  EXPECT_FALSE(shows(r, 0, "INVALID")) << r.snapshots[0];
  EXPECT_FALSE(shows(r, 0, "MUST BE IN"));
}

TEST(HxnwFiscalYear, ChecksInTheirOrder) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  // Month 13, then convention 4 with the month fixed: each message in turn,
  // the cursor back on the failing field (typing goes into it).
  testkit::RunResult r = testkit::run(root,
                                      kIn + kAccept + edit_fiscal({"13", "", "", "", "4", "", "", "", ""}) +
                                          "{SNAP}{ENTER}"      // INVALID LAST MONTH
                                          "6" + enters(9) +  // cursor on field 1, then on to the end
                                          "{SNAP}{ENTER}{ESC}" + kOut,
                                      args("08/15/86"));
  EXPECT_EQ(r.exit_status, 0) << r.err;
  // Both faults are on the screen at this point, month 13 and convention 4, yet only the month is
  // reported: the checks stop at the first failure.
  EXPECT_TRUE(shows(r, 0, "INVALID LAST MONTH OF FISCAL YEAR")) << r.snapshots[0];
  // The 4 typed in the first pass is still there, since the second pass changed only the month.
  // Had the cursor not returned to field 1, the 6 would have gone elsewhere and the month message
  // would have come again.
  EXPECT_TRUE(shows(r, 1, "INVALID DEPRECIATION CONVENTION (1-3)")) << r.snapshots[1];
}

// Screens 1 and 2 accepted, screen 3 edited.
const std::string kToClasses = kIn + kAccept + kAccept + "N{ENTER}";

// A class row has three fields. The code is typed and the other two are passed over, so the row is
// complete when the snapshot is taken.
TEST(HxnwClasses, AllIsRefusedInAnyCase) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::RunResult r =
      testkit::run(root, kToClasses + "all{ENTER}{ENTER}{ENTER}{SNAP}{ENTER}{ESC}" + kOut, args("08/15/86"));
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_TRUE(shows(r, 0, "INVALID CLASS CODE")) << r.snapshots[0];
}

TEST(HxnwClasses, DuplicateCodeAndMissingType) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::RunResult r = testkit::run(root,
                                      kToClasses + "EQUIP{ENTER}{ENTER}{ENTER}{SNAP}{ENTER}"  // row 1 = EQUIP
                                          "AUTO{ENTER}{ENTER}{ENTER}" + enters(3 * 6) +  // rows 2-7 as they are
                                          "TRUCKS{ENTER}DELIVERY TRUCKS{ENTER}{ENTER}{SNAP}{ENTER}{ESC}" +
                                          kOut,
                                      args("08/15/86"));
  EXPECT_EQ(r.exit_status, 0) << r.err;
  // The code is shown padded to six characters, hence two blanks after EQUIP: one of padding and
  // one between the words. After this refusal the cursor is back on the code of row 1, where the
  // script types AUTO to restore it.
  EXPECT_TRUE(shows(r, 0, "CLASS EQUIP  ON FILE.  CANNOT ADD")) << r.snapshots[0];
  // Row 8 is reached by 3 * 6 = 18 Enters over rows 2-7. Its code and description are typed, and
  // the type is left blank by a bare Enter.
  EXPECT_TRUE(shows(r, 1, "PROPERTY TYPE IS A MANDATORY FIELD")) << r.snapshots[1];

  // The unused eighth slot: "equip" in lower case is the class EQUIP again.
  testkit::RunResult lower = testkit::run(
      root, kToClasses + enters(3 * 7) + "equip{ENTER}TOOLS{ENTER}P{ENTER}{SNAP}{ENTER}{ESC}" + kOut,
      args("08/15/86"));
  EXPECT_EQ(lower.exit_status, 0) << lower.err;
  // This run can use the same data root because the one before left by ESC and saved nothing, so
  // the eighth slot is still free. The 3 * 7 = 21 Enters pass the seven rows in use.
  EXPECT_TRUE(shows(lower, 0, "CLASS EQUIP  ON FILE.  CANNOT ADD")) << lower.snapshots[0];
}

// Screens 1-3 accepted, screen 4 edited.
const std::string kToGl = kIn + kAccept + kAccept + kAccept + "N{ENTER}";

// A row has nine fields: three pairs of percentage and account, then three more accounts. The
// script passes the first percentage, types account 1 and passes the other seven; enters(9 * 7)
// then covers the remaining seven rows.
TEST(HxnwGlInterface, SixDigitAccounts) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  // Row 1 (AUTO, 50/30/20): account 1 typed as four digits becomes 615000;
  // then every row as it stands, land with zero fields included.
  testkit::RunResult r = testkit::run(
      root, kToGl + "{ENTER}6150{ENTER}" + enters(7) + "{SNAP}" + enters(9 * 7) + "{SNAP}{ESC}" + kOut,
      args("08/15/86"));
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.row(0, 9).substr(0, 22), "AUTO      50   615000 ") << r.snapshots[0];
  EXPECT_FALSE(shows(r, 0, "INVALID"));
  EXPECT_TRUE(shows(r, 1, "ACCEPT (Y/N)")) << r.snapshots[1];
  EXPECT_FALSE(shows(r, 1, "INVALID")) << r.snapshots[1];
  EXPECT_FALSE(shows(r, 1, "MANDATORY")) << r.snapshots[1];

  // Five digits fit neither accepted form: four digits are multiplied by 100 and six are taken as
  // typed. The message is looked for once the whole row has been passed.
  testkit::RunResult five = testkit::run(root, kToGl + "{ENTER}61500{ENTER}" + enters(7) + "{SNAP}{ENTER}{ESC}" + kOut,
                                         args("08/15/86"));
  EXPECT_TRUE(shows(five, 0, "INVALID GL ACCOUNT")) << five.snapshots[0];
}

TEST(HxnwGlInterface, FiveDigitAccounts) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  DataFiles files(root);
  // The account length is in the company's "CO" record, not in the "FA" record that set_fa
  // changes, so it is set here directly and before the run.
  files.update("COMPANY.D01", 2, "CO", [](std::string& rec) {
    rl::set_text(rec, rl::company_header, "account_length", "5");
  });
  // The bare Enters keep the percentages 50, 30 and 20. Each account is typed as three digits and
  // gains two zeros, so 615 becomes 61500 and 151 becomes 15100.
  const std::string row1 = "{ENTER}615{ENTER}{ENTER}616{ENTER}{ENTER}617{ENTER}151{ENTER}720{ENTER}480{ENTER}";
  testkit::RunResult r = testkit::run(root, kToGl + row1 + "{SNAP}{ESC}" + kOut, args("08/15/86"));
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.row(0, 9).substr(0, 44), "AUTO      50   61500     30   61600     20  ") << r.snapshots[0];
  EXPECT_TRUE(r.row(0, 9).find("15100    72000    48000") != std::string::npos) << r.snapshots[0];

  // Every account typed (the six-digit ones of the demo do not fit the
  // five-wide fields); account 1 of four digits is refused.
  const std::string four_digits =
      "{ENTER}6150{ENTER}{ENTER}616{ENTER}{ENTER}617{ENTER}151{ENTER}720{ENTER}480{ENTER}";
  // Only account 1 differs from the accepted row above, 6150 in place of 615, so the message can
  // come from no other field.
  testkit::RunResult four = testkit::run(root, kToGl + four_digits + "{SNAP}{ENTER}{ESC}" + kOut, args("08/15/86"));
  EXPECT_TRUE(shows(four, 0, "INVALID GL ACCOUNT")) << four.snapshots[0];
}

// The percentages still add up to 100, so the total is not what is refused. The third pair is at
// fault: its percentage is 0 while its account remains.
TEST(HxnwGlInterface, EachPercentageNeedsItsAccount) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  // 50, 50, 0 with the third account still there.
  testkit::RunResult r = testkit::run(
      root, kToGl + "{ENTER}{ENTER}50{ENTER}{ENTER}0{ENTER}" + enters(4) + "{SNAP}{ENTER}{ESC}" + kOut,
      args("08/15/86"));
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_TRUE(shows(r, 0, "MUST SPECIFY BOTH ACCOUNT AND %")) << r.snapshots[0];
}

// Screen 1 edited with new passwords, every other screen accepted, saved.
std::string set_passwords(const std::string& controller, const std::string& op) {
  // The two passwords are followed by four Enters for the flags below them. The six accepts then
  // answer screen 1, shown again after the edit, and screens 2 to 6. The save comes after the last
  // one, so leaving one out would leave the new passwords unsaved.
  return kIn + "N{ENTER}" + controller + "{ENTER}" + op + "{ENTER}" + enters(4) + kAccept + kAccept +
         kAccept + kAccept + kAccept + kAccept;
}

// Goes down into subfolders such as FA, so that the search for passwords covers the whole data
// root and not just its top level. Directories themselves are skipped, as they have no bytes to
// read.
std::vector<std::string> all_files(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    if (e.is_regular_file()) out.push_back(e.path().string());
  return out;
}

TEST(HxnwSave, PasswordsGoToTheStoreAndNowhereElse) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  // Set both passwords and save; then the new controller password opens.
  testkit::RunResult r = testkit::run(root, set_passwords("newpass", "oper1") + "{SNAP}" + kOut, args("08/15/86"));
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_TRUE(shows(r, 0, "DISPLAY FIXED ASSETS OPTIONS")) << r.snapshots[0];
  // The password was set as "newpass" and is entered here as "NEWPASS": both are upper-cased, so
  // they match. The run uses the same data root and so proves what was saved, not what the first
  // run still held in memory.
  testkit::RunResult again = testkit::run(root, "NEWPASS{ENTER}{SNAP}N{ENTER}{ESC}", args("08/15/86"));
  EXPECT_TRUE(shows(again, 0, "DISPLAY FIXED ASSETS OPTIONS")) << again.snapshots[0];
  // The demo password must stop working once it is replaced. The Enter answers the refusal, and
  // the two ESCs leave the password prompt and the menu.
  testkit::RunResult old = testkit::run(root, "ASSETS{ENTER}{SNAP}{ENTER}{ESC}{ESC}", args("08/15/86"));
  EXPECT_TRUE(shows(old, 0, "PLEASE ENTER CONTROLLER PASSWORD")) << old.snapshots[0];

  std::string dump = testkit::dump_csv(root, "COMPANY.D01", "fa_system");
  // The two password fields stand side by side in the dump, and each holds eight asterisks in
  // place of the password.
  EXPECT_NE(dump.find(",********,********,"), std::string::npos) << dump;
  // This comes after all three runs, so anything they left behind is searched too. Each new
  // password is looked for as typed and upper-cased, because a copy taken before the conversion
  // would have the lower-case form.
  for (const std::string& path : all_files(root.path())) {
    std::string bytes = testkit::read_file(path);
    for (const char* secret : {"NEWPASS", "newpass", "OPER1", "oper1", "ASSETS"})
      EXPECT_EQ(bytes.find(secret), std::string::npos) << secret << " in " << path;
  }
  // ASSETS is not in this list, unlike the one for files, because the screens show the word in
  // ordinary headings such as DISPLAY FIXED ASSETS OPTIONS.
  for (const testkit::RunResult* run : {&r, &again, &old})
    for (const std::string& snap : run->snapshots)
      for (const char* secret : {"NEWPASS", "newpass", "OPER1", "oper1"})
        EXPECT_EQ(snap.find(secret), std::string::npos) << secret;

  // A blank entry removes the password: the program then asks none.
  testkit::RunResult cleared = testkit::run(root, "NEWPASS{ENTER}{ENTER}N{ENTER} {ENTER}" + enters(5) +
                                                      kAccept + kAccept + kAccept + kAccept + kAccept +
                                                      kAccept + kOut,
                                            args("08/15/86"));
  // In that script the single blank before {ENTER} is what clears the controller password, as a
  // bare Enter would keep it. The five Enters after it pass the operator password and the four
  // flags.
  EXPECT_EQ(cleared.exit_status, 0) << cleared.err;
  // No password is sent. If one were still asked for, the snapshot would show the prompt and not
  // the main question.
  testkit::RunResult open = testkit::run(root, "{SNAP}N{ENTER}{ESC}", args("08/15/86"));
  EXPECT_TRUE(shows(open, 0, "DISPLAY FIXED ASSETS OPTIONS")) << open.snapshots[0];
}

TEST(HxnwSave, NewPasswordsShowAsTheMarkerOnceTyped) {
  // Screen 1 edited with new passwords: when the screen is shown again for
  // its ACCEPT question the passwords are not on it, only the marker.
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::RunResult r = testkit::run(
      root, kIn + "N{ENTER}newpass{ENTER}oper1{ENTER}" + enters(4) + "{SNAP}{ESC}" + kOut, args("08/15/86"));
  EXPECT_EQ(r.exit_status, 0) << r.err;
  // The marker is eight characters wide for both passwords, though one has seven letters and the
  // other five, so it does not give away the length.
  EXPECT_EQ(r.row(0, 9), "    CONTROLLER PASSWORD........: ********") << r.snapshots[0];
  EXPECT_EQ(r.row(0, 10), "    OPERATOR PASSWORD..........: ********") << r.snapshots[0];
  for (const char* secret : {"NEWPASS", "newpass", "OPER1", "oper1"})
    EXPECT_EQ(r.snapshots[0].find(secret), std::string::npos) << secret;
}

TEST(HxnwScreens, ValuesStandBesideTheirLabels) {
  // Screen 1's flags in column 34 after labels ending in column 32; the
  // methods' percentages in column 38, 5-8 shown and 9-13 entered, each
  // beside its method number and under "DB%".
  testkit::DataRoot root = testkit::DataRoot::demo();
  // The four Enters accept screens 1 to 4, which puts the second snapshot on screen 5, the
  // methods.
  testkit::RunResult r = testkit::run(root, kIn + "{SNAP}" + enters(4) + "{SNAP}{ESC}" + kOut, args("08/15/86"));
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.row(0, 8), "FIXED ASSETS PASSWORDS.........:") << r.snapshots[0];
  EXPECT_EQ(r.row(0, 9), "    CONTROLLER PASSWORD........: ********") << r.snapshots[0];
  EXPECT_EQ(r.row(0, 11), "INCORPORATED (Y/N).............: Y") << r.snapshots[0];
  EXPECT_EQ(r.row(0, 14), "REPORT TO GL (Y/N).............: Y") << r.snapshots[0];
  EXPECT_EQ(r.row(1, 5), "METHOD  ..............DESCRIPTION..............") << r.snapshots[1];
  EXPECT_EQ(r.row(1, 9), "  4     ACRS STRAIGHT LINE  (AST-L)") << r.snapshots[1];
  // Thirty-seven blanks put the D of the heading in column 38, where the three-wide percentages
  // begin. They are right-aligned, so the 60 of method 13 starts one column later than the 200 of
  // method 5.
  EXPECT_EQ(r.row(1, 11), std::string(37, ' ') + "DB%") << r.snapshots[1];
  EXPECT_EQ(r.row(1, 12), "  5     DECLINING BALANCE  (DBA)     200") << r.snapshots[1];
  EXPECT_EQ(r.row(1, 16), "  9     DECLINING BALANCE  (DBE)     110") << r.snapshots[1];
  EXPECT_EQ(r.row(1, 20), " 13     DECLINING BALANCE  (DBI)      60") << r.snapshots[1];
}

// The class file puts its text fields between quotes, so a quote inside a description would end
// the field early. Each quote becomes one blank and is not dropped: BIG "CARS" is stored with two
// blanks between the words.
TEST(HxnwSave, ADescriptionWithAQuoteIsSavedWithABlank) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::RunResult r = testkit::run(root,
                                      kToClasses + "{ENTER}BIG \"CARS\"{ENTER}{ENTER}" + enters(3 * 7) +
                                          kAccept + kAccept + kAccept + kAccept +
                                          // the next pass shows the class file as read back
                                          "{ENTER}" + kAccept + kAccept + "{SNAP}{ESC}" + kOut,
                                      args("08/15/86"));
  EXPECT_EQ(r.exit_status, 0) << r.err;
  std::string file = testkit::read_file(root.path() + "/FA/FACLS.D01");
  EXPECT_NE(file.find("\"AUTO  \",\"BIG  CARS                \",\"A\"\r\n"), std::string::npos) << file;
  // The display is padded to its column. This snapshot belongs to a second pass begun at the main
  // question after the save, so it proves that the stored line is also read back correctly.
  EXPECT_EQ(r.row(0, 7).substr(0, 40), " AUTO      BIG  CARS                    ") << r.snapshots[0];
}

// Five accepts lead to screen 6, where a row has four fields. After the first refusal the cursor
// is back on the date, so 12/31/99 replaces it. That date is later than the one before it and is
// still refused.
TEST(HxnwLimitations, RowTwoDateMustFollowRowOne) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  const std::string to_limits = kIn + enters(5) + "N{ENTER}";
  testkit::RunResult r = testkit::run(root, to_limits + "06/19/84{ENTER}{ENTER}{ENTER}{ENTER}{SNAP}{ENTER}" +
                                                 "12/31/99{ENTER}{ENTER}{ENTER}{ENTER}{SNAP}{ENTER}{ESC}" + kOut,
                                      args("08/15/86"));
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_TRUE(shows(r, 0, "INVALID EFFECTIVE DATE - DATE MUST BE GREATER THAN PREVIOUS DATE")) << r.snapshots[0];
  EXPECT_TRUE(shows(r, 1, "INVALID EFFECTIVE DATE")) << r.snapshots[1];
}

}  // namespace
}  // namespace desk::programs::hxnw
