// Demo product invoices in SITIF.D, so that invoice printing has both kinds
// of invoice to print.
#pragma once

#include "tools/demo/demo_context.h"

namespace desk::demo {

// Creates SITIF.D in the A/R data path with three product invoices for the
// first customers of the customer file: one with a discounted item, one
// with a return line, and a credit memo. Runs after the receivables step.
void si_demo(DemoContext& demo);

}  // namespace desk::demo
