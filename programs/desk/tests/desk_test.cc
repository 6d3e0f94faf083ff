// The menu program through key scripts: company and date entry, the menu
// table it fills, the list it shows, and KTEN's hand-off.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "lib/records/kten_message_file.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "lib/chain/keys.h"
#include "lib/chain/program.h"
#include "testkit/testkit.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/ar_layouts.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/records/number_fields.h"
#include "programs/desk/desk.h"
#include "programs/desk/handoff.h"
#include "services/dos/env.h"
#include "services/recfile/recfile.h"

namespace desk::programs {
namespace {

// Stands in for a program and keeps a copy of the context it was given.
class Recorder : public chain::Program {
 public:
  explicit Recorder(chain::ChainContext* seen, std::string code)
      : Program(std::move(code), "V4.22"), seen_(seen) {}

 protected:
  void dialogue() override {
    *seen_ = context();
    stop_suite(chain::kExitNormal);
  }

 private:
  chain::ChainContext* seen_;
};

std::function<void(chain::Registry&)> record_into(chain::ChainContext* seen,
                                                  const std::string& code) {
  return [seen, code](chain::Registry& r) {
    r.add({chain::program_file_name(code), {}},
          [seen, code] { return std::make_unique<Recorder>(seen, code); });
  };
}

// A company file with a header "CO" and an A/R system record "AR" whose next
// invoice number is 004711.
void write_company_file(const testkit::DataRoot& root, const std::string& code) {
  recfile::RecordFileService rf(*dos::posix_env(),
                                [&](const std::string& n) { return root.file(n); });
  const std::string name = "COMPANY.D" + code;
  int16_t st = 0;
  rf.rf_create(name, "COMPANY FILE", 128, 100, "COMPANY FILE FOR " + code, st);
  ASSERT_EQ(st, 0);
  std::array<std::string, 2> names = {name, ""};
  std::array<int16_t, 2> lengths = {records::kCompanyRecordLength, 0};
  std::array<int16_t, 2> handles = {0, 0};
  int16_t failed = 0;
  rf.rf_open_all(names, lengths, handles, failed, st);
  ASSERT_EQ(st, 0);
  int16_t ix = 1, kl = 2;
  int32_t rn = 0;
  std::string key(26, ' '), hdr(128, ' ');
  rf.rf_open(handles[0], ix, kl, key, rn, hdr, st);
  std::string co(records::kCompanyRecordLength, ' ');
  records::set_text(co, records::company_header.field("record_key"), "CO");
  records::set_text(co, records::company_header.field("company_name"), "TEST COMPANY LTD.");
  std::string ar(records::kCompanyRecordLength, ' ');
  const records::Layout& a = records::ar_system_layout();
  records::set_text(ar, a.field("record_key"), "AR");
  records::set_text(ar, a.field("next_invoice_number"), "004711");
  for (const std::string* rec : {&co, &ar}) {
    key = rec->substr(0, 2);
    rf.rf_add_record(handles[0], 1, 2, key, rn, *rec, st);
    ASSERT_EQ(st, 0);
  }
  rf.rf_close_all(handles, failed, st);
}

// 03/15/86 as a day number, by hand: 1950-1985 are 36 years with 9 leap
// days (52, 56, ..., 84): 13149; then January 31 + February 28 + 14 days.
constexpr uint16_t kDay031586 = 13149 + 31 + 28 + 14;

TEST(Menu, FillsTheChainContextOnce) {
  testkit::DataRoot root = testkit::DataRoot::empty();
  write_company_file(root, "01");
  chain::ChainContext seen;
  // Company 01 and the date preset: Enter twice, then line "C" (the
  // program added last, after KTEN's two lines and KTDC).
  testkit::RunSpec spec{"{ENTER}{ENTER}{SNAP}Z", {"--date", "03/15/86"}, nullptr};
  spec.adjust_registry = [&](chain::Registry& r) {
    // Every program but the menu and KTEN, so the recorder's line is "C"
    // however many programs the suite registers.
    std::vector<std::string> others;
    for (const chain::ProgramInfo* p : r.programs()) {
      if (p->file_name != "DESK8.OVL" && p->file_name != "KTEN8.OVL") others.push_back(p->file_name);
    }
    for (const std::string& f : others) r.remove(f);
    record_into(&seen, "TSTZ")(r);
  };
  testkit::RunResult run = testkit::run(root, spec);
  // Find the recorder's line to choose it.
  ASSERT_EQ(run.exit_status, 3) << run.err;  // "Z" is no line: the script runs out at the menu
  const std::string& menu = run.snapshots[0];
  EXPECT_NE(menu.find("A - SERVICE INVOICE ENTRY"), std::string::npos) << menu;
  EXPECT_NE(menu.find("B - SERVICE CREDIT MEMO ENTRY"), std::string::npos);
  EXPECT_NE(menu.find("C - TSTZ"), std::string::npos);
  EXPECT_NE(menu.find("COMPANY: 01  TEST COMPANY LTD."), std::string::npos);
  EXPECT_NE(menu.find("RUN DATE: 03/15/86"), std::string::npos);
  EXPECT_EQ(menu.find("DESK8.OVL"), std::string::npos);

  spec.keys = "{ENTER}{ENTER}C";
  run = testkit::run(root, spec);
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(seen.company_code, "01");
  EXPECT_EQ(seen.run_date, "03/15/86");
  EXPECT_EQ(seen.run_day, kDay031586);
  EXPECT_EQ(seen.program_title, "TSTZ");
  EXPECT_EQ(seen.module_letters, "TS");
  EXPECT_EQ(seen.menu_files[0], "");
  EXPECT_EQ(seen.menu_files[1], "KTEN8.OVL");
  EXPECT_EQ(seen.menu_files[2], "KTEN8.OVL");
  EXPECT_EQ(seen.menu_files[3], "TSTZ8.OVL");
  EXPECT_EQ(seen.menu_files[4], "");
  EXPECT_EQ(seen.menu_titles[1], "A - SERVICE INVOICE ENTRY");
  EXPECT_EQ(seen.menu_titles[3], "C - TSTZ");
  EXPECT_EQ(seen.menu_keys[1], 2);  // F2 for the first line (F1 is help)
  EXPECT_EQ(seen.menu_keys[3], 4);
  EXPECT_EQ(seen.selection_key, chain::kSelectionKey);
  EXPECT_EQ(seen.next_program_key, chain::kNextProgramKey);
  EXPECT_EQ(seen.money_fill_low, std::string(records::kMoneyFillLow));
  EXPECT_EQ(seen.money_fill_high, std::string(records::kMoneyFillHigh));
  EXPECT_EQ(seen.money_base, records::kMoneyBase);
  EXPECT_EQ(seen.form_feed, "\f");
  EXPECT_EQ(seen.msg_cannot_locate_program, std::string(chain::kCannotLocateProgram));
  EXPECT_FALSE(seen.msg_prompt_line.empty());
  // The file-error lines also serve the exit for a full keyed file.
  EXPECT_EQ(seen.msg_file_suffix, " CANNOT BE OPENED OR IS FULL");
  EXPECT_EQ(seen.msg_file_line2, "CHECK THE DATA PATH, THAT THE FILE EXISTS AND THAT IT HAS ROOM");
  EXPECT_TRUE(seen.handoff_1.empty());  // no hand-off for a program without one
}

TEST(Menu, CompanyCodeIsCheckedAndEscEnds) {
  testkit::DataRoot root = testkit::DataRoot::empty();
  write_company_file(root, "01");
  // "7" is one character; "ZZ" has no company file; ESC ends the run.
  testkit::RunResult run = testkit::run(root, "7{ENTER}{SNAP}{ENTER}ZZ{ENTER}{SNAP}{ENTER}{ESC}",
                                        {"--company", "01", "--date", "03/15/86"});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  ASSERT_GE(run.snapshots.size(), 2u);
  EXPECT_NE(run.snapshots[0].find("INVALID COMPANY CODE - TWO LETTERS OR DIGITS"),
            std::string::npos)
      << run.snapshots[0];
  EXPECT_NE(run.snapshots[1].find("COMPANY FILE FOR ZZ NOT FOUND"), std::string::npos)
      << run.snapshots[1];
}

TEST(Menu, EscAtTheListEndsTheSuite) {
  testkit::DataRoot root = testkit::DataRoot::empty();
  write_company_file(root, "01");
  testkit::RunResult run = testkit::run(root, "{ENTER}{ENTER}{ESC}", {"--date", "03/15/86"});
  EXPECT_EQ(run.exit_status, 0) << run.err;
}

TEST(Menu, ScratchFilesOfEndedTerminalsGoAtStart) {
  testkit::DataRoot root = testkit::DataRoot::empty();
  write_company_file(root, "01");
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  const std::string dead = std::to_string(child);
  const std::string own = records::kten_message_file_name();  // this process: alive
  for (const std::string& n : {"KTEN8-" + dead + ".$$$", "SCR-" + dead + ".$$$", own})
    testkit::write_file(root.file(n), "x");
  testkit::RunResult run = testkit::run(root, "{ESC}", {"--date", "03/15/86"});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(root.scratch_files(), std::vector<std::string>{own});
}

TEST(Menu, OnlyEscAtTheListEndsTheSuite) {
  // END and the paging keys leave the list with 204, 203 and 202: the menu
  // is shown again, and only ESC then ends the run.
  testkit::DataRoot root = testkit::DataRoot::empty();
  write_company_file(root, "01");
  testkit::RunResult run =
      testkit::run(root, "{ENTER}{ENTER}{END}{PGDN}{PGUP}{SNAP}{ESC}", {"--date", "03/15/86"});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  ASSERT_EQ(run.snapshots.size(), 2u);  // the {SNAP}, then the final screen
  EXPECT_NE(run.snapshots[0].find("< SELECT PROGRAM >"), std::string::npos) << run.snapshots[0];
}

TEST(Menu, KtenHandOffAndMessageFile) {
  struct Case {
    std::string keys;  // what to pick
    std::string label;
  };
  const Case cases[] = {{"A", "INVOICE"}, {"B", "CREDIT MEMO"}};
  for (const Case& c : cases) {
    testkit::DataRoot root = testkit::DataRoot::empty();
    write_company_file(root, "01");
    chain::ChainContext seen;
    testkit::RunSpec spec{"{ENTER}{ENTER}" + c.keys, {"--date", "03/15/86"},
                          record_into(&seen, "KTEN")};
    testkit::RunResult run = testkit::run(root, spec);
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(seen.handoff_1, c.label);
    EXPECT_EQ(seen.handoff_2, "004711");
    EXPECT_EQ(seen.handoff_3, "03/15/86");
    EXPECT_EQ(seen.module_letters, "KT");
    // 21 records of 140 characters; record n holds message n.
    const std::string file = testkit::read_file(root.file(records::kten_message_file_name()));
    ASSERT_EQ(file.size(), 21u * 140u);
    EXPECT_EQ(file.substr(1 * 140, 20), "CUSTOMER NOT ON FILE");
    EXPECT_EQ(file.substr(2 * 140, 140), std::string(140, ' '));  // record 3: no role
    EXPECT_EQ(file.substr(0, 140), kten_messages()[0]);
  }
}

TEST(Menu, StartOptionFillsTheContextAsTheMenuWould) {
  testkit::DataRoot root = testkit::DataRoot::empty();
  write_company_file(root, "01");
  chain::ChainContext seen;
  testkit::RunSpec spec{"", {"--start", "KTEN", "--date", "03/15/86"},
                        record_into(&seen, "KTEN")};
  testkit::RunResult run = testkit::run(root, spec);
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(seen.company_code, "01");
  EXPECT_EQ(seen.program_title, "SERVICE INVOICE ENTRY");
  EXPECT_EQ(seen.handoff_1, "INVOICE");
  EXPECT_EQ(seen.handoff_2, "004711");
  EXPECT_EQ(seen.menu_files[1], "KTEN8.OVL");
  // An unknown program is a start-up error.
  testkit::RunResult bad = testkit::run(root, "", {"--start", "ZZZZ"});
  EXPECT_EQ(bad.exit_status, 1);
  EXPECT_NE(bad.err.find("ZZZZ"), std::string::npos);
}

TEST(Menu, MessageFileTextsFitAndAreScreenStrings) {
  const std::vector<std::string> m = kten_messages();
  ASSERT_EQ(m.size(), 21u);
  for (const std::string& text : m) EXPECT_EQ(text.size(), 140u);
  // The roles KTEN uses have a text; 8 and 9 take two amount fields each.
  for (int n : {1, 2, 4, 5, 7, 8, 9, 10, 15, 16, 21}) {
    EXPECT_NE(m[n - 1], std::string(140, ' ')) << n;
  }
  EXPECT_NE(m[7].find("<Q"), std::string::npos);
  EXPECT_NE(m[8].find("<Q"), std::string::npos);
}

}  // namespace
}  // namespace desk::programs
