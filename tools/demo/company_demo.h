// The demo company's company file: COMPANY.D01 with its header "CO".
#pragma once

#include "tools/demo/demo_context.h"

namespace desk::demo {

// The demo company; `desk demo --company CC` makes further companies.
inline constexpr const char* kDemoCompany = "01";
inline constexpr int kDemoCompanyFileBlocks = 64;  // room for the header and every set-up record

// Creates the company file and adds the header: for 01 a small service
// business, for another code a header with a name only; every module flag
// "N" (each module's demo step sets its own to "Y").
void company_demo(DemoContext& demo);

}  // namespace desk::demo
