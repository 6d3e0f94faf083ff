// Automatic invoice numbering shared by several terminals: the number is
// reserved in the A/R system record when it is shown, inside a posting
// group that re-reads the record, so two terminals never show the same
// number; a number shown but not used goes back when nobody took a later
// one.
#include "lib/format/text.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/ar_layouts.h"
#include "lib/records/posting_group.h"
#include "programs/kten/kten.h"

namespace desk::programs::kten {

namespace rl = desk::records;

std::string Kten::number_after(const std::string& number) const {
  return kten::advance_invoice_number(number, number, true, highest_number_, restart_number_);
}

std::optional<std::string> Kten::reserve_invoice_number() {
  rl::FileHandle& company = files_.company();
  const rl::Layout& a = rl::ar_system_layout();
  rl::PostingGroup group(records(), {&company});
  if (company.find_exact("AR") != rl::Found::kFound) return std::nullopt;
  std::string ar = company.read();
  std::string number = rl::get_text(ar, a, "next_invoice_number");
  if (format::trim_right(number).empty()) number = six_digits(number_of(invoice_number_));
  std::optional<std::string> used;
  for (int tries = 0; tries < 1000000 && invoice_on_file(number); ++tries) {
    if (!used) used = number;
    number = number_after(number);
  }
  rl::set_text(ar, a, "next_invoice_number", number_after(number));
  company.write(ar);
  group.commit();
  invoice_number_ = number;
  last_generated_ = number;
  number_reserved_ = true;
  return used;
}

void Kten::release_invoice_number() {
  if (!number_reserved_) return;
  number_reserved_ = false;
  rl::FileHandle& company = files_.company();
  if (!company.is_open()) return;
  const rl::Layout& a = rl::ar_system_layout();
  rl::PostingGroup group(records(), {&company});
  if (company.find_exact("AR") != rl::Found::kFound) return;
  std::string ar = company.read();
  if (rl::get_text(ar, a, "next_invoice_number") != number_after(invoice_number_)) return;
  rl::set_text(ar, a, "next_invoice_number", invoice_number_);
  company.write(ar);
  group.commit();
}

}  // namespace desk::programs::kten
