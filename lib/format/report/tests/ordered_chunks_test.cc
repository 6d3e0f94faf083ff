// Chunks worked on by several threads come back in the order given: for
// any thread count, chunk size and number of chunks, when a later chunk
// finishes first, and when a work throws; and the lines of a block.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "lib/format/report/line_block.h"
#include "lib/format/report/ordered_chunks.h"

namespace desk::report {
namespace {

struct Numbers {
  int first = 0;  // the chunk's first number
  std::vector<int> in;
  std::vector<std::string> out;
};

void square_each(Numbers& c) {
  c.out.clear();
  for (int v : c.in) c.out.push_back(std::to_string(v * v));
}

// Feeds 0..total-1 in chunks of `size` through the pool as a report would
// (take when full, reuse the taken chunk) and returns what came back.
std::vector<std::string> run_through(OrderedChunks<Numbers>& pool, int total, int size) {
  std::vector<std::string> got;
  auto take = [&] {
    Numbers done = pool.take();
    got.insert(got.end(), done.out.begin(), done.out.end());
    return done;
  };
  Numbers chunk;
  for (int v = 0; v < total; ++v) {
    if (chunk.in.empty()) chunk.first = v;
    chunk.in.push_back(v);
    if (static_cast<int>(chunk.in.size()) == size) {
      Numbers next = pool.full() ? take() : Numbers();
      pool.submit(std::move(chunk));
      chunk = std::move(next);
      chunk.in.clear();
    }
  }
  if (!chunk.in.empty()) pool.submit(std::move(chunk));
  while (!pool.empty()) take();
  return got;
}

TEST(OrderedChunks, EveryValueInOrderForAnyThreadsAndChunkSizes) {
  struct Case {
    int threads, size, total, in_flight;
  };
  const Case cases[] = {
      {0, 1, 5, 0},    // no workers: the work runs at submit
      {1, 1, 10, 0},   // one worker
      {3, 2, 41, 0},   // an odd total: a short last chunk
      {3, 7, 100, 0},  // odd chunk size, far more chunks than threads
      {8, 1, 200, 0},  // one value a chunk
      {4, 5, 60, 1},   // one chunk in flight at a time
      {2, 3, 0, 0},    // nothing at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("threads " + std::to_string(c.threads) + ", size " + std::to_string(c.size) +
                 ", total " + std::to_string(c.total));
    OrderedChunks<Numbers> pool(c.threads, square_each, c.in_flight);
    std::vector<std::string> expected;
    for (int v = 0; v < c.total; ++v) expected.push_back(std::to_string(v * v));
    EXPECT_EQ(run_through(pool, c.total, c.size), expected);
  }
}

TEST(OrderedChunks, AChunkThatFinishesFirstStillComesBackAfterTheOnesBefore) {
  // Chunk 0's work waits until chunk 1's work has ended: they finish in the
  // reverse order, and take() still hands back chunk 0 first.
  std::mutex m;
  std::condition_variable cv;
  bool second_done = false;
  auto work = [&](Numbers& c) {
    if (c.first == 0) {
      std::unique_lock<std::mutex> lock(m);
      cv.wait(lock, [&] { return second_done; });
    }
    square_each(c);
    if (c.first == 1) {
      std::lock_guard<std::mutex> lock(m);
      second_done = true;
      cv.notify_all();
    }
  };
  OrderedChunks<Numbers> pool(2, work);
  pool.submit({0, {0}, {}});
  pool.submit({1, {1}, {}});
  EXPECT_EQ(pool.take().first, 0);
  EXPECT_EQ(pool.take().first, 1);
  EXPECT_TRUE(pool.empty());
}

TEST(OrderedChunks, TheWorksExceptionReachesTheCallerAfterTheChunksBeforeIt) {
  for (int threads : {0, 1, 4}) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    auto work = [](Numbers& c) {
      if (c.first == 3) throw std::runtime_error("bad record 3");
      square_each(c);
    };
    OrderedChunks<Numbers> pool(threads, work, 8);
    for (int k = 0; k < 6; ++k) pool.submit({k, {k}, {}});
    for (int k = 0; k < 3; ++k) EXPECT_EQ(pool.take().out, std::vector<std::string>{std::to_string(k * k)});
    try {
      pool.take();
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "bad record 3");
    }
    // The chunks after it still come, and the pool ends cleanly with one left.
    EXPECT_EQ(pool.take().first, 4);
    EXPECT_FALSE(pool.empty());
  }
}

TEST(OrderedChunks, FullAtTheLimitOfChunksInFlight) {
  OrderedChunks<Numbers> pool(3, square_each, 2);
  EXPECT_TRUE(pool.empty());
  pool.submit({0, {0}, {}});
  EXPECT_FALSE(pool.full());
  pool.submit({1, {1}, {}});
  EXPECT_TRUE(pool.full());
  pool.take();
  EXPECT_FALSE(pool.full());
}

TEST(LineBlock, LinesWithTheirEndsAndBuiltInPlace) {
  LineBlock block;
  block.print_line("FIRST");
  block.print_line("");
  block.open_line().append("THIRD ");
  block.open_line().append("PART");
  block.end_line();
  ASSERT_EQ(block.lines(), 3u);
  EXPECT_EQ(block.line(0), "FIRST");
  EXPECT_EQ(block.line(1), "");
  EXPECT_EQ(block.line(2), "THIRD PART");
  EXPECT_EQ(block.text(), "FIRST\n\nTHIRD PART\n");
  block.clear();
  EXPECT_TRUE(block.empty());
  block.print_line("AGAIN");
  EXPECT_EQ(block.text(), "AGAIN\n");
}

TEST(LineBlock, LaidOutLinesReachATargetLineByLine) {
  LineBlock block;
  for (const char* l : {"A", "", "\f", "LAST"}) block.print_line(l);
  CapturedLines out;
  out.print_text(block.text());
  EXPECT_EQ(out.lines, (std::vector<std::string>{"A", "", "\f", "LAST"}));
}

}  // namespace
}  // namespace desk::report
