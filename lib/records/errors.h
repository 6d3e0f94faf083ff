// Errors of the record layer that end a program: an engine status the
// caller did not handle, and a field value that does not fit its field.
// The error trap catches RecordError (both kinds) and shows what() text.
#pragma once

#include <stdexcept>
#include <string>

namespace desk::records {

// Base of every error the record layer raises.
class RecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A record-file status above 105 that the calling program does not handle.
class RecordStatusError : public RecordError {
 public:
  // `message`, when given, is what the operator is told instead of the bare
  // status (a file in use past the wait, a disk too full to grow a file).
  RecordStatusError(int status, std::string operation, std::string file_title,
                    std::string message = "")
      : RecordError("STATUS " + std::to_string(status) + " IN " + operation +
                    (file_title.empty() ? std::string() : " FOR " + file_title)),
        status_(status),
        operation_(std::move(operation)),
        file_title_(std::move(file_title)),
        message_(std::move(message)) {}

  int status() const { return status_; }
  const std::string& operation() const { return operation_; }   // e.g. "FIND"
  const std::string& file_title() const { return file_title_; }  // the slot's title
  const std::string& message() const { return message_; }        // "" = show the status

 private:
  int status_;
  std::string operation_;
  std::string file_title_;
  std::string message_;
};

// A value that cannot be stored in its field (out of range, too long, not a
// number) or a record too short for the field asked for. Never wraps.
class FieldError : public RecordError {
 public:
  using RecordError::RecordError;
};

}  // namespace desk::records
