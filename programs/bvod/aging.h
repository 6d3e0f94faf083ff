// The aging of one vendor's payables: which transactions are aged, their
// open amounts, the column each goes to against the aging date, and the
// report lines of the payables aging report.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/records/ap_transaction.h"

namespace desk::programs::bvod {

// The seven amount columns, in cents.
enum Column : int { kCurrent, k1To30, k31To60, k61To90, kOver90, kCredits, kTotalNetDue, kColumns };
using Amounts = std::array<int64_t, kColumns>;

// Open amount: for class "3" the invoice amount, otherwise the sum of the
// distributions; less the payments.
int64_t open_amount(const records::ApTransaction& t);

// Aged: status "A", class "1", "2", "3" or "5", type not "PD", and, when
// `account_code` is not 0, the transaction's payables account number
// equal to it (so "01" matches code "1").
bool is_aged(const records::ApTransaction& t, int account_code);

// Adds an aged transaction to the amounts: a credit (class "3") lowers
// the credits column by its open amount; otherwise due on or after the
// aging date is current, due before aging - 90 over 90, before aging - 60
// 61 to 90, before aging - 30 31 to 60, else 1 to 30. Every aged
// transaction adds its open amount to total net due.
void age(const records::ApTransaction& t, int aging_day, Amounts& amounts);

inline constexpr std::string_view kAmountMask = "$$#,###,###.##";
inline constexpr std::string_view kColumnHeading =
    "VENDOR      CURRENT         1 TO 30        31 TO 60        61 TO 90          OVER 90        "
    "CREDITS      TOTAL NET DUE";
inline constexpr std::string_view kColumnUnderline =
    "------   -------------   -------------   -------------   -------------    ------------   "
    "-------------   -------------";
inline constexpr std::string_view kTotalsDashes =
    "-------------   -------------   -------------   -------------   -------------   "
    "-------------   -------------";
inline constexpr int kAmountsColumn = 9;
inline constexpr int kDashesColumn = 10;

// The seven amounts from column 9, each through the mask and two blanks.
std::string amount_columns(std::string head, const Amounts& amounts);
// The vendor's line: its ID, then the amounts.
std::string vendor_line(const std::string& vendor_id, const Amounts& amounts);

}  // namespace desk::programs::bvod
