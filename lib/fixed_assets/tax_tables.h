// The tax table file FATAX.D (direct file of 192-byte records): record 1,
// the rates (declining-balance percentages, used-property limits,
// qualified-investment and recapture percentages), and record 4, the
// luxury-automobile limitations. Typed forms over their layouts, and the
// direct-file access the fixed-asset programs use for it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "services/recfile/recfile.h"

namespace desk::fixed_assets {

inline constexpr int kFirstUserMethod = 9;  // methods 9-13 have user-defined percentages
inline constexpr int kUnusedLimitDate = 18261;   // 12/31/99: an unused limitation row
inline constexpr int kOfferedLimitDate = 18260;  // 12/30/99: an unused row as offered for entry

struct UsedLimit {
  int64_t cents = 0;
  int year = 0;  // two-digit year
};

// Record 1. Fields not listed stay as read (`record`).
struct TaxRates {
  std::array<int, 9> db_percent{};  // methods 5-13
  std::array<UsedLimit, 4> used_limits{};
  int64_t used_limit_final_cents = 0;
  // Qualified-investment percentages, hundredths of a percent.
  int qi_under_5 = 0, qi_5_or_6 = 0, qi_7_or_more = 0, qi_acrs = 0, qi_acrs_3 = 0;
  // Recapture rows (hundredths of a percent) by full years held 0-7.
  std::array<int, 8> recapture_acrs{}, recapture_acrs_3{}, recapture_under_5{},
      recapture_5_or_6{}, recapture_7_or_more{};
  std::string record;  // the whole record as read

  int& db_percent_of(int method) { return db_percent[static_cast<size_t>(method - 5)]; }
  // The used-property limit of schedule year y (two-digit): the amount of the
  // first entry whose year is greater than y, else the final amount. Years
  // are compared in the date window (00 comes after 99); an entry with year
  // 0 and amount 0 is unused and skipped.
  int64_t used_limit_for(int year) const;
};

struct AutoLimitRow {
  int date = kUnusedLimitDate;  // effective date, day number
  int64_t first_year_cents = 0;
  int64_t remaining_years_cents = 0;
  int64_t itc_cents = 0;
  bool unused() const {
    return date == kUnusedLimitDate && first_year_cents == 0 && remaining_years_cents == 0 &&
           itc_cents == 0;
  }
};

// Record 4. Bytes after the five rows stay as read (`record`).
struct AutoLimits {
  std::array<AutoLimitRow, 5> rows{};
  std::string record;
  // The ITC limitation in force on `day`: the row applies from its own date
  // until the next row's date. nullopt-like -1 when no row is in force.
  int64_t itc_limit_on(int day) const;
};

TaxRates read_tax_rates(const std::string& record);
void place_tax_rates(const TaxRates& rates, std::string* record);
AutoLimits read_auto_limits(const std::string& record);
void place_auto_limits(const AutoLimits& limits, std::string* record);

// FATAX.D opened for plain fixed-length random access through the record-
// file service. Statuses are the service's (0 done, 112/5 missing, 115
// past the end).
class TaxFile {
 public:
  explicit TaxFile(recfile::RecordFileService& service) : rf_(service) {}
  ~TaxFile() { close(); }
  TaxFile(const TaxFile&) = delete;
  TaxFile& operator=(const TaxFile&) = delete;

  // false when the file does not exist or cannot be opened.
  bool open(const std::string& dos_name);
  bool is_open() const { return handle_ != 0; }
  // Record n (from 1), 192 characters; status in `status`.
  std::string read(int n);
  void write(int n, const std::string& record);
  void close();
  int status = 0;

 private:
  recfile::RecordFileService& rf_;
  int16_t handle_ = 0;
};

}  // namespace desk::fixed_assets
