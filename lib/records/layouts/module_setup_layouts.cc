// The shared head of the module set-up records.
#include "lib/records/layouts/module_setup_layouts.h"

#include "lib/records/layouts/company_layouts.h"

namespace desk::records {

const Layout& module_setup_layout() {
  static const Layout layout{
      "module_setup", "COMPANY", kCompanyRecordLength, 0, "",
      {{"record_key"}},
      {
          {"record_key", 1, 2, Encoding::kText},
          // The text up to the first blank; all 30 characters when none.
          {"data_path", 3, 30, Encoding::kText},
          // Three digits; the modules with generation files name them with it.
          {"generation", 79, 3, Encoding::kText},
      }};
  return layout;
}

}  // namespace desk::records
