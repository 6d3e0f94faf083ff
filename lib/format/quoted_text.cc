// Reading and writing quoted comma-separated lines.
#include "lib/format/quoted_text.h"

namespace desk::format {

// Skips blanks, takes one optional sign and stops at the first non-digit: " -12.50" gives -12, and
// a text with no leading digits gives 0.
int64_t QuotedValue::number() const {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Tested before the multiplication, so n * 10 + 9 still fits; a number with too many digits
    // gives 0, not a clipped value.
    if (n > (INT64_MAX - 9) / 10) return 0;
    n = n * 10 + (text[i] - '0');
  }
  return negative ? -n : n;
}

std::string write_quoted_line(const std::vector<QuotedValue>& values) {
  std::string line;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) line += ',';
    if (values[i].quoted) {
      std::string t = values[i].text;
      // The reader ends a quoted text at the next quote and knows no escape, so an inner quote
      // becomes a blank; the text keeps its length.
      for (char& c : t)
        if (c == '"') c = ' ';
      line += '"' + t + '"';
    } else {
      line += values[i].text;
    }
  }
  return line + "\r\n";
}

bool read_quoted_line(std::string_view line, std::vector<QuotedValue>* values,
                      std::string* error) {
  values->clear();
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  size_t i = 0;
  for (;;) {
    while (i < line.size() && line[i] == ' ') ++i;
    QuotedValue v;
    if (i < line.size() && line[i] == '"') {
      const size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) {
        *error = "QUOTE NOT CLOSED";
        return false;
      }
      v.quoted = true;
      v.text = std::string(line.substr(i + 1, close - i - 1));
      i = close + 1;
      while (i < line.size() && line[i] == ' ') ++i;
      if (i < line.size() && line[i] != ',') {
        *error = "TEXT AFTER A CLOSING QUOTE";
        return false;
      }
    } else {
      const size_t comma = line.find(',', i);
      std::string_view raw = line.substr(i, comma == std::string_view::npos ? std::string_view::npos : comma - i);
      while (!raw.empty() && raw.back() == ' ') raw.remove_suffix(1);
      v.text = std::string(raw);
      i = comma == std::string_view::npos ? line.size() : comma;
    }
    values->push_back(std::move(v));
    // Tested before the comma is stepped over, so "A," goes round once more and gives "A" and an
    // empty value; an empty line gives one empty value.
    if (i >= line.size()) return true;
    ++i;  // the comma
  }
}

bool QuotedTextReader::next(std::vector<QuotedValue>* values) {
  if (pos_ >= text_.size()) return false;
  size_t end = text_.find('\n', pos_);
  if (end == std::string::npos) end = text_.size();
  std::string_view line(text_.data() + pos_, end - pos_);
  // Moved on before parsing, so after a bad line the next call reads the following one. An
  // unterminated last line leaves pos_ one past the size, hence the >= above.
  pos_ = end + 1;
  ++line_;
  error_.clear();
  return read_quoted_line(line, values, &error_);
}

}  // namespace desk::format
