// screen_entry: draws a screen string and takes input into its fields with
// the editing keys, the type rules and the special keys that end entry.
#include <algorithm>
#include <type_traits>

#include "services/screen/field_rules.h"
#include "services/screen/language.h"
#include "services/screen/renderer.h"
#include "services/screen/screen_service.h"
#include "services/screen/virtual_screen.h"

namespace desk::screen {
namespace {

struct ActiveField {
  FieldSpec spec;
  FieldRef* ref;
  int width;
  FieldPlace place;
};

// Editing state of the field under the cursor. The buffer always holds
// exactly width characters; cursor runs 0..width (width = past the end).
struct Editor {
  std::string buf;
  int cursor = 0;
  bool touched = false;  // false: the first typed character replaces the value
  bool insert = false;
};

void draw(Renderer& r, const ActiveField& f, const std::string& text, bool editing) {
  Attr a = f.place.attr;
  a.reverse = editing;
  bool secret = field_is_secret(f.spec, f.width);
  for (int i = 0; i < f.width; ++i) {
    auto [row, col] = f.place.cells[i];
    char c = secret ? ' ' : text[i];
    r.put_cell(f.place.frame, row, col, cp437_to_unicode(static_cast<unsigned char>(c)), a);
  }
}

}  // namespace

void ScreenService::screen_entry(const std::string& text, int16_t& key, std::span<FieldRef> vars) {
  ScreenString s = parse_screen_string(text);
  bool bell = false;
  int frame = renderer_->run(s, text, &bell);
  if (bell) terminal_->beep();
  key = 0;
  if (vars.empty()) {
    refresh();
    return;
  }
  if (vars.size() != s.fields.size())
    throw ScreenStringError(std::to_string(vars.size()) + " variables for " + std::to_string(s.fields.size()) +
                                " fields",
                            text);
  std::vector<ActiveField> fields;
  for (size_t i = 0; i < vars.size(); ++i) {
    ActiveField f{s.fields[i], &vars[i], field_width(s.fields[i], vars[i], text), {}};
    f.place = renderer_->place_field(frame, f.spec, f.width, text);
    fields.push_back(std::move(f));
  }
  for (const auto& f : fields) draw(*renderer_, f, format_field(f.spec, f.width, *f.ref), false);

  bool keep = keep_value_;
  int start = start_field_;
  keep_value_ = false;
  start_field_ = 0;
  if (s.display_only) {
    refresh();
    return;
  }

  const int n = static_cast<int>(fields.size());
  int i = std::clamp(start - 1, 0, n - 1);
  Editor ed;
  auto begin_field = [&] {
    ed = Editor{};
    ed.buf = format_field(fields[i].spec, fields[i].width, *fields[i].ref);
    ed.touched = keep;
  };
  auto show = [&] {
    ActiveField& f = fields[i];
    draw(*renderer_, f, ed.buf, true);
    Frame fr = renderer_->frame(f.place.frame, text);
    auto [row, col] = f.place.cells[std::min(ed.cursor, f.width - 1)];
    renderer_->compose(*screen_);
    screen_->cursor_row = fr.top + row - 1;
    screen_->cursor_col = fr.left + col - 1;
    screen_->cursor_visible = true;
    terminal_->present(*screen_);
  };
  // Stores the buffer; on refusal beeps and asks the field again.
  auto commit = [&]() -> bool {
    ActiveField& f = fields[i];
    bool ok;
    if (!ed.touched) {
      // Enter keeps the present value as it is, provided it can be shown
      // (a day number past the date window shows blank and must be typed).
      int16_t i16 = 0;
      double d = 0;
      std::string t;
      FieldRef probe = std::visit(
          [&](auto* p) -> FieldRef {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, int16_t>) return &i16;
            else if constexpr (std::is_same_v<T, double>) return &d;
            else return &t;
          },
          *f.ref);
      ok = store_field(f.spec, f.width, ed.buf, probe);
    } else {
      ok = store_field(f.spec, f.width, ed.buf, *f.ref);
    }
    if (!ok) {
      refuse(refusal_reason(f.spec, ed.buf));
      begin_field();
      return false;
    }
    draw(*renderer_, f, format_field(f.spec, f.width, *f.ref), false);
    return true;
  };
  auto finish = [&](int16_t k) {
    key = k;
    screen_->cursor_visible = false;
    refresh();
  };

  begin_field();
  while (true) {
    show();
    KeyCode k = read_key();
    ActiveField& f = fields[i];
    const int w = f.width;
    if (is_printable(k)) {
      char c;
      if (!field_accepts(f.spec, static_cast<char>(k), &c)) {
        refuse(refused_character_reason(f.spec));
        continue;
      }
      if (field_is_single_key(f.spec, w)) {
        ed.buf = std::string(1, c);
        ed.touched = true;
        if (!commit()) continue;
        if (++i == n) return finish(0);
        begin_field();
        continue;
      }
      if (!ed.touched) {
        ed.buf.assign(w, ' ');
        ed.cursor = 0;
        ed.touched = true;
      }
      if (ed.cursor >= w || (ed.insert && ed.buf.back() != ' ')) {
        refuse("FIELD FULL");
        continue;
      }
      if (ed.insert) {
        ed.buf.insert(ed.buf.begin() + ed.cursor, c);
        ed.buf.pop_back();
      } else {
        ed.buf[ed.cursor] = c;
      }
      ++ed.cursor;
      continue;
    }
    switch (k) {
      case keys::kBackspace:
        ed.touched = true;
        if (ed.cursor > 0) {
          ed.buf.erase(ed.buf.begin() + --ed.cursor);
          ed.buf.push_back(' ');
        }
        continue;
      case keys::kDelete:
        ed.touched = true;
        if (ed.cursor < w) {
          ed.buf.erase(ed.buf.begin() + ed.cursor);
          ed.buf.push_back(' ');
        }
        continue;
      case keys::kLeft:
        ed.touched = true;
        ed.cursor = std::max(0, ed.cursor - 1);
        continue;
      case keys::kRight:
        ed.touched = true;
        ed.cursor = std::min(w, ed.cursor + 1);
        continue;
      case keys::kHome:
        ed.touched = true;
        ed.cursor = 0;
        continue;
      case keys::kEnd: {
        ed.touched = true;
        size_t last = ed.buf.find_last_not_of(' ');
        ed.cursor = last == std::string::npos ? 0 : std::min<int>(w, static_cast<int>(last) + 1);
        continue;
      }
      case keys::kInsert:
        ed.touched = true;
        ed.insert = !ed.insert;
        continue;
      case keys::kEnter:
      case keys::kTab:
        if (!commit()) continue;
        if (++i == n) return finish(0);
        begin_field();
        continue;
      case keys::kUp:
      case keys::kDown: {
        const bool up = k == keys::kUp;
        // Inside a field that runs over several rows, Up/Down move the
        // cursor one row within it, editing in place.
        const bool multi_row = f.place.cells.front().first != f.place.cells.back().first;
        const int row_len = renderer_->frame(f.place.frame, text).width;
        const int target = ed.cursor + (up ? -row_len : row_len);
        if (multi_row && target >= 0 && target <= w) {
          ed.touched = true;
          ed.cursor = target;
          continue;
        }
        const int next = i + (up ? -1 : 1);
        if (next < 0 || next >= n) continue;  // no neighbour: the edit stays as it is
        if (!commit()) continue;
        i = next;
        begin_field();
        continue;
      }
      case keys::kResize:
        continue;
      default:
        break;
    }
    if (k == keys::kF1) {
      show_help(f.spec.help);  // a field without a number: the screen's help
      continue;
    }
    int special = map_special_key(k);
    if (special < 0) {
      terminal_->beep();
      continue;
    }
    // Special keys end entry at once; what was typed is kept when the
    // field takes it, so that a program can use it (a pick list started
    // from the typed text).
    if (ed.touched) store_field(f.spec, w, ed.buf, *f.ref);
    draw(*renderer_, f, format_field(f.spec, w, *f.ref), false);
    return finish(static_cast<int16_t>(special));
  }
}

}  // namespace desk::screen
