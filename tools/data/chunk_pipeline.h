// Ordered chunks of work on worker threads: a producer fills chunks one
// after another, workers process them in any order, a consumer takes the
// results back in the order they were filled.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace desk::tools {

// A fixed ring of chunks bounds the memory whatever the input's size: the
// producer waits while every chunk is queued, worked or not yet taken back.
// The chunks are reused from round to round (their buffers keep their
// capacity). One producer thread and one consumer thread.
template <typename Chunk>
class ChunkPipeline {
 public:
  ChunkPipeline(size_t slots, int workers, std::function<void(Chunk&)> work)
      : chunks_(std::max<size_t>(slots, 1)), state_(chunks_.size(), kFree), work_(std::move(work)) {
    for (int i = 0; i < std::max(workers, 1); ++i) threads_.emplace_back([this] { run(); });
  }
  ~ChunkPipeline() {
    {
      std::lock_guard<std::mutex> l(mu_);
      stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  ChunkPipeline(const ChunkPipeline&) = delete;
  ChunkPipeline& operator=(const ChunkPipeline&) = delete;

  // Worker threads worth starting beside the calling thread.
  static int worker_count(int most) {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, most);
  }

  // Producer: the next chunk to fill, once it is free; nullptr when the
  // consumer gave up (abandon).
  Chunk* acquire() {
    std::unique_lock<std::mutex> l(mu_);
    freed_.wait(l, [&] { return abandoned_ || state_[slot(filled_)] == kFree; });
    if (abandoned_) return nullptr;
    return &chunks_[slot(filled_)];
  }
  // Producer: the chunk from acquire goes to the workers.
  void submit() {
    {
      std::lock_guard<std::mutex> l(mu_);
      state_[slot(filled_++)] = kQueued;
    }
    queued_.notify_one();
  }
  // Producer: no chunk follows.
  void close() {
    {
      std::lock_guard<std::mutex> l(mu_);
      closed_ = true;
    }
    worked_cv_.notify_all();
  }

  // Producer: what went wrong, for the consumer's next to rethrow.
  void fail(std::exception_ptr e) {
    {
      std::lock_guard<std::mutex> l(mu_);
      if (!failure_) failure_ = e;
    }
    worked_cv_.notify_all();
  }

  // Consumer: the oldest chunk not taken back, once worked. nullptr when
  // every chunk is taken and the producer closed, or (wait false) when the
  // oldest is not worked yet. Rethrows what a worker's work threw.
  Chunk* next(bool wait = true) {
    std::unique_lock<std::mutex> l(mu_);
    auto ready = [&] { return failure_ || (taken_ < filled_ && state_[slot(taken_)] == kWorked) ||
                              (closed_ && taken_ == filled_); };
    if (wait)
      worked_cv_.wait(l, ready);
    else if (!ready())
      return nullptr;
    if (failure_) {
      abandoned_ = true;  // the producer is not to wait for room any longer
      freed_.notify_all();
      std::rethrow_exception(failure_);
    }
    if (taken_ == filled_) return nullptr;
    return &chunks_[slot(taken_)];
  }
  // Consumer: done with the chunk next gave.
  void release() {
    {
      std::lock_guard<std::mutex> l(mu_);
      state_[slot(taken_++)] = kFree;
    }
    freed_.notify_one();
  }
  // Consumer: no more chunks are wanted; the producer's acquire gives
  // nullptr from now on.
  void abandon() {
    {
      std::lock_guard<std::mutex> l(mu_);
      abandoned_ = true;
    }
    freed_.notify_all();
  }
  size_t slots() const { return chunks_.size(); }

 private:
  enum State { kFree, kQueued, kWorking, kWorked };
  size_t slot(size_t seq) const { return seq % chunks_.size(); }

  void run() {
    std::unique_lock<std::mutex> l(mu_);
    for (;;) {
      queued_.wait(l, [&] { return stopping_ || (worked_ < filled_ && !failure_); });
      if (stopping_) return;
      const size_t seq = worked_++;
      state_[slot(seq)] = kWorking;
      l.unlock();
      std::exception_ptr failed;
      try {
        work_(chunks_[slot(seq)]);
      } catch (...) {
        failed = std::current_exception();
      }
      l.lock();
      state_[slot(seq)] = kWorked;
      if (failed && !failure_) failure_ = failed;
      // Only the oldest chunk lets the consumer on (or a failure).
      if (seq == taken_ || failed) worked_cv_.notify_all();
    }
  }

  std::vector<Chunk> chunks_;
  std::vector<State> state_;
  std::function<void(Chunk&)> work_;
  std::mutex mu_;
  std::condition_variable queued_;     // workers wait for a chunk
  std::condition_variable worked_cv_;  // the consumer waits for the oldest
  std::condition_variable freed_;      // the producer waits for room
  size_t filled_ = 0, worked_ = 0, taken_ = 0;  // sequence numbers
  bool closed_ = false, abandoned_ = false, stopping_ = false;
  std::exception_ptr failure_;
  std::vector<std::thread> threads_;
};

}  // namespace desk::tools
