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
  // Characters other than digits are passed over and leading zeros vanish: "001200" gives 1200,
  // and an account without digits gives 0.
  int64_t n = 0;
  for (char ch : account)
    if (ch >= '0' && ch <= '9') n = n * 10 + (ch - '0');
  return n;
}
}  // namespace

std::string amount_columns(std::string head, int64_t cents) {
  // Only negative amounts go to the credit column, so a zero prints as a debit.
  format::place_at(head, cents < 0 ? kCreditColumn : kDebitColumn,
                   format::format_using(kAmountMask, {MaskValue::cents(cents)}));
  return head;
}

std::string register_line(const GlEntry& e) {
  // A day that has no date text prints as eight blanks, which keeps the later columns in place.
  std::string date = screen::days_to_date_text(e.day).value_or(std::string(8, ' '));
  std::string head = format::format_using(
      kLineMask, {MaskValue(static_cast<long long>(account_value(e.account))), MaskValue(date),
                  MaskValue(e.description)});
  return amount_columns(head, e.cents);
}

report::ReportSetup register_setup(const chain::ChainContext& context, std::string company_name) {
  report::ReportSetup setup = report::report_setup(context, std::move(company_name), std::string(kRegisterTitle));
  setup.run_date_label = report::RunDateLabel::kColon;
  return setup;
}

// Each printing method calls this before its line, so the headings appear on the first page and
// again once 58 lines are reached. A register with no entries still gets a headed page.
void RegisterReport::page_if_due() {
  if (job_.report().page() == 0 || job_.report().lines_on_page() >= kRegisterLinesPerPage)
    job_.report().begin_page({"", std::string(kRegisterHeading), std::string(kRegisterUnderline)});
}

void RegisterReport::entry(const GlEntry& e) {
  page_if_due();
  job_.report().line(register_line(e));
  (e.cents < 0 ? credits_ : debits_) += e.cents;
}

// Unlike entry(), this leaves the running debits and credits alone, so totals() counts only
// amounts that went through entry().
void RegisterReport::account_total(const std::string& account, int64_t cents) {
  page_if_due();
  // The 19 blanks and the 20-character text end before the debit column at 46.
  std::string head(19, ' ');
  head += format::format_using("ACCOUNT ###### TOTAL", {MaskValue(static_cast<long long>(account_value(account)))});
  job_.report().line(amount_columns(head, cents));
}

void RegisterReport::totals() {
  page_if_due();
  std::string underline;
  // Amounts are 15 wide with the sign last. The debit's digits therefore end at column 59, where
  // the first 12 dashes from 48 also end, leaving the sign column clear.
  format::place_at(underline, kTotalUnderlineColumn, kTotalUnderline);
  job_.report().line(underline);
  page_if_due();
  std::string line = "TOTAL  ";
  format::place_at(line, kDebitColumn, format::format_using(kAmountMask, {MaskValue::cents(debits_)}));
  format::place_at(line, kCreditColumn, format::format_using(kAmountMask, {MaskValue::cents(credits_)}));
  job_.report().line(line);
  // Clearing both sums lets a later block of entries have its own total line.
  debits_ = credits_ = 0;
}

void RegisterReport::system_heading() {
  page_if_due();
  job_.report().blank();
  // The blank line may have filled the page, so the check is repeated before the heading.
  page_if_due();
  job_.report().line(job_.report().centred(kSystemHeading));
}

void RegisterReport::note(std::string_view text) {
  page_if_due();
  job_.report().line(text);
}

void RegisterReport::finish(std::string_view program_title) {
  // One check covers both lines below, so the end line stays on the same page as the blank before
  // it.
  page_if_due();
  job_.report().blank();
  job_.report().line(report::end_line(program_title, report::EndLineStyle::kPlainTwoStars));
  job_.report().new_page();
}

}  // namespace desk::programs::bvcl
