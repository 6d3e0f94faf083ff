// Several processes post into one data root at once, the way terminals
// run invoice entry: each posting is a group that takes the next number
// from a control record, adds the invoice and a transaction and raises the
// customer's balance, all read inside the group. Afterwards no number is
// used twice, no posting is lost, every balance is the sum of its
// transactions and every file passes the check; also when one process is
// killed half-way.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <algorithm>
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

constexpr int kCustomers = 5;
const std::vector<std::string> kNames{"CTL.D01", "INV.D01", "CUS.D01", "TRN.D01", ""};

std::string scratch_dir() {
  std::string base =
      std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
  std::string tmpl = base + "/desk-share-XXXXXX";
  char* made = ::mkdtemp(tmpl.data());
  return made ? made : "";
}

std::string customer_key(int c) { return "C" + std::to_string(c); }

int32_t rn_of(RecordFileService& rf, int16_t h, const std::string& key) {
  Found f = find(rf, h, 0, 1, key, static_cast<int>(key.size()));
  return f.st == 0 ? f.rn : 0;
}

long read_number(RecordFileService& rf, int16_t h, int32_t rn) {
  std::string rec;
  int16_t rl = 0, st = 0;
  rf.rf_read(h, rn, rl, rec, st);
  return st == 0 ? std::stol(rec) : -1;
}

// One poster: `count` postings, each reported as "K number customer
// amount" once committed. Files are named relative to `dir` (the working
// directory of the child).
[[noreturn]] void poster(const std::string& dir, int who, int count, int fd) {
  if (::chdir(dir.c_str()) != 0) _exit(20);
  RecordFileService rf(*dos::posix_env());
  std::vector<int16_t> lens{40, 60, 40, 40, 0};
  std::vector<int16_t> hs(5, 0);
  int16_t failed = 0, st = 0;
  rf.rf_open_all(kNames, lens, hs, failed, st);
  if (st != 0) {
    std::fprintf(stderr, "poster %d: open: %d %s\n", who, st, rf.last_message().c_str());
    _exit(21);
  }
  std::mt19937 rng(static_cast<uint32_t>(who * 7919 + 17));
  for (int i = 0; i < count; ++i) {
    int customer = static_cast<int>(rng() % kCustomers);
    long amount = 1 + static_cast<long>(rng() % 5000);
    rf.group_begin(st);
    if (st != 0) {
      std::fprintf(stderr, "poster %d: group: %d %s\n", who, st, rf.last_message().c_str());
      _exit(22);
    }
    // The next number, read inside the group and reserved by writing it.
    int32_t ctl = rn_of(rf, hs[0], "NEXT");
    long number = read_number(rf, hs[0], ctl);
    rf.rf_write(hs[0], ctl, 20, std::to_string(number + 1), st);
    char key[16];
    std::snprintf(key, sizeof key, "I%06ld", number);
    if (st == 0) st = add(rf, hs[1], 1, key, std::to_string(who) + " " + std::to_string(amount));
    int32_t crn = rn_of(rf, hs[2], customer_key(customer));
    long balance = read_number(rf, hs[2], crn);
    if (st == 0) rf.rf_write(hs[2], crn, 20, std::to_string(balance + amount), st);
    if (st == 0) st = add(rf, hs[3], 1, customer_key(customer) + key, std::to_string(amount));
    if (st == 0) rf.group_commit(st);
    if (st != 0) _exit(23);
    std::string line = "K " + std::to_string(number) + " " + std::to_string(customer) + " " +
                       std::to_string(amount) + "\n";
    if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(24);
  }
  rf.rf_close_all(hs, failed, st);
  _exit(st == 0 ? 0 : 25);
}

// Meanwhile another process loads a file of its own in groups.
[[noreturn]] void loader(const std::string& dir) {
  RecordFileService rf(*dos::posix_env());
  int16_t st = 0;
  int16_t h = open_one(rf, dir + "/LOAD.D01", 200, st);
  if (st != 0) _exit(30);
  for (int g = 0; g < 20; ++g) {
    rf.group_begin(st);
    for (int i = 0; i < 100 && st == 0; ++i) st = add(rf, h, 1, "L" + std::to_string(g * 100 + i), "load");
    if (st == 0) rf.group_commit(st);
    if (st != 0) _exit(31);
  }
  close_one(rf, h);
  _exit(0);
}

struct Posting {
  long number;
  int customer;
  long amount;
};

class ConcurrencyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = scratch_dir();
    ASSERT_FALSE(dir_.empty());
    RecordFileService rf(*dos::posix_env());
    int16_t st = 0;
    for (const char* f : {"/CTL.D01", "/INV.D01", "/CUS.D01", "/TRN.D01", "/LOAD.D01"}) {
      rf.rf_create(dir_ + f, "SHARED", 128, 100000, "T", st);
      ASSERT_EQ(st, 0);
    }
    std::vector<std::string> names;
    for (const std::string& n : kNames) names.push_back(n.empty() ? "" : dir_ + "/" + n);
    std::vector<int16_t> lens{40, 60, 40, 40, 0}, hs(5, 0);
    int16_t failed = 0;
    rf.rf_open_all(names, lens, hs, failed, st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(add(rf, hs[0], 1, "NEXT", "1"), 0);
    for (int c = 0; c < kCustomers; ++c) ASSERT_EQ(add(rf, hs[2], 1, customer_key(c), "0"), 0);
    rf.rf_close_all(hs, failed, st);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Starts the posters (and the loader); kills poster `victim` after
  // `kill_after` unless it is negative. Returns the postings reported.
  std::vector<Posting> run(int posters, int count, int victim, std::chrono::microseconds kill_after) {
    std::vector<std::pair<pid_t, int>> kids;
    for (int w = 0; w < posters; ++w) {
      int fds[2];
      EXPECT_EQ(::pipe(fds), 0);
      pid_t pid = ::fork();
      if (pid == 0) {
        ::close(fds[0]);
        poster(dir_, w, count, fds[1]);
      }
      ::close(fds[1]);
      kids.emplace_back(pid, fds[0]);
    }
    pid_t load = ::fork();
    if (load == 0) loader(dir_);
    if (victim >= 0) {
      std::this_thread::sleep_for(kill_after);
      ::kill(kids[victim].first, SIGKILL);
    }
    std::vector<Posting> done;
    for (int w = 0; w < posters; ++w) {
      std::string log;
      char buf[4096];
      ssize_t n;
      while ((n = ::read(kids[w].second, buf, sizeof buf)) > 0) log.append(buf, static_cast<size_t>(n));
      ::close(kids[w].second);
      int status = 0;
      ::waitpid(kids[w].first, &status, 0);
      if (w != victim) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "poster " << w << " " << status;
      }
      size_t pos = 0, nl;
      if (w == victim) victim_reports_ = static_cast<int>(std::count(log.begin(), log.end(), '\n'));
      while ((nl = log.find('\n', pos)) != std::string::npos) {
        Posting p{};
        std::sscanf(log.c_str() + pos, "K %ld %d %ld", &p.number, &p.customer, &p.amount);
        done.push_back(p);
        pos = nl + 1;
      }
    }
    int status = 0;
    ::waitpid(load, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "loader " << status;
    return done;
  }

  // Checks the files against the reported postings; the one posting in
  // flight in a killed process may be there too, but whole. Recovery runs
  // from another working directory than the posters used.
  void verify(const std::vector<Posting>& reported, size_t may_have_more) {
    RecordFileService rf(*dos::posix_env());
    std::vector<std::string> names;
    for (const std::string& n : kNames) names.push_back(n.empty() ? "" : dir_ + "/" + n);
    std::vector<int16_t> lens{40, 60, 40, 40, 0}, hs(5, 0);
    int16_t failed = 0, st = 0;
    rf.rf_open_all(names, lens, hs, failed, st);
    ASSERT_EQ(st, 0) << rf.last_message();
    std::set<long> numbers;
    for (const Posting& p : reported) EXPECT_TRUE(numbers.insert(p.number).second) << "number twice " << p.number;
    // Every invoice, numbered 1.. without a gap.
    std::set<long> invoices;
    Found f = find(rf, hs[1], 1, 1, "I", 1);
    while (f.st == 0 || f.st == kNextKey) {
      invoices.insert(std::stol(f.key.substr(1, 6)));
      f = find(rf, hs[1], 2, 1, "");
    }
    for (long n : numbers) EXPECT_TRUE(invoices.count(n)) << "posting " << n << " lost";
    EXPECT_LE(invoices.size(), numbers.size() + may_have_more);
    long next = read_number(rf, hs[0], rn_of(rf, hs[0], "NEXT"));
    EXPECT_EQ(next, static_cast<long>(invoices.size()) + 1);
    if (!invoices.empty()) {
      EXPECT_EQ(*invoices.rbegin(), static_cast<long>(invoices.size()));
    }
    // Balances: the sum of the customer's transactions.
    long total = 0;
    for (int c = 0; c < kCustomers; ++c) {
      long sum = 0;
      std::string prefix = customer_key(c) + "I";
      Found t = find(rf, hs[3], 1, 1, prefix, static_cast<int>(prefix.size()));
      while (t.st == 0) {
        sum += read_number(rf, hs[3], t.rn);
        t = find(rf, hs[3], 2, 1, "");
        if (t.key.compare(0, prefix.size(), prefix) != 0) break;
      }
      EXPECT_EQ(read_number(rf, hs[2], rn_of(rf, hs[2], customer_key(c))), sum) << "customer " << c;
      total += sum;
    }
    long reported_total = 0;
    for (const Posting& p : reported) reported_total += p.amount;
    if (may_have_more == 0) {
      EXPECT_EQ(total, reported_total);
    }
    rf.rf_close_all(hs, failed, st);
    ASSERT_EQ(st, 0);
    for (const char* n : {"/CTL.D01", "/INV.D01", "/CUS.D01", "/TRN.D01", "/LOAD.D01"}) {
      CheckReport r = rf.check_file(dir_ + n);
      EXPECT_EQ(r.status, 0) << n << ": " << (r.faults.empty() ? "" : r.faults[0]);
      EXPECT_FALSE(std::filesystem::exists(dir_ + n + "-wal")) << n;
    }
  }

  std::string dir_;
  int victim_reports_ = 0;
};

TEST_F(ConcurrencyTest, FourProcessesPostFiftyEachAndNothingIsLost) {
  std::vector<Posting> done = run(4, 50, -1, std::chrono::microseconds(0));
  ASSERT_EQ(done.size(), 200u);
  verify(done, 0);
}

TEST_F(ConcurrencyTest, OneOfThemKilledLeavesWholePostingsOnly) {
  std::mt19937 rng(4242);
  std::vector<Posting> all;
  int cut_short = 0;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<Posting> done = run(4, 50, round % 4, std::chrono::microseconds(300 + rng() % 6000));
    all.insert(all.end(), done.begin(), done.end());
    cut_short += victim_reports_ < 50;
    verify(all, static_cast<size_t>(round + 1));  // one posting in flight per kill
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(cut_short, 0);  // the kills landed while posting
}

}  // namespace
}  // namespace desk::recfile
