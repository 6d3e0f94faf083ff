// Long runs of reads (a report over a whole file, a page of a pick list) in
// read transactions of a bounded number of steps: the file locks and the
// check for other terminals' commits are paid once a batch instead of on
// every call, and other terminals still write between batches.
#pragma once

#include <cstdint>

namespace desk::recfile { class RecordFileService; }

namespace desk::records {

class RecordLayer;

class ReadBatches {
 public:
  // Steps per read transaction: a few milliseconds of reads at most.
  static constexpr int64_t kStepsPerBatch = 2048;

  // Opens the first read transaction. Inside a posting group (whose locks
  // hold already) or another read transaction it does nothing.
  explicit ReadBatches(recfile::RecordFileService& service, int64_t steps_per_batch = kStepsPerBatch);
  explicit ReadBatches(RecordLayer& layer, int64_t steps_per_batch = kStepsPerBatch);
  ~ReadBatches();  // ends the open transaction
  ReadBatches(const ReadBatches&) = delete;
  ReadBatches& operator=(const ReadBatches&) = delete;

  // One step done (a record read, a line printed): after every
  // steps_per_batch steps the transaction ends and the next one begins.
  void step();
  // Ends the open transaction now (before a write or waiting for input);
  // the next step() opens another.
  void pause();

  bool reading() const { return reading_; }

 private:
  void begin();

  recfile::RecordFileService& service_;
  int64_t per_batch_;
  int64_t steps_ = 0;
  bool active_ = true;    // false inside a group or another transaction
  bool reading_ = false;  // a transaction of ours is open
};

}  // namespace desk::records
