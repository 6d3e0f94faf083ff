// The error trap around a running program: a run-time error shows the
// SYSTEM ERROR window, ESC there stops the suite (exit 2), any other key
// goes on with end of program; error 72 while printing ends the program
// without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/chain/keys.h"
#include "lib/chain/tests/harness.h"
#include "lib/records/errors.h"
#include "lib/records/record_layer.h"
#include "lib/screen/errors.h"
#include "services/dos/env.h"
#include "services/recfile/recfile.h"
#include "services/screen/screen_service.h"

namespace desk::chain {
namespace {

using testing::add_program;
using testing::LambdaProgram;
using testing::run_suite_with;
using testing::SuiteRun;
using testing::TempDir;

SuiteHooks plain_hooks() {
  SuiteHooks h;
  h.prepare_start = [](Session& s, std::string_view, std::string*) {
    s.context.selection_key = kSelectionKey;
    s.context.next_program_key = kNextProgramKey;
    s.context.program_title = "TRAP TEST";
    return true;
  };
  return h;
}

// The menu stand-in says where the run arrived.
void fake_menu(LambdaProgram& p) {
  p.ui().enter_any_key("[M0301L]MENU HERE<I031501>");
  throw StopSuite{kExitNormal};
}

TEST(TrapAroundProgram, EscapeInTheWindowStopsTheSuite) {
  TempDir root;
  Registry r;
  bool closing_ran = false;
  add_program(
      r, "TSTA", [](LambdaProgram&) { throw records::RecordStatusError(122, "READ", "TEST FILE"); },
      [&](LambdaProgram&) { closing_ran = true; });
  add_program(r, "DESK", fake_menu);
  SuiteRun run = run_suite_with(root.path(), r, "{SNAP}{ESC}", {"--start", "TSTA"}, plain_hooks());
  EXPECT_EQ(run.status, kExitTrapStop);
  EXPECT_TRUE(run.shows(0, "< SYSTEM ERROR >")) << run.screens[0];
  EXPECT_TRUE(run.shows(0, "122"));
  EXPECT_TRUE(run.shows(0, "READ TEST FILE"));
  EXPECT_FALSE(closing_ran);  // stopped at once, no chaining
}

TEST(TrapAroundProgram, AnyOtherKeyGoesOnWithEndOfProgram) {
  TempDir root;
  Registry r;
  bool closing_ran = false;
  add_program(
      r, "TSTA", [](LambdaProgram&) { throw ui::RuntimeError(ui::kDeviceFault, "PRINT"); },
      [&](LambdaProgram&) { closing_ran = true; });
  add_program(r, "DESK", fake_menu);
  SuiteRun run =
      run_suite_with(root.path(), r, "{SNAP}{ENTER}{SNAP}{ESC}", {"--start", "TSTA"}, plain_hooks());
  EXPECT_EQ(run.status, kExitNormal) << run.err;
  EXPECT_TRUE(run.shows(0, "< SYSTEM ERROR >"));  // 72 while not printing
  EXPECT_TRUE(run.shows(0, "72"));
  EXPECT_TRUE(closing_ran);
  EXPECT_TRUE(run.shows(1, "MENU HERE"));
}

TEST(TrapAroundProgram, Error72WhilePrintingGoesToEndOfProgram) {
  TempDir root;
  Registry r;
  bool closing_ran = false;
  add_program(
      r, "TSTA",
      [](LambdaProgram& p) {
        p.ui().printing_flag = "Y";
        throw ui::RuntimeError(ui::kDeviceFault, "PRINT");
      },
      [&](LambdaProgram&) { closing_ran = true; });
  add_program(r, "DESK", fake_menu);
  SuiteRun run = run_suite_with(root.path(), r, "{SNAP}{ENTER}{SNAP}{ESC}", {"--start", "TSTA"}, plain_hooks());
  EXPECT_EQ(run.status, kExitNormal) << run.err;
  EXPECT_TRUE(closing_ran);
  EXPECT_FALSE(run.shows(0, "SYSTEM ERROR"));
  EXPECT_TRUE(run.shows(0, "PRINT JOB COULD NOT BE WRITTEN"));
  EXPECT_TRUE(run.shows(1, "MENU HERE"));
}

TEST(TrapAroundProgram, MalformedScreenStringIsShownWithTheString) {
  // An unknown directive is a programming error: the trap shows its code
  // and the offending string, and any key goes on to the menu.
  TempDir root;
  Registry r;
  add_program(r, "TSTA", [](LambdaProgram& p) { p.ui().display_screen_string("[M0301Q]BAD<>"); });
  add_program(r, "DESK", fake_menu);
  SuiteRun run =
      run_suite_with(root.path(), r, "{SNAP}{ENTER}{SNAP}{ESC}", {"--start", "TSTA"}, plain_hooks());
  EXPECT_EQ(run.status, kExitNormal) << run.err;
  EXPECT_TRUE(run.shows(0, "< SYSTEM ERROR >")) << run.screens[0];
  EXPECT_TRUE(run.shows(0, "ERROR CODE: 5"));
  EXPECT_TRUE(run.shows(0, "[M0301Q]BAD<>"));
  EXPECT_FALSE(run.shows(0, "BAD  ")) << "nothing of the string is drawn";
  EXPECT_TRUE(run.shows(1, "MENU HERE"));
}

TEST(TrapAroundProgram, WindowLeftOpenByAnErrorIsGoneInTheNextProgram) {
  // An error while a window is open (a pick list, a description window)
  // ends the program without closing it; the next program starts on a
  // screen without it.
  TempDir root;
  Registry r;
  add_program(r, "TSTA", [](LambdaProgram& p) {
    int16_t rc = 0;
    p.screen().window_open("070208361372< INVOICE DESCRIPTION >", rc);
    throw ui::RuntimeError(ui::kInternalError, "TEST");
  });
  add_program(r, "DESK", fake_menu);
  SuiteRun run = run_suite_with(root.path(), r, "{SNAP}{ENTER}{SNAP}{ESC}", {"--start", "TSTA"},
                                plain_hooks());
  EXPECT_EQ(run.status, kExitNormal) << run.err;
  EXPECT_TRUE(run.shows(0, "< SYSTEM ERROR >")) << run.screens[0];
  EXPECT_TRUE(run.shows(1, "MENU HERE")) << run.screens[1];
  EXPECT_FALSE(run.shows(1, "< INVOICE DESCRIPTION >")) << run.screens[1];
}

TEST(TrapAroundProgram, ErrorInClosingStepsStillChains) {
  TempDir root;
  Registry r;
  add_program(
      r, "TSTA", [](LambdaProgram&) {},
      [](LambdaProgram&) { throw std::runtime_error("closing failed"); });
  add_program(r, "DESK", fake_menu);
  SuiteRun run =
      run_suite_with(root.path(), r, "{SNAP}{ENTER}{SNAP}{ESC}", {"--start", "TSTA"}, plain_hooks());
  EXPECT_EQ(run.status, kExitNormal) << run.err;
  EXPECT_TRUE(run.shows(0, "< SYSTEM ERROR >"));
  EXPECT_TRUE(run.shows(0, "closing failed"));
  EXPECT_TRUE(run.shows(1, "MENU HERE"));
}

TEST(TrapAroundProgram, ErrorMidGroupRollsTheGroupBackBeforeClosingSteps) {
  TempDir root;
  const std::string name = "POST.D01";
  auto service = [&] {
    return std::make_unique<recfile::RecordFileService>(
        *dos::posix_env(), [&](const std::string& n) { return root.path() + "/" + n; });
  };
  {
    int16_t st = 0;
    service()->rf_create(name, "POSTING", 128, 200, "POSTING", st);
    ASSERT_EQ(st, 0);
  }
  auto open = [&](LambdaProgram& p) {
    records::RecordLayer& rl = p.records();
    rl.file_slot = 1;
    rl.describe_file(name, "POSTING FILE", 40);
    ASSERT_EQ(rl.open_files(), records::OpenOutcome::kOpened);
    rl.open_keyed_file();
    p.context().index_numbers[1] = 1;
    rl.key_length = 4;
  };
  auto add = [](LambdaProgram& p, const std::string& key) {
    p.records().key_text() = key;
    p.records().record_text() = "RECORD " + key;
    p.records().add_record();
  };
  Registry r;
  add_program(
      r, "TSTA",
      [&](LambdaProgram& p) {
        open(p);
        p.records().begin_group();
        add(p, "G001");  // half a posting
        throw ui::RuntimeError(ui::kInternalError, "POSTING");
      },
      [&](LambdaProgram& p) { add(p, "C001"); });  // a closing step that writes
  add_program(r, "DESK", fake_menu);
  SuiteRun run =
      run_suite_with(root.path(), r, "{ENTER}{ESC}", {"--start", "TSTA"}, plain_hooks());
  EXPECT_EQ(run.status, kExitNormal) << run.err;
  recfile::CheckReport report = service()->check_file(name);
  EXPECT_EQ(report.status, 0);
  EXPECT_EQ(report.records, 1);  // only the closing step's record
}

}  // namespace
}  // namespace desk::chain

namespace desk::chain {
namespace {

// A failure the operator can act on (a file in use past the wait, a disk
// too full at commit) is told in words, not as a bare SYSTEM ERROR, and the
// program goes on to end of program.
TEST(TrapAroundProgram, OperatorMessagesInsteadOfTheSystemErrorWindow) {
  struct Case {
    int status;
    const char* operation;
    std::string message;
    std::string first_line;
  };
  const std::vector<Case> cases = {
      {121, "COMMIT GROUP",
       "/data/SITAX.D01: no room on the disk to grow the file; nothing was written",
       "/data/SITAX.D01: no room on the disk to grow the file; nothing"},
      {125, "BEGIN GROUP", "FILE IN USE ON ANOTHER TERMINAL - NOTHING WAS POSTED",
       "FILE IN USE ON ANOTHER TERMINAL - NOTHING WAS POSTED"},
  };
  for (const Case& c : cases) {
    TempDir root;
    Registry r;
    add_program(r, "TSTA", [&](LambdaProgram&) {
      throw records::RecordStatusError(c.status, c.operation, "", c.message);
    });
    add_program(r, "DESK", fake_menu);
    SuiteRun run =
        run_suite_with(root.path(), r, "{SNAP}{ENTER}{SNAP}", {"--start", "TSTA"}, plain_hooks());
    ASSERT_GE(run.screens.size(), 2u) << c.status;
    EXPECT_FALSE(run.shows(0, "SYSTEM ERROR")) << run.screens[0];
    EXPECT_FALSE(run.shows(0, "ERROR CODE")) << run.screens[0];
    EXPECT_TRUE(run.shows(0, c.first_line)) << run.screens[0];
    if (c.status == 121) {
      EXPECT_TRUE(run.shows(0, "written")) << run.screens[0];
    }
    EXPECT_TRUE(run.shows(1, "MENU HERE")) << run.screens[1];
  }
}

}  // namespace
}  // namespace desk::chain
