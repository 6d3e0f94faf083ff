// Writing and reading the payroll hand-off files.
#include "lib/payroll/handoff.h"

#include <stdexcept>

#include "lib/format/quoted_text.h"

namespace desk::payroll {
namespace {

using format::QuotedValue;

// Turns the hand-off data into text and back, and packs screen texts into fixed-length records.
// handoff_text() and parse_handoff() must agree on the order and kind of values on each of the six
// lines. The screen text functions likewise share the record length and end mark.
std::string line_of_texts(const std::vector<std::string>& texts) {
  std::vector<QuotedValue> v;
  for (const std::string& t : texts) v.push_back(QuotedValue::of_text(t));
  return format::write_quoted_line(v);
}

}  // namespace

std::string handoff_text(const Handoff& h) {
  std::string text = line_of_texts({h.labels.begin(), h.labels.end()});
  for (const std::vector<int>& b : h.boundaries) {
    std::vector<QuotedValue> v;
    for (int n : b) v.push_back(QuotedValue::of_number(n));
    text += format::write_quoted_line(v);
  }
  text += line_of_texts({h.tax_code_list, h.deduction_kinds});
  text += line_of_texts({h.pr_record});
  return text;
}

// Fills *h as lines are accepted, so a false result can leave it partly changed. Each read
// replaces v, so values are copied out before the next line is requested.
bool parse_handoff(const std::string& text, Handoff* h, std::string* error) {
  format::QuotedTextReader reader(text);
  std::vector<QuotedValue> v;
  // Line n (from 1) with `count` values, all texts or all numbers.
  auto values = [&](int n, size_t count, bool want_text) {
    if (!reader.next(&v)) {
      *error = reader.error().empty()
                   ? "SCR.$$$ HAS " + std::to_string(n - 1) + " LINES, 6 EXPECTED"
                   : "SCR.$$$ LINE " + std::to_string(n) + ": " + reader.error();
      return false;
    }
    if (v.size() != count) {
      *error = "SCR.$$$ LINE " + std::to_string(n) + ": " + std::to_string(count) + " VALUES EXPECTED";
      return false;
    }
    for (const QuotedValue& q : v)
      if (q.quoted != want_text) {
        *error = "SCR.$$$ LINE " + std::to_string(n) + ": WRONG KIND OF VALUE";
        return false;
      }
    return true;
  };
  if (!values(1, kLabels, true)) return false;
  for (int i = 0; i < kLabels; ++i) h->labels[static_cast<size_t>(i)] = v[static_cast<size_t>(i)].text;
  for (int k = 0; k < 3; ++k) {
    if (!values(k + 2, kBoundaryCounts[static_cast<size_t>(k)], false)) return false;
    std::vector<int>& b = h->boundaries[static_cast<size_t>(k)];
    b.clear();
    for (const QuotedValue& q : v) {
      // Digits only: a sign, a decimal point or a blank is refused before conversion.
      if (q.text.empty() || q.text.find_first_not_of("0123456789") != std::string::npos) {
        *error = "SCR.$$$ LINE " + std::to_string(k + 2) + ": \"" + q.text + "\" IS NO NUMBER";
        return false;
      }
      b.push_back(static_cast<int>(q.number()));
    }
    // Boundaries must rise strictly from at least 1, so 1, 4, 9 passes and 1, 4, 4 fails.
    for (size_t j = 1; j < b.size(); ++j)
      if (b[j] <= b[j - 1] || b[0] < 1) {
        *error = "SCR.$$$ LINE " + std::to_string(k + 2) + ": BOUNDARIES OUT OF ORDER";
        return false;
      }
  }
  if (!values(5, 2, true)) return false;
  h->tax_code_list = v[0].text;
  h->deduction_kinds = v[1].text;
  if (!values(6, 1, true)) return false;
  h->pr_record = v[0].text;
  return true;
}

std::string screen_text_file(const std::vector<std::string>& texts) {
  std::string file;
  for (const std::string& t : texts) {
    std::string rec = t + std::string(kScreenTextEnd);
    // The end mark counts towards the 252 characters, leaving at most 249 for the text. Cutting a
    // longer one would shift or lose the mark.
    if (rec.size() > static_cast<size_t>(kScreenTextRecordLength))
      throw std::length_error("SCREEN TEXT LONGER THAN ITS RECORD: " + t.substr(0, 20));
    rec.resize(kScreenTextRecordLength, ' ');
    file += rec;
  }
  return file;
}

std::string screen_text(const std::string& file, int n) {
  size_t at = static_cast<size_t>(n - 1) * kScreenTextRecordLength;
  // An n below 1 wraps to a meaningless offset above, so it is refused before the offset is used.
  // Text 3 starts at 2 * 252 = 504.
  if (n < 1 || at >= file.size()) return "";
  std::string rec = file.substr(at, kScreenTextRecordLength);
  size_t end = rec.find(kScreenTextEnd);
  // Without an end mark the whole record is returned, blanks included.
  return end == std::string::npos ? rec : rec.substr(0, end);
}

}  // namespace desk::payroll
