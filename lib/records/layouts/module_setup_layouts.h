// The fields every module's set-up record in the company file shares: its
// key (the module code), the data path and the generation of its files.
#pragma once

#include "lib/records/layout.h"

namespace desk::records {

// A view over any module's set-up record ("GL", "AP", "AR", "PR", "FA",
// ...), for programs that work on every module alike (the backup). The
// modules' own layouts declare their records in full; this one is not in
// the list of all layouts, since it is no record kind of its own.
const Layout& module_setup_layout();

}  // namespace desk::records
