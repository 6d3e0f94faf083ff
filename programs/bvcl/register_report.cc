// Lines and pages of the G/L transaction register.
#include "programs/bvcl/register_report.h"

#include "lib/format/edit_mask.h"
#include "lib/format/text.h"
#include "lib/records/ap_transaction.h"
#include "services/screen/dates.h"

namespace desk::programs::bvcl {

using format::MaskValue;

namespace {
// The account as the "######" field prints it: its number.
int64_t account_value(const std::string& account) {
  int64_t n = 0;
  for (char ch : account)
    if (ch >= '0' && ch <= '9') n = n * 10 + (ch - '0');
  return n;
}
}  // namespace

std::string amount_columns(std::string head, int64_t cents) {
  format::place_at(head, cents < 0 ? kCreditColumn : kDebitColumn,
                   format::format_using(kAmountMask, {MaskValue::cents(cents)}));
  return head;
}

std::string register_line(const GlEntry& e) {
  std::string date = screen::days_to_date_text(e.day).value_or(std::string(8, ' '));
  std::string head = format::format_using(
      kLineMask, {MaskValue(static_cast<long long>(account_value(e.account))), MaskValue(date),
                  MaskValue(e.description)});
  return amount_columns(head, e.cents);
}

RegisterReport::RegisterReport(report::PrintTarget& out, report::ReportSetup setup)
    : report_(out, std::move(setup)) {}

void RegisterReport::page_if_due() {
  if (report_.page() == 0 || report_.lines_on_page() >= kRegisterLinesPerPage)
    report_.begin_page({"", std::string(kRegisterHeading), std::string(kRegisterUnderline)});
}

void RegisterReport::entry(const GlEntry& e) {
  page_if_due();
  report_.line(register_line(e));
  (e.cents < 0 ? credits_ : debits_) += e.cents;
}

void RegisterReport::account_total(const std::string& account, int64_t cents) {
  page_if_due();
  std::string head(19, ' ');
  head += format::format_using("ACCOUNT ###### TOTAL", {MaskValue(static_cast<long long>(account_value(account)))});
  report_.line(amount_columns(head, cents));
}

void RegisterReport::totals() {
  page_if_due();
  std::string underline;
  format::place_at(underline, kTotalUnderlineColumn, kTotalUnderline);
  report_.line(underline);
  page_if_due();
  std::string line = "TOTAL  ";
  format::place_at(line, kDebitColumn, format::format_using(kAmountMask, {MaskValue::cents(debits_)}));
  format::place_at(line, kCreditColumn, format::format_using(kAmountMask, {MaskValue::cents(credits_)}));
  report_.line(line);
  debits_ = credits_ = 0;
}

void RegisterReport::system_heading() {
  page_if_due();
  report_.blank();
  page_if_due();
  report_.line(report_.centred(kSystemHeading));
}

void RegisterReport::note(std::string_view text) {
  page_if_due();
  report_.line(text);
}

void RegisterReport::finish(std::string_view program_title) {
  page_if_due();
  report_.blank();
  report_.line(report::end_line(program_title, report::EndLineStyle::kPlainTwoStars));
  report_.new_page();
}

}  // namespace desk::programs::bvcl
