// A set of record numbers, a bit per number: the walks over an index use it
// to return each record once, whatever other terminals re-key meanwhile.
// Record numbers are dense, so it stays small and a look-up costs the same
// however many records came before.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace desk::records {

class RecordSet {
 public:
  bool contains(int32_t rn) const {
    return rn >= 0 && static_cast<size_t>(rn) < bits_.size() && bits_[static_cast<size_t>(rn)];
  }
  // Negative numbers (rows without a record) are not kept.
  void add(int32_t rn) {
    if (rn < 0) return;
    const size_t n = static_cast<size_t>(rn);
    if (n >= bits_.size()) bits_.resize(std::max(n + 1, bits_.size() * 2));
    bits_[n] = true;
  }
  void clear() { bits_.clear(); }

 private:
  std::vector<bool> bits_;
};

}  // namespace desk::records
