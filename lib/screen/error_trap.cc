// The error trap: check status, capturing a run-time error, the printing
// exit for error 72 and the SYSTEM ERROR window.
#include <algorithm>

#include "lib/records/errors.h"
#include "services/dos/printer.h"
#include "lib/screen/ui.h"
#include "services/screen/errors.h"
#include "services/screen/terminal.h"
#include "services/screen/screen_service.h"

namespace desk::ui {

void Ui::check_status() {
  if (status != 0) throw StatusError(status);
}

void Ui::check_status(int s) {
  status = static_cast<int16_t>(s);
  check_status();
}

TrapError Ui::capture(std::exception_ptr error) {
  // A second error while capturing is ignored: every branch only copies.
  try {
    if (error) std::rethrow_exception(error);
    return {kInternalError, ""};
  } catch (const StatusError& e) {
    return {e.code(), ""};
  } catch (const RuntimeError& e) {
    return {e.code(), e.where()};
  } catch (const dos::PrinterError& e) {
    return {e.code(), e.what()};
  } catch (const records::RecordStatusError& e) {
    return {e.status(), e.operation() + (e.file_title().empty() ? "" : " " + e.file_title()),
            e.message()};
  } catch (const records::FieldError& e) {
    return {kOverflow, e.what()};
  } catch (const screen::ScreenStringError& e) {
    return {kBadScreenString, e.what()};
  } catch (const std::exception& e) {
    return {kInternalError, e.what()};
  } catch (...) {
    return {kInternalError, ""};
  }
}

TrapOutcome Ui::error_trap(const TrapError& error) {
  // Step 2: the printer gave up during a print run: end the program. The
  // operator is told that the job was not written (ending quietly would
  // report a lost report as printed); the run's exit status says so too.
  if (printing_flag == "Y" && error.code == kDeviceFault) {
    printing_flag = "N";
    try {
      std::string why = error.where.substr(0, 64);
      for (char& c : why) if (c == '<' || c == '>' || c == '[' || c == ']') c = ' ';
      show_three_line_message(std::string(kPrintJobNotWritten), why,
                              std::string(kPressEnterPrompt) + "<I002501>");
    } catch (const screen::KeyScriptExhausted&) {
      throw;
    } catch (...) {
    }
    return TrapOutcome::kEndOfProgram;
  }
  // A condition the operator can act on (another terminal holds the file,
  // the disk is full) is told in words, on two lines of the message window,
  // and the program goes on with end of program.
  if (!error.message.empty()) {
    try {
      std::string text;
      for (char c : error.message) text += (c == '<' || c == '>' || c == '[' || c == ']') ? ' ' : c;
      constexpr size_t kWidth = 64;
      size_t cut = text.size() <= kWidth ? text.size() : text.rfind(' ', kWidth);
      if (cut == std::string::npos || cut == 0) cut = std::min(kWidth, text.size());
      std::string second = text.substr(cut);
      while (!second.empty() && second[0] == ' ') second.erase(0, 1);
      show_three_line_message(text.substr(0, cut), second.substr(0, kWidth),
                              std::string(kPressEnterPrompt) + "<I002501>");
    } catch (const screen::KeyScriptExhausted&) {
      throw;
    } catch (...) {
    }
    return TrapOutcome::kEndOfProgram;
  }
  // Steps 3-6. Errors raised while the window is up are ignored (the
  // program then goes on with end of program); only the key script running
  // out leaves, so that a headless run still ends with its own status.
  try {
    int16_t rc = 0;
    screen_.window_open(std::string(kErrorWindow), rc);
    status = static_cast<int16_t>(error.code);
    int16_t answer = 0;
    // No line reference (a status handed to check status) shows as -1.
    screen_.status_show(status, answer, error.where.empty() ? "-1" : error.where);
    rc = 0;
    screen_.window_close(std::string(kErrorWindow), rc);
    return answer == 27 ? TrapOutcome::kStop : TrapOutcome::kEndOfProgram;
  } catch (const screen::KeyScriptExhausted&) {
    throw;
  } catch (...) {
    return TrapOutcome::kEndOfProgram;
  }
}

}  // namespace desk::ui
