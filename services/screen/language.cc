// Parser of screen strings, window descriptors and pick-list descriptors.
#include "services/screen/language.h"

#include <cctype>

namespace desk::screen {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads n decimal digits at text[pos]; throws naming what they were for.
int digits(const std::string& text, size_t pos, int n, const char* what) {
  // Because the length is tested here before any character is read, parse_field_list and the
  // descriptor parsers can ask for digits at fixed offsets without checking first that the string
  // reaches that far.
  if (pos + n > text.size()) throw ScreenStringError(std::string("missing digits for ") + what, text);
  int v = 0;
  for (int i = 0; i < n; ++i) {
    char c = text[pos + i];
    if (!is_digit(c)) throw ScreenStringError(std::string("bad digits for ") + what, text);
    v = v * 10 + (c - '0');
  }
  return v;
}

bool is_field_type(char c) {
  switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'A': case 'C': case 'I': case 'N': case 'D': case 'Q': case 'R': case 'Y':
      return true;
    default:
      return false;
  }
}

// Parses one directive group starting after "[" at pos; returns the
// position after "]".
size_t parse_group(const std::string& text, size_t pos, std::vector<Op>& ops) {
  // Kept so that a "]" met at the very first position is told apart from one that ends a real
  // group: "[]" is an error, "[K]" is not.
  size_t start = pos;
  while (true) {
    if (pos >= text.size()) throw ScreenStringError("unterminated directive group", text);
    char c = text[pos];
    if (c == ']') {
      if (pos == start) throw ScreenStringError("empty directive group", text);
      return pos + 1;
    }
    // pos now stands just after the directive letter. Each case that takes digits must read them
    // from here and then step over them itself, or the digits would be taken for directives on the
    // next turn.
    ++pos;
    switch (c) {
      case 'W':
        ops.push_back({Op::kWindow, digits(text, pos, 2, "W"), 0, {}});
        pos += 2;
        break;
      case 'M': {
        int row = digits(text, pos, 2, "M row");
        int col = digits(text, pos + 2, 2, "M column");
        // Row 00 is let through because it means keep the current row. A column has no such
        // meaning, and since columns count from 1, a 00 is refused here, before it can reach the
        // renderer.
        if (col == 0) throw ScreenStringError("column 00 in M", text);
        ops.push_back({Op::kMove, row, col, {}});
        pos += 4;
        break;
      }
      case 'S':
        ops.push_back({Op::kSkip, digits(text, pos, 2, "S"), 0, {}});
        pos += 2;
        break;
      case 'R': ops.push_back({Op::kNextRow, 0, 0, {}}); break;
      case 'K': ops.push_back({Op::kClearRow, 0, 0, {}}); break;
      case 'Z': ops.push_back({Op::kClearBelow, 0, 0, {}}); break;
      case 'C': ops.push_back({Op::kClearWindow, 0, 0, {}}); break;
      case 'H': ops.push_back({Op::kHigh, 0, 0, {}}); break;
      case 'L': ops.push_back({Op::kNormal, 0, 0, {}}); break;
      case 'B': ops.push_back({Op::kAttention, 0, 0, {}}); break;
      default:
        throw ScreenStringError(std::string("unknown directive '") + c + "'", text);
    }
  }
}

// Parses the field list after "<" at pos up to its terminator, which must
// end the string.
void parse_field_list(const std::string& text, size_t pos, ScreenString& out) {
  out.has_field_list = true;
  while (true) {
    if (pos >= text.size()) throw ScreenStringError("unterminated field list", text);
    char c = text[pos];
    if (c == '>' || c == '!') {
      out.display_only = (c == '!');
      // The terminator has to be the last character. parse_screen_string relies on this when it
      // returns right after the field list without looking for more text.
      if (pos + 1 != text.size()) throw ScreenStringError("text after the field list", text);
      return;
    }
    if (!is_field_type(c)) throw ScreenStringError(std::string("unknown field type '") + c + "'", text);
    FieldSpec f;
    f.type = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    f.variant = std::islower(static_cast<unsigned char>(c)) != 0;
    f.row = digits(text, pos + 1, 2, "field row");
    f.column = digits(text, pos + 3, 2, "field column");
    f.width = digits(text, pos + 5, 2, "field width");
    if (f.column == 0) throw ScreenStringError("field column 00", text);
    pos += 7;
    f.help = 0;
    // The help number is optional and needs no separator, because a field type is a letter and so
    // a digit here cannot start the next field. "A050310012>" gives row 5, column 3, width 10 and
    // help 12, while "A050310>" gives the same field with help 0.
    if (pos < text.size() && is_digit(text[pos])) {
      f.help = digits(text, pos, 3, "help number");
      pos += 3;
    }
    out.fields.push_back(f);
  }
}

void check_frame(const std::string& text, int top, int left, int bottom, int right) {
  // The edges are inclusive screen positions counted from 1. The renderer copies window cells to
  // the screen by these numbers without a further range check, so this test is what keeps it
  // inside the screen.
  if (top < 1 || left < 1 || bottom > 25 || right > 80)
    throw ScreenStringError("window off the 80x25 screen", text);
  // The border takes the first and last row and column, so a difference of 2 is the smallest that
  // leaves an inside: top 4 and bottom 6 leave row 5.
  if (bottom - top < 2 || right - left < 2)
    throw ScreenStringError("window without an inside", text);
}

// "<<" opens a title that carries its own "<" (pick lists); "<>" is none.
std::string title_of(const std::string& part) {
  if (part.empty() || part == "<>") return {};
  // Only the first "<" is dropped, so "<<FILES>" is drawn as "<FILES>". A title with a single "<"
  // passes through whole, brackets included.
  if (part.size() >= 2 && part[0] == '<' && part[1] == '<') return part.substr(1);
  return part;
}

}  // namespace

ScreenString parse_screen_string(const std::string& text) {
  ScreenString out;
  size_t pos = 0;
  std::string pending;
  auto flush = [&] {
    // Text is collected character by character and becomes one op when a group, a field list or
    // the end of the string follows. Flushing before those keeps the ops in the order written.
    if (!pending.empty()) out.ops.push_back({Op::kText, 0, 0, std::move(pending)});
    pending.clear();
  };
  while (pos < text.size()) {
    char c = text[pos];
    if (c == '[') {
      flush();
      pos = parse_group(text, pos + 1, out.ops);
    } else if (c == '<') {
      flush();
      parse_field_list(text, pos + 1, out);
      return out;
    } else {
      pending += c;
      ++pos;
    }
  }
  flush();
  return out;
}

WindowDescriptor parse_window_descriptor(const std::string& text) {
  WindowDescriptor w;
  // The fields sit at fixed offsets: "121204052175< HELP >" is window 12, colour 12, rows 4 to 21,
  // columns 5 to 75, and the title starts at offset 12.
  w.number = digits(text, 0, 2, "window number");
  w.colour = digits(text, 2, 2, "colour attribute");
  w.top = digits(text, 4, 2, "top row");
  w.left = digits(text, 6, 2, "left column");
  w.bottom = digits(text, 8, 2, "bottom row");
  w.right = digits(text, 10, 2, "right column");
  if (text.size() < 14 || text[12] != '<' || text.back() != '>')
    throw ScreenStringError("window title must be \"<\" + title + \">\"", text);
  if (w.number == 0 || w.number == 6)
    throw ScreenStringError("window numbers 00 and 06 cannot be opened", text);
  check_frame(text, w.top, w.left, w.bottom, w.right);
  w.title = title_of(text.substr(12));
  return w;
}

PickDescriptor parse_pick_descriptor(const std::string& text) {
  PickDescriptor p;
  p.first_row = digits(text, 0, 2, "first row");
  if (text.size() < 3 || text[2] != 'Y') throw ScreenStringError("position 3 must be \"Y\"", text);
  p.attribute = digits(text, 3, 3, "display attribute");
  p.window = digits(text, 6, 2, "window number");
  p.top = digits(text, 8, 2, "top row");
  p.left = digits(text, 10, 2, "left column");
  p.bottom = digits(text, 12, 2, "bottom row");
  p.right = digits(text, 14, 2, "right column");
  p.columns = digits(text, 16, 2, "column count");
  if (text.size() < 20) throw ScreenStringError("missing row count", text);
  // A count still holding its placeholder leaves rows empty, and ScreenService::pick then takes
  // the number of rows from the length of the list.
  std::string count = text.substr(18, 2);
  if (count == "@@" || count == "XX") {
    p.rows.reset();
  } else {
    p.rows = digits(text, 18, 2, "row count");
  }
  if (p.window == 0 || p.window == 6)
    throw ScreenStringError("window numbers 00 and 06 cannot be opened", text);
  // This has to come before the width test below, which divides by the column count.
  if (p.columns < 1) throw ScreenStringError("column count 00", text);
  check_frame(text, p.top, p.left, p.bottom, p.right);
  // Uses the same division as the cell width in ScreenService::pick, so each column there is at
  // least one character wide. Edges 5 and 10 leave 4 inside columns: 4 list columns fit, 5 would
  // give width 0 and are refused.
  if ((p.right - p.left - 1) / p.columns < 1)
    throw ScreenStringError("too many columns for the window", text);
  std::string rest = text.substr(20);
  size_t lt = rest.find('<');
  // With no "<" in the rest, lt is npos and substr takes everything as hot keys, leaving the title
  // empty. The split is at the first "<", so that character cannot be a hot key.
  p.hot_keys = rest.substr(0, lt);
  if (lt != std::string::npos) p.title = title_of(rest.substr(lt));
  return p;
}

PickRow split_pick_row(const std::string& row) {
  PickRow r;
  r.text = row;
  size_t n = row.size();
  // The size test comes first because n is unsigned and n - 5 would wrap on a short row. Anything
  // but exactly three digits between the brackets stays part of the text.
  if (n >= 5 && row[n - 5] == '<' && row[n - 1] == '>' && is_digit(row[n - 4]) &&
      is_digit(row[n - 3]) && is_digit(row[n - 2])) {
    // "OPEN<042>" gives help 42 and the text "OPEN".
    r.help = (row[n - 4] - '0') * 100 + (row[n - 3] - '0') * 10 + (row[n - 2] - '0');
    r.text = row.substr(0, n - 5);
  }
  return r;
}

}  // namespace desk::screen
