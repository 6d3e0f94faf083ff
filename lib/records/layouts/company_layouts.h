// Record layouts of the company file COMPANY.D + company code: the company
// header "CO". Module set-up records are declared in each module's layouts.
#pragma once

#include "lib/records/layout.h"

namespace desk::records {

// Record length of every record of the company file.
inline constexpr int kCompanyRecordLength = 252;

// The company header, key "CO": name, address, the module installation flags
// ("Y" installed, "N" not installed, "I" inactive), the G/L transfer storage
// kind and the G/L account length setting.
extern const Layout company_header;

}  // namespace desk::records
