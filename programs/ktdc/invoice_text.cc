// How each line code counts in an invoice's totals.
#include "programs/ktdc/invoice_text.h"

namespace desk::ktdc {

LineRole line_role(char code) {
  switch (code) {
    case 'S': case 'N': case 'R': case 'Q':
      return LineRole::kItem;
    case 'M':
      return LineRole::kComment;
    case 'X': case 'Y': case 'Z':  // state, county and city tax
      return LineRole::kTax;
    case 'P':
      return LineRole::kPayment;
    default:
      return LineRole::kCharge;
  }
}

}  // namespace desk::ktdc
