// Arbitrary bytes as number fields and MBF forms: every 4-character money
// field and 5-character packed field unpacks and packs back to itself, and
// no 8-byte form crashes the conversion or changes on a second round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lib/records/mbf.h"
#include "lib/records/number_fields.h"

using namespace desk::records;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  std::string bytes(reinterpret_cast<const char*>(data), 8);

  // Every 32-bit money field is a storable amount.
  std::string money = bytes.substr(0, 4);
  if (pack_money_cents(unpack_money_cents(money)) != money) std::abort();
  if (pack_money(unpack_money(money)) != money) std::abort();

  // Every 40-bit packed field is a storable whole number.
  std::string packed = bytes.substr(0, 5);
  if (pack_number(unpack_number(packed)) != packed) std::abort();

  // 8-byte forms: IEEE -> MBF is exact, so a value read once is stable.
  double v = mbf_to_double(mbf_from_text(bytes));
  double again = mbf_to_double(double_to_mbf(v));
  if (again != v) std::abort();

  int i = unpack_integer(bytes.substr(0, 2));
  if (pack_integer(i) != bytes.substr(0, 2)) std::abort();
  return 0;
}
