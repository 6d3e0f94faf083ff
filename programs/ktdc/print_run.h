// The print run: reads an invoice file in key order from the beginning
// number (or the start) to the ending number and prints every invoice.
// The reading and the customer look-ups (the record-file service) run on
// the caller's thread; each batch of invoices read is turned into its
// printed pages on a worker thread, and the pages go to the job in order.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "lib/format/report/line_block.h"
#include "lib/records/keyed_lookup.h"
#include "programs/ktdc/invoice_printer.h"
#include "programs/ktdc/invoice_records.h"

namespace desk::records { class FileHandle; }

namespace desk::ktdc {

// Which invoices: all, or the numbers from `begin` to `end` (6 characters each).
struct InvoiceRange {
  bool all = true;
  std::string begin;
  std::string end;
};

// The open files the run reads: the invoice file of the form's kind and
// the customer file.
struct RunFiles {
  records::FileHandle& invoices;
  records::FileHandle& customers;
};

// Prints the invoices of the range; returns how many were printed.
int print_invoices(RunFiles files, const FormSetup& form, const TermsTable& terms,
                   const InvoiceRange& range, report::PrintJob& out);

// The customer's name and address lines from its record, or "DELETED
// CUSTOMER" and blank lines for none.
std::array<std::string, 4> customer_lines(const std::optional<std::string>& record);

// One invoice as read: its header (a product invoice's second header
// beside it, or empty), its line records and its customer's record.
struct InvoiceRead {
  std::string a_record;
  std::string b_record;
  std::vector<std::string> lines;  // the first line_count are this invoice's
  size_t line_count = 0;
  std::optional<std::string> customer;

  void add_line(std::string_view record);
};

// Invoices read together, and what they print.
struct InvoiceBatch {
  std::vector<InvoiceRead> invoices;  // the first `count` are read
  size_t count = 0;
  report::LineBlock printed;

  // The next invoice's place, its buffers kept from earlier use.
  InvoiceRead& add();
};

// Looks up each invoice's customer (none when the customer file has no such
// customer or the ID is blank) and prints the batch's invoices into its
// block: each from its first page to the new page after its totals, as the
// run prints them. On any thread: the lookups have services of their own.
void print_batch(InvoiceBatch& batch, const FormSetup& form, const TermsTable& terms,
                 const report::ReportSetup& pages, records::KeyedLookups& customers);

}  // namespace desk::ktdc
