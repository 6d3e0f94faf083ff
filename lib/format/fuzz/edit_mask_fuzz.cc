// Random masks and values through format_using: no crash, no undefined
// behaviour; programming errors are reported as std::invalid_argument; the
// text (or the error) is the plain model layout's, and the parsed mask and
// append_using give the same text.
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "lib/format/edit_mask.h"
#include "lib/format/tests/edit_mask_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 9) return 0;
  double number;
  std::memcpy(&number, data, sizeof number);
  uint8_t selector = data[8];
  std::string mask(reinterpret_cast<const char*>(data + 9), size - 9);
  using desk::format::MaskValue;
  std::vector<MaskValue> values;
  for (int i = 0; i < (selector & 7); ++i) {
    switch ((selector >> 3) % 4) {
      case 0: values.emplace_back(number); break;
      case 1: values.emplace_back(static_cast<long long>(selector) * 1000003 - 5000000); break;
      case 2: values.emplace_back(MaskValue::cents(static_cast<int64_t>(size) * -7919)); break;
      default: values.emplace_back(mask.substr(0, i)); break;
    }
  }
  std::string expected;
  bool refused = false;
  try {
    expected = desk::format::model::format_using(mask, values);
  } catch (const std::invalid_argument&) {
    refused = true;
  }
  const std::vector<desk::format::MaskArg> args(values.begin(), values.end());
  try {
    std::string out = desk::format::format_using(mask, values);
    if (refused || out != expected) __builtin_trap();
    out = "#";
    desk::format::EditMask(mask).append(out, std::span<const desk::format::MaskArg>(args));
    if (out != "#" + expected) __builtin_trap();
    out = "#";
    desk::format::append_using(out, mask, std::span<const desk::format::MaskArg>(args));
    if (out != "#" + expected) __builtin_trap();
  } catch (const std::invalid_argument&) {
    if (!refused) __builtin_trap();
  }
  return 0;
}
