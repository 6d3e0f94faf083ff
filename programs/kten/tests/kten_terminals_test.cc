// Several terminals on one data root, as far as KTEN's own part goes: the
// invoice number is reserved when it is shown, so a second terminal shows
// the next one; a number shown and not used goes back when nobody took a
// later one; each process has its own message file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "lib/records/kten_message_file.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/ar_layouts.h"
#include "testkit/data_files.h"
#include "testkit/invoice_keys.h"
#include "testkit/testkit.h"

namespace desk::programs::kten::testing {

using namespace ::desk::testkit;
using namespace ::desk::testkit::invoicing;
namespace {

namespace rl = desk::records;

std::string next_number(DataFiles& files) {
  return rl::get_text(files.find(kCompanyFile, 2, "AR"), rl::ar_system_layout(),
                      "next_invoice_number");
}

TEST(KtenTerminals, TwoTerminalsNeverShowTheSameNumber) {
  DataRoot root = DataRoot::demo();
  DataFiles files(root);
  // Terminal 1 shows 001001 and is still at it (its run is cut off there).
  RunResult first = run(root, "ACME01{ENTER}{SNAP}", kten_args());
  EXPECT_EQ(first.exit_status, 3);
  ASSERT_FALSE(first.snapshots.empty());
  EXPECT_NE(first.snapshots[0].find("001001"), std::string::npos) << first.snapshots[0];
  EXPECT_EQ(next_number(files), "001002");
  // Terminal 2 meanwhile: 001002.
  RunResult second = run(root, "BAKER1{ENTER}{SNAP}{ESC}" + leave(), kten_args());
  EXPECT_EQ(second.exit_status, 0) << second.err;
  EXPECT_NE(second.snapshots[0].find("001002"), std::string::npos) << second.snapshots[0];
  // Terminal 2 left without using 001002: it goes back, as 001003 was not taken.
  EXPECT_EQ(next_number(files), "001002");
}

TEST(KtenTerminals, NumbersComeFromTheRecordAsItIsWhenShown) {
  DataRoot root = DataRoot::demo();
  DataFiles files(root);
  // Shown, then ESC back to the customer and out: 001001 is free again.
  RunResult r = run(root, "ACME01{ENTER}{ESC}" + leave(), kten_args());
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(next_number(files), "001001");
  // Other terminals took 001001 and 001002 meanwhile: the number shown is
  // read from the record when it is shown, not from the start of the run.
  files.update(kCompanyFile, 2, "AR", [](std::string& rec) {
    rl::set_text(rec, rl::ar_system_layout(), "next_invoice_number", "001003");
  });
  RunResult later = run(root, "ACME01{ENTER}{SNAP}{ESC}" + leave(), kten_args());
  EXPECT_EQ(later.exit_status, 0) << later.err;
  EXPECT_NE(later.snapshots[0].find("001003"), std::string::npos) << later.snapshots[0];
}

TEST(KtenTerminals, MessageFileIsNamedPerProcess) {
  EXPECT_EQ(rl::kten_message_file_name().rfind("KTEN8-", 0), 0u);
  EXPECT_NE(rl::kten_message_file_name(), "KTEN8.$$$");
  DataRoot root = DataRoot::demo();
  // A file of the plain name (another program's, another terminal's) is
  // neither read nor removed.
  write_file(root.file("KTEN8.$$$"), "SOMEONE ELSE'S");
  RunResult r = run(root, header("ACME01") + stocked("SA", "LABOR-HR", "1") + finish_invoice() +
                              leave(), kten_args());
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(read_file(root.file("KTEN8.$$$")), "SOMEONE ELSE'S");
  EXPECT_FALSE(std::filesystem::exists(root.file(rl::kten_message_file_name())));
}

}  // namespace
}  // namespace desk::programs::kten::testing
