// The list of every record layout of the suite. Each module adds its layouts
// here, one line each.
#include "lib/records/layouts/company_layouts.h"

namespace desk::records {

const std::vector<const Layout*>& all_layouts() {
  static const std::vector<const Layout*> list = {
      &company_header,
  };
  return list;
}

}  // namespace desk::records
