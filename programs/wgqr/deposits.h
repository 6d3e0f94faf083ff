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

// The quarter whose deposits are recorded. The last period of each month
// runs from the 26th to the month's real last day (the 29th of February in
// a leap year).
struct DepositQuarter {
  int last_month = 3;  // 3, 6, 9 or 12
  int year = 1986;     // full year
};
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
