// CSV as RFC 4180 describes it: fields separated by commas, records ended by
// CRLF, a field quoted when it holds a comma, a quote, CR or LF, and quotes
// inside it doubled. The reader also takes records ended by a bare LF.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace desk::tools {

// Writes one record, ended by CRLF.
void write_csv_row(std::ostream& out, const std::vector<std::string>& fields);
// The same, appended to a string (output collected and written in pieces).
void append_csv_row(std::string& out, const std::vector<std::string>& fields);

// Reads records one by one, counting lines so that errors can name them.
class CsvReader {
 public:
  explicit CsvReader(std::istream& in) : in_(in) {}
  // Reads the next record into *fields. false at the end of the input (an
  // empty last line is no record). A malformed record (a quote inside an
  // unquoted field, text after a closing quote, a quote never closed)
  // returns true with *error set to the reason and the rest of the record's
  // line skipped.
  bool next(std::vector<std::string>* fields, std::string* error);
  // Line (from 1) on which the record last returned started.
  int record_line() const { return record_line_; }

 private:
  int get();
  int peek();
  std::istream& in_;
  int line_ = 1;
  int record_line_ = 0;
  bool bom_checked_ = false;
};

}  // namespace desk::tools
