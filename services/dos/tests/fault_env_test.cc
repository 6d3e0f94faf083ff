// FaultEnv: injected failures, disk full, stop points and the power-loss
// model (what survives drop_unsynced()).
#include "services/dos/fault_env.h"

#include <gtest/gtest.h>

#include <ostream>

#include "services/dos/mem_env.h"
#include "services/dos/tests/temp_dir.h"

namespace desk::dos {
namespace {

// Drives file operations through a wrapper that can fail them, run out of space, stop at a chosen
// call or simulate a power loss, and checks what is left in the store beneath it. Operations go
// through the FaultEnv, while results are mostly read from the underlying Env, so injected faults
// do not disturb the checks. The loss table and the replace loop share one order: prepare the
// store, wrap it, run the steps, call drop_unsynced(), then read the store. File contents become
// durable through the file's sync, names through a sync of their directory.
class FaultEnvTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(mem_.make_directory("/d").ok()); }

  // A failed open is recorded but does not end the test, and the returned pointer may then be
  // null. The default mode creates a missing file and keeps the data of an existing one.
  std::unique_ptr<File> open(const std::string& path, OpenMode mode = OpenMode::kCreate) {
    std::unique_ptr<File> f;
    IoStatus st = env_.open(path, mode, &f);
    EXPECT_TRUE(st.ok()) << path << ": " << st.message;
    return f;
  }
  // The ASSERT leaves only this helper, so the calling test goes on after a failed write.
  static void put(File& f, uint64_t offset, const std::string& s) {
    ASSERT_TRUE(f.write(offset, s.data(), s.size()).ok());
  }
  // Reads mem_ directly rather than through env_, so it still answers after a stop.
  std::string content(const std::string& path) {
    std::string s;
    return mem_.read_all(path, &s) ? s : "<none>";
  }

  MemEnv mem_;
  // Holds a pointer to mem_, so mem_ has to stay declared first: it is then built before env_ and
  // destroyed after it.
  FaultEnv env_{&mem_};
};

TEST_F(FaultEnvTest, FailsTheNthWriteOrSyncOnceWithoutEffect) {
  env_.fail_nth(FaultEnv::Call::kWrite, 2);
  env_.fail_nth(FaultEnv::Call::kSync, 1, IoStatus::kNoSpace);
  auto f = open("/d/F");
  EXPECT_TRUE(f->write(0, "aa", 2).ok());
  EXPECT_EQ(f->write(2, "bb", 2).code, IoStatus::kIoError);  // write 2
  EXPECT_TRUE(f->truncate(2).ok());                          // write 3 (truncates count)
  EXPECT_EQ(f->sync().code, IoStatus::kNoSpace);             // sync 1
  EXPECT_TRUE(env_.sync_directory("/d").ok());               // sync 2
  EXPECT_TRUE(f->write(2, "cc", 2).ok());
  EXPECT_EQ(content("/d/F"), "aacc");
  // A call that was made to fail still counts: "aa", the refused "bb", the truncate and "cc" make
  // 4. Directory syncs share one count with file syncs.
  EXPECT_EQ(env_.counts().writes, 4u);
  EXPECT_EQ(env_.counts().syncs, 2u);
}

TEST_F(FaultEnvTest, NoSpaceFromTheNthWriteOn) {
  auto f = open("/d/F");
  put(*f, 0, "12345678");
  // The put above was itself a write. With the counts back at zero, "a" is write 1 and "b" is
  // write 2, where the shortage begins.
  env_.reset_counts();
  env_.no_space_from_write(2);
  EXPECT_TRUE(f->write(0, "a", 1).ok());
  EXPECT_EQ(f->write(1, "b", 1).code, IoStatus::kNoSpace);  // even an overwrite
  EXPECT_EQ(f->write(8, "c", 1).code, IoStatus::kNoSpace);
  EXPECT_EQ(f->truncate(20).code, IoStatus::kNoSpace);      // growing
  EXPECT_TRUE(f->truncate(4).ok());                         // shrinking still works
  EXPECT_TRUE(f->sync().ok());
  // "12345678" became "a2345678" by the one write that passed, and the shrink to 4 bytes cut it to
  // "a234".
  EXPECT_EQ(content("/d/F"), "a234");
}

TEST_F(FaultEnvTest, SpaceBudgetWritesWhatFitsThenFails) {
  auto f = open("/d/F");
  put(*f, 0, "0123");
  // The budget covers growth from here on; the 4 bytes already in the file are not charged to it.
  env_.set_space_budget(10);
  put(*f, 4, "45678901");                  // grows by 8 of 10
  put(*f, 0, "ABCD");                      // overwriting costs nothing
  IoStatus st = f->write(12, "xyz", 3);    // only 2 bytes fit
  EXPECT_EQ(st.code, IoStatus::kNoSpace);
  // A write that runs out of space is reported as failed yet leaves the part that fitted: 10 - 8 =
  // 2 bytes, so "xy" lands and the file ends at 14 bytes.
  EXPECT_EQ(content("/d/F"), "ABCD45678901xy");
  EXPECT_EQ(f->write(14, "q", 1).code, IoStatus::kNoSpace);
  auto g = open("/d/G");                   // the budget is shared by all files
  EXPECT_EQ(g->write(0, "q", 1).code, IoStatus::kNoSpace);
  EXPECT_EQ(content("/d/G"), "");
  env_.clear_faults();
  EXPECT_TRUE(g->write(0, "q", 1).ok());
}

TEST_F(FaultEnvTest, StopFailModeFailsTheCallAndEverythingAfter) {
  auto f = open("/d/F");
  env_.stop_at(FaultEnv::Call::kSync, 2, FaultEnv::StopMode::kFail);
  put(*f, 0, "one");
  EXPECT_TRUE(f->sync().ok());                           // sync 1
  EXPECT_EQ(env_.sync_directory("/d").code, IoStatus::kIoError);  // sync 2: stop
  EXPECT_TRUE(env_.stopped());
  EXPECT_FALSE(f->write(0, "two", 3).ok());
  char buf[4];
  size_t got = 0;
  EXPECT_FALSE(f->read(0, 3, buf, &got).ok());
  std::unique_ptr<File> g;
  EXPECT_FALSE(env_.open("/d/G", OpenMode::kCreate, &g).ok());
  EXPECT_FALSE(env_.rename("/d/F", "/d/H").ok());
  EXPECT_FALSE(env_.remove("/d/F").ok());
  EXPECT_TRUE(env_.exists("/d/F"));  // questions still answer
  // Read from the store itself, this shows that the refused write, rename and remove had no effect
  // there.
  EXPECT_EQ(content("/d/F"), "one");
  EXPECT_FALSE(mem_.exists("/d/G"));
}

TEST_F(FaultEnvTest, StopThrowModeThrowsOnceThenFails) {
  auto f = open("/d/F");
  // kAny numbers writes and syncs in one sequence, so the put, the sync and the second write are
  // calls 1, 2 and 3.
  env_.stop_at(FaultEnv::Call::kAny, 3, FaultEnv::StopMode::kThrow);
  put(*f, 0, "a");                                // call 1
  EXPECT_TRUE(f->sync().ok());                    // call 2
  EXPECT_THROW(f->write(1, "b", 1), FaultEnv::Stopped);  // call 3, not done
  EXPECT_EQ(f->sync().code, IoStatus::kIoError);  // no second throw
  EXPECT_EQ(content("/d/F"), "a");
}

// Each case runs steps on a directory /d that holds the durable file OLD
// ("old") and then checks what a power loss leaves behind.
struct LossCase {
  const char* name;
  // A plain function pointer, so the lambdas cannot capture and must open their own files. Those
  // handles close when the steps return, before the power loss, so unsynced changes have to be
  // remembered beyond the life of a handle.
  void (*steps)(FaultEnv& env);
  std::vector<std::pair<const char*, const char*>> expect;  // path, content or "<none>"
};
// Test listings name a case by its name, not by its bytes.
void PrintTo(const LossCase& c, std::ostream* os) { *os << c.name; }

// Uses ADD_FAILURE because a fatal ASSERT needs a function returning void. The result may be null
// after a reported failure.
std::unique_ptr<File> must_open(Env& env, const char* path, OpenMode mode = OpenMode::kCreate) {
  std::unique_ptr<File> f;
  IoStatus st = env.open(path, mode, &f);
  if (!st.ok()) ADD_FAILURE() << path << ": " << st.message;
  return f;
}
void must(const IoStatus& st) { EXPECT_TRUE(st.ok()) << st.message; }
void write(File& f, uint64_t off, const std::string& s) { must(f.write(off, s.data(), s.size())); }

const LossCase kLossCases[] = {
    {"UnsyncedWriteIsLost",
     [](FaultEnv& env) {
       auto f = must_open(env, "/d/OLD", OpenMode::kReadWrite);
       write(*f, 0, "new");
     },
     {{"/d/OLD", "old"}}},
    {"SyncedWriteStaysLaterOneIsLost",
     [](FaultEnv& env) {
       auto f = must_open(env, "/d/OLD", OpenMode::kReadWrite);
       // Appending at offset 3 turns "old" into "older", which the sync makes durable. The two
       // later writes, one overwriting and one growing the file, both fall back to it.
       write(*f, 3, "er");
       must(f->sync());
       write(*f, 0, "OLD");
       write(*f, 5, "-tail");
     },
     {{"/d/OLD", "older"}}},
    {"UnsyncedTruncateIsUndone",
     [](FaultEnv& env) {
       auto f = must_open(env, "/d/OLD", OpenMode::kReadWrite);
       must(f->truncate(1));
     },
     {{"/d/OLD", "old"}}},
    {"CreatedFileWithoutDirectorySyncVanishes",
     [](FaultEnv& env) {
       auto f = must_open(env, "/d/NEW");
       write(*f, 0, "data");
       // This secures the contents but not the name, which belongs to /d and was never synced
       // there.
       must(f->sync());
     },
     {{"/d/NEW", "<none>"}}},
    {"CreatedFileAfterDirectorySyncKeepsSyncedData",
     [](FaultEnv& env) {
       auto f = must_open(env, "/d/NEW");
       must(env.sync_directory("/d"));
       write(*f, 0, "data");
       must(f->sync());
       write(*f, 4, "more");
     },
     {{"/d/NEW", "data"}}},
    {"CreatedFileDirectorySyncedButDataNeverSynced",
     [](FaultEnv& env) {
       auto f = must_open(env, "/d/NEW");
       write(*f, 0, "data");
       // Syncing the directory after the write does not help the data: the name survives, with the
       // empty contents the file had when created.
       must(env.sync_directory("/d"));
     },
     {{"/d/NEW", ""}}},
    {"RemoveWithoutDirectorySyncIsUndone",
     [](FaultEnv& env) {
       auto f = must_open(env, "/d/OLD", OpenMode::kReadWrite);
       write(*f, 0, "xxx");  // unsynced, so it comes back as "old"
       must(env.remove("/d/OLD"));
     },
     {{"/d/OLD", "old"}}},
    {"RemoveAfterDirectorySyncStays",
     [](FaultEnv& env) {
       must(env.remove("/d/OLD"));
       must(env.sync_directory("/d"));
     },
     {{"/d/OLD", "<none>"}}},
    {"RemovedButOpenFileSyncedDataComesBack",
     [](FaultEnv& env) {
       auto f = must_open(env, "/d/OLD", OpenMode::kReadWrite);
       must(env.remove("/d/OLD"));
       write(*f, 0, "OLD");
       // The handle still reaches the file without its name, so "OLD" becomes durable. When the
       // unsynced remove is undone, the name returns with those contents, not with the original
       // "old".
       must(f->sync());
       write(*f, 0, "zzz");
     },
     {{"/d/OLD", "OLD"}}},
    {"RenameOverWithoutDirectorySyncIsUndone",
     [](FaultEnv& env) {
       auto f = must_open(env, "/d/TMP");
       write(*f, 0, "new");
       must(f->sync());
       // Neither the creation of TMP nor this rename is durable, so both are undone: OLD gets its
       // former file back and TMP does not reappear.
       must(env.rename("/d/TMP", "/d/OLD"));
     },
     {{"/d/OLD", "old"}, {"/d/TMP", "<none>"}}},
    {"RenameOverAfterDirectorySyncStays",
     [](FaultEnv& env) {
       auto f = must_open(env, "/d/TMP");
       write(*f, 0, "new");
       must(f->sync());
       must(env.rename("/d/TMP", "/d/OLD"));
       must(env.sync_directory("/d"));
     },
     {{"/d/OLD", "new"}, {"/d/TMP", "<none>"}}},
    {"RenameOfDurableFileUndoneKeepsBothContents",
     [](FaultEnv& env) {
       auto f = must_open(env, "/d/TMP");
       write(*f, 0, "tmp");
       must(f->sync());
       must(env.sync_directory("/d"));  // TMP is durable now
       // Unlike the case above, TMP had a durable name before the rename, so undoing it must bring
       // back both files.
       must(env.rename("/d/TMP", "/d/OLD"));
     },
     {{"/d/OLD", "old"}, {"/d/TMP", "tmp"}}},
    {"RenameAcrossDirectoriesNeedsBothSynced",
     [](FaultEnv& env) {
       must(env.make_directory("/e"));
       must(env.rename("/d/OLD", "/e/MOVED"));
       // Only the target directory is synced. The move stays undone as a whole, so the file is
       // found under its old name and not under both.
       must(env.sync_directory("/e"));
     },
     {{"/d/OLD", "old"}, {"/e/MOVED", "<none>"}}},
    {"RenameThenRemoveBothUndone",
     [](FaultEnv& env) {
       must(env.rename("/d/OLD", "/d/B"));
       must(env.remove("/d/B"));
     },
     {{"/d/OLD", "old"}, {"/d/B", "<none>"}}},
    {"RemoveThenCreateSameNameUndone",
     [](FaultEnv& env) {
       must(env.remove("/d/OLD"));
       // kCreateNew demands a free name, so the remove must be visible at once. The new file's
       // contents are synced but its name is not, so the loss restores the earlier file.
       auto f = must_open(env, "/d/OLD", OpenMode::kCreateNew);
       write(*f, 0, "replacement");
       must(f->sync());
     },
     {{"/d/OLD", "old"}}},
    {"RenamedFileCarriesItsUnsyncedWrites",
     [](FaultEnv& env) {
       auto f = must_open(env, "/d/OLD", OpenMode::kReadWrite);
       write(*f, 0, "OLD");
       must(env.rename("/d/OLD", "/d/B"));
       must(env.sync_directory("/d"));
       // The handle was opened under the old name but follows the file through the rename, so this
       // sync makes "OLD" durable under B; the "bad" written afterwards is lost.
       must(f->sync());
       write(*f, 0, "bad");
     },
     {{"/d/OLD", "<none>"}, {"/d/B", "OLD"}}},
};

class PowerLoss : public ::testing::TestWithParam<LossCase> {};

TEST_P(PowerLoss, LeavesOnlyTheDurableState) {
  MemEnv mem;
  ASSERT_TRUE(mem.make_directory("/d").ok());
  // Written to the store before it is wrapped, so the FaultEnv treats this content as already
  // durable.
  ASSERT_TRUE(mem.write_all("/d/OLD", "old").ok());
  FaultEnv env(&mem);
  GetParam().steps(env);
  ASSERT_TRUE(env.drop_unsynced().ok());
  for (const auto& [path, want] : GetParam().expect) {
    std::string got;
    if (!mem.read_all(path, &got)) got = "<none>";
    EXPECT_EQ(got, want) << path;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PowerLoss, ::testing::ValuesIn(kLossCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FaultEnvTest, HandlesFromBeforeAPowerLossAreDead) {
  auto f = open("/d/F");
  ASSERT_TRUE(env_.sync_directory("/d").ok());
  put(*f, 0, "abc");
  // The directory sync and the put have been counted; from zero, the next write or sync is call 1
  // and hits the stop.
  env_.reset_counts();
  env_.stop_at(FaultEnv::Call::kAny, 1, FaultEnv::StopMode::kFail);
  EXPECT_FALSE(f->sync().ok());
  ASSERT_TRUE(env_.drop_unsynced().ok());
  // Dropping the unsynced state also ends the stop, so new opens work, while the old handle below
  // goes on failing.
  EXPECT_FALSE(env_.stopped());
  EXPECT_FALSE(f->write(0, "x", 1).ok());
  auto g = open("/d/F", OpenMode::kReadWrite);  // a reopened file works
  put(*g, 0, "x");
  // The unsynced "abc" is gone; had it survived, overwriting its first byte would give "xbc".
  EXPECT_EQ(content("/d/F"), "x");
}

TEST_F(FaultEnvTest, KeepSomeAndGarbleSomeChooseEachWriteRepeatably) {
  // Three unsynced writes over "...."-filled ranges; each range must end as
  // before, as written, or (garble only) torn (a written prefix) or as
  // other bytes of the same length.
  auto run = [&](FaultEnv::Lost how, uint32_t seed) {
    // Each run builds its own store, so the outcome can depend only on the mode and the seed.
    MemEnv mem;
    EXPECT_TRUE(mem.make_directory("/d").ok());
    EXPECT_TRUE(mem.write_all("/d/F", "............").ok());
    FaultEnv env(&mem);
    auto f = must_open(env, "/d/F", OpenMode::kReadWrite);
    write(*f, 0, "AAAA");
    write(*f, 4, "BBBB");
    write(*f, 8, "CCCC");
    EXPECT_TRUE(env.drop_unsynced(how, seed).ok());
    std::string s;
    mem.read_all("/d/F", &s);
    return s;
  };
  // Gathered over all seeds and both modes, as a single run has only three ranges and need not
  // show every outcome.
  bool saw_kept = false, saw_lost = false, saw_garbage = false, saw_torn = false;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    for (auto how : {FaultEnv::Lost::kKeepSome, FaultEnv::Lost::kGarbleSome}) {
      std::string s = run(how, seed);
      ASSERT_EQ(s.size(), 12u);
      EXPECT_EQ(s, run(how, seed)) << "same seed, same outcome";
      for (int r = 0; r < 3; ++r) {
        std::string part = s.substr(r * 4, 4);
        // Range r covers bytes 4r to 4r + 3: for r = 1 these are bytes 4 to 7, written as "BBBB".
        std::string written(4, static_cast<char>('A' + r));
        if (part == written) {
          saw_kept = true;
        } else if (part == "....") {
          saw_lost = true;
        } else {
          // kKeepSome keeps or loses a write whole, so any other content may come only from
          // kGarbleSome.
          EXPECT_EQ(how, FaultEnv::Lost::kGarbleSome) << part;
          size_t k = 0;  // a torn write: written prefix, old rest
          while (k < 4 && part[k] == written[k]) ++k;
          // "BB.." gives k = 2 with ".." left over and counts as torn; "BBx." also gives k = 2,
          // but its rest is not the old data, so it is garbage. Fully written and fully old ranges
          // were handled above.
          if (k > 0 && part.substr(k) == std::string(4 - k, '.')) {
            saw_torn = true;
          } else {
            saw_garbage = true;
          }
        }
      }
    }
  }
  EXPECT_TRUE(saw_kept && saw_lost && saw_garbage && saw_torn);
  EXPECT_EQ(run(FaultEnv::Lost::kDropAll, 7), "............");
}

// A small writer replacing a file's content the safe way (temporary file,
// sync, rename, directory sync) or without the file sync. Stopping at every
// sync point in turn and losing power must leave the safe one's file old or
// new, never anything else; the unsafe one is caught.
void replace_file(Env& env, bool sync_data) {
  std::unique_ptr<File> f;
  if (!env.open("/d/F.TMP", OpenMode::kCreate, &f).ok()) return;
  // kCreate keeps the data of an existing file, so without the truncate a longer leftover
  // temporary file would keep its tail. The truncate counts as a write, and so as a stop point.
  if (!f->truncate(0).ok() || !f->write(0, "NEW CONTENT", 11).ok()) return;
  if (sync_data && !f->sync().ok()) return;
  // Must come after the file sync: otherwise the directory sync can make the name durable while it
  // points to contents that are not.
  if (!env.rename("/d/F.TMP", "/d/F").ok()) return;
  (void)env.sync_directory("/d");
}

// A first run without faults counts the writes and syncs, then each stop number gets a fresh
// store. One number past the total never fires and shows a power loss after the whole replace: 4
// calls give 5 outcomes.
std::vector<std::string> outcomes_at_every_stop(bool sync_data) {
  uint64_t total = 0;
  {
    MemEnv mem;
    (void)mem.make_directory("/d");
    (void)mem.write_all("/d/F", "OLD");
    FaultEnv env(&mem);
    replace_file(env, sync_data);
    total = env.counts().writes + env.counts().syncs;
  }
  std::vector<std::string> seen;
  for (uint64_t stop = 1; stop <= total + 1; ++stop) {
    MemEnv mem;
    (void)mem.make_directory("/d");
    (void)mem.write_all("/d/F", "OLD");
    FaultEnv env(&mem);
    // kAny counts the same calls as the total above, writes plus syncs, so every number up to the
    // total falls on a real call.
    env.stop_at(FaultEnv::Call::kAny, stop, FaultEnv::StopMode::kThrow);
    // The throw leaves replace_file at the stop point, as a crash would, and closes its file on
    // the way out. The power loss follows whether or not the stop fired.
    try {
      replace_file(env, sync_data);
    } catch (const FaultEnv::Stopped&) {
    }
    EXPECT_TRUE(env.drop_unsynced().ok());
    std::string s;
    mem.read_all("/d/F", &s);
    seen.push_back(s);
  }
  return seen;
}

TEST(FaultEnvCrash, EverySyncPointOfASafeReplaceLeavesOldOrNew) {
  std::vector<std::string> seen = outcomes_at_every_stop(true);
  ASSERT_EQ(seen.size(), 5u);  // truncate, write, sync, dir sync, past the end
  for (const std::string& s : seen) EXPECT_TRUE(s == "OLD" || s == "NEW CONTENT") << s;
  // The last stop number lies past the end, so the replace finished with its directory sync and
  // the new content has to survive.
  EXPECT_EQ(seen.back(), "NEW CONTENT");
}

TEST(FaultEnvCrash, AReplaceWithoutFileSyncIsCaught) {
  std::vector<std::string> seen = outcomes_at_every_stop(false);
  // Directory synced, data never: the file is there but empty.
  EXPECT_EQ(seen.back(), "");
}

// The same model over the POSIX Env, where dropping unsynced state has to change real files.
TEST(FaultEnvPosix, PowerLossOnARealDirectory) {
  testing::TempDir tmp;
  Env* base = posix_env();
  std::string d = tmp.path();
  FaultEnv env(base);
  std::unique_ptr<File> f;
  ASSERT_TRUE(env.open(d + "/A", OpenMode::kCreate, &f).ok());
  ASSERT_TRUE(f->write(0, "synced", 6).ok());
  ASSERT_TRUE(f->sync().ok());
  ASSERT_TRUE(env.sync_directory(d).ok());
  ASSERT_TRUE(f->write(6, "+lost", 5).ok());
  // Reusing f closes the handle on A, whose unsynced tail must still be undone. The name B is
  // never followed by a directory sync, so it has to vanish.
  ASSERT_TRUE(env.open(d + "/B", OpenMode::kCreate, &f).ok());
  ASSERT_TRUE(env.drop_unsynced().ok());
  EXPECT_FALSE(base->exists(d + "/B"));
  // Opened through the base Env to see what is really in the directory; A is back to the 6 bytes
  // that were synced.
  ASSERT_TRUE(base->open(d + "/A", OpenMode::kRead, &f).ok());
  char buf[32];
  size_t got = 0;
  ASSERT_TRUE(f->read(0, sizeof buf, buf, &got).ok());
  EXPECT_EQ(std::string(buf, got), "synced");
}

}  // namespace
}  // namespace desk::dos
