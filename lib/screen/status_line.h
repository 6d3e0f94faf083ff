// The key-help status line (screen row 25): the standard text every screen
// shows, and a scoped addition for a screen that offers one more key.
//
//   {
//     ui::StatusLineKey hint(screen(), "F8 CANCEL INVOICE");
//     ... the entry that takes F8 ...
//   }   // the standard line again
#pragma once

#include <string>
#include <string_view>

#include "services/screen/screen_service.h"

namespace desk::ui {

inline constexpr std::string_view kStandardStatusLine =
    "ESC END   F11/^P SELECT   F12/^N NEXT PROGRAM   F1 HELP";

class StatusLineKey {
 public:
  StatusLineKey(screen::ScreenService& screen, std::string_view key_text) : screen_(screen) {
    screen_.set_status_line(std::string(kStandardStatusLine) + "   " + std::string(key_text));
  }
  ~StatusLineKey() { screen_.set_status_line(std::string(kStandardStatusLine)); }
  StatusLineKey(const StatusLineKey&) = delete;
  StatusLineKey& operator=(const StatusLineKey&) = delete;

 private:
  screen::ScreenService& screen_;
};

}  // namespace desk::ui
