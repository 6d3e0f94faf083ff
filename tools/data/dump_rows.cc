// Forming a dump's rows on worker threads, in chunks written in order by a
// writer thread.
#include "tools/data/dump_rows.h"

#include "tools/data/chunk_pipeline.h"

namespace desk::tools {

namespace {
// Batches of records a chunk: about 200 KB of customers' records, big
// enough that handing chunks over costs nothing beside forming the rows,
// small enough that the ring of chunks stays a few megabytes.
constexpr size_t kChunkBatches = 32;
constexpr int kBatchRecords = 128;
}  // namespace

// Batches of records read one after another, and the text of their rows
// once formed.
struct DumpRows::Chunk {
  std::vector<recfile::KeyRecords> batches = std::vector<recfile::KeyRecords>(kChunkBatches);
  // Per batch: the records not to write, in rising order.
  std::vector<std::vector<int>> skips = std::vector<std::vector<int>>(kChunkBatches);
  size_t used = 0;                   // batches read
  std::unique_ptr<char[]> text;      // the rows, `length` characters
  size_t room = 0, length = 0;
  std::string notes;                 // for err, ahead of the rows
  std::exception_ptr fault;          // the record the text stops before
  std::string record;                // the record being formed, at the layout's length
};

class DumpRows::Pipe : public ChunkPipeline<Chunk> {
 public:
  using ChunkPipeline<Chunk>::ChunkPipeline;
};

DumpRows::DumpRows(const records::Layout& layout, const RecordRows& rows, std::ostream& out, std::ostream& err)
    : layout_(layout), rows_(rows), out_(out), err_(err) {
  const int workers = ChunkPipeline<Chunk>::worker_count(3);
  pipe_ = std::make_unique<Pipe>(static_cast<size_t>(workers + 2), workers, [this](Chunk& c) {
    const size_t length = static_cast<size_t>(layout_.record_length);
    size_t count = 0;
    for (size_t b = 0; b < c.used; ++b) count += static_cast<size_t>(c.batches[b].count);
    if (c.room < count * rows_.max_row()) {
      c.room = count * rows_.max_row();
      c.text.reset(new char[c.room]);  // not cleared: only what is written counts
    }
    c.notes.clear();
    c.fault = nullptr;
    char* w = c.text.get();
    for (size_t b = 0; b < c.used && !c.fault; ++b) {
      const recfile::KeyRecords& batch = c.batches[b];
      auto skip = c.skips[b].begin();
      for (int i = 0; i < batch.count; ++i) {
        if (skip != c.skips[b].end() && *skip == i) {
          ++skip;
          continue;
        }
        const std::string_view r = batch.record(i);
        c.record.assign(r.data(), r.size());
        if (!records::is_kind(layout_, c.record)) continue;
        if (c.record.size() != length) {
          c.notes += "desk data dump: record " + std::to_string(batch.record_number(i)) + " has " +
                     std::to_string(c.record.size()) + " characters, layout " + std::string(layout_.name) + " " +
                     std::to_string(length) + "\n";
          c.record.resize(length, ' ');
        }
        try {
          w = rows_.write(w, c.record, batch.record_number(i));
        } catch (...) {
          c.fault = std::current_exception();
          break;
        }
      }
    }
    c.length = static_cast<size_t>(w - c.text.get());
  });
  writer_ = std::thread([this] { write_all(); });
}

DumpRows::~DumpRows() {
  if (filling_) submit();
  stop_writing();
}

// The writer: every chunk in order, up to the first record whose field could
// not be formed, whose fault stops it (and the reading, at its next batch).
void DumpRows::write_all() {
  try {
    while (Chunk* c = pipe_->next()) {
      err_ << c->notes;
      out_.write(c->text.get(), static_cast<std::streamsize>(c->length));
      if (c->fault) std::rethrow_exception(c->fault);
      pipe_->release();
    }
  } catch (...) {
    fault_ = std::current_exception();
    pipe_->abandon();
  }
}

void DumpRows::stop_writing() {
  pipe_->close();
  if (writer_.joinable()) writer_.join();
}

void DumpRows::submit() {
  filling_ = nullptr;
  pipe_->submit();
}

DumpRows::Chunk& DumpRows::filling() {
  if (!filling_) {
    filling_ = pipe_->acquire();
    if (!filling_) {
      // The writer stopped at a fault: the rows before it are out.
      stop_writing();
      std::rethrow_exception(fault_);
    }
    filling_->used = 0;
    filling_->batches[0].clear();
    filling_->skips[0].clear();
  }
  return *filling_;
}

recfile::KeyRecords& DumpRows::batch() {
  Chunk& c = filling();
  return c.batches[c.used];
}

void DumpRows::skip(int i) { filling_->skips[filling_->used].push_back(i); }

void DumpRows::batch_read() {
  Chunk& c = *filling_;
  if (++c.used == kChunkBatches) {
    submit();
  } else {
    c.batches[c.used].clear();
    c.skips[c.used].clear();
  }
}

void DumpRows::add(std::string_view record, int32_t number) {
  Chunk& c = filling();
  recfile::KeyRecords& b = c.batches[c.used];
  b.data.append(record);
  b.ends.push_back(static_cast<uint32_t>(b.data.size()));
  b.numbers.push_back(number);
  if (++b.count == kBatchRecords) batch_read();
}

void DumpRows::finish() {
  if (filling_ && filling_->batches[filling_->used].count > 0) batch_read();
  if (filling_) submit();
  stop_writing();
  if (fault_) std::rethrow_exception(fault_);
}

}  // namespace desk::tools
