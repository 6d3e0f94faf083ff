// The lines of LDAC's control report.
#include "programs/ldac/control_report.h"

#include "lib/format/edit_mask.h"
#include "lib/format/text.h"

namespace desk::programs::ldac {

namespace {

// Both totals go below zero when a run deletes more than it adds, so each mask ends in a place for
// the minus sign.
constexpr std::string_view kQuantityMask = "#########-";
constexpr std::string_view kHashMask = "###,###,###,###-";

// The switch names each action and has no default; the empty string is for a value outside the
// enum.
std::string action_name(Action a) {
  switch (a) {
    case Action::kAdd: return "ADD";
    case Action::kChange: return "CHANGE";
    case Action::kDelete: return "DELETE";
  }
  return "";
}

// The label takes 14 columns and the quantity mask 10; after 3 blanks the hash starts in column
// 28, under its heading in totals_lines.
std::string totals_line(std::string_view label, const ControlTotals& t) {
  using format::MaskValue;
  return format::pad_right(label, 14) + format::format_using(kQuantityMask, {MaskValue(t.accounts)}) +
         "   " + format::format_using(kHashMask, {MaskValue(t.hash)});
}

}  // namespace

void ControlTotals::count(Action action, const std::string& number) {
  // The number is converted before the action is looked at, so stoll throws on a number without
  // digits even for a change.
  const int64_t n = std::stoll(number);
  if (action == Action::kAdd) {
    ++accounts;
    hash += n;
  } else if (action == Action::kDelete) {
    // A change leaves both totals alone. Adding 1000 and 2500 and deleting 1000 gives accounts 1
    // and hash 2500.
    --accounts;
    hash -= n;
  }
}

std::string account_line(Action action, const ledger::GlAccount& a) {
  // The widths 8, 9, 27, 6, 5 and 11 repeat the column starts of kHeading and kRule; change them
  // together.
  std::string line = format::pad_right(action_name(action), 8);
  line += format::pad_right(a.number, 9);
  line += format::pad_right(a.description, 27);
  line += format::pad_right(std::string(2, ' ') + a.type, 6);
  line += format::pad_right(std::string(1, ' ') + a.master_dept, 5);
  line += format::pad_right(std::string(1, ' ') + a.group_end, 11);
  line += std::string(4, ' ') + a.balance_column;
  return format::trim_right(line);
}

std::vector<std::string> totals_lines(const ControlTotals& batch, const ControlTotals& actual) {
  const ControlTotals difference{batch.accounts - actual.accounts, batch.hash - actual.hash};
  return {"   ACCOUNT TOTALS:", std::string(15, ' ') + "ACCT. QTY.  ACCT. # HASH TOTAL",
          totals_line("BATCH       =", batch), totals_line("ACTUAL      =", actual),
          totals_line("DIFFERENCE  =", difference)};
}

std::string control_report_title(std::string_view program_title) {
  return std::string(program_title) + " CONTROL REPORT";
}

void ControlReport::page_if_due() {
  // Page 0 means nothing is printed yet, so a report without accounts still gets its heading from
  // finish.
  if (job_.page() == 0 || job_.lines_on_page() > kLinesBeforeNewPage)
    job_.begin_page({"", std::string(kHeading), std::string(kRule), ""});
}

void ControlReport::account(Action action, const ledger::GlAccount& a) {
  page_if_due();
  job_.line(account_line(action, a));
}

void ControlReport::finish(const ControlTotals& batch, const ControlTotals& actual) {
  // Checked once for the whole block, so this class starts no new page between the totals lines.
  page_if_due();
  job_.blank();
  for (const std::string& l : totals_lines(batch, actual)) job_.line(l);
  job_.blank();
  job_.end(report::EndLineStyle::kDashed);
  job_.new_page();
}

}  // namespace desk::programs::ldac
