// The size arithmetic of LDIN's first step.
#include "programs/ldin/sizing.h"

#include <algorithm>

#include "lib/records/layouts/gl_layouts.h"

namespace desk::programs::ldin {

// For 150 accounts of 154 bytes: 23100 bytes is 180 whole sectors, 187 after adding 7, cut to 184,
// so 23552 bytes. A count of zero gives no sectors and the 2048-byte minimum.
FileSize file_size(int64_t count, int record_length) {
  FileSize f;
  f.bytes = count * record_length;
  f.sectors = f.bytes / kSectorBytes + 7;
  f.sectors -= f.sectors % 8;
  f.size = std::max(f.sectors * kSectorBytes, kMinFileBytes);
  return f;
}

int64_t max_count(int record_length) { return kMaxFileBytes / record_length; }

bool count_fits(int64_t count, int record_length) {
  return count >= 0 && count * record_length <= kMaxFileBytes;
}

LedgerSizes ledger_sizes(int64_t accounts, int64_t budget_accounts, int64_t journal_entries) {
  LedgerSizes s;
  s.master = file_size(accounts, records::kGlAccountRecordLength);
  s.budget = file_size(budget_accounts, records::kGlBudgetRecordLength);
  s.transactions = file_size(journal_entries, records::kGlTransactionRecordLength);
  s.total = s.master.size + s.budget.size + s.transactions.size + kFixedBytes;
  return s;
}

// Adding 127 before dividing rounds up. For 150 accounts with one key, 256 + 150 x 186 is 28156
// bytes, or 220 units, which wins over the 184 planned.
int64_t creation_units(const FileSize& planned, int64_t count, int record_length, int keys) {
  const int64_t engine_bytes = 256 + count * (record_length + 2 + 30 * int64_t{keys});
  const int64_t engine_units = (engine_bytes + kSectorBytes - 1) / kSectorBytes;
  return std::max(planned.size / kSectorBytes, engine_units);
}

}  // namespace desk::programs::ldin
