// Per-terminal scratch names, and the removal of what killed terminals left.
#include "lib/records/terminal_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "services/dos/env.h"

namespace desk::records {
namespace {

namespace fs = std::filesystem;

// The process id lands after a hyphen and before the last name's extension. The last case,
// A.B/WORK, shows that a dot in the directory part is no extension: the id goes at the very end
// instead of after A.
TEST(TerminalFiles, ProcessIdGoesBeforeTheExtension) {
  const std::string pid = std::to_string(static_cast<long>(::getpid()));
  struct Case {
    const char* name;
    std::string want;
  } cases[] = {
      {"SCR.$$$", "SCR-" + pid + ".$$$"},
      {"SCR1.$$$", "SCR1-" + pid + ".$$$"},
      {"KTEN8.$$$", "KTEN8-" + pid + ".$$$"},
      {"PAY2/SCR.$$$", "PAY2/SCR-" + pid + ".$$$"},
      {"A.B/WORK", "A.B/WORK-" + pid},
  };
  for (const Case& c : cases) EXPECT_EQ(terminal_file_name(c.name), c.want) << c.name;
}

// A process that has ended: its id is free (and, so soon after, unused).
long dead_process() {
  pid_t child = ::fork();
  // _exit skips the exit handlers and stream flushing inherited from the parent, so the child
  // cannot print the test's buffered output a second time.
  if (child == 0) ::_exit(0);
  // The wait also reaps the child; an unreaped one stays a zombie whose id still exists.
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

TEST(TerminalFiles, OnlyFilesOfEndedProcessesAreRemoved) {
  // mkdtemp writes the final name over the X's in place, so it needs a writable string, and dir is
  // copied only afterwards.
  std::string tmpl = (fs::temp_directory_path() / "terminal-files-XXXXXX").string();
  ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
  const std::string dir = tmpl;
  auto file = [&](const std::string& n) { return dir + "/" + n; };
  const std::string dead = std::to_string(dead_process());
  const std::string live = std::to_string(static_cast<long>(::getpid()));
  // A suffix after the extension, such as -wal or -new, still counts as the dead terminal's file.
  const std::vector<std::string> gone = {"SCR-" + dead + ".$$$", "KTEN8-" + dead + ".$$$",
                                         "SCR-" + dead + ".$$$-wal", "SCR-" + dead + ".$$$-new"};
  // Kept in turn: a living process, no id, an empty id, another file, another extension, and an id
  // followed by a letter.
  const std::vector<std::string> kept = {"SCR-" + live + ".$$$", "SCR.$$$",  "SCR-.$$$",
                                         "COMPANY.D01",          "A-" + dead + ".TXT", "SCR-" + dead + "X.$$$"};
  for (const auto& n : gone) std::ofstream(file(n)) << "x";
  for (const auto& n : kept) std::ofstream(file(n)) << "x";
  fs::create_directory(file("DIR-" + dead + ".$$$"));

  // Four is the size of gone; the directory, though its name matches, is neither removed nor
  // counted.
  EXPECT_EQ(remove_leftover_terminal_files(*dos::posix_env(), dir), 4);
  for (const auto& n : gone) EXPECT_FALSE(fs::exists(file(n))) << n;
  for (const auto& n : kept) EXPECT_TRUE(fs::exists(file(n))) << n;
  EXPECT_TRUE(fs::is_directory(file("DIR-" + dead + ".$$$")));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace desk::records
