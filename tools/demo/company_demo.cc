// The demo company's header record.
#include "tools/demo/company_demo.h"

namespace desk::demo {

// Creates the company file, opens it in slot 1 and adds a header record that is first built whole
// in memory. This step has to run before the module steps: set_module_flag reads this header back
// to turn a module's "N" into "Y", and throws when it finds none.
void company_demo(DemoContext& demo) {
  using records::company_header;
  const std::string name = "COMPANY.D" + demo.company();
  demo.create_keyed_file(name, "COMPANY FILE FOR " + demo.company(), kDemoCompanyFileBlocks);
  demo.open_company_file();

  std::string rec = records::blank_record(company_header);
  if (demo.company() == kDemoCompany) {
    records::set_text(rec, company_header, "company_name", "MAPLE RIDGE SERVICE CO.");
    records::set_text(rec, company_header, "address_line_1", "1420 INDUSTRIAL PARKWAY");
    records::set_text(rec, company_header, "address_line_2", "SPRINGFIELD, IL 62703");
    records::set_text(rec, company_header, "address_line_3", "(217) 555-0142");
  } else {
    // A further company (desk demo --company CC): a header only.
    records::set_text(rec, company_header, "company_name", "NEW COMPANY " + demo.company());
  }
  for (const char* flag : {"gl_installed", "ap_installed", "ar_installed", "invoicing_installed",
                           "in_installed", "pr_installed", "fa_installed", "jc_installed"})
    records::set_text(rec, company_header, flag, "N");
  records::set_text(rec, company_header, "transfer_storage", "H");  // G/L transfer on the fixed disk
  records::set_text(rec, company_header, "account_length", "6");    // six-digit G/L accounts
  // Needs the file open in slot 1, which open_company_file has done; the record goes in under each
  // key its layout declares.
  demo.add_record(company_header, rec);
  demo.close_files();
}

}  // namespace desk::demo
