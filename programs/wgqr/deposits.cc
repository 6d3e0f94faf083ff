// The record of federal tax deposits.
#include "programs/wgqr/deposits.h"

#include "lib/format/calendar.h"
#include "lib/format/date_text.h"
#include "lib/format/text.h"
#include "programs/wgqr/worksheet.h"

namespace desk::programs::wgqr {

using format::place_at;

namespace {

constexpr int kLiabilityColumn = 32;
constexpr int kDueDateColumn = 53;
constexpr int kDepositColumn = 64;
constexpr const char* kNumerals[] = {"I", "II", "III"};

// Day n of month m (1-3) of the quarter; month 4 is the month after the
// quarter (month 13 is January of the next year).
Deposit due_on(const DepositQuarter& q, int m, int n, int64_t amount, bool three_days) {
  const int32_t day = format::nth_of_month(q.year, q.last_month - 3 + m, n).value_or(0);
  const format::Date d = format::date_of(day).value_or(format::Date{});
  return Deposit{d.month, d.day, d.year, amount, three_days};
}

std::string date_of(const Deposit& d) { return format::date_text(d.month, d.day, d.year); }

// The walk over the periods, shared by the deposit list and the record.
template <typename PeriodFn, typename MonthFn>
void walk(const std::array<int64_t, 24>& liability, const DepositQuarter& q, PeriodFn on_period,
          MonthFn on_month) {
  int64_t undeposited = 0;
  for (int m = 1; m <= 3; ++m) {
    int64_t month_total = 0;
    bool three_day = false;
    for (int k = 0; k < 8; ++k) {
      const int64_t amount = liability[8 * (m - 1) + k];
      undeposited += amount;
      month_total += amount;
      std::optional<Deposit> due;
      if (undeposited >= kThreeDayThreshold) {
        // Three banking days: the second day after the next period's first
        // day; after the last period of a month, the 3rd of the next month.
        if (k < 7) due = due_on(q, m, format::eighth_month_period_first_day(k + 1) + 2, undeposited, true);
        else due = due_on(q, m + 1, 3, undeposited, true);
        undeposited = 0;
        three_day = true;
      }
      on_period(m, k, amount, due);
    }
    std::optional<Deposit> due;
    // A month with a three-day deposit (months 1 and 2) or less than 500.00
    // undeposited carries the amount on; otherwise it is due on the 15th of
    // the next month, and the undeposited amount starts again.
    if (!((m <= 2 && three_day) || undeposited < kMonthlyThreshold)) {
      due = due_on(q, m + 1, 15, undeposited, false);
      undeposited = 0;
    }
    on_month(m, month_total, due);
  }
}

}  // namespace

std::vector<Deposit> deposits_due(const std::array<int64_t, 24>& liability,
                                  const DepositQuarter& q) {
  std::vector<Deposit> out;
  walk(
      liability, q,
      [&](int, int, int64_t, const std::optional<Deposit>& d) {
        if (d) out.push_back(*d);
      },
      [&](int, int64_t, const std::optional<Deposit>& d) {
        if (d) out.push_back(*d);
      });
  return out;
}

std::vector<std::string> deposit_record_lines(const std::array<int64_t, 24>& liability,
                                              const DepositQuarter& q) {
  std::vector<std::string> out;
  out.push_back("RECORD OF FEDERAL TAX DEPOSITS  ('*' WITH DATE INDICATES 3 BANKING DAYS)");
  out.push_back("");
  std::string h1;
  place_at(h1, 40, "TAX");
  place_at(h1, 53, "LAST DAY");
  place_at(h1, 69, "AMOUNT");
  out.push_back(h1);
  std::string h2 = "  MONTH  DAYS";
  out.push_back(place_at(h2, 37, "LIABILITY      TO DEPOSIT     TO DEPOSIT"));
  out.push_back("");
  int64_t quarter_total = 0;
  auto put_due = [](std::string& line, const std::optional<Deposit>& d) {
    if (!d) return;
    place_at(line, kDueDateColumn, date_of(*d) + (d->three_banking_days ? "*" : ""));
    place_at(line, kDepositColumn, amount_text(d->amount));
  };
  walk(
      liability, q,
      [&](int m, int k, int64_t amount, const std::optional<Deposit>& d) {
        const int first = format::eighth_month_period_first_day(k);
        const int last = format::eighth_month_period_last_day(q.year, q.last_month - 3 + m, k);
        std::string line;
        place_at(line, 4, std::to_string(m));
        place_at(line, 8, format::two_digits(first) + " - " + format::two_digits(last) + " ");
        line = dot_leader(line, 28);
        place_at(line, 30, std::string(1, static_cast<char>('A' + 8 * (m - 1) + k)));
        place_at(line, kLiabilityColumn, amount_text(amount));
        put_due(line, d);
        out.push_back(line);
      },
      [&](int m, int64_t month_total, const std::optional<Deposit>& d) {
        const std::string numeral = kNumerals[m - 1];
        std::string line = format::pad_left(numeral, 3) + " MONTH " + std::to_string(m) + " TOTAL" +
                           format::pad_left("[" + numeral + "]", 14, '.');
        place_at(line, kLiabilityColumn, amount_text(month_total));
        put_due(line, d);
        out.push_back(line);
        out.push_back("");
        quarter_total += month_total;
      });
  std::string iv = dot_leader(" IV. TOTAL FOR QUARTER", kLiabilityColumn - 1);
  out.push_back(place_at(iv, kLiabilityColumn, amount_text(quarter_total)));
  out.push_back(dot_leader("  V. FINAL DEPOSIT MADE FOR QUARTER", kDepositColumn - 1));
  out.push_back(dot_leader(" VI. TOTAL DEPOSITS MADE FOR QUARTER", kDepositColumn - 1));
  return out;
}

}  // namespace desk::programs::wgqr
