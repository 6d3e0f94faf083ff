// Kill -9 test: child processes do random single and grouped operations on
// real files and are killed at random moments; after every kill the files
// must reopen, pass the check, hold every operation the child reported done
// and nothing of one it never started. The one operation in flight may be
// there or not, but only whole. A second test kills one of two children
// posting groups over overlapping files while the other goes on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "services/dos/env.h"
#include "services/recfile/recfile.h"
#include "services/recfile/tests/fixture.h"

namespace desk::recfile {
namespace {

using namespace testing;

std::string scratch_dir() {
  std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
  std::string tmpl = base + "/desk-crash-XXXXXX";
  char* made = ::mkdtemp(tmpl.data());
  return made ? made : "";
}

std::string id_key(char kind, long id) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%c%09ld", kind, id);
  return buf;
}

constexpr int kSlots = 20;       // direct records written by the workload
constexpr int kGroupKeys = 4;    // keys a group adds to file A

// The child: runs operations until killed, reporting "B id kind" before and
// "K id" after each one that returned 0 through the pipe.
[[noreturn]] void child(const std::string& dir, long first_id, int fd, uint32_t seed) {
  RecordFileService rf(*dos::posix_env());
  std::vector<std::string> names{dir + "/A.D01", dir + "/B.D01", dir + "/C.D01", ""};
  std::vector<int16_t> lens{252, 252, 40, 0};
  std::vector<int16_t> hs(4, 0);
  int16_t failed, st;
  rf.rf_open_all(names, lens, hs, failed, st);
  if (st != 0) _exit(10);
  std::mt19937 rng(seed);
  std::vector<long> mine;  // single keys added by this run
  auto say = [&](const std::string& s) {
    if (::write(fd, s.data(), s.size()) != static_cast<ssize_t>(s.size())) _exit(11);
  };
  for (long id = first_id;; ++id) {
    int r = static_cast<int>(rng() % 100);
    char kind = r < 35 ? 'S' : r < 50 ? 'D' : r < 60 ? 'W' : 'G';
    if (kind == 'D' && mine.empty()) kind = 'S';
    long target = 0;
    if (kind == 'D') {
      size_t i = rng() % mine.size();
      target = mine[i];
      mine.erase(mine.begin() + static_cast<long>(i));
    }
    say("B " + std::to_string(id) + " " + kind + " " + std::to_string(target) + "\n");
    if (kind == 'S') {
      st = add(rf, hs[0], 1, id_key('S', id), "S" + std::to_string(id) + std::string(rng() % 200, '.'));
      if (st == 0) mine.push_back(id);
    } else if (kind == 'D') {
      std::string k = id_key('S', target);
      int32_t rn = 0;
      rf.rf_delete_key(hs[0], 1, 10, k, rn, st);
    } else if (kind == 'W') {
      rf.rf_write_direct(hs[2], 1 + id % kSlots, 40, "W" + std::to_string(id), st);
    } else {
      rf.group_begin(st);
      for (int j = 0; j < kGroupKeys && st == 0; ++j)
        st = add(rf, hs[0], 1, id_key('G', id) + "-" + std::to_string(j), std::string(150, 'g'));
      if (st == 0) st = add(rf, hs[1], 1, id_key('G', id), "group");
      if (st == 0) rf.rf_write_direct(hs[2], 1 + id % kSlots, 40, "G" + std::to_string(id), st);
      if (st == 0)
        rf.group_commit(st);
      else {
        int16_t s2;
        rf.group_rollback(s2);
      }
    }
    if (st != 0) _exit(12);
    say("K " + std::to_string(id) + "\n");
  }
}

std::set<std::string> all_keys(RecordFileService& rf, int16_t h) {
  std::set<std::string> keys;
  Found f = find(rf, h, 1, 1, std::string(1, '\0'), 1);
  while (f.st == 0 || f.st == kNextKey) {
    std::string k = f.key.substr(0, f.key.find(' '));
    EXPECT_TRUE(keys.insert(k).second) << "key twice: " << k;
    f = find(rf, h, 2, 1, "");
  }
  EXPECT_EQ(f.st, kEndForward);
  return keys;
}

TEST(CrashTest, KilledChildrenLeaveWholeOperations) {
  std::string dir = scratch_dir();
  ASSERT_FALSE(dir.empty());
  {
    RecordFileService rf(*dos::posix_env());
    int16_t st;
    rf.rf_create(dir + "/A.D01", "CRASH A", 128, 4000000, "A", st);
    ASSERT_EQ(st, 0);
    rf.rf_create(dir + "/B.D01", "CRASH B", 128, 4000000, "B", st);
    ASSERT_EQ(st, 0);
    rf.rf_create_direct(dir + "/C.D01", st);
    ASSERT_EQ(st, 0);
  }
  std::set<std::string> want_a, want_b;  // keys expected in A and B
  std::map<int, std::string> want_c;     // direct slot -> text
  long next_id = 1;
  std::mt19937 rng(12345);
  const int kKills = 300;
  int in_flight_seen = 0;
  auto started = std::chrono::steady_clock::now();
  for (int kill = 0; kill < kKills; ++kill) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      child(dir, next_id, fds[1], static_cast<uint32_t>(kill * 7919 + 1));
    }
    ::close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(500 + rng() % 12000));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself with " << WEXITSTATUS(status);
    std::string log;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) log.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);

    // Replay the log: done operations into the expectation; the last begun
    // one without "K" is in flight.
    struct Op {
      long id;
      char kind;
      long target;
    };
    Op op_in_flight{};
    bool pending = false;
    size_t pos = 0;
    while (true) {
      size_t nl = log.find('\n', pos);
      if (nl == std::string::npos) break;  // a torn last line is ignored
      std::string line = log.substr(pos, nl - pos);
      pos = nl + 1;
      if (line[0] == 'B') {
        Op op{};
        char kind;
        std::sscanf(line.c_str(), "B %ld %c %ld", &op.id, &kind, &op.target);
        op.kind = kind;
        op_in_flight = op;
        pending = true;
      } else if (line[0] == 'K' && pending) {
        const Op& op = op_in_flight;
        if (op.kind == 'S') want_a.insert(id_key('S', op.id));
        if (op.kind == 'D') want_a.erase(id_key('S', op.target));
        if (op.kind == 'W') want_c[1 + op.id % kSlots] = "W" + std::to_string(op.id);
        if (op.kind == 'G') {
          for (int j = 0; j < kGroupKeys; ++j) want_a.insert(id_key('G', op.id) + "-" + std::to_string(j));
          want_b.insert(id_key('G', op.id));
          want_c[1 + op.id % kSlots] = "G" + std::to_string(op.id);
        }
        next_id = op.id + 1;
        pending = false;
      }
    }

    RecordFileService rf(*dos::posix_env());
    std::vector<std::string> names{dir + "/A.D01", dir + "/B.D01", dir + "/C.D01", ""};
    std::vector<int16_t> lens{252, 252, 40, 0};
    std::vector<int16_t> hs(4, 0);
    int16_t failed, st;
    rf.rf_open_all(names, lens, hs, failed, st);
    ASSERT_EQ(st, 0) << rf.last_message();
    std::set<std::string> got_a = all_keys(rf, hs[0]);
    std::set<std::string> got_b = all_keys(rf, hs[1]);
    std::map<int, std::string> got_c;
    for (int s = 1; s <= kSlots; ++s) {
      std::string rec;
      rf.rf_read_direct(hs[2], s, 40, rec, st);
      if (st == 0 && rec != std::string(40, ' ')) got_c[s] = rec.substr(0, rec.find(' '));
    }
    if (pending) {
      // The operation in flight: decide from file A whether it happened,
      // then everything it touched must agree.
      const Op& op = op_in_flight;
      bool happened = false;
      if (op.kind == 'S') happened = got_a.count(id_key('S', op.id)) > 0;
      if (op.kind == 'D') happened = want_a.count(id_key('S', op.target)) && !got_a.count(id_key('S', op.target));
      if (op.kind == 'W') happened = got_c[1 + op.id % kSlots] == "W" + std::to_string(op.id);
      if (op.kind == 'G') happened = got_b.count(id_key('G', op.id)) > 0;
      if (happened) {
        ++in_flight_seen;
        if (op.kind == 'S') want_a.insert(id_key('S', op.id));
        if (op.kind == 'D') want_a.erase(id_key('S', op.target));
        if (op.kind == 'W') want_c[1 + op.id % kSlots] = "W" + std::to_string(op.id);
        if (op.kind == 'G') {
          for (int j = 0; j < kGroupKeys; ++j) want_a.insert(id_key('G', op.id) + "-" + std::to_string(j));
          want_b.insert(id_key('G', op.id));
          want_c[1 + op.id % kSlots] = "G" + std::to_string(op.id);
        }
      }
      next_id = op.id + 1;
    }
    ASSERT_EQ(got_a, want_a) << "file A after kill " << kill;
    ASSERT_EQ(got_b, want_b) << "file B after kill " << kill;
    ASSERT_EQ(got_c, want_c) << "file C after kill " << kill;
    rf.rf_close_all(hs, failed, st);
    ASSERT_EQ(st, 0);
    for (const char* f : {"/A.D01", "/B.D01"}) {
      CheckReport rep = rf.check_file(dir + f);
      ASSERT_EQ(rep.status, 0) << f << ": " << (rep.faults.empty() ? "" : rep.faults[0]);
    }
    ASSERT_FALSE(std::filesystem::exists(dir + "/A.D01-wal"));
  }
  auto secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("%d kills, %ld operations, %d in-flight operations found done, %.1f s\n", kKills, next_id - 1,
              in_flight_seen, secs);
  EXPECT_GT(next_id, kKills);  // the children got real work done
  std::filesystem::remove_all(dir);
}

// Two children post groups over overlapping keyed files: X over A and B
// (A coordinates, B's part is carried in A's side file), Y over B and C (B
// coordinates) plus single adds to B. X is killed first and Y goes on
// writing B, so it must find any part of X's last group still missing in
// B; then Y is killed. Each child's groups are whole in both its files.
[[noreturn]] void poster(const std::string& dir, char who, long first_id, int fd) {
  RecordFileService rf(*dos::posix_env());
  std::vector<std::string> names = who == 'X' ? std::vector<std::string>{dir + "/A.D01", dir + "/B.D01", ""}
                                              : std::vector<std::string>{dir + "/B.D01", dir + "/C.D01", ""};
  std::vector<int16_t> lens{252, 252, 0};
  std::vector<int16_t> hs(3, 0);
  int16_t failed, st;
  rf.rf_open_all(names, lens, hs, failed, st);
  if (st != 0) _exit(10);
  for (long id = first_id;; ++id) {
    bool single = who == 'Y' && id % 3 == 0;
    std::string line = "B " + std::to_string(id) + (single ? " S\n" : " G\n");
    if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(11);
    std::string key = id_key(who, id);
    if (single) {
      st = add(rf, hs[0], 1, key, "single");
    } else {
      rf.group_begin(st);
      if (st == 0) st = add(rf, hs[0], 1, key, std::string(100 + id % 100, 'g'));
      if (st == 0) st = add(rf, hs[1], 1, key, "group");
      int16_t s2;
      if (st == 0)
        rf.group_commit(st);
      else
        rf.group_rollback(s2);
    }
    if (st != 0) _exit(12);
    line = "K " + std::to_string(id) + "\n";
    if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(11);
  }
}

TEST(CrashTest, OneOfTwoPostersKilledWhileTheOtherGoesOn) {
  std::string dir = scratch_dir();
  ASSERT_FALSE(dir.empty());
  {
    RecordFileService rf(*dos::posix_env());
    int16_t st;
    for (const char* f : {"/A.D01", "/B.D01", "/C.D01"}) {
      rf.rf_create(dir + f, "POSTERS", 128, 4000000, "P", st);
      ASSERT_EQ(st, 0);
    }
  }
  std::map<std::string, std::set<std::string>> want;  // file -> keys
  std::mt19937 rng(777);
  std::map<char, long> next_id{{'X', 1}, {'Y', 1000000001}};
  int in_flight_seen = 0;
  for (int round = 0; round < 60; ++round) {
    struct Child {
      char who;
      pid_t pid;
      int fd;
      long first;
    } kids[2] = {{'X', 0, -1, next_id['X']}, {'Y', 0, -1, next_id['Y']}};
    for (Child& k : kids) {
      int fds[2];
      ASSERT_EQ(::pipe(fds), 0);
      k.pid = ::fork();
      ASSERT_GE(k.pid, 0);
      if (k.pid == 0) {
        ::close(fds[0]);
        poster(dir, k.who, k.first, fds[1]);
      }
      ::close(fds[1]);
      k.fd = fds[0];
    }
    for (Child& k : kids) {
      std::this_thread::sleep_for(std::chrono::microseconds(1000 + rng() % 8000));
      ::kill(k.pid, SIGKILL);
      int status = 0;
      ::waitpid(k.pid, &status, 0);
      ASSERT_TRUE(WIFSIGNALED(status)) << k.who << " ended by itself with " << WEXITSTATUS(status);
    }
    RecordFileService rf(*dos::posix_env());
    std::vector<std::string> names{dir + "/A.D01", dir + "/B.D01", dir + "/C.D01", ""};
    std::vector<int16_t> lens{252, 252, 252, 0};
    std::vector<int16_t> hs(4, 0);
    int16_t failed, st;
    rf.rf_open_all(names, lens, hs, failed, st);
    ASSERT_EQ(st, 0) << rf.last_message();
    std::map<std::string, std::set<std::string>> got{{"A", all_keys(rf, hs[0])}, {"B", all_keys(rf, hs[1])},
                                                     {"C", all_keys(rf, hs[2])}};
    for (Child& k : kids) {
      std::string log;
      char buf[4096];
      ssize_t n;
      while ((n = ::read(k.fd, buf, sizeof buf)) > 0) log.append(buf, static_cast<size_t>(n));
      ::close(k.fd);
      // The files each of this child's operations touches.
      std::vector<std::string> group_files = k.who == 'X' ? std::vector<std::string>{"A", "B"}
                                                          : std::vector<std::string>{"B", "C"};
      long pending = 0;
      bool pending_single = false;
      long last = k.first - 1;
      size_t pos = 0;
      for (size_t nl; (nl = log.find('\n', pos)) != std::string::npos; pos = nl + 1) {
        std::string line = log.substr(pos, nl - pos);
        long id = std::atol(line.c_str() + 2);
        if (line[0] == 'B') {
          pending = id;
          pending_single = line.back() == 'S';
        } else if (pending == id) {
          for (const std::string& f : group_files) {
            want[f].insert(id_key(k.who, id));
            if (pending_single) break;  // a single add goes to the first file only
          }
          pending = 0;
          last = id;
        }
      }
      if (pending) {
        std::string key = id_key(k.who, pending);
        bool in_first = got[group_files[0]].count(key) > 0;
        if (!pending_single) {
          EXPECT_EQ(in_first, got[group_files[1]].count(key) > 0) << "half of " << key << " in round " << round;
        }
        if (in_first) {
          ++in_flight_seen;
          for (const std::string& f : group_files) {
            want[f].insert(key);
            if (pending_single) break;
          }
        }
        last = pending;
      }
      next_id[k.who] = last + 1;
    }
    for (const char* f : {"A", "B", "C"}) ASSERT_EQ(got[f], want[f]) << "file " << f << " after round " << round;
    rf.rf_close_all(hs, failed, st);
    ASSERT_EQ(st, 0);
    for (const char* f : {"/A.D01", "/B.D01", "/C.D01"}) {
      CheckReport rep = rf.check_file(dir + f);
      ASSERT_EQ(rep.status, 0) << f << ": " << (rep.faults.empty() ? "" : rep.faults[0]);
      ASSERT_FALSE(std::filesystem::exists(dir + f + "-wal")) << f;
    }
  }
  std::printf("60 rounds, %d in-flight operations found done\n", in_flight_seen);
  EXPECT_GT(want["B"].size(), 120u);  // the children got real work done
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace desk::recfile
