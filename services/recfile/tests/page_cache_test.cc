// The page cache under walks: pages a walk brings in pass through a short
// ring while the pages finds use stay, changed pages are never dropped,
// and a page read again after it was dropped holds what the file holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "services/dos/mem_env.h"
#include "services/recfile/page_pool.h"
#include "services/recfile/store.h"

namespace desk::recfile {
namespace {

constexpr size_t kBudgetPages = 16;  // a ring of 4 pages; a page is remembered for 8 drops
constexpr size_t kBudget = kBudgetPages * kPageSize;
constexpr uint32_t kFilePages = 200;

// Page n of the test file: its number over and over, so a page read into
// the wrong frame or left stale shows.
std::string page_image(uint32_t n, char mark = 'p') {
  std::string p(kPageSize, mark);
  std::string tag = std::to_string(n) + ";";
  for (size_t i = 0; i + tag.size() <= p.size(); i += 64) std::memcpy(p.data() + i, tag.data(), tag.size());
  return p;
}

// A direct file of `pages` pages, each its page_image.
void make_file(dos::MemEnv& env, const std::string& path, uint32_t pages) {
  env.make_directory("/d");
  std::string bytes;
  for (uint32_t n = 0; n < pages; ++n) bytes += page_image(n);
  std::unique_ptr<dos::File> f;
  ASSERT_TRUE(env.open(path, dos::OpenMode::kCreate, &f).ok());
  ASSERT_TRUE(f->write(0, bytes.data(), bytes.size()).ok());
}

class PageCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    make_file(env_, kPath, kFilePages);
    store_ = std::make_unique<Store>(env_, kPath, false);
    ASSERT_EQ(store_->open(true), 0);
  }
  void TearDown() override { store_->close(); }

  // One service call's worth of reads, then the trim every call ends
  // with. Each page is checked once all are read: the pointers a call
  // took hold until it ends.
  void call(const std::vector<uint32_t>& pages, bool walk) {
    {
      WalkScope scope(*store_, walk);
      std::vector<const char*> got;
      for (uint32_t n : pages) {
        int16_t st = 0;
        got.push_back(store_->page(n, &st));
        ASSERT_NE(got.back(), nullptr) << n;
      }
      for (size_t i = 0; i < pages.size(); ++i)
        ASSERT_EQ(std::string(got[i], kPageSize), page_image(pages[i])) << "page " << pages[i];
    }
    store_->trim(kBudget);
  }
  void walk(uint32_t from, uint32_t to) {  // one page a call, as a walk's batches go
    for (uint32_t n = from; n < to; ++n) call({n}, true);
  }
  bool cached(uint32_t n) const { return store_->peek(n) != nullptr; }

  static constexpr const char* kPath = "/d/PAGES.D01";
  dos::MemEnv env_;
  std::unique_ptr<Store> store_;
};

// A working set of finds well under the budget, then walks across the
// whole file: the finds' pages stay (finding them again reads nothing),
// the walk keeps no more than the ring, and a second walk reads the file
// again.
TEST_F(PageCacheTest, AWalkPassesThroughTheRingAndTheFindsStay) {
  const std::vector<uint32_t> finds = {3, 40, 41, 97, 150, 151, 199};
  call(finds, false);
  walk(0, kFilePages);
  for (uint32_t n : finds) EXPECT_TRUE(cached(n)) << n;
  EXPECT_EQ(store_->cached_pages(), finds.size() + 4);
  for (uint32_t n = 195; n < 199; ++n) EXPECT_TRUE(store_->in_walk_ring(n)) << n;
  for (uint32_t n = 0; n < 195; ++n)
    if (std::find(finds.begin(), finds.end(), n) == finds.end()) {
      EXPECT_FALSE(cached(n)) << n;
    }
  uint64_t read = store_->pages_read();
  EXPECT_EQ(read, kFilePages);
  call(finds, false);
  EXPECT_EQ(store_->pages_read(), read) << "the finds' pages were dropped";
  // Each page left the ring far more than 8 drops before the second walk
  // comes back to it (the ring's last four leave as it starts): every
  // page but the finds' is read again, and none joins the set.
  walk(0, kFilePages);
  EXPECT_EQ(store_->pages_read(), read + (kFilePages - finds.size()));
  EXPECT_LE(store_->cached_pages(), finds.size() + 4);
}

// Which walk pages join the cached set: one a find uses while it is in
// the ring, one a walk wants again within 8 drops of leaving it; not one
// wanted again after that.
TEST_F(PageCacheTest, WalkPagesJoinTheSetWhenUsedAgainSoon) {
  walk(10, 12);
  call({11}, false);  // a find comes back to it in the ring
  walk(20, 26);       // drops 10 (the first drop), then 20 and 21
  EXPECT_FALSE(cached(10));
  walk(10, 11);       // 2 drops after it left: it joins
  walk(30, 60);       // drops 22..25, then 30 (the 8th drop) .. 55
  EXPECT_TRUE(cached(10));
  EXPECT_TRUE(cached(11));
  walk(60, 80);       // drops 56..75: 53 drops so far
  walk(30, 31);       // 45 drops after it left: back into the ring
  walk(100, 110);
  EXPECT_FALSE(cached(30));
  EXPECT_FALSE(store_->in_walk_ring(10));
}

// A page the walk keeps coming back to (the leaf it stands on while its
// records are read) goes round the ring again without joining the set,
// and goes once the walk has left it.
TEST_F(PageCacheTest, APageTheWalkKeepsUsingStaysInTheRing) {
  for (uint32_t n = 100; n < 120; ++n) call({70, n}, true);
  EXPECT_TRUE(store_->in_walk_ring(70));
  walk(120, 130);
  EXPECT_FALSE(cached(70));
  EXPECT_EQ(store_->pages_read(), 1u + 20 + 10);
}

// A page changed by the transaction in progress stays through any trim,
// with its change, whether it came by a walk or a find; once the change
// is forgotten, reading it again gives the file's bytes.
TEST_F(PageCacheTest, ChangedPagesAreNeverDropped) {
  ASSERT_EQ(store_->begin_write(), 0);
  walk(5, 6);
  int16_t st = 0;
  for (uint32_t n : {5u, 7u}) {
    char* p = store_->page_for_write(n, &st);
    ASSERT_NE(p, nullptr);
    std::memcpy(p, page_image(n, 'w').data(), kPageSize);
  }
  walk(50, 50 + 3 * kBudgetPages);  // past the ring several times
  std::vector<uint32_t> many;          // and finds over twice the budget
  for (uint32_t n = 100; n < 100 + 2 * kBudgetPages; ++n) many.push_back(n);
  call(many, false);
  EXPECT_LE(store_->cached_pages(), kBudgetPages);
  for (uint32_t n : {5u, 7u}) {
    ASSERT_TRUE(cached(n)) << n;
    EXPECT_EQ(std::string(store_->peek(n), kPageSize), page_image(n, 'w')) << n;
  }
  store_->abort();
  store_->end_write();
  call({5, 7}, false);
}

// Long walks and finds interleaved, with the budget forcing drops of
// every kind: every page read, again and again, holds the file's bytes
// (a frame reused for another page would show here).
TEST_F(PageCacheTest, PagesReadAgainAfterDropsAreRight) {
  uint32_t x = 1;
  for (int round = 0; round < 300; ++round) {
    x = x * 1103515245u + 12345u;
    uint32_t start = (x >> 8) % kFilePages;
    std::vector<uint32_t> run;
    for (uint32_t k = 0; k < 12; ++k) run.push_back((start + k) % kFilePages);
    call(run, true);  // several pages in one call: none dropped while it reads
    call({(x >> 4) % 20}, false);
    ASSERT_LE(store_->cached_pages(), kBudgetPages);
  }
}

// A walk over 6 MB of pages with a budget far larger: the cache holds no
// more than the ring (256 pages, 1 MB) at any time, every page read is
// right, and the pool takes at most two more 2 MB slabs from the system,
// the frames of dropped pages serving the pages read after them.
TEST(PageCacheWalkTest, ALongWalkReusesTheFramesOfItsRing) {
  if (pool_from_heap()) GTEST_SKIP() << "sanitizer build: blocks come from the heap";
  constexpr uint32_t kPages = 1536;
  dos::MemEnv env;
  make_file(env, "/d/LONG.D01", kPages);
  Store store(env, "/d/LONG.D01", false);
  ASSERT_EQ(store.open(false), 0);
  size_t before = pool_reserved_bytes();
  for (uint32_t n = 0; n < kPages; ++n) {
    {
      WalkScope walk(store);
      int16_t st = 0;
      const char* p = store.page(n, &st);
      ASSERT_NE(p, nullptr);
      ASSERT_EQ(std::string(p, kPageSize), page_image(n)) << n;
    }
    store.trim(size_t{64} << 20);
    ASSERT_LE(store.cached_pages(), 256u);
  }
  EXPECT_LE(pool_reserved_bytes(), before + 2 * (size_t{2} << 20));
  store.close();
}

}  // namespace
}  // namespace desk::recfile
