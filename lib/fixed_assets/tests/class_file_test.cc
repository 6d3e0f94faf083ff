// The class file: its 16-line text, quotes made blanks, early ends and
// the account text form.
#include "lib/fixed_assets/class_file.h"

#include <gtest/gtest.h>

#include "services/dos/fault_env.h"
#include "services/dos/mem_env.h"

namespace desk::fixed_assets {
namespace {

// Checks the conversion between a class table in memory and its quoted text, and the file reads
// and writes built on it. One fixture with two filled slots feeds the tests, leaving the other six
// at their defaults. The text test renders the fixture and parses the result back, the damage test
// cuts or alters that same text, and the last test makes a second save fail and rereads the file
// through the same environment.
ClassTable sample() {
  ClassTable t;
  t[0].code = "AUTO  ";
  t[0].description = "COMPANY \"CARS\"           ";
  t[0].type = "A";
  t[0].percent = {50, 30, 20};
  t[0].expense_account = {510000, 520000, 530000};
  t[0].accumulated_account = 150000;
  t[0].loss_account = 610000;
  t[0].gain_account = 410000;
  t[1].code = "LAND  ";
  t[1].description = "LAND                     ";
  t[1].type = "L";
  return t;
}

TEST(ClassFile, TextOfSixteenQuotedLines) {
  std::string text = class_file_text(sample());
  std::string blank_class = "\"      \",\"                         \",\" \"\r\n";
  std::string zero_gl = "0,\" 0\",0,\" 0\",0,\" 0\",\" 0\",\" 0\",\" 0\"\r\n";
  std::string want = "\"AUTO  \",\"COMPANY  CARS            \",\"A\"\r\n"
                     "\"LAND  \",\"LAND                     \",\"L\"\r\n";
  // Slots 2 to 7 are unused and add six lines to the two above; the eight number lines that follow
  // bring the text to 16.
  for (int i = 2; i < 8; ++i) want += blank_class;
  want += "50,\"510000\",30,\"520000\",20,\"530000\",\"150000\",\"610000\",\"410000\"\r\n";
  for (int i = 1; i < 8; ++i) want += zero_gl;
  EXPECT_EQ(text, want);

  ClassTable back;
  ASSERT_EQ(parse_class_file(text, &back), ClassFileState::kRead);
  EXPECT_EQ(back[0].description, "COMPANY  CARS            ");  // the quote became a blank
  EXPECT_EQ(back[0].percent[2], 20);
  EXPECT_EQ(back[0].gain_account, 410000);
  EXPECT_TRUE(back[2].unused());
  EXPECT_EQ(find_class(back, "LAND"), 1);
  EXPECT_EQ(find_class(back, "BOAT"), -1);
}

TEST(ClassFile, AccountText) {
  // The expected texts agree with a blank put before the digits and the last six characters kept:
  // 1234567 loses both the blank and its first digit.
  struct Case { int32_t account; const char* text; } cases[] = {
      {510000, "510000"}, {51000, " 51000"}, {0, " 0"}, {1234567, "234567"},
  };
  for (const Case& c : cases) EXPECT_EQ(account_text(c.account), c.text) << c.account;
}

TEST(ClassFile, MissingEmptyAndDamaged) {
  ClassTable t = sample();
  EXPECT_EQ(parse_class_file("", &t), ClassFileState::kMissing);
  EXPECT_TRUE(t[0].unused());
  std::string text = class_file_text(sample());
  // The last match is the third percent of the last line, so that line keeps only two pairs of
  // percent and account.
  std::string short_text = text.substr(0, text.rfind("0,\""));  // last line cut off
  // Filled again because the parse above blanked the table; otherwise the unused check below would
  // pass even if a damaged file cleared nothing.
  t = sample();
  EXPECT_EQ(parse_class_file(short_text, &t), ClassFileState::kDamaged);
  EXPECT_TRUE(t[0].unused()) << "a damaged file leaves every slot blank";
  EXPECT_EQ(t[0].percent[0], 0);
  std::string bad = text;
  // The first match is the percent 50 of slot 0. Every field is still present, so only the bad
  // number can cause the refusal.
  bad.replace(bad.find("50,"), 3, "5X,");
  EXPECT_EQ(parse_class_file(bad, &t), ClassFileState::kDamaged);
  dos::MemEnv env;
  EXPECT_EQ(read_class_file(env, "/nowhere/FACLS.D01", &t), ClassFileState::kMissing);
}

TEST(ClassFile, AFailedWriteKeepsTheOldFile) {
  dos::MemEnv mem;
  ASSERT_TRUE(mem.make_directory("/fa").ok());
  dos::FaultEnv env(&mem);
  ASSERT_TRUE(write_class_file(env, "/fa/FACLS.D01", sample()).ok());
  ClassTable changed = sample();
  changed[1].code = "GROUND";
  // The first save has already raised the write count, so the target is counted from there and
  // falls on the second write of the next save.
  env.fail_nth(dos::FaultEnv::Call::kWrite, env.counts().writes + 2);  // the content write
  EXPECT_FALSE(write_class_file(env, "/fa/FACLS.D01", changed).ok());
  ClassTable back;
  ASSERT_EQ(read_class_file(env, "/fa/FACLS.D01", &back), ClassFileState::kRead);
  EXPECT_EQ(back[1].code, "LAND  ");
  EXPECT_FALSE(mem.exists("/fa/FACLS.D01.$$$"));
}

}  // namespace
}  // namespace desk::fixed_assets
