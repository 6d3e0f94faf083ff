// Randomized add/delete/find sequences over several indexes, checked after
// every step against a model: per index an ordered map of (key, order
// added) -> record, the order a std::multimap keeps for equal keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <tuple>

#include "services/dos/mem_env.h"
#include "services/recfile/keyed_file.h"
#include "services/recfile/recfile.h"
#include "services/recfile/tests/fixture.h"

namespace desk::recfile {
namespace {

using namespace testing;
using Composite = std::pair<std::string, uint64_t>;  // key (26), sequence

// The cursor has three states. With valid false there is no position yet. With on true, at is the
// entry the cursor stands on, and a step must leave it. With on false, at is a place between
// entries, left by a miss or a delete, and the next step forward must not skip an entry found
// there.
struct ModelCursor {
  bool valid = false;
  bool on = false;
  Composite at;
};

// Every entry gets its own seq, so equal keys never collide in the map and sort in the order they
// were added. Because seq starts at 1, the 0 that lo_of uses sorts before any real entry. The
// whole struct is copied by value to remember the state at the start of a group.
struct Model {
  std::map<Composite, int32_t> index[kMaxIndexes];
  std::map<int32_t, std::string> records;
  ModelCursor cur[kMaxIndexes];
  uint64_t seq = 1;
};

// Lowest position a key with this prefix can have. For "AB" and kl 1 it is "A" followed by 25 NULs
// with sequence 0, so lower_bound lands on the first key that starts with A.
Composite lo_of(const std::string& k26, int kl) {
  std::string s = k26.substr(0, kl);
  s.resize(26, '\0');
  return {s, 0};
}
// Counterpart of lo_of: std::string compares bytes as unsigned, so the \xff filling sorts after
// letters and blanks, and upper_bound steps past all duplicates of the prefix.
Composite hi_of(const std::string& k26, int kl) {
  std::string s = k26.substr(0, kl);
  s.resize(26, '\xff');
  return {s, UINT64_MAX};
}

// The model's answer to a find.
Found model_find(Model& m, int mode, int ix, const std::string& key, int kl) {
  auto& idx = m.index[ix - 1];
  ModelCursor& c = m.cur[ix - 1];
  std::string k26 = pad(key.substr(0, kl));
  Found f;
  // Moves the cursor onto the entry and fills the result. A negative st asks for the status to be
  // worked out: kOk if the first kl bytes match the key sought, otherwise kNextKey.
  auto take = [&](std::map<Composite, int32_t>::iterator it, int16_t st) {
    c = {true, true, it->first};
    f.key = it->first.first;
    f.rn = it->second;
    if (st < 0) st = it->first.first.compare(0, kl, k26, 0, kl) == 0 ? kOk : kNextKey;
    f.st = st;
    return f;
  };
  switch (mode) {
    case 0:
    // Modes 0 and 1 share one search and differ only on a miss. With keys AA and BB, seeking "BA"
    // gives kNotFound in mode 0 but BB with kNextKey in mode 1.
    case 1: {
      auto it = idx.lower_bound(lo_of(k26, kl));
      bool eq = it != idx.end() && it->first.first.compare(0, kl, k26, 0, kl) == 0;
      if (it == idx.end() || (mode == 0 && !eq)) {
        // A miss still sets a position, where the key would have been, so that mode 2 then returns
        // the entry after the gap and mode 4 the one before it.
        c = {true, false, lo_of(k26, kl)};
        f.st = mode == 0 ? kNotFound : kEndForward;
        return f;
      }
      return take(it, mode == 0 ? kOk : -1);
    }
    case 2: {
      // Without a position the step starts at the first entry. Standing on an entry, upper_bound
      // leaves it; in a gap, lower_bound takes the entry that follows. Running off the end leaves
      // the cursor alone, so a later mode 4 still steps back from the last entry reached.
      auto it = !c.valid ? idx.begin() : c.on ? idx.upper_bound(c.at) : idx.lower_bound(c.at);
      if (it == idx.end()) {
        f.st = kEndForward;
        return f;
      }
      return take(it, kOk);
    }
    case 3: {
      // Searching past the highest possible match and stepping back one gives the last duplicate,
      // or the nearest smaller key when nothing matches. If there is no smaller entry, the cursor
      // is left before the first one.
      auto it = idx.upper_bound(hi_of(k26, kl));
      if (it == idx.begin()) {
        c = {true, false, lo_of(k26, kl)};
        f.st = kEndBackward;
        return f;
      }
      return take(std::prev(it), -1);
    }
    default: {
      // One lookup serves both cursor states: the entry before lower_bound is strictly below the
      // position whether or not the cursor stands on an entry. Without a position the step starts
      // from the end and returns the last entry; an empty index has begin equal to end and gives
      // kEndBackward.
      auto it = c.valid ? idx.lower_bound(c.at) : idx.end();
      if (it == idx.begin()) {
        f.st = kEndBackward;
        return f;
      }
      return take(std::prev(it), kOk);
    }
  }
}

std::string dump(Model& m, int ix) {
  std::string s = "\nindex:";
  for (auto& [c, rn] : m.index[ix - 1]) s += " [" + c.first.substr(0, 5) + "/" + std::to_string(c.second) + "/" + std::to_string(rn) + "]";
  auto& c = m.cur[ix - 1];
  s += "\ncursor valid " + std::to_string(c.valid) + " on " + std::to_string(c.on) + " " + c.at.first.substr(0, 5) + "/" + std::to_string(c.at.second);
  return s;
}

// Seed, and the page format of the file (files of format 1 keep working).
class ModelTest : public ::testing::TestWithParam<std::tuple<uint32_t, uint16_t>> {};

TEST_P(ModelTest, RandomSequencesMatchTheModel) {
  dos::MemEnv env;
  env.make_directory("/d");
  RecordFileService rf(env);
  int16_t st;
  rf.rf_create("/d/M.D01", "MODEL", 128, 2000000, "MODEL FILE", st);
  ASSERT_EQ(st, 0);
  // For the other format the new file is overwritten with a header page made for it. This has to
  // happen before the file is opened.
  if (std::get<1>(GetParam()) != kFormatVersion)
    env.write_all("/d/M.D01", new_keyed_file_page("MODEL", 2000000, "MODEL FILE", std::get<1>(GetParam())));
  int16_t h = open_one(rf, "/d/M.D01", 252, st);
  ASSERT_EQ(st, 0);
  keyed_open(rf, h);
  std::mt19937 rng(std::get<0>(GetParam()));
  Model m;
  Model saved;
  bool in_group = false;
  // n must be above zero, which is why the branches that pick from a container first test that it
  // isn't empty.
  auto rnd = [&](int n) { return static_cast<int>(rng() % n); };
  // Short keys from a small alphabet: many duplicates and shared prefixes.
  auto random_key = [&] {
    std::string k;
    int len = 1 + rnd(4);
    for (int i = 0; i < len; ++i) k += "ABCD"[rnd(4)];
    return k;
  };
  const int kSteps = 4000;
  std::string history;
  for (int step = 0; step < kSteps; ++step) {
    // Grow, shrink, grow again, so leaves empty out and trees lose levels.
    int phase = step * 3 / kSteps;
    int r = rnd(100);
    int ix = 1 + rnd(3);
    std::string what;
    // One draw selects the operation by bands. In phases 0 and 2, 35 in 100 add a record, 10 add a
    // key and 10 delete; in phase 1 it is 10, 5 and 45. A band whose container is empty falls
    // through: r = 50 on an empty index in phase 0 ends up as the delete that finds nothing.
    if (r < (phase == 1 ? 10 : 35)) {
      std::string key = random_key();
      std::string rec = "REC" + std::to_string(step);
      int32_t rn = 0;
      ASSERT_EQ(add(rf, h, ix, key, rec, &rn), 0);
      // The entry takes the current number and the counter moves on, so m.seq - 1 below names this
      // same entry. An add leaves the position on the new key.
      m.index[ix - 1][{pad(key), m.seq++}] = rn;
      m.records[rn] = rec;
      m.cur[ix - 1] = {true, true, {pad(key), m.seq - 1}};
      what = "add record";
    } else if (r < (phase == 1 ? 15 : 45) && !m.records.empty()) {
      auto it = m.records.begin();
      std::advance(it, rnd(static_cast<int>(m.records.size())));
      int32_t rn = it->first;
      std::string key = random_key();
      std::string k = key;
      rf.rf_add_key(h, ix, static_cast<int16_t>(key.size()), k, rn, st);
      ASSERT_EQ(st, 0);
      m.index[ix - 1][{pad(key), m.seq++}] = rn;
      m.cur[ix - 1] = {true, true, {pad(key), m.seq - 1}};
      what = "add key";
    } else if (r < (phase == 1 ? 60 : 55) && !m.index[ix - 1].empty()) {
      auto& idx = m.index[ix - 1];
      auto it = idx.begin();
      std::advance(it, rnd(static_cast<int>(idx.size())));
      bool by_rn = rnd(2) == 0;
      std::string key = it->first.first;
      // The length without the trailing blanks. Blanks sort before letters, so for "AB" the search
      // meets the exact key before "ABC". Searching by record stops at the chosen entry at the
      // latest, or earlier if the same key was added twice for that record.
      int kl = static_cast<int>(key.find_last_not_of(' ') + 1);
      // The engine deletes the first matching key (with that record).
      auto first = idx.lower_bound(lo_of(key, kl));
      while (by_rn && first->second != it->second) ++first;
      while (first->first.first.compare(0, kl, key, 0, kl) != 0) ++first;
      std::string k = key;
      int32_t rn = by_rn ? it->second : 0;
      rf.rf_delete_key(h, ix, static_cast<int16_t>(kl), k, rn, st);
      ASSERT_EQ(st, 0) << "step " << step;
      // The position stays where the deleted key was, but no longer on an entry, so the next step
      // forward returns its successor. It must be copied before the erase, which invalidates
      // first.
      m.cur[ix - 1] = {true, false, first->first};
      idx.erase(first);
      what = "delete key";
    } else if (r < 60) {
      // A delete that finds nothing.
      std::string k = "ZZ";
      int32_t rn = 0;
      rf.rf_delete_key(h, ix, 2, k, rn, st);
      // Z is not in the key alphabet, so this can't match. The model's cursor is left as it was: a
      // failed delete must not move the position.
      ASSERT_EQ(st, kNoRecord);
      what = "delete missing";
    } else if (r < 63 && !m.records.empty()) {
      auto it = m.records.begin();
      std::advance(it, rnd(static_cast<int>(m.records.size())));
      // At most 7 + 199 = 206 bytes, within the 252 given at open, yet often longer than the text
      // it replaces, so records must be able to grow.
      std::string rec = "NEW" + std::to_string(step) + std::string(rnd(200), '*');
      rf.rf_write(h, it->first, static_cast<int16_t>(rec.size()), rec, st);
      ASSERT_EQ(st, 0);
      it->second = rec;
      what = "write";
    } else if (r < 66) {
      // Groups: begin, or end by commit or rollback.
      if (!in_group) {
        rf.group_begin(st);
        saved = m;
        in_group = true;
      } else if (rnd(2) == 0) {
        rf.group_commit(st);
        in_group = false;
      } else {
        rf.group_rollback(st);
        Model back = saved;
        m.index[0] = back.index[0], m.index[1] = back.index[1], m.index[2] = back.index[2];
        m.records = back.records;
        // Positions are cleared by a rollback; the sequence counter is not
        // reused by the file either way: resync from the engine's view.
        for (auto& c : m.cur) c.valid = false;
        // Going back is harmless to the map: entries made in the group are gone, and those left
        // have lower numbers.
        m.seq = back.seq;
        in_group = false;
      }
      ASSERT_EQ(st, 0);
      what = "group";
    } else {
      int mode = rnd(5);
      std::string key = random_key();
      // kl may be shorter than the key, so the search is often by prefix: "ABCD" with kl 2 looks
      // for "AB".
      int kl = 1 + rnd(static_cast<int>(key.size()));
      Found want = model_find(m, mode, ix, key, kl);
      Found got = find(rf, h, mode, ix, key, kl);
      ASSERT_EQ(got.st, want.st) << "step " << step << " mode " << mode << " key " << key << " kl " << kl
                                 << " ix " << ix << " history " << history << dump(m, ix) << " got " << got.key << got.rn;
      if (want.st == 0 || want.st == kNextKey) {
        ASSERT_EQ(got.key, want.key) << "step " << step << " mode " << mode;
        ASSERT_EQ(got.rn, want.rn) << "step " << step << " mode " << mode;
      }
      what = "find";
    }
    history = history.substr(history.size() > 300 ? history.size() - 300 : 0) + " | " + what + " ix" + std::to_string(ix);
    // After every step: record count and one index compared in full.
    int cix = 1 + step % 3;
    auto& idx = m.index[cix - 1];
    std::vector<std::pair<std::string, int32_t>> want, got;
    for (auto& [c, rn] : idx) want.emplace_back(c.first, rn);
    // The scan moves the position of this index. After most finds it is skipped, so that runs of
    // finds and steps build on each other's positions.
    if (step % 7 == 0 || what != "find") {
      Found f = find(rf, h, 1, cix, std::string(1, '\0'), 1);
      // The model makes the same moves as the engine, only to keep its cursor in step; its entries
      // are compared through want.
      Found mf = model_find(m, 1, cix, std::string(1, '\0'), 1);
      while (f.st == 0 || f.st == kNextKey) {
        got.emplace_back(f.key, f.rn);
        f = find(rf, h, 2, cix, "");
        mf = model_find(m, 2, cix, "", 1);
      }
      ASSERT_EQ(got, want) << "index " << cix << " after " << what << " at step " << step;
      ASSERT_EQ(f.st, mf.st);
    }
    // Closing ends an open group and drops its changes, which the model would still hold, so the
    // check waits until no group is open.
    if (step % 500 == 499 && !in_group) {
      close_one(rf, h);
      CheckReport rep = rf.check_file("/d/M.D01");
      ASSERT_EQ(rep.status, 0) << (rep.faults.empty() ? "" : rep.faults[0]);
      ASSERT_EQ(rep.records, static_cast<int64_t>(m.records.size()));
      h = open_one(rf, "/d/M.D01", 252, st);
      keyed_open(rf, h);
      for (auto& c : m.cur) c.valid = false;
      for (auto& [rn, rec] : m.records) {
        std::string got_rec;
        int16_t rl;
        rf.rf_read(h, rn, rl, got_rec, st);
        ASSERT_EQ(got_rec, rec);
      }
    }
  }
  // The group is committed so that the file closed and checked below includes its changes.
  if (in_group) rf.group_commit(st);
  close_one(rf, h);
  EXPECT_EQ(rf.check_file("/d/M.D01").status, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ModelTest,
                         ::testing::Combine(::testing::Values(1u, 2u, 3u),
                                            ::testing::Values(kFormatPacked, kFormatFixed)));

// Deep trees: 30,000 keys (three levels), then nine in ten deleted in
// random order, so nodes empty out at every level; the structure check and
// a full scan in both directions must agree with the model throughout.
TEST(ModelScaleTest, DeepTreesShrinkCleanly) {
  dos::MemEnv env;
  env.make_directory("/d");
  RecordFileService rf(env);
  int16_t st;
  rf.rf_create("/d/S.D01", "SCALE", 128, 4000000, "SCALE", st);
  int16_t h = open_one(rf, "/d/S.D01", 252, st);
  ASSERT_EQ(st, 0);
  std::mt19937 rng(7);
  std::map<Composite, int32_t> model;
  uint64_t seq = 1;
  rf.group_begin(st);
  for (int i = 0; i < 30000; ++i) {
    std::string key = std::to_string(rng() % 20000);  // about one in three repeats
    int32_t rn;
    ASSERT_EQ(add(rf, h, 1, key, "R", &rn), 0);
    model[{pad(key), seq++}] = rn;
  }
  rf.group_commit(st);
  ASSERT_EQ(st, 0);
  std::vector<Composite> order;
  for (auto& [c, rn] : model) order.push_back(c);
  std::shuffle(order.begin(), order.end(), rng);
  // Each key was added with its own record, so comparing record numbers alone also proves the
  // order of duplicates. The backward pass is reversed before it is compared.
  auto scan_matches = [&] {
    std::vector<int32_t> want, got, back;
    for (auto& [c, rn] : model) want.push_back(rn);
    Found f = find(rf, h, 1, 1, std::string(1, '\0'), 1);
    while (f.st == 0 || f.st == kNextKey) got.push_back(f.rn), f = find(rf, h, 2, 1, "");
    f = find(rf, h, 3, 1, std::string(26, '\xff'));
    while (f.st == 0 || f.st == kNextKey) back.push_back(f.rn), f = find(rf, h, 4, 1, "");
    std::reverse(back.begin(), back.end());
    return got == want && back == want;
  };
  for (size_t i = 0; i < order.size() * 9 / 10; ++i) {
    std::string k = order[i].first;
    // Passing the record number removes exactly this duplicate instead of the first one with the
    // key, and the full length of 26 keeps "12" from matching "123".
    int32_t rn = model[order[i]];
    rf.rf_delete_key(h, 1, 26, k, rn, st);
    ASSERT_EQ(st, 0);
    model.erase(order[i]);
    // Scans run at i = 0, 9000 and 18000 of the 27,000 deletes, and once more after the loop, when
    // 3,000 keys are left.
    if (i % 9000 == 0) {
      ASSERT_TRUE(scan_matches()) << "after " << i << " deletes";
    }
  }
  ASSERT_TRUE(scan_matches());
  close_one(rf, h);
  CheckReport r = rf.check_file("/d/S.D01");
  EXPECT_EQ(r.status, 0) << (r.faults.empty() ? "" : r.faults[0]);
  EXPECT_EQ(r.keys[0], static_cast<int64_t>(model.size()));
}

}  // namespace
}  // namespace desk::recfile
