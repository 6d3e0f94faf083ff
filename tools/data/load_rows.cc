// Reading a load's CSV rows: the header on the calling thread, the rows in
// chunks of whole records on worker threads, taken back in input order.
#include "tools/data/load_rows.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <thread>

#include "tools/data/chunk_pipeline.h"
#include "tools/data/csv.h"
#include "lib/records/errors.h"
#include "tools/data/field_text.h"

namespace desk::tools {

void RecordEnds::scan(std::string_view text) {
  const char* b = text.data();
  size_t i = scanned_;
  const size_t n = text.size();
  // Without a quote in the new text, its last line feed decides (or,
  // within quotes, none does).
  if (i < n && !std::memchr(b + i, '"', n - i)) {
    const void* nl = in_quotes_ ? nullptr : memrchr(b + i, '\n', n - i);
    if (nl) last_ = static_cast<size_t>(static_cast<const char*>(nl) - b) + 1;
    scanned_ = n;
    return;
  }
  for (; i < n; ++i) {
    if (b[i] == '"')
      in_quotes_ = !in_quotes_;
    else if (b[i] == '\n' && !in_quotes_)
      last_ = i + 1;
  }
  scanned_ = n;
}

namespace {

using records::FieldDef;
using records::Layout;

bool holds_lower_case(const std::string& key) {
  for (char c : key)
    if (c >= 'a' && c <= 'z') return true;  // the tool runs in the "C" locale
  return false;
}

// The checks and the conversion of one data row; const, so any number of
// threads use one.
class RowMaker {
 public:
  RowMaker(const Layout& layout, std::vector<const FieldDef*> columns)
      : layout_(layout), columns_(std::move(columns)), fresh_(records::new_record(layout, form_)) {
    for (size_t ix = 1; ix <= layout.keys.size(); ++ix)
      key_parts_.push_back(records::key_parts(layout, static_cast<int>(ix)));
  }

  enum class Made { kRow, kBlank, kBad };
  // The record the reader returned last (cells, and why it is malformed)
  // into *row; *error "line N: reason" when it is bad. numbers: the record
  // numbers given so far, for layouts at fixed numbers (else nullptr).
  Made make(const CsvReader& reader, const std::vector<std::string>& cells, const std::string& why,
            LoadRow* row, std::set<int32_t>* numbers, std::string* error) const {
    const int line = reader.record_line();
    auto refuse = [&](const std::string& reason) {
      *error = "line " + std::to_string(line) + ": " + reason;
      return Made::kBad;
    };
    if (!why.empty()) return refuse(why);
    if (cells.size() == 1 && cells[0].empty() && columns_.size() != 1) return Made::kBlank;
    if (cells.size() != columns_.size())
      return refuse(std::to_string(cells.size()) + " fields, the header names " + std::to_string(columns_.size()));
    const Layout& layout = layout_;
    row->line = line;
    row->keys.resize(layout.keys.size());
    try {
      // Number fields not in the input hold zero, not blanks.
      row->record = fresh_;
      row->record_number = layout.first_record;
      for (size_t i = 0; i < columns_.size(); ++i) {
        if (reader.holds_control(i))
          return refuse("field " + std::string(columns_[i] ? columns_[i]->name : kRecordNumberColumn) +
                        " holds a control character");
        if (columns_[i]) {
          text_to_field(row->record, *columns_[i], cells[i], form_);
          continue;
        }
        const std::string& t = cells[i];
        bool digits = !t.empty() && t.size() <= 9 &&
                      std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); });
        row->record_number = digits ? static_cast<int32_t>(std::stol(t)) : 0;
        if (row->record_number < layout.first_record || row->record_number > layout.last_record)
          return refuse("record_number must be " + std::to_string(layout.first_record) + " to " +
                        std::to_string(layout.last_record) + ", not \"" + t + "\"");
      }
      if (numbers && !numbers->insert(row->record_number).second)
        return refuse(layout.first_record == layout.last_record
                          ? "layout " + std::string(layout.name) + " is one record; one row only"
                          : "record " + std::to_string(row->record_number) + " given twice");
      if (!records::is_kind(layout, row->record)) {
        if (layout.subkind_position > 0)
          return refuse("the character at position " + std::to_string(layout.subkind_position) +
                        (layout.subkind_others ? " must not be one of \"" : " must be one of \"") +
                        std::string(layout.subkind_letters) + "\" for " + std::string(layout.name));
        return refuse("record kind must be \"" + std::string(layout.kind_value) + "\" at position " +
                      std::to_string(layout.kind_position));
      }
      for (size_t ix = 1; ix <= layout.keys.size(); ++ix) {
        std::string& key = row->keys[ix - 1];
        records::make_key(key_parts_[ix - 1], row->record, key);
        if (ix == 1 && key.find_first_not_of(' ') == std::string::npos) return refuse("the key is blank");
        // The programs upper-case what is typed: a lower-case key is one
        // they could never find.
        if (holds_lower_case(key)) return refuse("key \"" + key + "\" holds lower-case letters");
      }
    } catch (const records::FieldError& e) {
      return refuse(e.what());
    }
    return Made::kRow;
  }

 private:
  const Layout& layout_;
  std::vector<const FieldDef*> columns_;  // nullptr: the record number
  records::MoneyForm form_;
  std::string fresh_;  // every row starts from the same new record
  std::vector<std::vector<records::KeyPart>> key_parts_;
};

// Whole records of the input, and the rows made of them up to the first
// bad one, one after another in a few buffers (the consumer reads them in
// order, straight through). The buffers are kept from round to round.
struct RowChunk {
  std::string text;
  int first_line = 0;
  std::vector<std::string> cells;
  LoadRow row;  // the row being made
  std::string records;
  std::vector<uint32_t> record_ends;  // row i's record ends at records[record_ends[i]]
  std::string keys;
  std::vector<uint32_t> key_ends;  // per row, per index
  std::vector<int> lines;
  std::vector<int32_t> numbers;
  std::string error;  // the chunk's first bad row, or empty
  size_t count() const { return lines.size(); }
};

constexpr size_t kChunkBytes = 128u << 10;

void make_rows(const RowMaker& maker, RowChunk& c) {
  c.records.clear();
  c.record_ends.clear();
  c.keys.clear();
  c.key_ends.clear();
  c.lines.clear();
  c.numbers.clear();
  c.error.clear();
  CsvReader reader(c.text, c.first_line);
  std::string why;
  while (reader.next(&c.cells, &why)) {
    RowMaker::Made made = maker.make(reader, c.cells, why, &c.row, nullptr, &c.error);
    if (made == RowMaker::Made::kBad) return;
    if (made == RowMaker::Made::kBlank) continue;
    c.records += c.row.record;
    c.record_ends.push_back(static_cast<uint32_t>(c.records.size()));
    for (const std::string& key : c.row.keys) {
      c.keys += key;
      c.key_ends.push_back(static_cast<uint32_t>(c.keys.size()));
    }
    c.lines.push_back(c.row.line);
    c.numbers.push_back(c.row.record_number);
  }
}

// Fills chunks with whole records from the input: what the header's reader
// holds still, then blocks of the stream. A chunk ends after the last
// record end in it; the rest goes ahead of the next chunk.
void split_input(ChunkPipeline<RowChunk>& pipe, std::string carry, int line, std::istream& in) {
  std::streambuf* buf = in.rdbuf();
  bool ended = buf == nullptr;
  while (!ended || !carry.empty()) {
    RowChunk* c = pipe.acquire();
    if (!c) return;
    c->text.swap(carry);
    carry.clear();
    RecordEnds ends;
    ends.scan(c->text);
    while (!ended && (c->text.size() < kChunkBytes || ends.last() == 0)) {
      const size_t had = c->text.size();
      c->text.resize(had + kChunkBytes);
      std::streamsize got = buf->sgetn(c->text.data() + had, static_cast<std::streamsize>(kChunkBytes));
      c->text.resize(had + static_cast<size_t>(std::max<std::streamsize>(got, 0)));
      if (got <= 0) ended = true;
      ends.scan(c->text);
    }
    // At the end of the input the last chunk takes what is left.
    const size_t cut = ended ? c->text.size() : ends.last();
    carry.assign(c->text, cut, std::string::npos);
    c->text.resize(cut);
    c->first_line = line;
    line += static_cast<int>(std::count(c->text.begin(), c->text.end(), '\n'));
    pipe.submit();
  }
}

}  // namespace

bool read_rows(const Layout& layout, std::istream& in, const std::function<bool(const RowView&, std::string*)>& take,
               std::string* error) {
  CsvReader reader(in);
  std::vector<std::string> cells;
  std::string why;
  if (!reader.next(&cells, &why)) {
    *error = "no header row of field names";
    return false;
  }
  if (!why.empty()) {
    *error = "line " + std::to_string(reader.record_line()) + ": " + why;
    return false;
  }
  std::vector<const FieldDef*> columns;
  std::set<std::string> named;
  const bool numbered = has_record_number_column(layout);
  for (const std::string& c : cells) {
    if (numbered && c == kRecordNumberColumn && named.insert(c).second) {
      columns.push_back(nullptr);
      continue;
    }
    const FieldDef* fd = layout.find_field(c);
    if (!fd || !named.insert(c).second) {
      *error = "line " + std::to_string(reader.record_line()) + ": " +
               (fd ? "field " + c + " named twice" : "layout " + std::string(layout.name) + " has no field " + c);
      return false;
    }
    columns.push_back(fd);
  }
  if (numbered && !named.count(kRecordNumberColumn)) {
    *error = "line " + std::to_string(reader.record_line()) + ": layout " + std::string(layout.name) + " needs a " +
             kRecordNumberColumn + " column";
    return false;
  }
  const RowMaker maker(layout, columns);

  if (layout.first_record > 0) {
    // Records at fixed numbers (a few, and each number once): row by row.
    std::set<int32_t> numbers;
    LoadRow row;
    while (reader.next(&cells, &why)) {
      RowMaker::Made made = maker.make(reader, cells, why, &row, &numbers, error);
      if (made == RowMaker::Made::kBad) return false;
      if (made == RowMaker::Made::kRow && !take(RowView(row), error)) return false;
    }
    return true;
  }

  // A ring of chunks bounds what is in memory: about twice as many as
  // there are workers, so that none waits for the next chunk's text.
  const int workers = ChunkPipeline<RowChunk>::worker_count(3);
  ChunkPipeline<RowChunk> pipe(static_cast<size_t>(2 * workers + 2), workers,
                               [&maker](RowChunk& c) { make_rows(maker, c); });
  // The input is split on a thread of its own; it stops when the rows are
  // no longer wanted, and is waited for whichever way this ends.
  struct Splitter {
    ChunkPipeline<RowChunk>& pipe;
    std::thread thread;
    ~Splitter() {
      pipe.abandon();
      thread.join();
    }
  } splitter{pipe, std::thread([&pipe, &in, carry = std::string(reader.unread()), line = reader.line()]() mutable {
               try {
                 split_input(pipe, std::move(carry), line, in);
               } catch (...) {
                 pipe.fail(std::current_exception());  // rethrown to the consumer
               }
               pipe.close();
             })};
  const size_t indexes = layout.keys.size();
  RowView view;
  view.keys.resize(indexes);
  while (RowChunk* c = pipe.next()) {
    uint32_t record_from = 0, key_from = 0;
    for (size_t i = 0; i < c->count(); ++i) {
      view.line = c->lines[i];
      view.record = std::string_view(c->records).substr(record_from, c->record_ends[i] - record_from);
      record_from = c->record_ends[i];
      for (size_t ix = 0; ix < indexes; ++ix) {
        const uint32_t end = c->key_ends[i * indexes + ix];
        view.keys[ix] = std::string_view(c->keys).substr(key_from, end - key_from);
        key_from = end;
      }
      view.record_number = c->numbers[i];
      if (!take(view, error)) return false;
    }
    if (!c->error.empty()) {
      *error = c->error;
      return false;
    }
    pipe.release();
  }
  return true;
}

}  // namespace desk::tools
