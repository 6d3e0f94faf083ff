// Prints invoices line by line: header block per page, the lines, page
// continuation after line 57 with "NET AMOUNT:" carried, and the totals
// block; tracks the line count, page number and the three totals.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lib/format/report/print_job.h"
#include "programs/ktdc/invoice_text.h"

namespace desk::ktdc {

// A new page starts after this many lines.
inline constexpr int kLastBodyLine = 57;

class InvoicePrinter {
 public:
  // Prints through the job (made with invoice_report_setup).
  InvoicePrinter(FormSetup form, report::PrintJob& out) : form_(std::move(form)), out_(out) {}

  // Closes the open invoice (if any) and prints the header of a new one.
  void start_invoice(const HeaderTexts& header);
  // One line record of the open invoice; ignored when none is open.
  void add_line(const InvoiceLine& line);
  // Closes the open invoice with its totals block and starts a new page.
  void close_invoice();
  // Closes the open invoice with the given totals instead of its own (the
  // alignment guide's placeholder figures).
  void close_invoice_with(double net, double tax, double payments);

  bool invoice_open() const { return open_; }
  int invoices_printed() const { return invoices_; }
  int line_count() const { return line_count_; }
  int page() const { return page_; }
  double net() const { return net_; }
  double tax() const { return tax_; }
  double payments() const { return payments_; }

 private:
  void print(const std::vector<std::string>& lines);
  void new_page();
  void continue_if_full();

  FormSetup form_;
  report::PrintJob& out_;
  HeaderTexts header_;
  bool open_ = false;
  int invoices_ = 0;
  int line_count_ = 0;
  int page_ = 0;
  double net_ = 0, tax_ = 0, payments_ = 0;
};

}  // namespace desk::ktdc
