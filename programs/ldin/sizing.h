// LDIN's disk-space arithmetic: the size of each ledger file from its count
// and record length, the total shown to the operator, the largest count a
// file may be sized for, and the capacity the files are created with.
#pragma once

#include <cstdint>

namespace desk::programs::ldin {

// Largest size any one ledger file may be planned at.
inline constexpr int64_t kMaxFileBytes = 4000000;
// What the ledger needs on top of its three files.
inline constexpr int64_t kFixedBytes = 6016;
inline constexpr int64_t kSectorBytes = 128;
inline constexpr int64_t kMinFileBytes = 2048;

struct FileSize {
  int64_t bytes = 0;    // count x record length
  int64_t sectors = 0;  // P: whole part of bytes / 128, + 7, cut down to a multiple of 8
  int64_t size = 0;     // P x 128, at least 2048
};

FileSize file_size(int64_t count, int record_length);
// The whole part of 4,000,000 / record length (25974 accounts, 38461 budget
// accounts, 35087 journal entries).
int64_t max_count(int record_length);
// True when count x record length stays within 4,000,000 bytes.
bool count_fits(int64_t count, int record_length);

struct LedgerSizes {
  FileSize master, budget, transactions;
  int64_t total = 0;  // the three sizes + 6016
};
LedgerSizes ledger_sizes(int64_t accounts, int64_t budget_accounts, int64_t journal_entries);

// Units of 128 bytes a keyed file is created with for `count` records of
// `record_length` with `keys` keys each: the planned size, raised where the
// record-file service needs more room to hold that many records (it counts
// 256 bytes of header and control block, each record's length + 2 and 30
// per key), so that the file takes every record it was sized for.
int64_t creation_units(const FileSize& planned, int64_t count, int record_length, int keys = 1);

}  // namespace desk::programs::ldin
