// Pure work over chunks of a report on worker threads, handed back in the
// order the chunks were given: the reading (the record-file service) and
// the in-order printing stay on the caller's thread.
//
//   OrderedChunks<Batch> pool(formatting_threads(), [&](Batch& b) { format(b); });
//   Batch batch;
//   while (read_some(batch)) {
//     if (pool.full()) { Batch done = pool.take(); print(done); }
//     pool.submit(std::move(batch));
//     batch = Batch();            // or a chunk taken back, cleared, for its buffers
//   }
//   while (!pool.empty()) { Batch done = pool.take(); print(done); }
//
// The work must touch nothing but its chunk and data that no thread
// changes while the pool runs. An exception thrown by the work reaches the
// caller from the take() of that chunk, after every chunk before it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace desk::report {

// Worker threads for formatting a long report: a few, fewer on a small
// machine, none on a single core (the work then runs inside submit()).
int formatting_threads();
// Names the calling thread "desk-format" (as profilers and ps show it).
void name_formatting_thread();

template <class Chunk>
class OrderedChunks {
 public:
  using Work = std::function<void(Chunk&)>;

  // threads < 1: no workers, submit() does the work at once. max_in_flight
  // < 1: twice the threads (at least 2), enough to keep every worker busy
  // while the caller prints.
  OrderedChunks(int threads, Work work, int max_in_flight = 0)
      : work_(std::move(work)),
        limit_(max_in_flight > 0 ? static_cast<size_t>(max_in_flight)
                                 : static_cast<size_t>(threads > 1 ? 2 * threads : 2)) {
    for (int i = 0; i < threads; ++i) {
      workers_.emplace_back([this] {
        name_formatting_thread();
        serve();
      });
    }
  }

  // Stops the workers; chunks not taken are dropped (a chunk in work is
  // finished first).
  ~OrderedChunks() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    ready_.notify_all();
    for (std::thread& t : workers_) t.join();
  }
  OrderedChunks(const OrderedChunks&) = delete;
  OrderedChunks& operator=(const OrderedChunks&) = delete;

  // True when as many chunks are in flight as the limit allows: take one first.
  bool full() const { return slots_.size() >= limit_; }
  // Nothing in flight.
  bool empty() const { return slots_.empty(); }

  void submit(Chunk chunk) {
    auto slot = std::make_unique<Slot>();
    slot->chunk = std::move(chunk);
    Slot* s = slot.get();
    if (workers_.empty()) {
      run(*s);
      slots_.push_back(std::move(slot));
      return;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      slots_.push_back(std::move(slot));
      pending_.push_back(s);
    }
    ready_.notify_one();
  }

  // The oldest chunk in flight once its work is done. Rethrows the work's
  // exception for that chunk (the chunk itself is dropped). Must not be
  // called when empty().
  Chunk take() {
    std::unique_ptr<Slot> slot;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      done_.wait(lock, [this] { return slots_.front()->done; });
      slot = std::move(slots_.front());
      slots_.pop_front();
    }
    if (slot->error) std::rethrow_exception(slot->error);
    return std::move(slot->chunk);
  }

 private:
  struct Slot {
    Chunk chunk;
    bool done = false;
    std::exception_ptr error;
  };

  void run(Slot& slot) {
    try {
      work_(slot.chunk);
    } catch (...) {
      slot.error = std::current_exception();
    }
    slot.done = true;
  }

  void serve() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      ready_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
      if (stopping_) return;
      Slot* slot = pending_.front();
      pending_.pop_front();
      lock.unlock();
      // The work runs outside the lock, on the slot's own chunk.
      try {
        work_(slot->chunk);
      } catch (...) {
        slot->error = std::current_exception();
      }
      lock.lock();
      slot->done = true;
      done_.notify_all();
    }
  }

  Work work_;
  size_t limit_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable ready_;  // a chunk is pending, or stop
  std::condition_variable done_;   // a chunk's work ended
  bool stopping_ = false;
  // Every chunk in flight, oldest first; a slot's chunk is touched only by
  // the one worker that took it until `done` is set under the lock.
  std::deque<std::unique_ptr<Slot>> slots_;
  std::deque<Slot*> pending_;  // not yet taken by a worker
};

}  // namespace desk::report
