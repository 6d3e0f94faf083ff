// The printer device: job files, their names and bytes, errors (code 72)
// and the print command.
#include "services/dos/printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "services/dos/fault_env.h"
#include "services/dos/mem_env.h"
#include "services/dos/tests/temp_dir.h"

namespace desk::dos {
namespace {

PrintClock fixed_clock(PrintTime t) {
  return [t] { return t; };
}
const PrintTime kMorning{2026, 12, 23, 9, 30, 12};

std::vector<std::string> listing(Env& env, const std::string& dir) {
  std::vector<std::string> names;
  (void)env.list_directory(dir, &names);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Printer, JobFileNameAndExactBytes) {
  MemEnv mem;
  ASSERT_TRUE(mem.make_directory("/data").ok());
  Printer printer(mem, "/data/PRINT", "ktdc", fixed_clock(kMorning));
  EXPECT_FALSE(printer.in_job());
  printer.print_line("INVOICE 1001");
  printer.print_raw("\f");
  printer.print_line("");
  printer.print_raw("NO NEWLINE");
  EXPECT_TRUE(printer.in_job());
  EXPECT_EQ(printer.job_path(), "/data/PRINT/KTDC-20261223-093012-001.txt");
  JobResult r = printer.end_job();
  EXPECT_TRUE(r.had_job);
  EXPECT_FALSE(r.command_run);
  EXPECT_EQ(r.path, "/data/PRINT/KTDC-20261223-093012-001.txt");
  std::string bytes;
  ASSERT_TRUE(mem.read_all(r.path, &bytes));
  EXPECT_EQ(bytes, "INVOICE 1001\n\f\nNO NEWLINE");
  EXPECT_FALSE(printer.end_job().had_job);  // nothing open
}

TEST(Printer, EveryJobGetsANewFileEvenInTheSameSecond) {
  MemEnv mem;
  ASSERT_TRUE(mem.make_directory("/data").ok());
  ASSERT_TRUE(mem.make_directory("/data/PRINT").ok());
  // A file from an earlier run with the same stamp is never overwritten.
  ASSERT_TRUE(mem.write_all("/data/PRINT/WGCK-20261223-093012-001.txt", "earlier").ok());
  {
    Printer printer(mem, "/data/PRINT", "WGCK", fixed_clock(kMorning));
    printer.print_line("first");
    printer.end_job();
    printer.print_line("second");
    // The destructor ends the open job, as at the program's end.
  }
  EXPECT_EQ(listing(mem, "/data/PRINT"),
            (std::vector<std::string>{"WGCK-20261223-093012-001.txt", "WGCK-20261223-093012-002.txt",
                                      "WGCK-20261223-093012-003.txt"}));
  std::string s;
  ASSERT_TRUE(mem.read_all("/data/PRINT/WGCK-20261223-093012-001.txt", &s));
  EXPECT_EQ(s, "earlier");
  ASSERT_TRUE(mem.read_all("/data/PRINT/WGCK-20261223-093012-003.txt", &s));
  EXPECT_EQ(s, "second\n");
}

TEST(Printer, DefaultFolderIsPrintUnderTheDataRoot) {
  EXPECT_EQ(default_printer_folder("/srv/desk/"), "/srv/desk/PRINT");
}

TEST(Printer, FolderWithParentsIsMadeAndCodeIsCleaned) {
  MemEnv mem;
  Printer printer(mem, "/spool/desk/", "../x/KT DC", fixed_clock({2001, 2, 3, 4, 5, 6}));
  printer.print_line("x");
  EXPECT_EQ(printer.end_job().path, "/spool/desk/XKTDC-20010203-040506-001.txt");
}

TEST(Printer, WriteFailureIsPrinterErrorCode72) {
  for (bool background : {false, true}) {
    SCOPED_TRACE(background ? "background writes" : "writes in line");
    MemEnv mem;
    ASSERT_TRUE(mem.make_directory("/data").ok());
    FaultEnv faulty(&mem);
    Printer printer(faulty, "/data/PRINT", "BVOD", fixed_clock(kMorning));
    printer.set_background_writes(background);
    int hook_code = -1;
    printer.set_error_hook([&](int code, const std::string&) { hook_code = code; });
    printer.print_line("PAGE 1");
    faulty.no_space_from_write(faulty.counts().writes + 1);
    // Lines are collected: the failed write shows when the job is ended.
    printer.print_line("PAGE 2");
    try {
      printer.end_job();
      FAIL() << "no PrinterError";
    } catch (const PrinterError& e) {
      EXPECT_EQ(e.code(), 72);
      EXPECT_NE(std::string(e.what()).find("BVOD-"), std::string::npos);
    }
    EXPECT_EQ(hook_code, 72);
    faulty.clear_faults();
  }
}

// A piece that fails in the background stops the job at a later piece or
// at its end, never as a success; the pieces before it are in the file.
TEST(Printer, BackgroundWriteFailureIsReportedLater) {
  MemEnv mem;
  ASSERT_TRUE(mem.make_directory("/data").ok());
  FaultEnv faulty(&mem);
  Printer printer(faulty, "/data/PRINT", "KTDC", fixed_clock(kMorning));
  printer.set_background_writes(true);
  const std::string line(99, 'X');  // 100 bytes a line with its end
  // The second piece of 1 MB fails.
  faulty.no_space_from_write(faulty.counts().writes + 2);
  bool thrown = false;
  std::string path;
  try {
    for (int i = 0; i < 50000; ++i) {
      printer.print_line(line);
      if (path.empty()) path = printer.job_path();
    }
    printer.end_job();
  } catch (const PrinterError& e) {
    thrown = true;
    EXPECT_EQ(e.code(), 72);
  }
  EXPECT_TRUE(thrown);
  faulty.clear_faults();
  printer.end_job();
  std::string got;
  ASSERT_TRUE(mem.read_all(path, &got));
  EXPECT_GE(got.size(), size_t{1} << 20);  // the first piece
  EXPECT_EQ(got.substr(0, size_t{1} << 20).find_first_not_of("X\n"), std::string::npos);
}

// Lines go out in large writes, and the job is whole and synced when
// end_job() returns.
TEST(Printer, LinesAreBufferedAndTheEndedJobIsComplete) {
  for (bool background : {false, true}) {
    SCOPED_TRACE(background ? "background writes" : "writes in line");
    MemEnv mem;
    ASSERT_TRUE(mem.make_directory("/data").ok());
    FaultEnv counting(&mem);
    Printer printer(counting, "/data/PRINT", "KTDC", fixed_clock(kMorning));
    printer.set_background_writes(background);
    std::string expected;
    // Several pieces of 1 MB and a part of one.
    for (int i = 0; i < 100000; ++i) {
      std::string line = "LINE " + std::to_string(i) + std::string(40, '.');
      printer.print_line(line);
      expected += line + "\n";
    }
    JobResult r = printer.end_job();
    EXPECT_LE(counting.counts().writes, expected.size() / (64 << 10) + 2);
    std::string got;
    ASSERT_TRUE(mem.read_all(r.path, &got));
    EXPECT_EQ(got, expected);
    // Nothing is lost at a power loss right after the job ended.
    ASSERT_TRUE(counting.drop_unsynced().ok());
    ASSERT_TRUE(mem.read_all(r.path, &got));
    EXPECT_EQ(got, expected);
  }
}

// On the real file system the pieces go out in the background: the job is
// whole, in order, once end_job() returns, also for pieces of many lines.
TEST(Printer, RealFileSystemJobIsWholeAndInOrder) {
  testing::TempDir tmp;
  Printer printer(*posix_env(), tmp.path() + "/PRINT", "RCFC", fixed_clock(kMorning));
  std::string expected;
  for (int i = 0; i < 60000; ++i) {
    std::string line = "LINE " + std::to_string(i) + std::string(30, '-');
    if (i % 1000 == 0) {
      printer.print_raw(line + "\n" + line + "\n");  // many lines in one piece
      expected += line + "\n" + line + "\n";
    } else {
      printer.print_line(line);
      expected += line + "\n";
    }
  }
  JobResult r = printer.end_job();
  std::ifstream f(r.path, std::ios::binary);
  std::stringstream got;
  got << f.rdbuf();
  EXPECT_EQ(got.str(), expected);
}

TEST(Printer, FolderThatCannotBeMadeIsPrinterError) {
  MemEnv mem;
  ASSERT_TRUE(mem.write_all("/PRINT", "a file in the way").ok());
  Printer printer(mem, "/PRINT", "KTDC", fixed_clock(kMorning));
  EXPECT_THROW(printer.print_line("x"), PrinterError);
}

// The print command runs on the real Env: argv, never a shell, with the job
// path last.
TEST(PrinterCommand, ReceivesTheJobPathAsLastArgument) {
  testing::TempDir tmp;
  Printer printer(*posix_env(), tmp.path() + "/PRINT", "KTDC", fixed_clock(kMorning));
  std::string out = tmp.path() + "/received";
  // "$1" is the job path; a path with shell characters must arrive intact.
  printer.set_command({"/bin/sh", "-c", "cp \"$1\" \"$0\"", out});
  printer.print_line("LINE; rm -rf / $(echo no)");
  JobResult r = printer.end_job();
  EXPECT_TRUE(r.command_run);
  EXPECT_TRUE(r.command_ok) << r.message;
  std::ifstream in(out);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "LINE; rm -rf / $(echo no)\n");
}

// The command gets stdin and stderr on /dev/null and no other descriptor
// the printer opened: above 2, no read-write /dev/null (the shell may keep
// its own read-only copy) and nothing in the printer folder.
TEST(PrinterCommand, InheritsNoExtraDescriptors) {
  testing::TempDir tmp;
  Printer printer(*posix_env(), tmp.path() + "/PRINT", "KTDC", fixed_clock(kMorning));
  std::string out = tmp.path() + "/fds";
  printer.set_command({"/bin/sh", "-c", "exec ls -l /proc/self/fd/ > \"$0\"", out});
  printer.print_line("x");
  JobResult r = printer.end_job();
  ASSERT_TRUE(r.command_ok) << r.message;
  std::ifstream in(out);
  std::string line;
  std::vector<std::string> leaked;
  int std_null = 0;
  while (std::getline(in, line)) {
    size_t arrow = line.find(" -> ");
    if (arrow == std::string::npos) continue;
    size_t space = line.rfind(' ', arrow - 1);
    int fd = std::stoi(line.substr(space + 1, arrow - space - 1));
    std::string target = line.substr(arrow + 4);
    if (fd == 0 || fd == 2) std_null += target == "/dev/null";
    bool rw_null = line.compare(0, 4, "lrwx") == 0 && target == "/dev/null";
    bool job = target.find(tmp.path() + "/PRINT") != std::string::npos;
    if (fd > 2 && (rw_null || job)) leaked.push_back(line);
  }
  EXPECT_EQ(std_null, 2);
  for (const std::string& l : leaked) ADD_FAILURE() << "leaked: " << l;
}

TEST(PrinterCommand, FailuresAreReportedNotFatal) {
  testing::TempDir tmp;
  Printer printer(*posix_env(), tmp.path() + "/PRINT", "KTDC", fixed_clock(kMorning));
  std::vector<std::pair<int, std::string>> reports;
  printer.set_error_hook([&](int code, const std::string& m) { reports.push_back({code, m}); });

  printer.set_command({"/nonexistent/lpr"});
  printer.print_line("a");
  JobResult r = printer.end_job();
  EXPECT_FALSE(r.command_run);
  EXPECT_FALSE(r.command_ok);
  EXPECT_NE(r.message.find("NOT RUN"), std::string::npos) << r.message;
  EXPECT_TRUE(posix_env()->exists(r.path));  // the job file is kept

  printer.set_command({"/bin/sh", "-c", "exit 3"});
  printer.print_line("b");
  r = printer.end_job();
  EXPECT_TRUE(r.command_run);
  EXPECT_FALSE(r.command_ok);
  EXPECT_NE(r.message.find("EXIT CODE 3"), std::string::npos) << r.message;

  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].first, 0);
}

}  // namespace
}  // namespace desk::dos
