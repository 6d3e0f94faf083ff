// PRINTER.DAT: the PDF and send switches, the command as argv, a missing
// file, and the lines that cannot be read.
#include "lib/format/report/print_settings.h"

#include <gtest/gtest.h>

#include <memory>

namespace desk::report {
namespace {

// Runs read_print_settings() over a table of file texts, each in its own in-memory file system
// with /data as the data root. A row holds the text, the expected result and settings, and the
// start of the expected error.
struct Case {
  const char* why;
  std::string file;  // "" = no file
  bool ok;
  PrintSettings expected;
  std::string error;
};

TEST(PrintSettings, ReadFromTheDataRoot) {
  const Case cases[] = {
      {"no file: no PDF, no command", "", true, {}, ""},
      {"every setting", "\"PDF\",\"Y\"\r\n\"COMMAND\",\"lp\",\"-d\",\"office 2\"\r\n\"SEND\",\"y\"\r\n", true,
       {true, {"lp", "-d", "office 2"}, true}, ""},
      {"N and blank lines", "\"PDF\",\"N\"\n\n\"SEND\",\"N\"\n", true, {}, ""},
      {"a later command replaces an earlier one", "\"COMMAND\",\"a\"\n\"COMMAND\",\"b\",\"c\"\n", true,
       {false, {"b", "c"}, false}, ""},
      {"an unknown setting", "\"PDF\",\"Y\"\n\"COLOUR\",\"Y\"\n", false, {true, {}, false},
       "PRINTER.DAT LINE 2: UNKNOWN SETTING COLOUR"},
      {"a blank command", "\"COMMAND\",\"\"\n", false, {}, "PRINTER.DAT LINE 1: THE COMMAND IS BLANK"},
      {"a quote never closed", "\"PDF\",\"Y\n", false, {}, "PRINTER.DAT LINE 1: "},
  };
  for (const Case& c : cases) {
    std::unique_ptr<dos::Env> env = dos::new_mem_env();
    ASSERT_TRUE(env->make_directory("/data").ok());
    // Without a text the file is not created at all, so the first row covers a missing file, not
    // an empty one.
    if (!c.file.empty()) {
      std::unique_ptr<dos::File> f;
      ASSERT_TRUE(env->open("/data/PRINTER.DAT", dos::OpenMode::kCreate, &f).ok());
      ASSERT_TRUE(f->write(0, c.file.data(), c.file.size()).ok());
    }
    PrintSettings s;
    std::string error;
    EXPECT_EQ(read_print_settings(*env, "/data", &s, &error), c.ok) << c.why;
    // Only the start is compared, so the unclosed-quote row fixes the file and line but not the
    // reason. An empty expectation matches anything here; the next check covers it.
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.why;
    EXPECT_EQ(c.ok, error.empty()) << c.why;
    EXPECT_EQ(s.pdf, c.expected.pdf) << c.why;
    EXPECT_EQ(s.command, c.expected.command) << c.why;
    EXPECT_EQ(s.send, c.expected.send) << c.why;
  }
}

}  // namespace
}  // namespace desk::report
