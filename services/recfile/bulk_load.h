// Filling a keyed file that was just made, in one pass: records into record
// pages (format 1 or 2, as the file was made) in the order given, and each
// index built bottom-up from its keys sorted in bounded memory. For a file no other process opens before it is
// finished (the data tool loads a new file under a temporary name and
// renames it into place): nothing goes through a write-ahead file; the
// pages go to the disk as they are written (so that it works beside the
// filling; a sync every 32 MB) and the whole file is synced once more at the
// end, after page 0, which is written last: until then page 0 is the empty
// file's.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "services/dos/env.h"
#include "services/recfile/keyed_file.h"

namespace desk::recfile {

class BulkLoad {
 public:
  // path: a keyed file made by rf_create that holds nothing yet; indexes:
  // how many indexes every record has a key in (1..5). Keys beyond
  // key_memory bytes are sorted in runs kept in "<path>-keys", removed when
  // the load ends; a run is sorted on a thread of its own while the next
  // fills, so up to twice key_memory is held.
  BulkLoad(dos::Env& env, std::string path, int indexes, size_t key_memory = 4u << 20);
  ~BulkLoad();
  BulkLoad(const BulkLoad&) = delete;
  BulkLoad& operator=(const BulkLoad&) = delete;

  // Reads page 0. record_length is kept in the header as the length the
  // file was opened with. 0, 114 (not a fresh keyed file) or 122.
  int16_t open(uint16_t record_length);
  // Adds a record of up to 255 characters with its key in each index (26
  // characters each, blank-filled), as rf_add_record and rf_add_key would:
  // the same slot in the same succession of record pages (in the file's
  // page format), key sequence and usage; the record pages come first in
  // the file, the index pages after them. 121 when the file's
  // capacity would be exceeded (nothing of the record is kept), 122 on an
  // I/O failure.
  int16_t add(std::string_view record, const std::string* keys);
  // The first record (counted from 0) whose index-1 key an earlier record
  // has, or -1; *key is that key. `probe`, when given, stands for one more
  // record after the last one added (a record that was refused).
  int64_t first_repeat(const std::string* probe, std::string* key, int16_t* st);
  // Writes the indexes, the header and page 0, and syncs the file. 0, 121
  // (no room on the disk) or 122. With `repeat`, keys of index 1 must be
  // unique: *repeat is set as first_repeat gives it, and when it is not -1
  // the file is left unfinished (for the caller to remove).
  int16_t finish(int64_t* repeat = nullptr, std::string* key = nullptr);
  int64_t records() const { return records_; }
  const std::string& message() const { return message_; }

 private:
  struct Run {
    uint64_t offset;  // in the key file
    uint64_t count;   // entries
  };
  int16_t fail(const dos::IoStatus& s);
  int16_t write_pages(uint32_t first, const char* pages, size_t count);
  int16_t flush_records();
  int16_t put_node(uint32_t pno, const char* page);
  void seal_new_page(char* page, uint32_t pno);
  dos::IoStatus write_on_writer(uint32_t first, const char* pages, size_t count);
  int16_t spill(int ix);
  dos::IoStatus write_run(int ix);
  // Hands each index-ix entry to `take` in key order (key, then sequence).
  int16_t merge(int ix, const std::function<int16_t(const char* entry)>& take);
  int16_t merge_beside(int ix, const std::function<int16_t(const char* entry)>& take);
  int16_t build(int ix, const std::function<void(const char* entry)>& see);
  // Watches index-1 entries in key order for the first repeated key.
  struct RepeatWatch {
    const std::string* probe = nullptr;
    int indexes = 1;
    int64_t records = 0;
    int64_t first = -1;
    std::string key;
    bool have_prev = false;
    char prev[kEntryBytes];
    void see(const char* entry);
  };

  dos::Env& env_;
  std::string path_;
  std::string keys_path_;
  int indexes_;
  size_t run_entries_;  // per index
  std::mutex io_;  // file calls of the merge and of the tree building, in turn
  std::unique_ptr<dos::File> file_;
  std::unique_ptr<dos::File> keys_file_;
  uint64_t keys_end_ = 0;
  std::string page0_;
  FileHeader h_;
  uint64_t census_ = 0;
  // The file calls of the filling, in order on a thread of their own:
  // record pages (from one of a ring of buffers, while the next fill) and
  // key runs once sorted. The first failure stops the rest; the filling
  // side takes it up when it next posts or waits.
  class Writer;
  std::unique_ptr<Writer> writer_;
  int16_t wait_writes();
  int16_t writes_failed();
  std::vector<std::string> buffers_of_pages_;
  std::vector<uint64_t> buffer_job_;  // per buffer: the job that writes it
  size_t filling_ = 0;
  uint64_t unsynced_ = 0;  // bytes the writer wrote since its last sync
  uint32_t batch_first_ = 1;
  size_t batch_pages_ = 0;  // a batch of nodes: up to its last page filled
  std::vector<char> batch_filled_;  // per page of a batch of nodes; empty for records
  int slot_ = 0;  // slots used in the last record page of the batch
  std::vector<std::string> buffers_;  // per index: entries not yet in a run
  // Per index: the entries of the last run, sorted beside the load and
  // written by the writer (an index's next run waits for that job).
  struct Sorting {
    std::string entries;
    std::future<std::vector<uint32_t>> order;
    uint64_t job = 0;
  };
  std::vector<Sorting> sorting_;
  std::vector<std::vector<Run>> runs_;
  int64_t records_ = 0;
  std::string message_;
};

}  // namespace desk::recfile
