// Password store: hashes kept instead of passwords, per company, module and
// role; blank removes; the field marker; a failed write keeps the old file.
#include "lib/security/password_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "services/dos/env.h"
#include "services/dos/fault_env.h"
#include "services/dos/mem_env.h"

namespace desk::security {
namespace {

const PasswordKey kFaController{"01", "FA", PasswordRole::kController};
const PasswordKey kFaOperator{"01", "FA", PasswordRole::kOperator};
const PasswordKey kGlController{"01", "GL", PasswordRole::kController};
const PasswordKey kOtherCompany{"02", "FA", PasswordRole::kController};

class PasswordStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(mem_.make_directory("/data").ok()); }
  std::string credentials() {
    std::string s;
    return mem_.read_all("/data/PASSWORD.DAT", &s) ? s : "";
  }
  dos::MemEnv mem_;
  PasswordStore store_{mem_, "/data"};
};

TEST_F(PasswordStoreTest, KeepsAHashAndReturnsTheMarkerForTheField) {
  EXPECT_EQ(store_.set(kFaController, "SECRET  "), kPasswordMarker);
  EXPECT_TRUE(store_.is_set(kFaController));
  EXPECT_TRUE(store_.matches(kFaController, "SECRET"));
  EXPECT_TRUE(store_.matches(kFaController, "SECRET  "));  // blank-padded field width
  EXPECT_FALSE(store_.matches(kFaController, "SECRE"));
  EXPECT_FALSE(store_.matches(kFaController, "secret"));  // callers upper-case
  EXPECT_FALSE(store_.matches(kFaController, ""));
  std::string file = credentials();
  EXPECT_EQ(file.find("SECRET"), std::string::npos) << file;
  EXPECT_EQ(file.rfind("01 FA C $y$", 0), 0u) << file;  // yescrypt
}

TEST_F(PasswordStoreTest, EachCompanyModuleAndRoleHasItsOwnPassword) {
  store_.set(kFaController, "ALPHA");
  store_.set(kFaOperator, "BRAVO");
  store_.set(kGlController, "ALPHA");
  EXPECT_TRUE(store_.matches(kFaOperator, "BRAVO"));
  EXPECT_FALSE(store_.matches(kFaOperator, "ALPHA"));
  EXPECT_TRUE(store_.matches(kGlController, "ALPHA"));
  EXPECT_FALSE(store_.is_set(kOtherCompany));
  EXPECT_FALSE(store_.matches(kOtherCompany, "ALPHA"));
  // The same password gets a different salt, so the two hashes differ.
  std::string file = credentials();
  size_t a = file.find("01 FA C ");
  size_t g = file.find("01 GL C ");
  ASSERT_NE(a, std::string::npos);
  ASSERT_NE(g, std::string::npos);
  EXPECT_NE(file.substr(a + 8, file.find('\n', a) - a - 8),
            file.substr(g + 8, file.find('\n', g) - g - 8));
}

TEST_F(PasswordStoreTest, ChangingReplacesAndBlankRemoves) {
  store_.set(kFaController, "OLD");
  store_.set(kFaOperator, "KEEP");
  EXPECT_EQ(store_.set(kFaController, "NEW"), kPasswordMarker);
  EXPECT_FALSE(store_.matches(kFaController, "OLD"));
  EXPECT_TRUE(store_.matches(kFaController, "NEW"));
  EXPECT_EQ(store_.set(kFaController, "        "), std::string(8, ' '));
  EXPECT_FALSE(store_.is_set(kFaController));
  EXPECT_FALSE(store_.matches(kFaController, "NEW"));
  EXPECT_TRUE(store_.matches(kFaOperator, "KEEP"));  // the other entry stays
}

TEST_F(PasswordStoreTest, AnotherTerminalSeesTheChange) {
  PasswordStore other(mem_, "/data");
  store_.set(kFaController, "FIRST");
  EXPECT_TRUE(other.matches(kFaController, "FIRST"));
  other.set(kFaController, "SECOND");
  EXPECT_TRUE(store_.matches(kFaController, "SECOND"));
}

TEST_F(PasswordStoreTest, AModulesEntriesCarriedToAnotherStoreReplaceOnlyThatModules) {
  store_.set(kFaController, "ALPHA");
  store_.set(kGlController, "GOLF");
  store_.set(kOtherCompany, "OTHER");
  const std::string fa = store_.module_entries("01", "FA");
  EXPECT_EQ(fa.rfind("01 FA C $y$", 0), 0u) << fa;
  EXPECT_EQ(fa.find("GL"), std::string::npos) << fa;
  EXPECT_EQ(fa.find("02 "), std::string::npos) << fa;
  EXPECT_EQ(store_.module_entries("01", "PR"), "");

  // Another data root that lost 01 FA's hash and has an operator password
  // of its own for it: the carried entries replace the module's, and the
  // rest stays as it is.
  ASSERT_TRUE(mem_.make_directory("/other").ok());
  PasswordStore other(mem_, "/other");
  other.set(kFaOperator, "STALE");
  other.set(kGlController, "HOTEL");
  other.replace_module_entries("01", "FA", fa + "01 GL C $y$forged\n02 FA C $y$forged\nnot a line\n");
  EXPECT_TRUE(other.matches(kFaController, "ALPHA"));
  EXPECT_FALSE(other.is_set(kFaOperator)) << "the carried set had none";
  EXPECT_TRUE(other.matches(kGlController, "HOTEL")) << "another module's line is ignored";
  EXPECT_FALSE(other.is_set(kOtherCompany)) << "another company's line is ignored";

  // The same entries again change no byte of the file.
  std::string before;
  ASSERT_TRUE(mem_.read_all("/other/PASSWORD.DAT", &before));
  other.replace_module_entries("01", "FA", fa);
  std::string after;
  ASSERT_TRUE(mem_.read_all("/other/PASSWORD.DAT", &after));
  EXPECT_EQ(after, before);
}

TEST_F(PasswordStoreTest, CheckOfASetUpField) {
  store_.set(kFaController, "SECRET");
  struct Case {
    std::string field, typed;
    PasswordCheck want;
    const char* why;
  } cases[] = {
      {"        ", "ANY", PasswordCheck::kNoPassword, "blank field asks nothing"},
      {"********", "SECRET", PasswordCheck::kAccepted, "marker: checked in the store"},
      {"********", "WRONG", PasswordCheck::kRefused, "marker: wrong password"},
      {"OLDCLEAR", "OLDCLEAR", PasswordCheck::kAccepted, "clear text of an older release"},
      {"OLD     ", "OLD", PasswordCheck::kAccepted, "clear text, blank-padded"},
      {"OLDCLEAR", "OLDCLEA", PasswordCheck::kRefused, "clear text, one short"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(check_password(store_, kFaController, c.field, c.typed), c.want) << c.why;
  // A marker without a kept hash (credentials file lost) lets nobody in.
  EXPECT_EQ(check_password(store_, kOtherCompany, "********", ""), PasswordCheck::kRefused);
}

TEST(PasswordStoreFaults, AFailedWriteKeepsTheOldFileAndThrows) {
  dos::MemEnv mem;
  ASSERT_TRUE(mem.make_directory("/data").ok());
  dos::FaultEnv env(&mem);
  PasswordStore store(env, "/data");
  store.set(kFaController, "FIRST");
  std::string before;
  ASSERT_TRUE(mem.read_all("/data/PASSWORD.DAT", &before));
  env.fail_nth(dos::FaultEnv::Call::kSync, env.counts().syncs + 1);
  EXPECT_THROW(store.set(kFaController, "SECOND"), PasswordStoreError);
  std::string after;
  ASSERT_TRUE(mem.read_all("/data/PASSWORD.DAT", &after));
  EXPECT_EQ(after, before);
  EXPECT_FALSE(mem.exists("/data/PASSWORD.DAT.$$$"));
  EXPECT_TRUE(store.matches(kFaController, "FIRST"));
}

TEST(PasswordStoreFaults, APowerLossLeavesTheOldOrTheNewPassword) {
  // Stop at every write and sync of a change in turn, lose what was not
  // durable, and check that one of the two passwords still opens.
  for (uint64_t stop = 1;; ++stop) {
    dos::MemEnv mem;
    ASSERT_TRUE(mem.make_directory("/data").ok());
    dos::FaultEnv env(&mem);
    PasswordStore store(env, "/data");
    store.set(kFaController, "FIRST");
    env.mark_all_synced();
    env.reset_counts();
    env.stop_at(dos::FaultEnv::Call::kAny, stop, dos::FaultEnv::StopMode::kFail);
    bool finished = true;
    try {
      store.set(kFaController, "SECOND");
    } catch (const PasswordStoreError&) {
      finished = false;
    }
    ASSERT_TRUE(env.drop_unsynced().ok());
    PasswordStore after(env, "/data");
    bool first = after.matches(kFaController, "FIRST");
    bool second = after.matches(kFaController, "SECOND");
    EXPECT_TRUE(first != second) << "stop " << stop;
    if (finished) {
      EXPECT_TRUE(second) << "stop " << stop;
      break;
    }
  }
}

// Two terminals changing passwords at the same time: each change reads,
// hashes and rewrites the whole file, so without the lock between them one
// terminal's change would be lost.
TEST(PasswordStoreTerminals, ChangesAtOnceAreAllKept) {
  std::string dir = (std::filesystem::temp_directory_path() / "pwstore-XXXXXX").string();
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  constexpr int kRounds = 6;
  auto change = [&](const PasswordKey& key, const char* stem) {
    PasswordStore store(*dos::posix_env(), dir);
    for (int i = 0; i < kRounds; ++i) store.set(key, stem + std::to_string(i));
  };
  pid_t child = ::fork();
  if (child == 0) {
    change(kGlController, "LEDGER");
    ::_exit(0);
  }
  change(kFaController, "ASSETS");
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  PasswordStore store(*dos::posix_env(), dir);
  const std::string last = std::to_string(kRounds - 1);
  EXPECT_TRUE(store.matches(kFaController, "ASSETS" + last));
  EXPECT_TRUE(store.matches(kGlController, "LEDGER" + last));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace desk::security
