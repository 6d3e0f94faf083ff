// The list of every record layout of the suite. Each module adds its layouts
// here, one line each.
#include "lib/records/layouts/ap_layouts.h"
#include "lib/records/layouts/ar_layouts.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/records/layouts/fa_layouts.h"
#include "lib/records/layouts/gl_layouts.h"
#include "lib/records/layouts/pr_layouts.h"
#include "lib/records/layouts/sitif_layouts.h"

namespace desk::records {

// Gathers the modules' layouts into one vector of pointers, built on the first call and handed out
// by reference afterwards. find_layout and layouts_for_stem walk it from front to back. The order
// therefore matters: it is the order in which the layouts of one stem come back, and the first of
// two equal names would be the one found.
const std::vector<const Layout*>& all_layouts() {
  // The payables tables are statics inside their functions, so taking their addresses here builds
  // those that no earlier call has built. company_header is an object and is listed without a
  // call.
  static const std::vector<const Layout*> list = {
      &company_header,
      &ar_system_layout(), &invoice_header_layout(), &invoice_header_b_layout(), &invoice_item_line_layout(), &invoice_charge_line_layout(), &invoice_comment_line_layout(), &service_layout(), &tax_layout(), &gl_distribution_layout(), &customer_layout(), &ar_transaction_layout(), &automatic_transaction_layout(), &kten_message_layout(),
      &gl_system_layout(), &gl_system2_layout(), &gl_account_layout(), &gl_budget_layout(), &gl_transaction_layout(), &gl_department_layout(),
      &fa_system_layout(), &asset_layout(), &fa_tax_rates_layout(), &fa_auto_limits_layout(),
      &ap_system_layout(), &ap_master_layout(), &ap_transaction_layout(), &ap_auto_layout(), &ap_work_layout(), &ap_transfer_header_layout(), &ap_transfer_entry_layout(),
      &product_invoice_header_layout(), &product_invoice_header_b_layout(), &product_item_line_layout(), &product_charge_line_layout(), &product_comment_line_layout(),
      &pr_system_layout(), &pr_system_2_layout(), &employee_header_layout(), &employee_layout(), &employee_period_layout(), &employee_totals_layout(), &pr_transaction_layout(), &pr_transaction_rows_layout(), &pr_tax_deductions_layout(), &pr_tax_code_list_layout(), &pr_tax_federal_layout(), &pr_tax_code_layout(),
  };
  return list;
}

}  // namespace desk::records
