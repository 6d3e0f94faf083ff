// One print job of KTDC: the invoice printer's output over the report page
// mechanics (new pages by the form-feed string or blank lines to 66) and
// the printer device of the session.
#pragma once

#include <string>
#include <string_view>

#include "lib/chain/session.h"
#include "lib/format/report/report.h"
#include "programs/ktdc/invoice_printer.h"

namespace desk::ui { class Ui; }

namespace desk::ktdc {

inline constexpr int kFormLength = 66;

// Invoice lines onto a report: every line counted, new pages by the
// report's rule (only when at least two lines of the page are used).
class ReportOutput : public PrintOutput {
 public:
  explicit ReportOutput(report::Report& report) : report_(report) {}
  void print_line(std::string_view text) override { report_.line(text); }
  void new_page(int) override { report_.new_page(); }

 private:
  report::Report& report_;
};

// The report settings of the invoice forms.
report::ReportSetup invoice_report_setup(std::string form_feed, std::string* printing_flag);

class PrintJob {
 public:
  // Printing starts: the printing flag of the error trap is set.
  PrintJob(chain::Session& session, ui::Ui& ui, std::string form_feed);
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  PrintOutput& output() { return output_; }
  // Ends the print job (its file is complete).
  void finish();

 private:
  class Target : public report::PrintTarget {
   public:
    explicit Target(chain::Session& s) : session_(s) {}
    void print_line(std::string_view line) override;

   private:
    chain::Session& session_;
  };

  chain::Session& session_;
  Target target_;
  report::Report report_;
  ReportOutput output_;
  bool finished_ = false;
};

}  // namespace desk::ktdc
