// The demo company's sales-invoicing and receivables data.
#pragma once

#include "tools/demo/demo_context.h"

namespace desk::demo {

// Adds the "AR" system record (automatic numbering, infix "001", five terms
// codes) and creates the receivables and invoicing files: 32 customers, 6
// tax codes, 16 service items, the G/L distribution records of every line
// letter and product code in use, and empty ARTRN, SITSF.D and ARAUTO.D.
void ar_demo(DemoContext& demo);

}  // namespace desk::demo
