// The demo company's general ledger, installed by LDIN's own installation.
#pragma once

#include "tools/demo/demo_context.h"

namespace desk::demo {

// The demo ledger's passwords (README, demo section).
inline constexpr const char* kDemoGlControllerPassword = "LEDGR86";
inline constexpr const char* kDemoGlOperatorPassword = "POST86";

// Installs the ledger for company 01 with the standard chart and
// departments (LDIN step 3's code), options for a calendar fiscal year in
// period 3, then fills two closed periods and the opening balances with
// amounts whose debits and credits balance in every period, and budgets
// for every income and expense account.
void gl_demo(DemoContext& demo);

}  // namespace desk::demo
