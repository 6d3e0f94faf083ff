// Whole-range reading for long reports: the keys of a file handle's index
// in order with their records, a large batch at a time, each batch read in
// one read transaction of its own (other terminals write between batches).
// A batch goes to the caller whole (to hand to a worker thread that turns
// its records into lines), without a copy per record.
//
// Between batches another terminal may commit: the next batch then finds
// its way again from the last key returned, and a bit per record number
// keeps every record to one appearance, so no record is skipped and none
// comes twice, as with a Cursor. The handle is the walk's own while it
// runs: nothing else may move it or change the file through it.
//
//   RowBatches reading(autos, KeyRange::all());
//   recfile::KeyRecords rows;
//   while (reading.next(rows)) { ... rows.record(i) ... }
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lib/records/cursor.h"
#include "lib/records/file_handle.h"
#include "lib/records/read_batches.h"
#include "lib/records/record_set.h"
#include "services/recfile/recfile.h"

namespace desk::records {

class RowBatches {
 public:
  static constexpr int kRowsPerBatch = 2048;

  RowBatches(FileHandle& file, KeyRange range, int rows_per_batch = kRowsPerBatch);

  // The next rows of the range, in key order, in place of what `rows`
  // held; false (and no rows) once the range is done.
  bool next(recfile::KeyRecords& rows);

 private:
  bool read(recfile::KeyRecords& rows);
  bool refind(recfile::KeyRecords& rows);
  void keep_new_rows_in_range(recfile::KeyRecords& rows);
  bool returned(int32_t rn) const { return returned_.contains(rn); }

  FileHandle& file_;
  KeyRange range_;
  int per_batch_;
  ReadBatches reads_;
  bool started_ = false;
  bool done_ = false;
  std::string last_key_;  // the last key returned (a re-find starts there)
  std::string read_key_;  // the last row read, and its record (the next batch follows it)
  int32_t read_rn_ = 0;
  uint64_t stamp_ = 0;    // the file's change stamp as the last batch was read
  RecordSet returned_;  // the records returned so far
  recfile::KeyRecords more_;  // rows read after a re-find
};

}  // namespace desk::records
