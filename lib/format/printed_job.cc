// Print-job bytes to printed pages.
#include "lib/format/printed_job.h"

#include <algorithm>

#include "lib/format/code_page_437.h"

namespace desk::format {
namespace {

constexpr char kLineFeed = '\n';
constexpr char kFormFeed = '\f';
constexpr char kReturn = '\r';
constexpr char kBackspace = '\b';
constexpr char kTab = '\t';
constexpr char kEscape = '\x1b';
constexpr char kCompressedOn = '\x0f';   // SI
constexpr char kCompressedOff = '\x12';  // DC2
constexpr unsigned char kCondensedBit = 0x04;  // of ESC "!" n

// Bytes of the ESC sequence starting at bytes[i] (the ESC itself
// included), by the dot-matrix command set: most commands are one letter,
// some take one or two parameter bytes, a few a counted block of data or a
// list ended by NUL. A sequence cut off by the end of the job ends there.
size_t escape_length(std::string_view b, size_t i) {
  const size_t n = b.size();
  if (i + 1 >= n) return n - i;
  const char command = b[i + 1];
  auto byte = [&](size_t k) -> size_t {
    return i + k < n ? static_cast<unsigned char>(b[i + k]) : 0;
  };
  size_t len = 2;
  switch (command) {
    case '!': case '-': case '+': case '3': case 'A': case 'J': case 'Q': case 'l':
    case 'x': case 'k': case 'U': case 'p': case 'S': case 'W': case 'w': case 'N':
    case 'R': case 't': case 'a': case 'q': case 'r':
      len = 3;
      break;
    case 'C':  // page length in lines, or ESC C NUL n in inches
      len = byte(2) == 0 ? 4 : 3;
      break;
    case '$': case '\\':  // absolute and relative position: nL nH
      len = 4;
      break;
    case 'D': case 'B': {  // tab stops: a list ended by NUL
      size_t k = i + 2;
      while (k < n && b[k] != '\0') ++k;
      len = k + 1 - i;
      break;
    }
    case '(':  // extended commands: ESC ( c nL nH data
      len = 5 + byte(3) + 256 * byte(4);
      break;
    case 'K': case 'L': case 'Y': case 'Z':  // bit images, one byte a column
      len = 4 + byte(2) + 256 * byte(3);
      break;
    case '*': {  // bit image of mode m: 1, 3 or 6 bytes a column
      const size_t m = byte(2);
      const size_t per_column = m >= 64 ? 6 : m >= 32 ? 3 : 1;
      len = 5 + per_column * (byte(3) + 256 * byte(4));
      break;
    }
    default:
      break;
  }
  return std::min(len, n - i);
}

class JobReader {
 public:
  PrintedJob read(std::string_view b) {
    for (size_t i = 0; i < b.size();) {
      const char c = b[i];
      const unsigned char u = static_cast<unsigned char>(c);
      if (u >= 0x20 && u != 0x7F) {
        size_t end = i;
        while (end < b.size() && static_cast<unsigned char>(b[end]) >= 0x20 &&
               static_cast<unsigned char>(b[end]) != 0x7F)
          ++end;
        if (!line_decided_) decide_line(b, i);
        const std::string_view run = b.substr(i, end - i);
        print(line_utf8_ ? decode_text(std::string(run)) : decode_cp437(run));
        i = end;
        continue;
      }
      if (c == kEscape) {
        escape(b, i);
        i += escape_length(b, i);
        continue;
      }
      control(c);
      ++i;
    }
    if (!line_.empty() || column_ > 0) end_line();
    end_page();
    return std::move(job_);
  }

 private:
  void print(const std::u32string& text) {
    after_form_feed_ = false;
    for (char32_t ch : text) {
      if (static_cast<size_t>(column_) >= line_.size()) line_.resize(column_ + 1, U' ');
      char32_t& cell = line_[column_];
      if (ch != U' ' && (cell == U' ' || cell == U'_')) cell = ch;
      ++column_;
      if (ch != U' ') {
        page_has_text_ = true;
        if (compressed_) wide_ = true;
      }
    }
  }

  // A line is UTF-8 when all its printed bytes are; else each byte is
  // code-page 437 (a byte pair of box-drawing characters can look like a
  // UTF-8 sequence, so the choice is made for the line, not byte by byte).
  void decide_line(std::string_view b, size_t from) {
    std::string printed;
    for (size_t k = from; k < b.size() && b[k] != kLineFeed && b[k] != kFormFeed; ++k) {
      const unsigned char u = static_cast<unsigned char>(b[k]);
      if (b[k] == kEscape) {
        k += escape_length(b, k) - 1;
        continue;
      }
      if (u >= 0x20 && u != 0x7F) printed += b[k];
    }
    line_utf8_ = is_utf8(printed);
    line_decided_ = true;
  }

  void escape(std::string_view b, size_t i) {
    if (i + 1 >= b.size()) return;
    const char command = b[i + 1];
    if (command == kCompressedOn) compressed_ = true;
    if (command == '!' && i + 2 < b.size())
      compressed_ = (static_cast<unsigned char>(b[i + 2]) & kCondensedBit) != 0;
  }

  void control(char c) {
    switch (c) {
      case kLineFeed:
        if (after_form_feed_ && line_.empty()) {
          after_form_feed_ = false;  // the form feed's own line end
          return;
        }
        end_line();
        return;
      case kFormFeed:
        if (!line_.empty()) end_line();
        end_page();
        line_decided_ = false;
        after_form_feed_ = true;
        return;
      case kReturn:
        column_ = 0;
        return;
      case kBackspace:
        if (column_ > 0) --column_;
        return;
      case kTab:
        column_ = (column_ / 8 + 1) * 8;
        return;
      case kCompressedOn:
        compressed_ = true;
        return;
      case kCompressedOff:
        compressed_ = false;
        return;
      default:
        return;  // other control bytes do not print
    }
  }

  void end_line() {
    while (!line_.empty() && line_.back() == U' ') line_.pop_back();
    longest_ = std::max(longest_, static_cast<int>(line_.size()));
    page_.lines.push_back(std::move(line_));
    line_.clear();
    column_ = 0;
    after_form_feed_ = false;
    line_decided_ = false;
    if (static_cast<int>(page_.lines.size()) >= kFormLines) end_page();
  }

  void end_page() {
    if (page_has_text_) job_.pages.push_back(std::move(page_));
    page_ = PrintedPage{};
    page_has_text_ = false;
    job_.width = (wide_ || longest_ > 80) ? std::max(132, longest_) : 80;
  }

  PrintedJob job_;
  PrintedPage page_;
  std::u32string line_;
  int column_ = 0;
  int longest_ = 0;
  bool page_has_text_ = false;
  bool after_form_feed_ = false;
  bool line_decided_ = false;  // line_utf8_ holds for the current line
  bool line_utf8_ = true;
  bool compressed_ = false;
  bool wide_ = false;
};

std::u32string trimmed(const std::u32string& s) {
  size_t a = s.find_first_not_of(U' ');
  if (a == std::u32string::npos) return {};
  size_t z = s.find_last_not_of(U' ');
  return s.substr(a, z - a + 1);
}

bool starts_with(const std::u32string& s, std::u32string_view p) {
  return s.size() >= p.size() && std::u32string_view(s).substr(0, p.size()) == p;
}
bool ends_with(const std::u32string& s, std::u32string_view p) {
  return s.size() >= p.size() && std::u32string_view(s).substr(s.size() - p.size()) == p;
}

}  // namespace

PrintedJob read_printed_job(std::string_view bytes) { return JobReader().read(bytes); }

std::string page_text(const PrintedPage& page) {
  std::string out;
  for (const std::u32string& line : page.lines) {
    out += utf8_text(line);
    out += '\n';
  }
  return out;
}

std::string report_title(const PrintedJob& job) {
  if (job.pages.empty()) return "";
  const std::vector<std::u32string>& lines = job.pages.back().lines;
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    const std::u32string t = trimmed(*it);
    for (std::u32string_view stars : {U"***", U"**"}) {
      const std::u32string head = std::u32string(stars) + U" END OF ";
      const std::u32string tail = U" " + std::u32string(stars);
      if (!starts_with(t, head) || !ends_with(t, tail) || t.size() <= head.size() + tail.size())
        continue;
      std::u32string title = t.substr(head.size(), t.size() - head.size() - tail.size());
      if (title == U"-") return "";
      if (starts_with(title, U"- ")) title = title.substr(2);
      return utf8_text(trimmed(title));
    }
  }
  return "";
}

}  // namespace desk::format
