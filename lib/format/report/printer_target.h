// Report lines to the printer device of the DOS layer (inside the print
// job, lib/format/report/print_job.h, which programs use): each line is one
// print_line of the current print job (a form-feed string too, as the line
// it is printed as). Printer failures throw dos::PrinterError (code 72) for
// the error trap.
#pragma once

#include <string>
#include <string_view>

#include "lib/format/report/print_target.h"
#include "services/dos/printer.h"

namespace desk::report {

class PrinterTarget : public PrintTarget {
 public:
  // printer must outlive the target.
  explicit PrinterTarget(dos::Printer& printer) : printer_(printer) {}
  void print_line(std::string_view line) override { printer_.print_line(line); }
  void print_text(std::string_view lines) override { printer_.print_raw(lines); }

 private:
  dos::Printer& printer_;
};

}  // namespace desk::report
