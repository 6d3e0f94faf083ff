// The alignment guide: one invoice of placeholder values, printed so the
// operator can line the forms up in the printer.
#pragma once

#include "programs/ktdc/invoice_printer.h"

namespace desk::ktdc {

// Prints the guide on the form of `form` (its kind, company and titles
// options): text fields filled with "*" to their width, dates "99/99/99",
// terms "999-999-999", four item lines, and the totals block with net
// amount and tax 9999999.99.
void print_alignment_guide(const FormSetup& form, report::PrintJob& out);

}  // namespace desk::ktdc
