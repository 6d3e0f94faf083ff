// An A/P transaction record as typed values: the fields the period end and
// the aging report work with, read through the transaction layout.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "lib/records/layouts/ap_layouts.h"

namespace desk::records {

struct ApDistribution {
  std::string account;  // 6 characters as stored
  int64_t cents = 0;    // 0 = an empty line
};

struct ApTransaction {
  std::string vendor_id;          // 6
  std::string invoice_reference;  // 16
  int invoice_day = 0;
  int due_day = 0;
  int64_t invoice_amount = 0;  // cents
  int64_t discount = 0;        // cents
  std::array<ApDistribution, kApDistributionLines> distributions;
  std::array<int64_t, kApPaymentLines> payments{};
  char status = ' ';      // "A" open, "C", "P" paid
  char class_code = ' ';  // "1".."5"
  char posted = ' ';      // "Y" once posted to the G/L
  int cash_account = 0;      // account number 1-9 ("01" -> 1)
  int payables_account = 0;
  std::string type;  // 2 characters: "CK", "PD", "VC", "PP", "SP", "SS", ...

  int64_t distribution_total() const;
  int64_t payment_total() const;
};

// The record's fields (a shorter record is blank-filled first).
ApTransaction read_ap_transaction(std::string record);

// A two-character account number taken as a number, the way "01" and "1"
// compare equal: leading blanks skipped, then the digits; 0 when there are
// none or anything else follows.
int account_code_number(std::string_view text);

}  // namespace desk::records
