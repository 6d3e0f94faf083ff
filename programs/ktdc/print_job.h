// The report settings of KTDC's invoice forms: 66-line forms, new pages by
// the form-feed string or blank lines to 66, and only when at least two
// lines of the page are used.
#pragma once

#include <string>

#include "lib/format/report/report.h"

namespace desk::ktdc {

inline constexpr int kFormLength = 66;

report::ReportSetup invoice_report_setup(std::string form_feed);

}  // namespace desk::ktdc
