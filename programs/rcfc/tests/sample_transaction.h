// The automatic transaction the record and report tests lay out by hand.
#pragma once

#include "programs/rcfc/auto_record.h"

namespace desk::programs::rcfc::testing {

inline AutoTransaction sample_transaction() {
  AutoTransaction t;
  t.customer_id = "BELL01";
  t.number = "07";
  t.line_code = 'S';
  t.product_code = "2";
  t.status = "I";
  t.amount_cents = 1234;
  t.te_flag = "T";
  t.tax_cents = {62, 5, -3};
  t.terms_code = "3";
  t.comment = "RETAINER  ";
  t.frequency = "Q";
  t.periods = 4;
  t.beginning_day = 13222;  // 03/15/86
  t.tax_code = "003";
  return t;
}

}  // namespace desk::programs::rcfc::testing
