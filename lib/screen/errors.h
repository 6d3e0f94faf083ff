// Run-time errors that end a program through the error trap (ui.h), with
// their code and where they happened. Operator mistakes are never errors.
#pragma once

#include <stdexcept>
#include <string>

namespace desk::ui {

// Codes of the suite's own run-time conditions, shown in the SYSTEM ERROR
// window as they are. Record-layer statuses (above 105) are shown as their
// status number.
inline constexpr int kDeviceFault = 72;    // the printer failed during a print run
inline constexpr int kInternalError = 51;  // an unexpected failure inside the suite
inline constexpr int kBadScreenString = 5; // a malformed screen string
inline constexpr int kOverflow = 6;        // a value that does not fit its record field

// A run-time error: `code` is shown in the SYSTEM ERROR window and `where`
// (a line reference such as "KTEN POSTING" or the offending screen string)
// beside it. Throw it from anywhere in a program; the trap around the
// program catches it. Example: throw ui::RuntimeError{ui::kDeviceFault, "PRINT"};
class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(int code, std::string where)
      : std::runtime_error("ERROR " + std::to_string(code) + (where.empty() ? "" : " IN " + where)),
        code_(code),
        where_(std::move(where)) {}
  int code() const { return code_; }
  const std::string& where() const { return where_; }

 private:
  int code_;
  std::string where_;
};

// A record-layer status handed to check status (Ui::check_status). It has no
// line reference (shown as -1).
class StatusError : public RuntimeError {
 public:
  explicit StatusError(int status) : RuntimeError(status, "") {}
};

}  // namespace desk::ui
