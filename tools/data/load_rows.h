// The rows of a CSV load: read, checked and turned into records with their
// keys, in chunks on worker threads, handed over in the order of the input.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "lib/records/layout.h"

namespace desk::tools {

// Layouts of several records at fixed numbers carry the record number as
// the first CSV column.
inline constexpr const char* kRecordNumberColumn = "record_number";
inline bool has_record_number_column(const records::Layout& l) { return l.last_record > l.first_record; }

struct LoadRow {
  int line = 0;
  std::string record;
  std::vector<std::string> keys;  // per index
  int32_t record_number = 0;      // layouts at fixed record numbers
};

// A good row as read_rows hands it over: views of the row's record and
// keys, valid during the call.
struct RowView {
  int line = 0;
  std::string_view record;
  std::vector<std::string_view> keys;  // per index
  int32_t record_number = 0;

  RowView() = default;
  explicit RowView(const LoadRow& row)
      : line(row.line), record(row.record), keys(row.keys.begin(), row.keys.end()), record_number(row.record_number) {}
  LoadRow copy() const {
    return {line, std::string(record), std::vector<std::string>(keys.begin(), keys.end()), record_number};
  }
};

// Reads the header row and the rows after it, checks each and hands each
// good row to `take`, in the order of the input (take may refuse a row,
// with *error set). Stops at the first bad row, or the first row take
// refuses, with *error "line N: reason"; false then.
//
// The rows are read and checked on worker threads, a chunk of whole
// records at a time; what a later chunk finds never counts before the rows
// ahead of it.
bool read_rows(const records::Layout& layout, std::istream& in,
               const std::function<bool(const RowView&, std::string*)>& take, std::string* error);

// Finds where the last whole record of a text ends, as the text grows at
// its end: just past the last line feed outside quotes, counting quotes
// from text[0], which starts a record (a record the reader takes has an
// even count of quotes, a doubled quote inside a quoted field counting
// two, so its line feeds within quotes come at an odd count).
class RecordEnds {
 public:
  // Scans what was added to text since the last call.
  void scan(std::string_view text);
  // Just past the last record end found, or 0.
  size_t last() const { return last_; }

 private:
  size_t scanned_ = 0;
  bool in_quotes_ = false;
  size_t last_ = 0;
};

}  // namespace desk::tools
