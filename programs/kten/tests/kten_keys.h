// KTEN's key-script pieces live in the test kit now
// (testkit/invoice_keys.h); this forwarding header keeps older includes working.
#pragma once

#include "testkit/invoice_keys.h"

namespace desk::programs::kten::testing {
using namespace ::desk::testkit::invoicing;
}  // namespace desk::programs::kten::testing
