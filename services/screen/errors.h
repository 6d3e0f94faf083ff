// The error raised for a malformed screen string, window descriptor or
// pick-list descriptor: a programming error that the error trap shows.
#pragma once

#include <stdexcept>
#include <string>

namespace desk::screen {

class ScreenStringError : public std::runtime_error {
 public:
  // what() = reason + ": \"" + text + "\"".
  ScreenStringError(const std::string& reason, const std::string& text)
      : std::runtime_error(reason + ": \"" + text + "\""), reason_(reason), text_(text) {}
  const std::string& reason() const { return reason_; }
  // The offending string as the program passed it.
  const std::string& text() const { return text_; }

 private:
  std::string reason_;
  std::string text_;
};

}  // namespace desk::screen
