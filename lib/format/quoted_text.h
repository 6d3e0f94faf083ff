// The suite's quoted comma-separated text files (FACLS.D, SCR.$$$, the
// payables work files): one record per line, values separated by commas,
// text values in double quotes, numbers in plain decimal.
//
//   "CAR",20,"  1500",""          <- write_quoted_line({text("CAR"), number(20), ...})
//
// A double quote is never stored inside a value: the writer puts a blank in
// its place, as the suite always has; the reader ends a quoted value at
// the next quote. Lines end with CR LF when written; the reader takes LF
// or CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace desk::format {

struct QuotedValue {
  std::string text;     // the characters between the quotes, or the number as written
  bool quoted = false;  // a text value

  static QuotedValue of_text(std::string_view text) { return {std::string(text), true}; }
  static QuotedValue of_number(int64_t n) { return {std::to_string(n), false}; }
  // The value as a whole number (0 when it is none).
  int64_t number() const;
};

// One line: the values joined by commas, text quoted, ended by CR LF.
std::string write_quoted_line(const std::vector<QuotedValue>& values);
// The values of one line (without its line end). false with *error set for
// a quote never closed or text after a closing quote.
bool read_quoted_line(std::string_view line, std::vector<QuotedValue>* values,
                      std::string* error);

// A whole file's text line by line.
class QuotedTextReader {
 public:
  explicit QuotedTextReader(std::string text) : text_(std::move(text)) {}
  // The next line's values; false at the end of the text (or on a bad line,
  // with error() saying why and line() its number).
  bool next(std::vector<QuotedValue>* values);
  int line() const { return line_; }
  const std::string& error() const { return error_; }
  bool at_end() const { return pos_ >= text_.size(); }

 private:
  std::string text_;
  size_t pos_ = 0;
  int line_ = 0;
  std::string error_;
};

}  // namespace desk::format
