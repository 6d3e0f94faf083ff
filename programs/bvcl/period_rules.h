// The period end's rules over single transactions and master records:
// which transactions are summarised and what they add to the period
// totals, the system-generated G/L entries, and which records go on into
// the next generation and how they change.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lib/records/ap_transaction.h"

namespace desk::programs::bvcl {

// Totals per payables or cash account number (index 1-9; 0 collects
// numbers outside 1-9, which no G/L account takes) and the discount total.
struct PeriodTotals {
  std::array<int64_t, 10> entered{};
  std::array<int64_t, 10> payments{};
  std::array<int64_t, 10> cash{};
  int64_t discounts = 0;
};

// Skipped: status "C", type "VC", or open, dated after the period end, not
// class "4" and with no payments. A transaction already posted ("Y") is
// not skipped: it adds nothing to the entered invoices, but a paid one
// still makes its payment and cash entries and its distribution lines are
// collected for the register and the transfer (so the register is out of
// balance by their amount, as it is by a class-4 transaction's lines).
bool is_summarised(const records::ApTransaction& t, int period_end_day);

// Rules 1-4 for a summarised transaction (A invoice amount, D discount,
// S the distribution total, p and c its payables and cash numbers):
//   1. status "P": A negated; payments(p) += A; cash(c) -= D + A; when not
//      posted, entered(p) -= S; discounts -= D.
//   2. class "4": payments(p) += A; cash(c) -= D + A; discounts -= D.
//   3. otherwise: when not posted, entered(p) -= S.
void add_to_totals(const records::ApTransaction& t, PeriodTotals& totals);

// Which account number of a summarised transaction lies outside 1-9 where
// rules 1-3 would put an amount on it (no G/L account takes it, so the
// amount would be missing from the register and the transfer).
enum class AccountFault { kNone, kPayables, kCash };
AccountFault account_number_fault(const records::ApTransaction& t);

// One G/L entry of the register and the transfer file.
struct GlEntry {
  std::string account;      // 6 characters
  std::string description;  // 24: vendor + "-" + reference, blanks, or the label
  int64_t cents = 0;        // debit positive, credit negative
  int day = 0;              // the date printed on the register
  bool system = false;      // a system-generated account (written whole)
};

// The labels of the system-generated accounts.
inline constexpr std::string_view kEnteredLabel = "ENTERED INVOICES  ";
inline constexpr std::string_view kPaymentLabel = "PAYMENT           ";
inline constexpr std::string_view kCashLabel = "CASH              ";
inline constexpr std::string_view kDiscountLabel = "DISCOUNTS         ";

// The accounts of the A/P system record.
struct ApAccounts {
  std::array<std::string, 10> payables;  // 1-9
  std::array<std::string, 10> cash;      // 1-9
  std::string discount;
};

// ENTERED INVOICES (entered(k)) for k = 1-9, PAYMENT (-payments(k)),
// CASH (-cash(k)) on the cash account, then DISCOUNTS (the discount
// total), each only when non-zero.
std::vector<GlEntry> system_entries(const PeriodTotals& totals, const ApAccounts& accounts,
                                    int period_end_day);

// Carried into the next generation: status "A" or "C", type not "CK", "PD"
// or "VC", and not a "PP" whose payments equal its invoice amount.
bool is_carried_forward(const records::ApTransaction& t);
// The carried copy: field 27 a zero byte, posted "Y", position 251 "*",
// type "SP" or "SS" becomes "NN".
std::string carried_record(std::string record);
// The master record of the next generation: fields 14 and 15 zero bytes;
// at the end of the year fields 8 and 9 zero as well.
std::string next_master_record(std::string record, bool end_of_year);

// The generation after n, three digits ("001" -> "002"; "999" -> "001").
std::string next_generation(const std::string& generation);

}  // namespace desk::programs::bvcl
