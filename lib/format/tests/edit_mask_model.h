// The model layout of edit masks for the tests: the same rules as
// lib/format/edit_mask.h, built from temporary strings, one step per rule.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lib/format/edit_mask.h"

namespace desk::format::model {

std::string format_using(std::string_view mask, const std::vector<MaskValue>& values);

}  // namespace desk::format::model
