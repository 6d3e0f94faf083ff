// Read transactions in batches of steps.
#include "lib/records/read_batches.h"

#include "lib/records/record_layer.h"
#include "services/recfile/recfile.h"

namespace desk::records {

ReadBatches::ReadBatches(recfile::RecordFileService& service, int64_t steps_per_batch)
    : service_(service), per_batch_(steps_per_batch < 1 ? 1 : steps_per_batch) {
  active_ = !service_.in_group();
  begin();
}

ReadBatches::ReadBatches(RecordLayer& layer, int64_t steps_per_batch)
    : ReadBatches(layer.service(), steps_per_batch) {}

ReadBatches::~ReadBatches() { pause(); }

void ReadBatches::begin() {
  if (!active_ || reading_) return;
  int16_t st = 0;
  service_.read_begin(st);
  // A transaction already open (the caller's own) serves as well; any other
  // failure leaves the reads to take their locks one call at a time, as
  // they would without a transaction.
  reading_ = st == 0;
  if (!reading_) active_ = false;
  steps_ = 0;
}

void ReadBatches::step() {
  if (!active_) return;
  if (reading_ && ++steps_ < per_batch_) return;
  pause();
  begin();
}

void ReadBatches::pause() {
  if (!reading_) return;
  int16_t st = 0;
  service_.read_end(st);
  reading_ = false;
}

}  // namespace desk::records
