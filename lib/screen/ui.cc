// Field entry, message windows, pick lists and windows over the screen
// service.
#include "lib/screen/ui.h"

#include "lib/format/text.h"

#include "services/screen/screen_service.h"

namespace desk::ui {

Ui::Ui(screen::ScreenService& screen) : screen_(screen) {}

KeyResult Ui::key_result() const {
  const screen::KeyValues& k = screen_.key_values();
  return key_result_of(key, k.selection_key, k.next_program_key);
}

namespace {

// screen_texts[index] after making room for it.
std::string& text_at(std::vector<std::string>& texts, int index) {
  if (index < 0) throw RuntimeError(kInternalError, "SCREEN INDEX " + std::to_string(index));
  if (static_cast<size_t>(index) >= texts.size()) texts.resize(index + 1);
  return texts[index];
}

}  // namespace

// ---- display and the one-field entries ----------------------------------

void Ui::display_screen_string() {
  field_count = 0;
  screen_.screen_entry(text_at(screen_texts, screen_index), key);
}

void Ui::display_screen_string(std::string text) {
  screen_index = 0;
  text_at(screen_texts, 0) = std::move(text);
  display_screen_string();
}

void Ui::enter_integer_field() {
  field_count = 1;
  screen_.screen_entry(text_at(screen_texts, screen_index), key, entry_int);
}

void Ui::enter_integer_field(std::string text) {
  screen_index = 0;
  text_at(screen_texts, 0) = std::move(text);
  enter_integer_field();
}

void Ui::enter_amount_field() {
  field_count = 1;
  screen_.screen_entry(text_at(screen_texts, screen_index), key, entry_amount);
}

void Ui::enter_amount_field(std::string text) {
  screen_index = 0;
  text_at(screen_texts, 0) = std::move(text);
  enter_amount_field();
}

void Ui::enter_yes_no_field() {
  field_count = 1;
  screen_.screen_entry(text_at(screen_texts, screen_index), key, entry_yes);
}

void Ui::enter_yes_no_field(std::string text) {
  screen_index = 0;
  text_at(screen_texts, 0) = std::move(text);
  enter_yes_no_field();
}

// ---- enter choice field ---------------------------------------------------

void Ui::enter_any_key() {
  choices.clear();
  choice_width = 1;
  enter_choice_field();
}

void Ui::enter_any_key(std::string text) {
  screen_index = 0;
  text_at(screen_texts, 0) = std::move(text);
  enter_any_key();
}

void Ui::enter_free_text(int width) {
  choices.clear();
  choice_width = width;
  enter_choice_field();
}

void Ui::enter_free_text(std::string text, int width) {
  screen_index = 0;
  text_at(screen_texts, 0) = std::move(text);
  enter_free_text(width);
}

void Ui::enter_choice_field() {
  if (choice_width < 1) {
    throw RuntimeError(kInternalError, "CHOICE WIDTH " + std::to_string(choice_width));
  }
  const size_t width = static_cast<size_t>(choice_width);
  // Step 1: the default answer.
  if (!choices.empty()) {
    entry_text = choices.substr(0, width);
    if (entry_text.size() < width) entry_text.resize(width, ' ');
  } else if (entry_text.size() != width) {
    entry_text.assign(width, ' ');
  }
  for (;;) {
    // Step 2: the field.
    field_count = 1;
    screen_.screen_entry(text_at(screen_texts, screen_index), key, entry_text);
    // Steps 3-4: special keys and free answers come back as typed.
    if (key > 1 || choices.empty()) return;
    // Step 5: the answer must be one of the answers, each at its own
    // boundary (with "010203" the answer "10" spans two answers: no match).
    std::string answer = entry_text.substr(0, width);
    if (answer.size() < width) answer.resize(width, ' ');
    const size_t count = choices.size() / width;
    for (size_t i = 0; i < count; ++i) {
      if (choices.compare(i * width, width, answer) == 0) {
        choice_number = static_cast<int>(i + 1);  // step 6
        return;
      }
    }
    // Not an answer: ask again, without a message; the status row says
    // which answers there are, each once (a default stands in front of
    // the answers it is one of).
    std::string list;
    for (size_t i = 0; i < count; ++i) {
      const std::string one = choices.substr(i * width, width);
      bool named = false;
      for (size_t k = 0; k < i && !named; ++k) named = choices.compare(k * width, width, one) == 0;
      if (named) continue;
      list += (list.empty() ? "" : " ") + format::trim_right(one);
    }
    screen_.refuse("ANSWER ONE OF: " + list);
  }
}

void Ui::enter_choice_field(std::string text) {
  screen_index = 0;
  text_at(screen_texts, 0) = std::move(text);
  enter_choice_field();
}

// ---- messages ---------------------------------------------------------------

void Ui::show_message_and_wait() {
  int16_t rc = 0;
  screen_.window_open(std::string(kMessageWindow), rc);
  screen_index = 0;
  text_at(screen_texts, 0) = "[W10M0202KHB]" + message_line1 + "<>";
  display_screen_string();
  text_at(screen_texts, 0) =
      "[W10M0402KH]" + std::string(kPressEnterPrompt) + "<I043601" + message_extra + ">";
  // The key prompt starts blank: a one-character answer left in entry_text
  // by an earlier field would otherwise show as its default.
  entry_text.clear();
  enter_any_key();
  rc = 0;
  screen_.window_close(std::string(kMessageWindow), rc);
  message_extra.clear();
}

void Ui::show_message_and_wait(std::string line1) {
  message_line1 = std::move(line1);
  show_message_and_wait();
}

void Ui::show_three_line_message() {
  // The prompt must end in a field list; its type decides the entry.
  std::string prompt = message_prompt;
  const size_t open = prompt.rfind('<');
  const size_t close = prompt.rfind('>');
  if (open == std::string::npos || close == std::string::npos || close < open ||
      open + 1 >= prompt.size()) {
    throw RuntimeError(kBadScreenString, "MESSAGE PROMPT \"" + prompt + "\"");
  }
  if (!message_extra.empty()) prompt.insert(close, message_extra);
  const bool any_key = prompt[open + 1] == 'I' || prompt[open + 1] == 'i';

  int16_t rc = 0;
  screen_.window_open(std::string(kMessageWindow), rc);
  screen_index = 0;
  display_screen_string("[W10M0102KH]" + message_line1 + "<>");
  display_screen_string("[W10M0302KH]" + message_line2 + "<>");
  std::string head = message_line2.empty() ? "[W10M0302KBH]" : "[W10M0502KBH]";
  if (any_key) {
    entry_text.clear();  // blank key prompt, as in show_message_and_wait
    enter_any_key(head + prompt);
  } else {
    enter_yes_no_field(head + prompt);
  }
  rc = 0;
  screen_.window_close(std::string(kMessageWindow), rc);
  message_extra.clear();
}

void Ui::show_three_line_message(std::string line1, std::string line2, std::string prompt) {
  message_line1 = std::move(line1);
  message_line2 = std::move(line2);
  message_prompt = std::move(prompt);
  show_three_line_message();
}

// ---- pick lists and windows ---------------------------------------------------

int Ui::pick_from_list(std::vector<std::string>& list) {
  int16_t rc = 0;
  screen_.pick_list(list, rc);
  key = rc > 200 ? 2 : 0;
  return rc;
}

int Ui::pick_from_list_resume(std::vector<std::string>& list) {
  int16_t rc = 0;
  screen_.pick_list_resume(list, rc);
  key = rc > 200 ? 2 : 0;
  return rc;
}

void Ui::pick_from_list_close(std::vector<std::string>& list) {
  int16_t rc = 0;
  screen_.pick_list_close(list, rc);
}

void Ui::open_window() {
  int16_t rc = 0;
  screen_.window_open(window, rc);
}

void Ui::clear_window() {
  int16_t rc = 0;
  screen_.window_clear(window, rc);
}

void Ui::close_window() {
  int16_t rc = 0;
  screen_.window_close(window, rc);
}

}  // namespace desk::ui
