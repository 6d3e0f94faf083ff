// Writing and reading RFC 4180 CSV.
#include "tools/data/csv.h"

namespace desk::tools {

void append_csv_row(std::string& out, const std::vector<std::string>& fields) {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) out += ',';
    const std::string& f = fields[i];
    if (f.find_first_of(",\"\r\n") == std::string::npos) {
      out += f;
      continue;
    }
    out += '"';
    for (char c : f) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  out += "\r\n";
}

void write_csv_row(std::ostream& out, const std::vector<std::string>& fields) {
  std::string row;
  append_csv_row(row, fields);
  out.write(row.data(), static_cast<std::streamsize>(row.size()));
}

// Straight from the stream's buffer: a character at a time through
// istream::get() (a sentry each) costs more than the parsing.
int CsvReader::get() {
  int c = in_.rdbuf() ? in_.rdbuf()->sbumpc() : EOF;
  if (c == std::char_traits<char>::eof()) return EOF;
  if (c == '\n') ++line_;
  return c;
}

int CsvReader::peek() {
  int c = in_.rdbuf() ? in_.rdbuf()->sgetc() : EOF;
  return c == std::char_traits<char>::eof() ? EOF : c;
}

bool CsvReader::next(std::vector<std::string>* fields, std::string* error) {
  fields->clear();
  error->clear();
  record_line_ = line_;
  int c = get();
  // A UTF-8 byte-order mark (as some spreadsheets write) before the first
  // record is not part of it.
  if (line_ == 1 && !bom_checked_) {
    bom_checked_ = true;
    if (c == 0xEF && peek() == 0xBB) {
      get();
      if (peek() == 0xBF) {
        get();
        c = get();
      }
    }
  }
  if (c == EOF) return false;
  std::string field;
  auto skip_line = [&] {
    while (c != EOF && c != '\n') c = get();
  };
  for (;;) {
    // At the start of a field.
    if (c == '"') {
      // Quoted field: runs to the quote not followed by another quote.
      for (;;) {
        c = get();
        if (c == EOF) {
          *error = "QUOTED FIELD NOT CLOSED";
          return true;
        }
        if (c == '"') {
          c = get();
          if (c != '"') break;
        }
        field += static_cast<char>(c);
      }
      if (c == '\r') {
        int d = peek();
        if (d == '\n') c = get();
      }
      if (c != ',' && c != '\n' && c != EOF) {
        *error = "TEXT AFTER THE CLOSING QUOTE";
        skip_line();
        return true;
      }
    } else {
      while (c != ',' && c != '\n' && c != EOF) {
        if (c == '"') {
          *error = "QUOTE INSIDE AN UNQUOTED FIELD";
          skip_line();
          return true;
        }
        if (c == '\r' && peek() == '\n') {
          c = get();
          break;
        }
        field += static_cast<char>(c);
        c = get();
      }
    }
    fields->push_back(std::move(field));
    field.clear();
    if (c != ',') return true;  // end of the record (LF or end of input)
    c = get();
  }
}

}  // namespace desk::tools
