// The class file FACLS.D: parsing, writing and the account text form.
#include "lib/fixed_assets/class_file.h"

#include <charconv>
#include <vector>

#include "services/dos/whole_file.h"

namespace desk::fixed_assets {
namespace {

std::string fit(std::string s, size_t width) {
  for (char& c : s)
    if (c == '"') c = ' ';
  s.resize(width, ' ');
  return s;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// One line's values: quoted texts as they stand, numbers as written.
// false when the line is malformed.
bool split_values(const std::string& line, std::vector<std::string>* out) {
  out->clear();
  size_t i = 0;
  while (i <= line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    std::string v;
    if (i < line.size() && line[i] == '"') {
      // A quoted value runs to the next double quote, so a comma inside it does not split the
      // value. Without a closing quote the line is refused.
      size_t end = line.find('"', i + 1);
      if (end == std::string::npos) return false;
      v = line.substr(i + 1, end - i - 1);
      i = end + 1;
      while (i < line.size() && line[i] == ' ') ++i;
    } else {
      size_t end = line.find(',', i);
      if (end == std::string::npos) end = line.size();
      v = line.substr(i, end - i);
      while (!v.empty() && v.back() == ' ') v.pop_back();
      i = end;
    }
    out->push_back(v);
    if (i >= line.size()) break;
    // After a value only a comma may follow, so "AB"C is malformed.
    if (line[i] != ',') return false;
    ++i;
    if (i == line.size()) out->push_back("");
  }
  return true;
}

// Blank or empty text counts as 0. Leading blanks are skipped because from_chars does not accept
// them and account_text writes one before positive numbers. The whole rest must be digits with an
// optional minus sign: "12x" fails, as does a number too large for 64 bits.
bool to_int(const std::string& text, int64_t* out) {
  size_t b = text.find_first_not_of(' ');
  if (b == std::string::npos) {
    *out = 0;
    return true;
  }
  const char* first = text.data() + b;
  const char* last = text.data() + text.size();
  auto [p, ec] = std::from_chars(first, last, *out);
  return ec == std::errc() && p == last;
}

}  // namespace

bool AssetClass::unused() const {
  auto blank = [](const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; };
  return blank(code) && blank(description) && blank(type);
}

// The leading blank is the first character to go when the text is cut: 510000 becomes " 510000",
// seven characters, and is then cut to "510000".
std::string account_text(int32_t account) {
  std::string s = account >= 0 ? " " + std::to_string(account) : std::to_string(account);
  return s.size() > 6 ? s.substr(s.size() - 6) : s;
}

// Returns the lowest matching slot when a code occurs twice. An empty or blank code pads to six
// blanks and so finds the first slot whose code is blank.
int find_class(const ClassTable& table, const std::string& code) {
  std::string want = fit(code, kClassCodeWidth);
  for (int i = 0; i < kClassSlots; ++i)
    if (table[static_cast<size_t>(i)].code == want) return i;
  return -1;
}

std::string class_file_text(const ClassTable& table) {
  std::string out;
  for (const AssetClass& c : table)
    out += quoted(fit(c.code, kClassCodeWidth)) + "," +
           quoted(fit(c.description, kClassDescriptionWidth)) + "," + quoted(fit(c.type, 1)) + "\r\n";
  for (const AssetClass& c : table) {
    for (int k = 0; k < kExpenseAccounts; ++k)
      out += std::to_string(c.percent[static_cast<size_t>(k)]) + "," +
             quoted(account_text(c.expense_account[static_cast<size_t>(k)])) + ",";
    out += quoted(account_text(c.accumulated_account)) + "," + quoted(account_text(c.loss_account)) +
           "," + quoted(account_text(c.gain_account)) + "\r\n";
  }
  return out;
}

ClassFileState parse_class_file(const std::string& text, ClassTable* table) {
  *table = ClassTable{};
  // Text made up of blanks, line ends and the DOS end-of-file character (1A hex) counts as missing
  // rather than damaged.
  if (text.find_first_not_of(" \r\n\x1a") == std::string::npos) return ClassFileState::kMissing;
  std::vector<std::string> lines;
  size_t at = 0;
  // Collecting stops at sixteen lines, so whatever follows them, such as an end-of-file character,
  // is ignored.
  while (at < text.size() && lines.size() < 2 * kClassSlots) {
    size_t end = text.find('\n', at);
    std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // Lines may end in CR LF or in LF alone, and the last one may lack a line end.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  // Values go into a scratch table, so a bad line late in the file cannot leave the caller with a
  // half-filled one.
  ClassTable t;
  auto damaged = [&] {
    *table = ClassTable{};
    return ClassFileState::kDamaged;
  };
  if (lines.size() < 2 * kClassSlots) return damaged();
  std::vector<std::string> v;
  for (int i = 0; i < kClassSlots; ++i) {
    if (!split_values(lines[static_cast<size_t>(i)], &v) || v.size() != 3) return damaged();
    AssetClass& c = t[static_cast<size_t>(i)];
    c.code = fit(v[0], kClassCodeWidth);
    c.description = fit(v[1], kClassDescriptionWidth);
    c.type = fit(v[2], 1);
  }
  for (int i = 0; i < kClassSlots; ++i) {
    if (!split_values(lines[static_cast<size_t>(kClassSlots + i)], &v) || v.size() != 9) return damaged();
    AssetClass& c = t[static_cast<size_t>(i)];
    int64_t n[9];
    for (int k = 0; k < 9; ++k)
      if (!to_int(v[static_cast<size_t>(k)], &n[k])) return damaged();
    // Percentages and accounts alternate in the line: for k = 1 the percentage is n[2] and its
    // account n[3]. The three single accounts follow from n[6].
    for (int k = 0; k < kExpenseAccounts; ++k) {
      c.percent[static_cast<size_t>(k)] = static_cast<int>(n[2 * k]);
      c.expense_account[static_cast<size_t>(k)] = static_cast<int32_t>(n[2 * k + 1]);
    }
    c.accumulated_account = static_cast<int32_t>(n[6]);
    c.loss_account = static_cast<int32_t>(n[7]);
    c.gain_account = static_cast<int32_t>(n[8]);
  }
  *table = t;
  return ClassFileState::kRead;
}

ClassFileState read_class_file(dos::Env& env, const std::string& host_path, ClassTable* table) {
  std::string text;
  dos::IoStatus st = dos::read_whole_file(env, host_path, &text);
  if (!st.ok()) {
    *table = ClassTable{};
    return ClassFileState::kMissing;
  }
  return parse_class_file(text, table);
}

dos::IoStatus write_class_file(dos::Env& env, const std::string& host_path, const ClassTable& table) {
  return dos::write_whole_file(env, host_path, class_file_text(table));
}

}  // namespace desk::fixed_assets
