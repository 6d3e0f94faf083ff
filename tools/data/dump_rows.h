// The rows of a dump: records taken in file order, formed into CSV rows on
// worker threads a chunk at a time, written in the order they were given
// by a thread of their own (the caller only reads records).
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <exception>
#include <vector>

#include "lib/records/layout.h"
#include "services/recfile/recfile.h"
#include "tools/data/record_rows.h"

namespace desk::tools {

class DumpRows {
 public:
  // Rows of `layout`'s kind go to out as `rows` forms them; a record of
  // another length is noted on err (and its row formed from it cut or
  // blank-filled to the layout's length).
  DumpRows(const records::Layout& layout, const RecordRows& rows, std::ostream& out, std::ostream& err);
  // Writes what is given still (as far as the first record whose field
  // could not be formed).
  ~DumpRows();
  DumpRows(const DumpRows&) = delete;
  DumpRows& operator=(const DumpRows&) = delete;

  // A batch of records to read the next ones into (rf_read_next), and
  // the batch read: its records not marked by skip go out in its order.
  // Throws, once the rows before it are written, the fault of a record
  // given earlier whose field could not be formed (out and err are not to
  // be touched meanwhile).
  recfile::KeyRecords& batch();
  void skip(int i);
  void batch_read();
  // One record and its number, as batch_read takes a batch's.
  void add(std::string_view record, int32_t number);
  // Forms and writes every row given, then leaves out and err to the
  // caller; throws as batch does.
  void finish();

 private:
  struct Chunk;
  class Pipe;
  void submit();
  Chunk& filling();
  void write_all();
  void stop_writing();

  const records::Layout& layout_;
  const RecordRows& rows_;
  std::ostream& out_;
  std::ostream& err_;
  std::unique_ptr<Pipe> pipe_;
  Chunk* filling_ = nullptr;
  std::thread writer_;
  std::exception_ptr fault_;  // the writer's, once it has stopped
};

}  // namespace desk::tools
