// The demo company's fixed assets: the "FA" system record (with a
// controller password in the password store), the class file, the tax
// tables and an asset file for the ITC and recapture schedules.
#pragma once

#include <string_view>

#include "tools/demo/demo_context.h"

namespace desk::demo {

// The demo controller password of the fixed-asset module (README, demo).
inline constexpr std::string_view kDemoFaControllerPassword = "ASSETS";
inline constexpr int kDemoAssetFileBlocks = 400;

void fa_demo(DemoContext& demo);

}  // namespace desk::demo
