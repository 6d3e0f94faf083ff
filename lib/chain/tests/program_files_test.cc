// The file table: one call opens the company file, reads "CO" and the
// module's set-up record, opens every declared file; each failure shows its
// standard message and leaves for end of program.
#include "lib/chain/program_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "lib/chain/keys.h"
#include "lib/chain/tests/harness.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/records/record_layer.h"
#include "services/dos/env.h"
#include "services/recfile/recfile.h"

namespace desk::chain {
namespace {

using testing::add_program;
using testing::LambdaProgram;
using testing::run_suite_with;
using testing::SuiteRun;
using testing::TempDir;

// Builds a small company on disk, runs a program that declares four files over it, and checks
// either the slots they get or the message shown when one thing is spoiled. Files writes the
// fixtures directly through the record service, with host paths under the scratch root, before the
// suite starts. The program copies what it read into a Seen owned by the test, because the program
// object is gone once the run ends. A stub menu then stops the run, which shows that control came
// back from the program.
class Files {
 public:
  explicit Files(const std::string& root)
      : rf_(*dos::posix_env(), [root](const std::string& n) { return root + "/" + n; }) {}

  // The default of 40 blocks leaves room for more records. ASSERT_EQ returns from this helper
  // alone, so the calling test goes on after a failure here.
  void create(const std::string& name, int blocks = 40) {
    int16_t st = 0;
    rf_.rf_create(name, name, 128, blocks, name, st);
    ASSERT_EQ(st, 0) << name;
  }
  // Opens the file, adds one record under its key in index 1 and closes everything again, so no
  // handle is left when the suite opens the same file.
  void add(const std::string& name, const std::string& key, const std::string& record) {
    std::vector<std::string> names = {name, ""};
    std::vector<int16_t> lengths = {252, 0}, handles = {0, 0};
    int16_t failed = 0, st = 0;
    rf_.rf_open_all(names, lengths, handles, failed, st);
    ASSERT_EQ(st, 0) << name;
    int16_t ix = 1, kl = 0;
    std::string k(26, ' '), hdr(128, ' ');
    int32_t rn = 0;
    rf_.rf_open(handles[0], ix, kl, k, rn, hdr, st);
    // The key is padded to 26 characters while its real length goes along separately: "CO" is
    // passed as length 2 with 24 blanks behind it.
    k = key;
    k.resize(26, ' ');
    rf_.rf_add_record(handles[0], 1, static_cast<int16_t>(key.size()), k, rn, record, st);
    ASSERT_EQ(st, 0);
    rf_.rf_close(handles[0], st);
    rf_.rf_close_all(handles, failed, st);
  }

 private:
  recfile::RecordFileService rf_;
};

// "AR" record: data path "DATA\" at 3, infix "001" at 79.
std::string ar_record() {
  // Starts from blanks at full record length. Each replace puts in as many characters as it takes
  // out, so the fields behind it stay at their offsets; the positions count from 1, so 79 is
  // offset 78.
  std::string r(records::kCompanyRecordLength, ' ');
  r.replace(0, 2, "AR");
  r.replace(2, 5, "DATA\\");
  r.replace(78, 3, "001");
  return r;
}

// A company with every file the test program declares, each with a record.
void full_company(const std::string& root) {
  Files f(root);
  f.create("COMPANY.D01");
  f.add("COMPANY.D01", "CO", "CO  TEST COMPANY");
  f.add("COMPANY.D01", "AR", ar_record());
  std::filesystem::create_directories(root + "/DATA");
  // ARMST001 is the stem ARMST plus the generation "001" from the "AR" record, so the two must
  // agree. OPTION is left out on purpose to exercise the optional case.
  for (const char* name : {"DATA/SITAX.D01", "DATA/ARMST001.D01", "DATA/WORK.D01"}) {
    f.create(name);
    f.add(name, "K1", "RECORD");
  }
}

struct Seen {
  std::string setup;  // data path and generation as read
  int tax_slot = 0, customer_slot = 0, optional_slot = 0, work_slot = 0;
};

// The factory keeps the raw pointer, so seen must outlive the run.
void register_test_program(Registry& r, Seen* seen) {
  add_program(r, "TSTF", [seen](LambdaProgram& p) {
    ProgramFiles files("AR");
    // The returned references are held while further files are declared and are read after open(),
    // so the test relies on earlier handles staying in place.
    records::FileHandle& tax = files.declare({.stem = "SITAX", .title = "TAX FILE FOR {CO}",
                                              .must_hold_records = true, .key_length = 2});
    records::FileHandle& customers = files.declare(
        {.stem = "ARMST", .naming = Naming::kGeneration, .title = "CUSTOMER FILE GEN {GEN} FOR {CO}",
         .must_hold_records = true, .key_length = 2});
    records::FileHandle& optional = files.declare(
        {.stem = "OPTION", .title = "OPTIONAL FILE FOR {CO}", .optional = true, .key_length = 2});
    records::FileHandle& work = files.declare(
        {.stem = "WORK", .title = "WORK FILE FOR {CO}", .needs_room = true, .key_length = 2});
    // On a failure open() does not return here: the slots stay 0 and the ready message is never
    // shown.
    files.open(p.session(), p.ui());
    seen->setup = files.setup().data_path + "|" + files.setup().generation;
    seen->tax_slot = tax.slot();
    seen->customer_slot = customers.slot();
    seen->optional_slot = optional.slot();
    seen->work_slot = work.slot();
    EXPECT_EQ(customers.find_exact("K1"), records::Found::kFound);
    p.ui().enter_any_key("[M0301]ALL FILES READY<I031001>");
  });
  // Stands in for the menu, the program that gets control when TSTF ends. StopSuite ends the run
  // with the normal status.
  add_program(r, "DESK", [](LambdaProgram& p) {
    p.ui().enter_any_key("[M0301L]MENU HERE<I031501>");
    throw StopSuite{kExitNormal};
  });
}

SuiteHooks hooks() {
  SuiteHooks h;
  // Fills the context fields the messages are built from. Company code "01" replaces {CO}, and
  // msg_file_suffix follows a file name, as in "DATA\WORK.D01 CANNOT BE OPENED OR IS FULL".
  h.prepare_start = [](Session& s, std::string_view, std::string*) {
    ChainContext& c = s.context;
    c.company_code = "01";
    c.selection_key = kSelectionKey;
    c.next_program_key = kNextProgramKey;
    c.msg_files_missing = "THE FILES OF COMPANY 01 CANNOT BE OPENED";
    c.msg_file_suffix = " CANNOT BE OPENED OR IS FULL";
    c.msg_file_line2 = "SECOND LINE";
    c.msg_prompt_line = "PRESS A KEY<I002001>";
    c.program_title = "FILE TABLE";
    return true;
  };
  return h;
}

TEST(ProgramFiles, OpensEveryFileFromTheSetupRecord) {
  TempDir root;
  full_company(root.path());
  Registry r;
  Seen seen;
  register_test_program(r, &seen);
  // The snapshot catches the ready message, ENTER leaves it, and ESC answers the menu's prompt.
  SuiteRun run = run_suite_with(root.path(), r, "{SNAP}{ENTER}{ESC}", {"--start", "TSTF"}, hooks());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.shows(0, "ALL FILES READY")) << run.screens[0];
  EXPECT_EQ(seen.setup, "DATA\\|001");
  // Slot 1 is the company file; the optional file that does not exist
  // takes no slot, so the work file follows the customers.
  EXPECT_EQ(seen.tax_slot, 2);
  EXPECT_EQ(seen.customer_slot, 3);
  EXPECT_EQ(seen.optional_slot, 0);
  EXPECT_EQ(seen.work_slot, 4);
}

// Each case gets a new, complete company and then breaks one thing in it, so the message on the
// first screen can come from that change alone.
TEST(ProgramFiles, EachFailureShowsItsMessage) {
  struct Case {
    const char* why;
    std::function<void(const std::string& root)> spoil;
    const char* message;
  } cases[] = {
      {"no company file", [](const std::string& root) {
         std::filesystem::remove(root + "/COMPANY.D01");
       }, "THE FILES OF COMPANY 01 CANNOT BE OPENED"},
      {"no company header", [](const std::string& root) {
         std::filesystem::remove(root + "/COMPANY.D01");
         // The company file is rebuilt without its "CO" record, as Files has no way to delete a
         // single one.
         Files f(root);
         f.create("COMPANY.D01");
         f.add("COMPANY.D01", "AR", ar_record());
       }, "COMPANY FILE HEADER FOR 01 NOT FOUND"},
      {"no set-up record", [](const std::string& root) {
         std::filesystem::remove(root + "/COMPANY.D01");
         Files f(root);
         f.create("COMPANY.D01");
         f.add("COMPANY.D01", "CO", "CO  TEST COMPANY");
       }, "A/R SYSTEM RECORD FOR 01 NOT FOUND"},
      {"a file that must hold records is missing", [](const std::string& root) {
         std::filesystem::remove(root + "/DATA/SITAX.D01");
       }, "TAX FILE FOR 01 NOT FOUND OR EMPTY"},
      {"a file that must hold records is empty", [](const std::string& root) {
         // Creating over the existing file leaves it without the record full_company put in, so it
         // is present but empty.
         Files(root).create("DATA/ARMST001.D01");
       }, "CUSTOMER FILE GEN 001 FOR 01 NOT FOUND OR EMPTY"},
      {"another file is missing", [](const std::string& root) {
         std::filesystem::remove(root + "/DATA/WORK.D01");
       }, "THE FILES OF COMPANY 01 CANNOT BE OPENED"},
      {"a file is no keyed file", [](const std::string& root) {
         // The temporary stream is closed at the end of the statement, so all 300 bytes are on
         // disk before the suite opens the file.
         std::ofstream(root + "/DATA/WORK.D01", std::ios::binary) << std::string(300, 'x');
       }, "ERROR IN WORK FILE FOR 01"},
      {"a file that needs room is full", [](const std::string& root) {
         // Three blocks instead of 40 leave no room, which matters for WORK because it is declared
         // with needs_room.
         Files(root).create("DATA/WORK.D01", 3);
       }, "DATA\\WORK.D01 CANNOT BE OPENED OR IS FULL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TempDir root;
    full_company(root.path());
    c.spoil(root.path());
    Registry r;
    Seen seen;
    register_test_program(r, &seen);
    // The first snapshot holds the failure message and the second, after ENTER, the menu.
    SuiteRun run =
        run_suite_with(root.path(), r, "{SNAP}{ENTER}{SNAP}{ESC}", {"--start", "TSTF"}, hooks());
    // A file failure ends the program, not the suite, so the status is still 0.
    EXPECT_EQ(run.status, 0) << run.err;
    // Must be fatal, since the message of the last check indexes screens[1].
    ASSERT_GE(run.screens.size(), 2u);
    EXPECT_TRUE(run.shows(0, c.message)) << run.screens[0];
    EXPECT_FALSE(run.shows(0, "ALL FILES READY"));
    EXPECT_TRUE(run.shows(1, "MENU HERE")) << "the program ended: " << run.screens[1];
  }
}

}  // namespace
}  // namespace desk::chain
