// A restore killed with SIGKILL at random points, in a child process, over
// the demo company whose files differ from the backup: afterwards every file
// is its old or its new self, and the next restore clears what the kill left
// and completes. Once for the restore program on a diskette set, once for
// `desk restore DIR`.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "lib/backup/backup_modules.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/company_layouts.h"
#include "services/dos/disk_utilities.h"
#include "services/dos/drives.h"
#include "services/dos/env.h"
#include "testkit/data_files.h"
#include "testkit/testkit.h"
#include "tools/backup/backup_command.h"

namespace desk::tools {
namespace {

namespace fs = std::filesystem;
namespace rl = desk::records;

constexpr int kKills = 120;
constexpr const char* kCompany = "COMPANY.D01";

// Every file below the data root (the diskette folders left out) and its
// bytes, by path relative to the root.
using Files = std::map<std::string, std::string>;

Files files_of(const testkit::DataRoot& root) {
  Files out;
  for (auto it = fs::recursive_directory_iterator(root.path()); it != fs::end(it); ++it) {
    const std::string rel = fs::relative(it->path(), root.path()).string();
    if (rel == "DRIVES") {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file()) out[rel] = testkit::read_file(it->path().string());
  }
  return out;
}

// Puts the root back to `files`: every file written, every other one removed.
void reset_to(const testkit::DataRoot& root, const Files& files) {
  for (const auto& [rel, bytes] : files_of(root))
    if (!files.count(rel)) fs::remove(root.path() + "/" + rel);
  for (const auto& [rel, bytes] : files) testkit::write_file(root.path() + "/" + rel, bytes);
}

// The company file's records by key, after the record-file service has
// settled what a kill left of an open group.
std::map<std::string, std::string> company_records(const testkit::DataRoot& root) {
  testkit::DataFiles data(root);
  std::map<std::string, std::string> out;
  for (const testkit::KeyedRecord& r : data.all(kCompany, 2)) out[r.key] = r.record;
  return out;
}

// A child that runs `restore` when told; the parent kills it at will.
struct Child {
  pid_t pid = 0;
  int go = -1;     // parent -> child: start
  int ready = -1;  // child -> parent: set up, waiting
};

Child start_child(const std::function<bool()>& restore) {
  int to_child[2], to_parent[2];
  if (pipe(to_child) != 0 || pipe(to_parent) != 0) throw std::runtime_error("pipe");
  Child c;
  c.pid = fork();
  if (c.pid == 0) {
    close(to_child[1]);
    close(to_parent[0]);
    char b = 'r';
    if (write(to_parent[1], &b, 1) != 1 || read(to_child[0], &b, 1) != 1) _exit(3);
    _exit(restore() ? 0 : 1);
  }
  close(to_child[0]);
  close(to_parent[1]);
  c.go = to_child[1];
  c.ready = to_parent[0];
  char b = 0;
  if (read(c.ready, &b, 1) != 1) throw std::runtime_error("child did not start");
  return c;
}

// Starts the restore and kills it `delay` later (never when delay is
// negative); returns the child's wait status and how long it ran.
std::pair<int, std::chrono::microseconds> run_restore(const std::function<bool()>& restore,
                                                       std::chrono::microseconds delay) {
  Child c = start_child(restore);
  const auto start = std::chrono::steady_clock::now();
  char b = 'g';
  if (write(c.go, &b, 1) != 1) throw std::runtime_error("child lost");
  if (delay.count() >= 0) {
    std::this_thread::sleep_for(delay);
    kill(c.pid, SIGKILL);
  }
  int status = 0;
  waitpid(c.pid, &status, 0);
  const auto ran = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);
  close(c.go);
  close(c.ready);
  return {status, ran};
}

bool exited_ok(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

// What a kill may leave behind for the next restore to clear: staged copies
// and the modules' company-file and password copies.
bool is_leftover(const std::string& rel) {
  const std::string name = fs::path(rel).filename().string();
  if (name.rfind("~RST", 0) == 0) return true;
  return name.size() == 10 && (name.substr(2, 6) == "COMP.D" || name.substr(2, 6) == "PASS.D");
}

class RestoreKillTest : public ::testing::Test {
 protected:
  // The files changed after the backup: some flipped, cut short, grown or
  // deleted; the fixed assets module taken out of the company file.
  void make_old_state(const std::vector<std::string>& backed_up) {
    int i = 0;
    for (const std::string& rel : backed_up) {
      if (rel == kCompany || rel == "PASSWORD.DAT") continue;
      const std::string host = root_.path() + "/" + rel;
      std::string bytes = testkit::read_file(host);
      switch (i++ % 4) {
        case 0: bytes[bytes.size() / 2] ^= 0x20; break;
        case 1: bytes.resize(bytes.size() / 2); break;
        case 2: bytes += "LATER"; break;
        case 3: fs::remove(host); continue;
      }
      testkit::write_file(host, bytes);
    }
    const std::string fa_flag(backup::find_backup_module("FA")->header_field);
    testkit::DataFiles data(root_);
    data.remove(kCompany, 2, "FA");
    data.update(kCompany, 2, "CO", [&](std::string& rec) {
      rec.resize(rl::kCompanyRecordLength, ' ');
      rl::set_text(rec, rl::company_header, fa_flag, "N");
    });
  }

  // After a kill: every file but the company file is byte for byte its old
  // or its new self, or something the next restore clears; the company file
  // holds each record old or new, and the fixed assets record together with
  // its installation flag or neither.
  void expect_old_or_new(const Files& old_files, const Files& new_files, int kill, bool with_records,
                         int* old_count, int* new_count) {
    const Files now = files_of(root_);
    bool all_old = true, all_new = true;
    std::set<std::string> names;
    for (const auto& m : {old_files, new_files, now})
      for (const auto& [rel, bytes] : m) names.insert(rel);
    for (const std::string& rel : names) {
      if (with_records && (rel == kCompany || rel == std::string(kCompany) + "-wal")) continue;
      auto in = [&](const Files& f) -> std::optional<std::string> {
        auto it = f.find(rel);
        return it == f.end() ? std::nullopt : std::optional<std::string>(it->second);
      };
      const auto was = in(old_files), will = in(new_files), is = in(now);
      if (is != was) all_old = false;
      if (is != will) all_new = false;
      if (is && !was && !will && is_leftover(rel)) continue;
      EXPECT_TRUE(is == was || is == will)
          << "kill " << kill << ": " << rel << " is neither its old nor its new self ("
          << (is ? std::to_string(is->size()) + " bytes" : "missing") << ")";
    }
    if (with_records) {
      const auto records = company_records(root_);
      const auto old_records = company_records_of(old_files), new_records = company_records_of(new_files);
      for (const auto& [key, rec] : records) {
        const bool was = old_records.count(key) && old_records.at(key) == rec;
        const bool will = new_records.count(key) && new_records.at(key) == rec;
        EXPECT_TRUE(was || will) << "kill " << kill << ": company record " << key;
      }
      const std::string fa_flag(backup::find_backup_module("FA")->header_field);
      std::string header = records.count("CO") ? records.at("CO") : "";
      header.resize(rl::kCompanyRecordLength, ' ');
      EXPECT_EQ(records.count("FA") == 1, rl::get_text(header, rl::company_header, fa_flag) == "Y")
          << "kill " << kill << ": the fixed assets record and its flag apart";
      if (records != old_records) all_old = false;
      if (records != new_records) all_new = false;
    }
    *old_count += all_old;
    *new_count += all_new;
  }

  std::map<std::string, std::string> company_records_of(const Files& files) {
    auto it = records_cache_.find(&files);
    if (it != records_cache_.end()) return it->second;
    testkit::DataRoot scratch = testkit::DataRoot::empty();
    testkit::write_file(scratch.path() + "/" + kCompany, files.at(kCompany));
    return records_cache_[&files] = company_records(scratch);
  }

  // Kills `restore` at random points of its run, each over the old state;
  // after each kill the files are checked and a whole restore run.
  void kill_repeatedly(const std::function<bool()>& restore, bool with_records) {
    const Files old_files = files_of(root_);
    // A whole restore: the new state, and how long it takes.
    auto [status, full] = run_restore(restore, std::chrono::microseconds(-1));
    ASSERT_TRUE(exited_ok(status)) << status;
    const Files new_files = files_of(root_);
    ASSERT_NE(old_files, new_files);
    for (const auto& [rel, bytes] : new_files) EXPECT_FALSE(is_leftover(rel)) << rel;

    std::mt19937 random(20261224);
    std::uniform_int_distribution<long> at(0, full.count() + full.count() / 4);
    int old_count = 0, new_count = 0;
    for (int kill = 0; kill < kKills; ++kill) {
      reset_to(root_, old_files);
      run_restore(restore, std::chrono::microseconds(at(random)));
      expect_old_or_new(old_files, new_files, kill, with_records, &old_count, &new_count);
      // The next restore clears what the kill left and completes.
      ASSERT_TRUE(restore()) << "restore after kill " << kill;
      const Files again = files_of(root_);
      for (const auto& [rel, bytes] : again) {
        if (with_records && rel == kCompany) continue;
        EXPECT_TRUE(new_files.count(rel) && new_files.at(rel) == bytes)
            << "after kill " << kill << " and a whole restore: " << rel;
      }
      EXPECT_EQ(again.size(), new_files.size()) << "after kill " << kill;
      if (with_records) {
        EXPECT_EQ(company_records(root_), company_records_of(new_files)) << "after kill " << kill;
      }
      if (HasFailure()) break;
    }
    RecordProperty("kills", kKills);
    RecordProperty("left_old", old_count);
    RecordProperty("left_new", new_count);
    RecordProperty("left_mixed", kKills - old_count - new_count);
  }

  testkit::DataRoot root_ = testkit::DataRoot::demo();
  std::map<const Files*, std::map<std::string, std::string>> records_cache_;
};

// The restore program on a diskette set of every data file of the demo
// company, as UTSV hands it.
TEST_F(RestoreKillTest, RestoreProgramKilledLeavesEveryFileOldOrNew) {
  {
    dos::Drives drives(*dos::posix_env(), root_.path());
    dos::DiskUtilities u(drives);
    dos::UtilityResult r = u.backup("C:\\*.* A:");
    ASSERT_TRUE(r.ok()) << r.message;
    r = u.backup("C:\\FA\\*.* A:/A");
    ASSERT_TRUE(r.ok()) << r.message;
  }
  std::vector<std::string> backed_up;
  for (const auto& [rel, bytes] : files_of(root_)) backed_up.push_back(rel);
  make_old_state(backed_up);
  const std::string root = root_.path();
  kill_repeatedly(
      [root] {
        dos::Drives drives(*dos::posix_env(), root);
        return dos::DiskUtilities(drives).restore("A: C:\\*.* /S").ok();
      },
      false);
}

// `desk restore DIR` over the sets of every installed demo module, with
// the set-up records stored into the company file.
TEST_F(RestoreKillTest, RestoreCommandKilledLeavesEveryFileOldOrNew) {
  const std::string dir = root_.path() + "-sets";
  std::ostringstream out, err;
  ASSERT_EQ(run_backup_command({dir, "--data", root_.path()}, out, err), 0) << err.str();
  std::vector<std::string> backed_up;
  for (const auto& [rel, bytes] : files_of(root_)) backed_up.push_back(rel);
  make_old_state(backed_up);
  const std::vector<std::string> args = {dir, "--data", root_.path()};
  kill_repeatedly(
      [args] {
        std::ostringstream o, e;
        return run_restore_command(args, o, e) == 0;
      },
      true);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace desk::tools
