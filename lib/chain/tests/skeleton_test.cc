// The program skeleton through headless runs: banner, next-program
// selection (list, function keys, pending queue), end of program with the
// missing-program paths, and a key script that runs out.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>

#include "lib/chain/keys.h"
#include "lib/chain/tests/harness.h"
#include "lib/records/record_layer.h"
#include "services/dos/env.h"
#include "services/recfile/recfile.h"
#include "services/screen/screen_service.h"
#include "services/screen/script_terminal.h"

namespace desk::chain {
namespace {

using testing::add_program;
using testing::add_program_with_set_up;
using testing::LambdaProgram;
using testing::SuiteRun;
using testing::run_suite_with;
using testing::TempDir;

// A context as the menu leaves it, with menu lines for the given program
// files ("" leaves an entry empty); line i gets function key i + 1.
void fill_context(ChainContext& c, const std::vector<std::string>& files) {
  c.company_code = "01";
  c.selection_key = kSelectionKey;
  c.next_program_key = kNextProgramKey;
  for (size_t i = 0; i < files.size(); ++i) {
    if (files[i].empty()) continue;
    c.menu_files[i + 1] = files[i];
    c.menu_titles[i + 1] = std::string(1, static_cast<char>('A' + i)) + " - PROGRAM " + files[i];
    c.menu_keys[i + 1] = static_cast<int16_t>(i + 2);
  }
}

SuiteHooks hooks_for(std::vector<std::string> files, std::string title = "TEST TITLE") {
  SuiteHooks h;
  h.prepare_start = [=](Session& s, std::string_view, std::string*) {
    fill_context(s.context, files);
    s.context.program_title = title;
    return true;
  };
  return h;
}

// A dialogue that waits for one key at a prompt and runs the next-program
// selection on every special key, saying "STAYED" when it stays.
void prompt_loop(LambdaProgram& p) {
  for (;;) {
    p.ui().enter_any_key("[M0301L]" + p.code() + " PROMPT:<I031501>");
    if (p.ui().key > 1) {
      if (p.select_next_program()) return;
      p.ui().display_screen_string("[M0501]STAYED<>");
    }
  }
}

// A stand-in menu: shows "MENU HERE", ESC stops the suite.
void fake_menu(LambdaProgram& p) {
  p.ui().enter_any_key("[M0301L]MENU HERE<I031501>");
  throw StopSuite{kExitNormal};
}

// ---- title banner ---------------------------------------------------------------

TEST(TitleBanner, CentresTheTitleAndFillsTheColumn) {
  struct Case {
    std::string title;
    std::string column;  // 40 - whole part of (length x 0.5), two digits
  };
  const Case cases[] = {
      {"INVOICE PRINTING", "32"},  // 16 characters: 40 - 8
      {"MAIN MENU", "36"},         // 9 characters: 40 - 4 (4.5 cut down)
      {std::string(60, 'T'), "10"},
      {std::string(79, 'T'), "01"},
      {std::string(80, 'T'), "01"},  // 40 - 40 = 0 is kept at column 1
      {"", "40"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(title_banner("[W06M0101H]", "KTDC", "M4.22", c.title),
              "[W06M0101H]KTDC M4.22[M0012S45M00" + c.column + "]" + c.title + "<>")
        << c.title.size();
  }
  // A title wider than the screen is cut to 80 characters.
  EXPECT_EQ(title_banner("[W06M0101]", "KTEN", "V4.22", std::string(90, 'X')),
            "[W06M0101]KTEN V4.22[M0012S45M0001]" + std::string(80, 'X') + "<>");
}

TEST(TitleBanner, ShortAndLongTitlesOnTheTopRow) {
  TempDir root;
  Registry r;
  add_program(r, "TSTA", [](LambdaProgram& p) { p.ui().enter_any_key("<I030101>"); }, nullptr,
              "M4.22");
  add_program(r, "DESK", fake_menu);
  // "INVOICE PRINTING": 16 characters from column 32.
  SuiteRun a = run_suite_with(root.path(), r, "{SNAP}{ENTER}{ESC}", {"--start", "TSTA"},
                         hooks_for({}, "INVOICE PRINTING"));
  EXPECT_EQ(a.row(0, 1), "TSTA M4.22" + std::string(21, ' ') + "INVOICE PRINTING");
  // A 70-character title starts at column 5, over the program code.
  const std::string long_title = "SERVICE INVOICE ENTRY WITH A TITLE FAR LONGER THAN ANY OTHER PROGRAM";
  ASSERT_EQ(long_title.size(), 68u);  // 40 - 34 = column 6
  SuiteRun b = run_suite_with(root.path(), r, "{SNAP}{ENTER}{ESC}", {"--start", "TSTA"},
                         hooks_for({}, long_title));
  EXPECT_EQ(b.row(0, 1), "TSTA " + long_title);
}

// ---- the next-program list ----------------------------------------------------------

TEST(NextProgramList, DescriptorRowsAndHotKeys) {
  struct Case {
    int programs;
    std::string descriptor_head;  // characters 1-20 after the fill-in
  };
  // Bottom row = rows + top row (1) + 1, rows from the column count 2.
  const Case cases[] = {
      {1, "01Y00021010103800201"},   // rows 1 -> bottom 3
      {2, "01Y00021010103800202"},   // rows 1 -> bottom 3
      {3, "01Y00021010104800203"},   // rows 2 -> bottom 4
      {4, "01Y00021010104800204"},   // rows 2 -> bottom 4
      {36, "01Y00021010120800236"},  // rows 18 -> bottom 20
  };
  for (const Case& c : cases) {
    ChainContext ctx;
    std::vector<std::string> files;
    for (int i = 0; i < c.programs; ++i) files.push_back("P" + std::to_string(i) + "8.OVL");
    fill_context(ctx, files);
    // Letters past Z for the 36-program case.
    std::string hot;
    for (int i = 1; i <= c.programs; ++i) {
      ctx.menu_titles[i][0] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"[i - 1];
      hot += ctx.menu_titles[i][0];
    }
    std::vector<std::string> list = build_next_program_list(ctx);
    ASSERT_EQ(list.size(), static_cast<size_t>(c.programs + 1)) << c.programs;
    EXPECT_EQ(list[0], c.descriptor_head + hot + "<< SELECT NEXT PROGRAM >") << c.programs;
    EXPECT_EQ(list[1], " " + ctx.menu_titles[1] + " <000>");
    EXPECT_EQ(list[c.programs], " " + ctx.menu_titles[c.programs] + " <000>");
  }
}

TEST(NextProgramList, EmptyFirstEntryIsSkippedButCounted) {
  ChainContext ctx;
  fill_context(ctx, {"", "KTDC8.OVL", "RCFC8.OVL"});
  std::vector<std::string> list = build_next_program_list(ctx);
  // Three entries counted (bottom row 4), two rows shown, two hot keys.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0], "01Y00021010104800203BC<< SELECT NEXT PROGRAM >");
  EXPECT_EQ(list[1], "");
  EXPECT_EQ(list[2], " B - PROGRAM KTDC8.OVL <000>");
}

TEST(NextProgramList, ChosenRowChainsToItsProgram) {
  TempDir root;
  Registry r;
  add_program(r, "TSTA", prompt_loop);
  add_program(r, "TSTB", [](LambdaProgram& p) {
    p.ui().enter_any_key("[M0301L]TSTB RUNS AS " + p.title + "<I035001>");
    throw StopSuite{kExitNormal};
  });
  SuiteRun run = run_suite_with(root.path(), r, "{NEXT}{SNAP}B{SNAP}x", {"--start", "TSTA"},
                           hooks_for({"TSTA8.OVL", "TSTB8.OVL"}));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.shows(0, "< SELECT NEXT PROGRAM >")) << run.screens[0];
  EXPECT_TRUE(run.shows(0, "B - PROGRAM TSTB8.OVL"));
  // program_title comes from the chosen line, from character 5.
  EXPECT_TRUE(run.shows(1, "TSTB RUNS AS PROGRAM TSTB8.OVL")) << run.screens[1];
}

TEST(NextProgramList, HotKeyAfterAnEmptyFirstEntryChoosesItsOwnLine) {
  // Entry 1 empty: the list counts three rows, shows two, and "B" is the
  // letter of the line "B - PROGRAM TSTB8.OVL" (row 2), not of the blank row.
  TempDir root;
  Registry r;
  add_program(r, "TSTA", prompt_loop);
  add_program(r, "TSTB", [](LambdaProgram& p) {
    p.ui().enter_any_key("[M0301L]TSTB RUNS AS " + p.title + "<I035001>");
    throw StopSuite{kExitNormal};
  });
  add_program(r, "DESK", fake_menu);
  SuiteRun run = run_suite_with(root.path(), r, "{NEXT}B{SNAP}x", {"--start", "TSTA"},
                                hooks_for({"", "TSTB8.OVL", "TSTA8.OVL"}));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.shows(0, "TSTB RUNS AS PROGRAM TSTB8.OVL")) << run.screens[0];
}

TEST(NextProgramList, EscapeStaysInTheProgram) {
  TempDir root;
  Registry r;
  add_program(r, "TSTA", prompt_loop);
  add_program(r, "DESK", fake_menu);
  SuiteRun run = run_suite_with(root.path(), r, "{NEXT}{ESC}{SNAP}{ESC}{SNAP}{ESC}",
                           {"--start", "TSTA"}, hooks_for({"TSTA8.OVL"}));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.shows(0, "STAYED"));
  EXPECT_TRUE(run.shows(1, "MENU HERE"));  // ESC at the prompt: the end key, to the menu
}

// ---- function keys and the pending queue ----------------------------------------------

TEST(SelectNextProgram, FunctionKeyWithoutEntryKeepsTheUserInTheProgram) {
  TempDir root;
  Registry r;
  add_program(r, "TSTA", prompt_loop);
  add_program(r, "TSTB", [](LambdaProgram& p) {
    p.ui().enter_any_key("[M0301L]TSTB HERE<I033001>");
    throw StopSuite{kExitNormal};
  });
  // F9 matches no entry; F3 is the key of line 2 (TSTB).
  SuiteRun run = run_suite_with(root.path(), r, "{F9}{SNAP}{F3}{SNAP}x", {"--start", "TSTA"},
                           hooks_for({"TSTA8.OVL", "TSTB8.OVL"}));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.shows(0, "STAYED"));
  EXPECT_TRUE(run.shows(0, "TSTA PROMPT"));
  EXPECT_TRUE(run.shows(1, "TSTB HERE"));
}

TEST(SelectNextProgram, PendingQueue) {
  struct Case {
    std::string queue;
    std::string next_file;   // "" -> the menu
    std::string queue_left;
  };
  const Case cases[] = {
      {"TB", "TSTB8.OVL", ""},      // one entry: that program, queue empty
      {"TBTC", "TSTB8.OVL", "TC"},  // the first two characters come off
      {"", "", ""},                 // empty queue: next_file stays empty
  };
  for (const Case& c : cases) {
    TempDir root;
    Registry r;
    std::string next, left;
    bool leaves = false;
    add_program(r, "TSTA", [&, c](LambdaProgram& p) {
      p.context().menu_files[0] = c.queue;
      p.context().module_letters = "TS";
      p.ui().key = 2;  // backed out of a pick list that closed the program
      leaves = p.select_next_program();
      next = p.next_file;
      left = p.context().menu_files[0];
    });
    add_program(r, "TSTB", [](LambdaProgram&) { throw StopSuite{kExitNormal}; });
    add_program(r, "DESK", [](LambdaProgram&) { throw StopSuite{kExitNormal}; });
    SuiteRun run = run_suite_with(root.path(), r, "", {"--start", "TSTA"}, hooks_for({"TSTA8.OVL"}));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(leaves);
    EXPECT_EQ(next, c.next_file) << c.queue;
    EXPECT_EQ(left, c.queue_left) << c.queue;
  }
}

TEST(SelectNextProgram, EndKeyClearsSmallTextsAndGoesToTheMenu) {
  TempDir root;
  Registry r;
  std::array<std::string, 6> texts;
  add_program(r, "TSTA", [&](LambdaProgram& p) {
    for (int i = 0; i < 6; ++i) p.context().small_texts[i] = "T" + std::to_string(i);
    prompt_loop(p);
    texts = p.context().small_texts;
  });
  add_program(r, "DESK", fake_menu);
  SuiteRun run = run_suite_with(root.path(), r, "{ESC}{SNAP}{ESC}", {"--start", "TSTA"},
                           hooks_for({"TSTA8.OVL"}));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.shows(0, "MENU HERE"));
  EXPECT_EQ(texts, (std::array<std::string, 6>{"T0", "T1", "", "", "", ""}));
}

// ---- end of program -------------------------------------------------------------------

TEST(EndOfProgram, ClosingLineAndKeySlot) {
  TempDir root;
  Registry r;
  std::string slot_in_b = "unset", slot_in_menu = "unset";
  add_program(r, "TSTA", [](LambdaProgram& p) {
    p.pass_on = "C00042";
    p.next_file = "TSTB8.OVL";
  });
  add_program(r, "TSTB", [&](LambdaProgram& p) {
    slot_in_b = p.context().key_slot;
    p.pass_on = "ANOTHER";  // the menu receives key_slot empty
  });
  std::string closing_line;
  add_program_with_set_up(
      r, "DESK",
      [&](LambdaProgram& p) {
        // What the previous program left on screen row 21 (work-window row 20).
        std::string screen = screen::snapshot_text(p.screen().screen());
        closing_line = screen.substr(20 * 81, 80);
        while (!closing_line.empty() && closing_line.back() == ' ') closing_line.pop_back();
      },
      [&](LambdaProgram& p) {
        slot_in_menu = p.context().key_slot;
        p.ui().enter_any_key("<I030101>");
        throw StopSuite{kExitNormal};
      });
  SuiteRun run = run_suite_with(root.path(), r, "{SNAP}x", {"--start", "TSTA"},
                           hooks_for({"TSTA8.OVL"}, "FIRST TITLE"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(slot_in_b, "C00042");
  EXPECT_EQ(slot_in_menu, "");
  // TSTB's closing line: its local copy of the title (still FIRST TITLE).
  EXPECT_EQ(closing_line, "*)END OF - FIRST TITLE");
}

TEST(EndOfProgram, MissingProgramReturnsToTheMenu) {
  TempDir root;
  Registry r;
  add_program(r, "TSTA", prompt_loop);
  add_program(r, "DESK", fake_menu);
  // Line 2 names a program that is not registered (F3).
  SuiteRun run = run_suite_with(root.path(), r, "{F3}{SNAP}{ENTER}{SNAP}{ESC}", {"--start", "TSTA"},
                           hooks_for({"TSTA8.OVL", "TSTX8.OVL"}));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.shows(0, "CANNOT LOCATE REQUESTED PROGRAM - RETURNING TO MENU PROGRAM"))
      << run.screens[0];
  EXPECT_TRUE(run.shows(1, "MENU HERE"));
}

TEST(EndOfProgram, RegisteredProgramRemovedCountsAsMissing) {
  TempDir root;
  Registry r;
  add_program(r, "TSTA", prompt_loop);
  add_program(r, "TSTB", [](LambdaProgram&) { throw StopSuite{kExitNormal}; });
  add_program(r, "DESK", fake_menu);
  r.remove("tstb8.ovl");
  EXPECT_FALSE(r.exists("TSTB8.OVL"));
  SuiteRun run = run_suite_with(root.path(), r, "{F3}{SNAP}{ENTER}{ESC}", {"--start", "TSTA"},
                           hooks_for({"TSTA8.OVL", "TSTB8.OVL"}));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.shows(0, "CANNOT LOCATE REQUESTED PROGRAM"));
}

TEST(EndOfProgram, MissingMenuShowsItsMessageAndStops) {
  TempDir root;
  Registry r;
  int menu_runs = 0;
  add_program(r, "TSTA", prompt_loop);
  SuiteRun run = run_suite_with(root.path(), r, "{ESC}{SNAP}{ENTER}", {"--start", "TSTA"},
                           hooks_for({"TSTA8.OVL"}));
  EXPECT_EQ(run.status, kExitStartup) << run.err;
  EXPECT_TRUE(run.shows(0, "CANNOT LOCATE THE MENU PROGRAM - ABORTING PROGRAM."))
      << run.screens[0];
  EXPECT_EQ(menu_runs, 0);
  // Without --start the missing menu is a start-up error.
  SuiteRun direct = run_suite_with(root.path(), r, "");
  EXPECT_EQ(direct.status, kExitStartup);
  EXPECT_NE(direct.err.find("CANNOT LOCATE THE MENU PROGRAM"), std::string::npos);
}

TEST(EndOfProgram, FileOpenFailureExitShowsTheThreeLines) {
  TempDir root;
  Registry r;
  add_program(r, "TSTA", [](LambdaProgram& p) {
    ChainContext& c = p.context();
    c.msg_file_suffix = " CANNOT BE OPENED";
    c.msg_file_line2 = "CHECK THE DATA PATH";
    c.msg_prompt_line = "PRESS ENTER<I002001>";
    p.records().file_slot = 1;
    p.records().describe_file("NOSUCH.D01", "NO FILE", 40);
    if (p.records().open_files() != records::OpenOutcome::kOpened) {
      p.file_open_failure_exit(p.records().file_slot);
    }
    ADD_FAILURE() << "opened a missing file";
  });
  add_program(r, "DESK", fake_menu);
  SuiteRun run = run_suite_with(root.path(), r, "{SNAP}{ENTER}{SNAP}{ESC}", {"--start", "TSTA"},
                           hooks_for({"TSTA8.OVL"}));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.shows(0, "NOSUCH.D01 CANNOT BE OPENED")) << run.screens[0];
  EXPECT_TRUE(run.shows(0, "CHECK THE DATA PATH"));
  EXPECT_TRUE(run.shows(0, "PRESS ENTER"));
  EXPECT_TRUE(run.shows(1, "MENU HERE"));
}

// ---- the key script running out --------------------------------------------------------

TEST(Dispatcher, ScriptThatRunsOutExitsThreeWithFilesIntact) {
  TempDir root;
  const std::string name = "TEST.D01";
  {
    recfile::RecordFileService rf(*dos::posix_env(),
                                  [&](const std::string& n) { return root.path() + "/" + n; });
    int16_t st = 0;
    rf.rf_create(name, "TEST FILE", 128, 200, "TEST FILE", st);
    ASSERT_EQ(st, 0);
  }
  Registry r;
  add_program(r, "TSTA", [&](LambdaProgram& p) {
    records::RecordLayer& rl = p.records();
    rl.file_slot = 1;
    rl.describe_file(name, "TEST FILE", 40);
    ASSERT_EQ(rl.open_files(), records::OpenOutcome::kOpened);
    rl.open_keyed_file();
    p.context().index_numbers[1] = 1;
    rl.key_length = 4;
    // One record posted for good, a second one in a group left open while
    // the program waits for a key that never comes.
    rl.key_text() = "K001";
    rl.record_text() = "FIRST RECORD";
    rl.add_record();
    rl.begin_group();
    rl.key_text() = "K002";
    rl.record_text() = "SECOND RECORD";
    rl.add_record();
    p.ui().enter_any_key("[M0301]WAITING<I031001>");
    ADD_FAILURE() << "a key came from an empty script";
  });
  SuiteRun run = run_suite_with(root.path(), r, "", {"--start", "TSTA"}, hooks_for({"TSTA8.OVL"}));
  EXPECT_EQ(run.status, kExitKeysExhausted);
  EXPECT_NE(run.err.find("key script exhausted"), std::string::npos) << run.err;
  // The final screen is written even so.
  ASSERT_FALSE(run.screens.empty());
  EXPECT_TRUE(run.shows(run.screens.size() - 1, "WAITING"));

  // Closed cleanly: no side file, the check finds nothing, and only the
  // record outside the group is there.
  EXPECT_FALSE(std::filesystem::exists(root.path() + "/" + name + "-wal"));
  recfile::RecordFileService rf(*dos::posix_env(),
                                [&](const std::string& n) { return root.path() + "/" + n; });
  recfile::CheckReport report = rf.check_file(name);
  EXPECT_EQ(report.status, 0);
  EXPECT_TRUE(report.faults.empty());
  EXPECT_EQ(report.records, 1);
}

}  // namespace
}  // namespace desk::chain

namespace desk::chain {
namespace {

// A key script that names a directory is a start-up error with one line,
// not a run whose keys ran out.
TEST(StartUp, KeyScriptThatIsADirectoryIsAStartUpError) {
  testing::TempDir root;
  Registry r;
  testing::add_program(r, "DESK", [](testing::LambdaProgram&) { throw StopSuite{kExitNormal}; });
  RunOptions options;
  options.data_root = root.path();
  options.keys_file = root.path();
  std::ostringstream err;
  EXPECT_EQ(run_suite(options, r, {}, err), kExitStartup);
  const std::string said = err.str();
  EXPECT_NE(said.find("is a directory"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

}  // namespace
}  // namespace desk::chain
