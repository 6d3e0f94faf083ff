// The service operations besides entry and pick lists: dates, digits,
// files, the status display and keyboard flush.
#include <gtest/gtest.h>

#include "services/dos/drives.h"
#include "services/screen/drive_files.h"
#include "services/screen/tests/rig.h"

namespace desk::screen::testing {
namespace {

TEST(Operations, DateConversions) {
  Rig r;
  int16_t days = 0, key = 9;
  r.svc.date_to_days("02/29/00", days, key);
  // Days count from 01/01/50 as day 0, with years 50-99 in the 1900s and 00-49 in the 2000s.
  // 01/01/00 is day 18262, and 59 more days reach 02/29/00.
  EXPECT_EQ(key, 0);
  EXPECT_EQ(days, 18321);
  r.svc.date_to_days("02/30/00", days, key);
  EXPECT_EQ(key, -1);
  EXPECT_EQ(days, 18321) << "unchanged";
  // Days past 32767 are kept as the unsigned 16-bit pattern.
  r.svc.date_to_days("12/31/49", days, key);
  // The int16_t itself holds 36524 - 65536 = -29012, so callers must cast to uint16_t before
  // comparing or subtracting late dates.
  EXPECT_EQ(static_cast<uint16_t>(days), 36524);
  std::string text(8, ' ');
  r.svc.days_to_date(days, text, key);
  EXPECT_EQ(text, "12/31/49");
  EXPECT_EQ(key, 0);
  // 36525 is one day past 12/31/49, the last date two digits can express, so it is refused and
  // text keeps its old value.
  r.svc.days_to_date(static_cast<int16_t>(static_cast<uint16_t>(36525)), text, key);
  EXPECT_EQ(key, -1);
  EXPECT_EQ(text, "12/31/49");
}

TEST(Operations, NumberToDigits) {
  struct Case {
    int16_t value;
    std::string text;
    std::string result;
  } cases[] = {
      {5, "@@", "05"},     {32, "  ", "32"},     {123, "00", "23"},  // the last digits when too long
      {0, "000", "000"},   {-5, "000", "-05"},   {7, "", ""},
      {-32768, "      ", "-32768"},
  };
  // The length of the string passed in sets the number of digits, whatever it contains: 5 into
  // "@@" gives "05" and 123 into two places gives "23". The case is copied because the call
  // overwrites its text.
  for (auto c : cases) {
    Rig r;
    r.svc.number_to_digits(c.value, c.text);
    EXPECT_EQ(c.text, c.result) << c.value;
  }
}

TEST(Operations, FilesThroughTheHooks) {
  Rig r;
  r.files = {"KTEN8.$$$"};
  // Starts at a value neither call returns, so the 0 below must have been written. 0 means found
  // or deleted, 1 means no such file.
  int16_t rc = 9;
  r.svc.file_exists("KTEN8.$$$", rc);
  EXPECT_EQ(rc, 0);
  r.svc.file_delete("KTEN8.$$$", rc);
  EXPECT_EQ(rc, 0);
  r.svc.file_exists("KTEN8.$$$", rc);
  EXPECT_EQ(rc, 1);
  r.svc.file_delete("KTEN8.$$$", rc);
  EXPECT_EQ(rc, 1);
}

TEST(Operations, FilesThroughTheDriveLayer) {
  auto env = dos::new_mem_env();
  ASSERT_TRUE(env->make_directory("/data").ok());
  dos::Drives drives(*env, "/data");
  std::unique_ptr<dos::File> f;
  ASSERT_TRUE(drives.open("SCR.$$$", dos::OpenMode::kCreate, &f).ok());
  // Lets go of the open file before the service looks it up and deletes it by name.
  f.reset();
  ASSERT_TRUE(drives.make_directory("SUB").ok());
  ScriptTerminal term({}, nullptr);
  ScreenService svc(&term, drive_file_ops(drives));
  int16_t rc;
  // The drive layer maps drive letter, backslash and lower case onto the SCR.$$$ created above.
  svc.file_exists("C:\\scr.$$$", rc);
  EXPECT_EQ(rc, 0);
  svc.file_exists("SUB", rc);
  EXPECT_EQ(rc, 1) << "a directory is not a file";
  svc.file_delete("SCR.$$$", rc);
  EXPECT_EQ(rc, 0);
  svc.file_exists("SCR.$$$", rc);
  EXPECT_EQ(rc, 1);
}

TEST(Operations, StatusShowInTheErrorWindow) {
  struct Case {
    const char* keys;
    int16_t rc;
  } cases[] = {{"{ESC}", 27}, {"{ENTER}", 13}, {"x", 'x'}, {"{F2}", 0}};
  for (const auto& c : cases) {
    Rig r;
    int16_t rc;
    // The error display is drawn inside window 10, so this window is opened before status_show.
    r.svc.window_open("101005052275< SYSTEM ERROR >", rc);
    r.keys(c.keys);
    r.svc.status_show(72, rc, "KTEN LINE 120");
    // The result is the code of the key that ended the wait: 27 for ESC, 13 for ENTER, the
    // character itself for x, and 0 for a function key, which has no character.
    EXPECT_EQ(rc, c.rc) << c.keys;
    EXPECT_NE(r.row(5).find("< SYSTEM ERROR >"), std::string::npos);
    // Inside the window: row 2 = screen row 7, column 3 = screen column 8.
    EXPECT_EQ(r.at(7, 8, 14), "ERROR CODE: 72");
    EXPECT_EQ(r.at(9, 8, 20), "WHERE: KTEN LINE 120");
    EXPECT_NE(r.row(20).find("PRESS 'ESC' TO STOP"), std::string::npos);
  }
}

TEST(Operations, KeyboardFlushKeepsTheScript) {
  Rig r;
  r.keys("AB");
  r.svc.keyboard_flush();
  // Both scripted keys must survive; a flush that emptied the script would leave the entries after
  // it without input.
  EXPECT_EQ(r.term.keys_left(), 2u);
}

TEST(Operations, StatusLineOnRow25) {
  Rig r;
  int16_t key;
  r.svc.set_status_line("ESC=END  F11/^P=LIST  F12/^N=NEXT PROGRAM  F1=HELP");
  EXPECT_EQ(r.row(25), "ESC=END  F11/^P=LIST  F12/^N=NEXT PROGRAM  F1=HELP");
  // C clears only the work window, screen rows 2-24, so row 25 is left alone.
  r.svc.screen_entry("[M0101C]<>", key);
  EXPECT_EQ(r.row(25), "ESC=END  F11/^P=LIST  F12/^N=NEXT PROGRAM  F1=HELP") << "outside the work window";
}

}  // namespace
}  // namespace desk::screen::testing
