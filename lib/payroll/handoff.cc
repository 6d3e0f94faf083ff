// Writing and reading the payroll hand-off files.
#include "lib/payroll/handoff.h"

#include <stdexcept>

namespace desk::payroll {
namespace {

// A text value in quotes; a quote inside becomes a blank, as the suite's
// sequential output stores it.
std::string quoted(std::string_view t) {
  std::string s = "\"";
  for (char c : t) s += c == '"' ? ' ' : c;
  return s + "\"";
}

std::string join(const std::vector<std::string>& values) {
  std::string line;
  for (size_t i = 0; i < values.size(); ++i) line += (i ? "," : "") + values[i];
  return line + "\r\n";
}

// The values of one line: quoted texts (to the next quote) and plain numbers.
bool split(std::string_view line, std::vector<std::string>* out, std::vector<bool>* texts) {
  size_t i = 0;
  while (i <= line.size()) {
    if (i < line.size() && line[i] == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string_view::npos) return false;
      out->emplace_back(line.substr(i + 1, end - i - 1));
      texts->push_back(true);
      i = end + 1;
      if (i < line.size() && line[i] != ',') return false;
    } else {
      size_t end = line.find(',', i);
      if (end == std::string_view::npos) end = line.size();
      out->emplace_back(line.substr(i, end - i));
      texts->push_back(false);
      i = end;
    }
    ++i;  // the comma
  }
  return true;
}

}  // namespace

std::string handoff_text(const Handoff& h) {
  std::string text;
  std::vector<std::string> v;
  for (const std::string& l : h.labels) v.push_back(quoted(l));
  text += join(v);
  for (const std::vector<int>& b : h.boundaries) {
    v.clear();
    for (int n : b) v.push_back(std::to_string(n));
    text += join(v);
  }
  text += join({quoted(h.tax_code_list), quoted(h.deduction_kinds)});
  text += join({quoted(h.pr_record)});
  return text;
}

bool parse_handoff(const std::string& text, Handoff* h, std::string* error) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  if (lines.size() < 6) {
    *error = "SCR.$$$ HAS " + std::to_string(lines.size()) + " LINES, 6 EXPECTED";
    return false;
  }
  auto values = [&](int n, size_t count, bool want_text, std::vector<std::string>* out) {
    std::vector<bool> texts;
    if (!split(lines[static_cast<size_t>(n)], out, &texts) || out->size() != count) {
      *error = "SCR.$$$ LINE " + std::to_string(n + 1) + ": " + std::to_string(count) +
               " VALUES EXPECTED";
      return false;
    }
    for (bool t : texts)
      if (t != want_text) {
        *error = "SCR.$$$ LINE " + std::to_string(n + 1) + ": WRONG KIND OF VALUE";
        return false;
      }
    return true;
  };
  std::vector<std::string> v;
  if (!values(0, kLabels, true, &v)) return false;
  for (int i = 0; i < kLabels; ++i) h->labels[static_cast<size_t>(i)] = v[static_cast<size_t>(i)];
  for (int k = 0; k < 3; ++k) {
    v.clear();
    if (!values(k + 1, kBoundaryCounts[static_cast<size_t>(k)], false, &v)) return false;
    std::vector<int>& b = h->boundaries[static_cast<size_t>(k)];
    b.clear();
    for (const std::string& s : v) {
      try {
        b.push_back(std::stoi(s));
      } catch (const std::exception&) {
        *error = "SCR.$$$ LINE " + std::to_string(k + 2) + ": \"" + s + "\" IS NO NUMBER";
        return false;
      }
    }
    for (size_t j = 1; j < b.size(); ++j)
      if (b[j] <= b[j - 1] || b[0] < 1) {
        *error = "SCR.$$$ LINE " + std::to_string(k + 2) + ": BOUNDARIES OUT OF ORDER";
        return false;
      }
  }
  v.clear();
  if (!values(4, 2, true, &v)) return false;
  h->tax_code_list = v[0];
  h->deduction_kinds = v[1];
  v.clear();
  if (!values(5, 1, true, &v)) return false;
  h->pr_record = v[0];
  return true;
}

std::string screen_text_file(const std::vector<std::string>& texts) {
  std::string file;
  for (const std::string& t : texts) {
    std::string rec = t + std::string(kScreenTextEnd);
    if (rec.size() > static_cast<size_t>(kScreenTextRecordLength))
      throw std::length_error("SCREEN TEXT LONGER THAN ITS RECORD: " + t.substr(0, 20));
    rec.resize(kScreenTextRecordLength, ' ');
    file += rec;
  }
  return file;
}

std::string screen_text(const std::string& file, int n) {
  size_t at = static_cast<size_t>(n - 1) * kScreenTextRecordLength;
  if (n < 1 || at >= file.size()) return "";
  std::string rec = file.substr(at, kScreenTextRecordLength);
  size_t end = rec.find(kScreenTextEnd);
  return end == std::string::npos ? rec : rec.substr(0, end);
}

}  // namespace desk::payroll
