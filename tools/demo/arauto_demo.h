// The demo company's automatic receivables transactions.
#pragma once

#include "tools/demo/demo_context.h"

namespace desk::demo {

// Adds nine automatic transactions for four customers of the receivables
// step (ACME01, BAKER1, DELTA1, HARRIS) to ARAUTO.D: every billing
// frequency, active and inactive ones, taxable and exempt, with the taxes
// RCFC proposes for them. Runs after the receivables step.
void arauto_demo(DemoContext& demo);

}  // namespace desk::demo
