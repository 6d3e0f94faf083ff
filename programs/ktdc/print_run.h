// The print run: reads an invoice file in key order from the beginning
// number (or the start) to the ending number and prints every invoice.
#pragma once

#include <string>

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

// The customer's name and address lines, or "DELETED CUSTOMER" and blank
// lines when the customer file has no such customer.
std::array<std::string, 4> customer_lines(RunFiles files, const std::string& customer_id);

}  // namespace desk::ktdc
