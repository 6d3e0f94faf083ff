// Aging rules and report lines.
#include "programs/bvod/aging.h"

#include "lib/format/edit_mask.h"
#include "lib/format/text.h"

namespace desk::programs::bvod {

// Distributions of 10000 with payments of 4000 leave 6000 open. Overpayment gives a negative
// result, which is not cut off at zero.
int64_t open_amount(const records::ApTransaction& t) {
  const int64_t owed = t.class_code == '3' ? t.invoice_amount : t.distribution_total();
  return owed - t.payment_total();
}

bool is_aged(const records::ApTransaction& t, int account_code) {
  if (t.status != 'A') return false;
  if (t.class_code != '1' && t.class_code != '2' && t.class_code != '3' && t.class_code != '5')
    return false;
  if (t.type == "PD") return false;
  return account_code == 0 || t.payables_account == account_code;
}

// Expects a transaction that is_aged has accepted, as it tests neither status nor type.
void age(const records::ApTransaction& t, int aging_day, Amounts& a) {
  const int64_t open = open_amount(t);
  const int d = t.due_day;
  if (t.class_code == '3') {
    // The due date plays no part for a credit. An open amount of -5000 raises the credits by 5000
    // and lowers the total by 5000.
    a[kCredits] -= open;
  } else if (d >= aging_day) {
    a[kCurrent] += open;
  } else if (d < aging_day - 90) {
    a[kOver90] += open;
  } else if (d < aging_day - 60) {
    a[k61To90] += open;
  } else if (d < aging_day - 30) {
    a[k31To60] += open;
  } else {
    a[k1To30] += open;
  }
  a[kTotalNetDue] += open;
}

std::string amount_columns(std::string head, const Amounts& amounts) {
  std::string columns;
  // The columns come out in the order of the Column enum, which must match the headings.
  for (int64_t cents : amounts)
    columns += format::format_using(kAmountMask, {format::MaskValue::cents(cents)}) + "  ";
  return format::place_at(head, kAmountsColumn, columns);
}

std::string vendor_line(const std::string& vendor_id, const Amounts& amounts) {
  return amount_columns(vendor_id, amounts);
}

}  // namespace desk::programs::bvod
