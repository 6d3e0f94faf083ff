// CSV as RFC 4180 describes it: fields separated by commas, records ended by
// CRLF, a field quoted when it holds a comma, a quote, CR or LF, and quotes
// inside it doubled. The reader also takes records ended by a bare LF.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace desk::tools {

// Writes one record, ended by CRLF.
void write_csv_row(std::ostream& out, const std::vector<std::string>& fields);
// The same, appended to a string (output collected and written in pieces).
void append_csv_row(std::string& out, const std::vector<std::string>& fields);
// One field as it stands in a record (quoted when it must be), without the
// separator.
void append_csv_field(std::string& out, std::string_view field);

// Reads records one by one, counting lines so that errors can name them.
// The input is taken from the stream's buffer a block at a time.
class CsvReader {
 public:
  explicit CsvReader(std::istream& in) : in_(&in) {}
  // Reads the records of `text`, which starts a record on line `first_line`
  // after the input's first line (no byte-order mark is looked for). The
  // text is not copied: it must outlive the reader.
  CsvReader(std::string_view text, int first_line)
      : data_(text.data()), end_(text.size()), ended_(true), line_(first_line), bom_checked_(true) {}
  // Reads the next record into *fields (their strings are reused from call
  // to call). false at the end of the input (an empty last line is no
  // record). A malformed record (a quote inside an unquoted field, text
  // after a closing quote, a quote never closed) returns true with *error
  // set to the reason and the rest of the record's line skipped.
  bool next(std::vector<std::string>* fields, std::string* error);
  // Line (from 1) on which the record last returned started.
  int record_line() const { return record_line_; }
  // Line (from 1) on which the next record starts.
  int line() const { return line_; }
  // What the reader took from the stream and has not read yet.
  std::string_view unread() const { return {data_ + pos_, end_ - pos_}; }
  // Whether field i of the record last returned holds a control character.
  bool holds_control(size_t i) const { return i < control_.size() && control_[i] != 0; }
  // What no program can use: control characters (a line feed shifts a
  // printed page, an escape sequence reaches the printer) and bytes that
  // are no character at all.
  static bool is_control(unsigned char c) { return c < 0x20 || c == 0x7f || c == 0xff; }

 private:
  static constexpr int kEof = -1;
  bool fill();
  bool next_plain_line(std::vector<std::string>* fields);
  int get() {
    if (pos_ == end_ && !fill()) return kEof;
    int c = static_cast<unsigned char>(data_[pos_++]);
    if (c == '\n') ++line_;
    return c;
  }
  int peek() {
    if (pos_ == end_ && !fill()) return kEof;
    return static_cast<unsigned char>(data_[pos_]);
  }
  // Appends the characters up to (not including) the first of `stops` to
  // field, across blocks; they hold no line feed.
  template <typename Stop>
  void take_run(std::string& field, Stop stop);

  std::istream* in_ = nullptr;  // none: the whole text is in data_
  std::vector<char> control_;    // per field of the last record
  std::string buf_;              // the block read from in_
  const char* data_ = nullptr;   // buf_'s characters, or the text
  size_t pos_ = 0, end_ = 0;
  bool ended_ = false;
  int line_ = 1;
  int record_line_ = 0;
  bool bom_checked_ = false;
};

}  // namespace desk::tools
