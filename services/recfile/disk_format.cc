// The page hash used by keyed files and write-ahead files.
#include "services/recfile/disk_format.h"

#include <sys/random.h>
#include <unistd.h>

#include <chrono>
#include <random>

namespace desk::recfile {

uint64_t fresh_random() {
  // One call for the system's random bytes (a group id is drawn per
  // posting); the generator device only when that fails.
  uint64_t drawn = 0;
  if (::getrandom(&drawn, sizeof drawn, 0) != static_cast<ssize_t>(sizeof drawn)) {
    std::random_device device;
    drawn = (uint64_t{device()} << 32) ^ device();
  }
  uint64_t mixed = drawn ^ static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                   (static_cast<uint64_t>(::getpid()) << 17);
  for (;;) {
    uint64_t v = hash64(&mixed, sizeof mixed, 0x72616e64ULL);
    if (v != 0) return v;
    ++mixed;
  }
}

uint64_t hash64(const void* data, size_t n, uint64_t seed) {
  constexpr uint64_t kMul = 0x9E3779B97F4A7C15ULL;
  const char* p = static_cast<const char*>(data);
  uint64_t h = seed ^ (n * kMul);
  uint64_t a = h, b = ~h;
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    uint64_t w0, w1;
    std::memcpy(&w0, p + i, 8);
    std::memcpy(&w1, p + i + 8, 8);
    a = (a ^ w0) * kMul;
    a ^= a >> 32;
    b = (b ^ w1) * 0xC2B2AE3D27D4EB4FULL;
    b ^= b >> 29;
  }
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    a = (a ^ w) * kMul;
    a ^= a >> 32;
  }
  uint64_t tail = 0;
  for (size_t k = 0; i < n; ++i, ++k) tail |= uint64_t{static_cast<uint8_t>(p[i])} << (8 * k);
  b = (b ^ tail) * kMul;
  h = a ^ (b >> 17) ^ (b << 13);
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ULL;
  h ^= h >> 27;
  return h;
}

}  // namespace desk::recfile
