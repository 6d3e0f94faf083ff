// Receivables terms and the dates they give an invoice: the discount date,
// the due date and the discount percent, as the receivables transactions
// hold them. Invoice entry posts these dates and invoice printing prints
// the same due date, so both use this one rule.
#pragma once

#include <cstdint>
#include <string>

namespace desk::format {

// Terms of one terms code from the A/R system record.
struct Terms {
  std::string description;
  double discount_percent = 0;
  int first_day = 0;
  int second_day = 0;
};

struct TermsDates {
  uint16_t discount_date = 0;
  uint16_t due_date = 0;
  int discount_percent_x100 = 0;
};

// The day-of-month rule of terms code 4: when the date's day is not below
// day_value the month advances by one; the day is then day_value, cut back
// to the month's last day (28 in February); a date already on the last
// day counts as not below a larger value. A day_value of 0 leaves the date
// unchanged.
uint16_t day_of_month_rule(uint16_t from_day, int day_value);

// Discount and due dates and discount percent of a receivables transaction.
// A credit has no discount and both dates equal the invoice date.
TermsDates terms_dates(uint16_t invoice_day, int terms_code, const Terms& terms,
                       bool credit);

}  // namespace desk::format
