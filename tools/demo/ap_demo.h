// The demo company's payables: the "AP" set-up record, vendors,
// transactions of generation 001 and the recurring invoices of APAUTO.D.
#pragma once

#include "tools/demo/demo_context.h"

namespace desk::demo {

// Writes the "AP" record (data root, generation "001", posting on, two of
// the nine payables and cash accounts set up, discount account, record
// counts, last period ending 31 days before the run date), marks payables
// installed in the header, and makes APMST001, APTRN001 and APAUTO.D. The
// transactions cover every status, class, type and posted flag that the
// period end and the aging report treat apart, with due dates from the
// current column to over 90 days before the run date.
void ap_demo(DemoContext& demo);

}  // namespace desk::demo
