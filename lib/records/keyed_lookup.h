// Finding records by their whole key in a keyed file, read only, on a
// record-file service of its own: lookups that run on worker threads beside
// the program's thread (a service serves one thread at a time). A pool
// hands each worker a lookup of its own; they are opened as first needed
// and kept for the next work.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/records/read_batches.h"

namespace desk::recfile { class RecordFileService; }
namespace desk::dos { class Env; }

namespace desk::records {

class FileHandle;

class KeyedLookup {
 public:
  // Opens the file at host path `host` with keyed access by index 1; keys
  // of key_length characters; cache_bytes of pages in memory. Throws
  // RecordStatusError (titled `title`) when it cannot be opened.
  KeyedLookup(dos::Env& env, const std::string& host, int record_length, int key_length, const std::string& title,
              size_t cache_bytes);
  ~KeyedLookup();
  KeyedLookup(const KeyedLookup&) = delete;
  KeyedLookup& operator=(const KeyedLookup&) = delete;

  // The record whose key is `key` (blank-filled to the record length), or
  // nullopt when no key is equal (or the key is blank). Reads run in read
  // transactions of a bounded number of finds. Throws RecordStatusError on
  // a failure, as the program's own handle does.
  std::optional<std::string> find(std::string_view key);
  // Ends the open read transaction (when a piece of work is done).
  void pause() { batches_->pause(); }

 private:
  std::unique_ptr<recfile::RecordFileService> service_;
  int16_t handle_ = 0;
  int record_length_;
  int key_length_;
  std::string title_;
  std::unique_ptr<ReadBatches> batches_;
};

class KeyedLookups {
 public:
  // The file `handle` has open (read on this thread, once): its host path,
  // record and key lengths, title.
  explicit KeyedLookups(FileHandle& handle, size_t cache_bytes = 16u << 20);

  // A lookup for the calling thread until the lease ends.
  class Lease {
   public:
    Lease(KeyedLookups& pool, std::unique_ptr<KeyedLookup> lookup) : pool_(pool), lookup_(std::move(lookup)) {}
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    KeyedLookup& operator*() { return *lookup_; }
    KeyedLookup* operator->() { return lookup_.get(); }

   private:
    KeyedLookups& pool_;
    std::unique_ptr<KeyedLookup> lookup_;
  };
  Lease take();

 private:
  dos::Env& env_;
  std::string host_, title_;
  int record_length_, key_length_;
  size_t cache_bytes_;
  std::mutex mu_;
  std::vector<std::unique_ptr<KeyedLookup>> free_;
};

}  // namespace desk::records
