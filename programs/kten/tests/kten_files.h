// KTEN's test helpers live in the test kit now (testkit/data_files.h);
// this forwarding header keeps older includes working.
#pragma once

#include "testkit/data_files.h"

namespace desk::programs::kten::testing {
using namespace ::desk::testkit;
}  // namespace desk::programs::kten::testing
