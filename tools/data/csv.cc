// Writing and reading RFC 4180 CSV.
#include "tools/data/csv.h"

#include <cstring>

namespace desk::tools {

void append_csv_field(std::string& out, std::string_view f) {
  bool plain = true;
  for (char c : f)
    if (c == ',' || c == '"' || c == '\r' || c == '\n') {
      plain = false;
      break;
    }
  if (plain) {
    out += f;
    return;
  }
  out += '"';
  for (char c : f) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void append_csv_row(std::string& out, const std::vector<std::string>& fields) {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) out += ',';
    append_csv_field(out, fields[i]);
  }
  out += "\r\n";
}

void write_csv_row(std::ostream& out, const std::vector<std::string>& fields) {
  std::string row;
  append_csv_row(row, fields);
  out.write(row.data(), static_cast<std::streamsize>(row.size()));
}

// A block at a time from the stream's buffer: a character at a time
// through the stream (a sentry each, and for standard input a locked getc)
// costs more than the parsing.
bool CsvReader::fill() {
  if (ended_ || !in_ || !in_->rdbuf()) return false;
  constexpr size_t kBlock = 1 << 16;
  buf_.resize(kBlock);
  data_ = buf_.data();
  std::streamsize got = in_->rdbuf()->sgetn(buf_.data(), static_cast<std::streamsize>(kBlock));
  pos_ = 0;
  end_ = got > 0 ? static_cast<size_t>(got) : 0;
  if (end_ == 0) ended_ = true;
  return end_ > 0;
}

namespace {
// Characters that end a run of plain field characters.
struct Stops {
  bool quoted[256] = {};
  bool plain[256] = {};
  Stops() {
    quoted[static_cast<unsigned char>('"')] = quoted[static_cast<unsigned char>('\n')] = true;
    for (char c : {',', '\n', '"', '\r'}) plain[static_cast<unsigned char>(c)] = true;
    // Control characters leave the run too, to be marked.
    for (int c = 0; c < 256; ++c)
      if (CsvReader::is_control(static_cast<unsigned char>(c))) quoted[c] = plain[c] = true;
  }
};
const Stops kStops;
}  // namespace

template <typename Stop>
void CsvReader::take_run(std::string& field, Stop stop) {
  for (;;) {
    // Locals: a store to a member through the scan could alias the
    // characters read.
    const char* from = data_ + pos_;
    const char* end = data_ + end_;
    const char* p = from;
    while (p < end && !stop(*p)) ++p;
    field.append(from, static_cast<size_t>(p - from));
    pos_ += static_cast<size_t>(p - from);
    if (p < end || !fill()) return;
  }
}

// A record that is one whole line in the buffer without a quote: split at
// the commas straight from the buffer. false (nothing read) otherwise.
bool CsvReader::next_plain_line(std::vector<std::string>* fields) {
  if (!bom_checked_ || pos_ >= end_) return false;
  const char* b = data_ + pos_;
  const char* nl = static_cast<const char*>(std::memchr(b, '\n', end_ - pos_));
  if (!nl || std::memchr(b, '"', static_cast<size_t>(nl - b))) return false;
  const char* e = nl > b && nl[-1] == '\r' ? nl - 1 : nl;  // CRLF ends it, not a field's CR
  size_t used = 0;
  for (const char* f = b;; ++used) {
    const char* comma = static_cast<const char*>(std::memchr(f, ',', static_cast<size_t>(e - f)));
    const char* end = comma ? comma : e;
    if (used == fields->size()) fields->emplace_back();
    if (used == control_.size()) control_.push_back(0);
    (*fields)[used].assign(f, static_cast<size_t>(end - f));
    char control = 0;
    for (const char* c = f; c < end; ++c) control |= kStops.plain[static_cast<unsigned char>(*c)];
    control_[used] = control;  // no comma, quote or line feed is inside: a stop here is a control
    if (!comma) break;
    f = comma + 1;
  }
  fields->resize(used + 1);
  record_line_ = line_++;
  pos_ = static_cast<size_t>(nl + 1 - data_);
  return true;
}

bool CsvReader::next(std::vector<std::string>* fields, std::string* error) {
  error->clear();
  if (next_plain_line(fields)) return true;
  record_line_ = line_;
  size_t used = 0;
  auto next_field = [&]() -> std::string& {
    if (used == fields->size()) fields->emplace_back();
    if (used == control_.size()) control_.push_back(0);
    control_[used] = 0;
    std::string& f = (*fields)[used++];
    f.clear();
    return f;
  };
  auto append = [&](std::string& field, int ch) {
    if (is_control(static_cast<unsigned char>(ch))) control_[used - 1] = 1;
    field += static_cast<char>(ch);
  };
  auto done = [&] {
    fields->resize(used);
    return true;
  };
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
  if (c == kEof) {
    fields->clear();
    return false;
  }
  auto skip_line = [&] {
    while (c != kEof && c != '\n') c = get();
  };
  for (;;) {
    std::string& field = next_field();
    // At the start of a field.
    if (c == '"') {
      // Quoted field: runs to the quote not followed by another quote.
      for (;;) {
        take_run(field, [](char ch) { return kStops.quoted[static_cast<unsigned char>(ch)]; });
        c = get();
        if (c == kEof) {
          *error = "QUOTED FIELD NOT CLOSED";
          return done();
        }
        if (c == '"') {
          c = get();
          if (c != '"') break;
        }
        append(field, c);
      }
      if (c == '\r') {
        int d = peek();
        if (d == '\n') c = get();
      }
      if (c != ',' && c != '\n' && c != kEof) {
        *error = "TEXT AFTER THE CLOSING QUOTE";
        skip_line();
        return done();
      }
    } else {
      while (c != ',' && c != '\n' && c != kEof) {
        if (c == '"') {
          *error = "QUOTE INSIDE AN UNQUOTED FIELD";
          skip_line();
          return done();
        }
        if (c == '\r' && peek() == '\n') {
          c = get();
          break;
        }
        append(field, c);
        take_run(field, [](char ch) { return kStops.plain[static_cast<unsigned char>(ch)]; });
        c = get();
      }
    }
    if (c != ',') return done();  // end of the record (LF or end of input)
    c = get();
  }
}

}  // namespace desk::tools
