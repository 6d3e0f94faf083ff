// The backup set's control file: what it holds, and every way a damaged one
// is refused.
#include "services/dos/backup_set.h"

#include <gtest/gtest.h>

namespace desk::dos {
namespace {

BackupSet two_files() {
  BackupSet set;
  set.put({"GLCOMP.D01", 504, sha256_hex("company")});
  set.put({"DATA\\GLMST000.D01", 7, sha256_hex("chart!!")});
  return set;
}

TEST(BackupSetTest, ControlFileRoundTripsAndPutReplacesInPlace) {
  BackupSet set = two_files();
  set.put({"GLCOMP.D01", 9, sha256_hex("company 2")});
  ASSERT_EQ(set.entries.size(), 2u);
  EXPECT_EQ(set.entries[0].size, 9u);  // replaced where it stood

  BackupSet back;
  std::string problem;
  ASSERT_TRUE(parse_backup_set(format_backup_set(set), &back, &problem)) << problem;
  ASSERT_EQ(back.entries.size(), 2u);
  EXPECT_EQ(back.entries[1].path, "DATA\\GLMST000.D01");
  EXPECT_EQ(back.entries[1].size, 7u);
  EXPECT_EQ(back.entries[1].sha256, sha256_hex("chart!!"));
}

TEST(BackupSetTest, KnownDigest) {
  // SHA-256 of "abc" (the standard's first example).
  EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// A control file re-sealed after an edit, as a forger (or a careless tool)
// would: the seal is right, so the content checks must catch it.
std::string resealed(const std::string& body) {
  size_t lines = 0;
  for (size_t i = body.find('\n') + 1; i < body.size(); i = body.find('\n', i) + 1) ++lines;
  return body + "E " + std::to_string(lines) + " " + sha256_hex(body) + "\n";
}

TEST(BackupSetTest, DamagedControlFilesAreRefused) {
  const std::string good = format_backup_set(two_files());
  const std::string hash = sha256_hex("x");
  std::string flipped = good;
  flipped[good.find("504")] = '6';  // one digit of a size
  const struct {
    std::string text;
    const char* why;
  } cases[] = {
      {"", "empty"},
      {good.substr(0, good.size() - 10), "cut short inside the seal"},
      {good.substr(0, good.find("E ")), "seal missing"},
      {flipped, "a size changed under the seal"},
      {"DESK BACKUP SET 9\n" + good.substr(good.find('\n') + 1), "another signature"},
      {resealed("DESK BACKUP SET 1\nF 1 " + hash + " ..\\..\\ETC\\PASSWD\n"), "path leaves the root"},
      {resealed("DESK BACKUP SET 1\nF 1 " + hash + " \\GLMST.D01\n"), "leading separator"},
      {resealed("DESK BACKUP SET 1\nF 1 " + hash + " C:GLMST.D01\n"), "drive in the path"},
      {resealed("DESK BACKUP SET 1\nF 1 " + hash + " /etc/passwd\n"), "host path"},
      {resealed("DESK BACKUP SET 1\nF 1 " + hash + " A\\\\B\n"), "empty component"},
      {resealed("DESK BACKUP SET 1\nF 1 " + hash + " X\nF 1 " + hash + " X\n"), "a file twice"},
      {resealed("DESK BACKUP SET 1\nF 1 abc X\n"), "short checksum"},
      {resealed("DESK BACKUP SET 1\nF -1 " + hash + " X\n"), "negative size"},
  };
  for (const auto& c : cases) {
    BackupSet set;
    std::string problem;
    EXPECT_FALSE(parse_backup_set(c.text, &set, &problem)) << c.why;
    EXPECT_FALSE(problem.empty()) << c.why;
    EXPECT_TRUE(set.entries.empty()) << c.why;
  }
  // The count in the seal must match the entries.
  std::string body = "DESK BACKUP SET 1\nF 1 " + hash + " X\n";
  BackupSet set;
  std::string problem;
  EXPECT_FALSE(parse_backup_set(body + "E 2 " + sha256_hex(body) + "\n", &set, &problem));
  EXPECT_TRUE(parse_backup_set(resealed(body), &set, &problem)) << problem;
}

}  // namespace
}  // namespace desk::dos
