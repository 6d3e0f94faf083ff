// The test kit moved to testkit/testkit.h (a test-only place outside lib/);
// this forwarding header keeps older includes working.
#pragma once

#include "testkit/testkit.h"
