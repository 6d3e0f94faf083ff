// Keyed lookups on services of their own, for worker threads.
#include "lib/records/keyed_lookup.h"

#include "lib/format/text.h"
#include "lib/records/errors.h"
#include "lib/records/file_handle.h"
#include "lib/records/record_layer.h"
#include "services/recfile/recfile.h"

namespace desk::records {

KeyedLookup::KeyedLookup(dos::Env& env, const std::string& host, int record_length, int key_length,
                         const std::string& title, size_t cache_bytes)
    : service_(std::make_unique<recfile::RecordFileService>(env)),
      record_length_(record_length),
      key_length_(key_length > 0 ? key_length : kKeyBufferLength),
      title_(title) {
  service_->set_cache_bytes(cache_bytes);
  const std::string names[2] = {host, ""};
  const int16_t lengths[2] = {static_cast<int16_t>(record_length), 0};
  int16_t handles[2] = {0, 0};
  int16_t failed = 0, st = 0;
  service_->rf_open_all(names, lengths, handles, failed, st);
  if (st != 0) throw RecordStatusError(st, "OPEN", title_, service_->last_message());
  handle_ = handles[0];
  int16_t ix = 1, kl = static_cast<int16_t>(key_length_);
  std::string key(kKeyBufferLength, ' '), header(kHeaderLength, ' ');
  int32_t rn = 0;
  service_->rf_open(handle_, ix, kl, key, rn, header, st);
  // The two end statuses are accepted because a file without keys is still open and usable; find()
  // then returns nullopt.
  if (st > 0 && st != recfile::kEndBackward && st != recfile::kEndForward)
    throw RecordStatusError(st, "OPEN", title_, service_->last_message());
  // Made last because it works on service_, which must exist first and outlive it.
  batches_ = std::make_unique<ReadBatches>(*service_);
}

KeyedLookup::~KeyedLookup() {
  batches_.reset();  // the read transaction ends before the file closes
  // The close status is not reported: a destructor is noexcept by default, so a throw here would
  // end the program.
  std::vector<int16_t> handles{handle_, 0};
  int16_t failed = 0, st = 0;
  service_->rf_close_all(handles, failed, st);
}

std::optional<std::string> KeyedLookup::find(std::string_view key) {
  // A blank key is answered before step(), so it does not count towards a read batch.
  if (format::trim_right_view(key).empty()) return std::nullopt;
  batches_->step();
  int16_t st = 0;
  service_->rf_check_read(handle_, st);
  if (st != 0) throw RecordStatusError(st, "FIND", title_, service_->last_message());
  std::string padded(key.substr(0, std::min<size_t>(key.size(), kKeyBufferLength)));
  padded.resize(kKeyBufferLength, ' ');
  int32_t rn = 0;
  service_->rf_find(0, handle_, 1, static_cast<int16_t>(key_length_), padded, rn, st);
  // Statuses up to kNextKey are ordinary misses and give nullopt below; those above it are
  // failures.
  if (st > recfile::kNextKey) throw RecordStatusError(st, "FIND", title_, service_->last_message());
  if (st != 0) return std::nullopt;
  std::string record(kReadRecordBufferLength, ' ');
  int16_t rl = 0;
  service_->rf_read(handle_, rn, rl, record, st);
  if (st != 0) throw RecordStatusError(st, "READ", title_, service_->last_message());
  // Cutting to rl drops the unused rest of the buffer before the blank fill: with rl 100 and a
  // record length of 128, 100 characters stay and 28 blanks follow. A negative rl counts as 0.
  record.resize(static_cast<size_t>(std::max<int16_t>(rl, 0)), ' ');
  if (record.size() < static_cast<size_t>(record_length_)) record.resize(static_cast<size_t>(record_length_), ' ');
  return record;
}

// Copies what opening needs out of the handle, so take() can run on worker threads without
// touching the handle or its layer. env_ is only a reference and must outlive the pool.
KeyedLookups::KeyedLookups(FileHandle& handle, size_t cache_bytes)
    : env_(handle.layer().service().env()),
      host_(handle.layer().service().host_name(handle.layer().context().file_names[static_cast<size_t>(handle.slot())])),
      title_(handle.layer().context().file_titles[static_cast<size_t>(handle.slot())]),
      record_length_(handle.record_length()),
      key_length_(handle.key_length()),
      cache_bytes_(cache_bytes) {}

KeyedLookups::Lease KeyedLookups::take() {
  {
    std::lock_guard<std::mutex> l(mu_);
    if (!free_.empty()) {
      std::unique_ptr<KeyedLookup> lookup = std::move(free_.back());
      free_.pop_back();
      return Lease(*this, std::move(lookup));
    }
  }
  // Opened after the lock is released, so a slow open does not hold up other threads. take() does
  // not wait for a free lookup: three leases held at once mean three lookups, which later calls
  // reuse.
  return Lease(*this, std::make_unique<KeyedLookup>(env_, host_, record_length_, key_length_, title_, cache_bytes_));
}

KeyedLookups::Lease::~Lease() {
  if (!lookup_) return;
  // Ends the read transaction before the lookup joins the free list, so an idle one holds none
  // open. The pool must outlive its leases, since the lookup goes back into it here.
  lookup_->pause();
  std::lock_guard<std::mutex> l(pool_.mu_);
  pool_.free_.push_back(std::move(lookup_));
}

}  // namespace desk::records
