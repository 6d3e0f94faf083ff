// The standard chart of accounts "STDCOA." and department list "STDDPT.DAT"
// that LDIN ships (programs/ldin/standard), as the suite installs them.
#pragma once

#include <vector>

#include "lib/chain/registry.h"

namespace desk::programs::ldin {

const std::vector<chain::ShippedFile>& shipped_files();

}  // namespace desk::programs::ldin
