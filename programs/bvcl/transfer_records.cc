// Laying out the transfer file's header and entry records.
#include "programs/bvcl/transfer_records.h"

#include "lib/format/text.h"
#include "lib/records/layouts/ap_layouts.h"

namespace desk::programs::bvcl {

namespace rl = desk::records;

std::string transfer_template(int period_end_day) {
  const rl::Layout& h = rl::ap_transfer_header_layout();
  // Starting from blanks leaves the count positions empty until with_count fills them.
  std::string r(static_cast<size_t>(h.record_length), ' ');
  rl::set_text(r, h, "marker", "A");
  rl::set_date(r, h, "period_end", period_end_day);
  return r;
}

std::string with_count(std::string header, int entries) {
  // The count as its text form, right-aligned.
  rl::set_text(header, rl::ap_transfer_header_layout(), "entry_count",
               format::pad_left(std::to_string(entries), 6));
  return header;
}

std::string transfer_entry(const std::string& templ, const GlEntry& entry, bool six_digit_accounts) {
  const rl::Layout& e = rl::ap_transfer_entry_layout();
  // Bytes outside the three fields set below, such as the marker and the period ending date, come
  // from the template.
  std::string r = templ;
  // Padding to 6 first means substr(1) always has a character to drop, even with an empty account.
  std::string account = format::pad_right(entry.account, 6);
  // With five-digit accounts "510000" becomes "10000 ", still six characters.
  if (!six_digit_accounts && !entry.system) account = account.substr(1) + " ";
  rl::set_text(r, e, "account", account);
  rl::set_text(r, e, "description", format::pad_right(entry.description, 24));
  rl::set_packed(r, e, "amount", static_cast<double>(entry.cents));
  return r;
}

}  // namespace desk::programs::bvcl
