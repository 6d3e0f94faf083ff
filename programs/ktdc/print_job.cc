// KTDC's invoice form settings.
#include "programs/ktdc/print_job.h"

namespace desk::ktdc {

// Fields not set here keep ReportSetup's defaults; the string is taken by value and moved into the
// setup.
report::ReportSetup invoice_report_setup(std::string form_feed) {
  report::ReportSetup setup;
  setup.form_feed = std::move(form_feed);
  setup.page_length = kFormLength;
  setup.new_page_rule = report::NewPageRule::kWhenTwoLinesUsed;
  return setup;
}

}  // namespace desk::ktdc
