// A demo company of a given size: the customer, service invoice and
// automatic transaction files made afresh with that many records each, so
// that the invoicing programs can be run and timed on a large company.
#pragma once

#include "tools/demo/demo_context.h"

namespace desk::demo {

// What large_company() made.
struct LargeCompany {
  long customers = 0;
  long invoice_records = 0;  // headers and lines of SITSF.D
  long invoices = 0;
  long automatic_transactions = 0;
};

// Replaces ARMST<infix>.D, SITSF.D and ARAUTO.D of the demo company with
// `records` records each: customers 000000, 000001, ... (base 36, tax code
// 001); service invoices 000001, 000002, ... of a header, two item lines
// and a tax line (the last one cut short when `records` is not a multiple
// of four), each for a customer on file; four automatic transactions per
// customer. The A/R system record's next invoice number then follows the
// last invoice. Records go in groups of bounded size, so memory does not
// grow with `records`. Runs after every other demo step.
LargeCompany large_company(DemoContext& demo, long records);

}  // namespace desk::demo
