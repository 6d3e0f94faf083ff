// The record of federal tax deposits: the quarter's liabilities by
// eighth-month period (letters A-X), the deposits they call for under the
// 3000.00 three-banking-day rule and the 500.00 fifteenth-of-next-month
// rule, the month totals and lines IV-VI.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desk::programs::wgqr {

// The quarter whose deposits are recorded.
struct DepositQuarter {
  int last_month = 3;  // 3, 6, 9 or 12
  int year = 1986;     // full year
  // Days of each of the quarter's three months (the real length, February
  // of a leap year 29): the last period runs from the 26th to that day.
  std::array<int, 3> month_days{31, 28, 31};
};

// First day of each of the eight periods of a month.
inline constexpr std::array<int, 8> kPeriodFirstDays{1, 4, 8, 12, 16, 20, 23, 26};
// A deposit within three banking days once this much is undeposited.
inline constexpr int64_t kThreeDayThreshold = 300000;
// Below this, the month's undeposited amount is carried on.
inline constexpr int64_t kMonthlyThreshold = 50000;

// One deposit the record calls for.
struct Deposit {
  int month, day, year;  // full year; a month past December is January of the next
  int64_t amount;        // cents
  bool three_banking_days;
};

// The deposits due for the 24 period liabilities (cents), in order.
std::vector<Deposit> deposits_due(const std::array<int64_t, 24>& liability,
                                  const DepositQuarter& q);

// The printed record: title, headings, one line per period, the month total
// lines and lines IV-VI.
std::vector<std::string> deposit_record_lines(const std::array<int64_t, 24>& liability,
                                              const DepositQuarter& q);

}  // namespace desk::programs::wgqr
